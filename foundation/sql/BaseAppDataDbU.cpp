#include "BaseAppDataDbU.h"

#include "paths/PlatformPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {
// The file of the module this code is linked into: the add-in library, or
// the program.
QString runningModuleFileName() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&runningModuleFileName), &info) && info.dli_fname && *info.dli_fname)
    return QFileInfo(QFile::decodeName(info.dli_fname)).fileName();
  return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}
}  // namespace

QString TBaseAppDataDb::GetAppDataDbFileName() {
  return IncludeTrailingPathDelimiter(qn::PlatformFolder(qn::TPlatformFolder::RoamingAppData)) + runningModuleFileName();
}
