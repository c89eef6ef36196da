/*
 * Finds the running module's file and builds paths in the user's folders. A library registers its
 * own path once, and from then on that path wins over the host program's; the default data file
 * name follows from it. The registered path is shared by all threads and guarded by a lock.
 */
#include "ZuSysUtils.h"

#include "SysUtilsU.h"
#include "shell/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace {
std::mutex gModuleLock;
QString gModuleFile;
}  // namespace

QString GetModuleFileNameText() {
  {
    std::lock_guard<std::mutex> g(gModuleLock);
    // An empty path counts as not registered, so registering an empty text brings back the
    // program's own file.
    if (!gModuleFile.isEmpty()) return gModuleFile;
  }
  // applicationFilePath needs an application object; before one exists, the /proc link names the
  // program.
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

void SetRunningModuleFileName(const QString& path) {
  std::lock_guard<std::mutex> g(gModuleLock);
  gModuleFile = path;
}

QString GetDefaultAppDataFileName() {
  // With the folder "/data" and the module "/opt/x/tool.so" the result is "/data/tool.so".
  return IncludeTrailingPathDelimiter(GetAppDataFolderPath()) + ExtractFileName(GetModuleFileNameText());
}

QString GetFolderPathByCsidl(int csidl) { return qn::SpecialFolderPath(csidl); }
QString GetAppDataFolderPath() { return GetFolderPathByCsidl(qn::CSIDL_APPDATA); }
QString GetDesktopFolderPath() { return GetFolderPathByCsidl(qn::CSIDL_DESKTOPDIRECTORY); }

QString GetLongPathNameText(const QString& path) {
  if (path.isEmpty()) return {};
  const QFileInfo fi(path);
  const QString canonical = fi.canonicalFilePath();
  // canonicalFilePath is empty for a path that does not exist; a missing "/tmp/a/../b" then comes
  // back as "/tmp/b".
  return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}
