#include "ZuSysUtils.h"

#include "SysUtilsU.h"
#include "registry/Registry.h"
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
    if (!gModuleFile.isEmpty()) return gModuleFile;
  }
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

void SetRunningModuleFileName(const QString& path) {
  std::lock_guard<std::mutex> g(gModuleLock);
  gModuleFile = path;
}

QString GetDefaultAppDataFileName() {
  return IncludeTrailingPathDelimiter(GetAppDataFolderPath()) + ExtractFileName(GetModuleFileNameText());
}

QString GetFolderPathByCsidl(int csidl) { return qn::SpecialFolderPath(csidl); }
QString GetAppDataFolderPath() { return GetFolderPathByCsidl(qn::CSIDL_APPDATA); }
QString GetDesktopFolderPath() { return GetFolderPathByCsidl(qn::CSIDL_DESKTOPDIRECTORY); }

QString GetAppPathsExe(const QString& exeName) {
  if (exeName.isEmpty()) return {};
  qn::TRegistry reg(qn::TRegRoot::LocalMachine);
  if (!reg.OpenKeyReadOnly(QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") +
                           exeName))
    return {};
  try {
    return reg.ReadString(QString());
  } catch (const qn::ERegistryException&) {
    return {};  // a default value that is not text names no program
  }
}

QString GetLongPathNameText(const QString& path) {
  if (path.isEmpty()) return {};
  const QFileInfo fi(path);
  const QString canonical = fi.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}
