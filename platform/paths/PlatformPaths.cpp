/*
 * Maps each folder kind to an absolute path and creates the directory when it is missing. A
 * non-empty QN_PLATFORM_ROOT selects fixed subfolder names beneath it; otherwise the paths come
 * from Qt's standard locations. Both routes meet in PlatformFolder, which fills in an empty path,
 * normalises it and restricts new per-user directories.
 */
#include "PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace qn {

// Read from the environment on each call, so a change made by a test applies to the next lookup.
QString PlatformRoot() { return qEnvironmentVariable("QN_PLATFORM_ROOT"); }

namespace {

QString rootSubfolder(TPlatformFolder f) {
  switch (f) {
    case TPlatformFolder::RoamingAppData: return QStringLiteral("AppData/Roaming");
    case TPlatformFolder::LocalAppData: return QStringLiteral("AppData/Local");
    case TPlatformFolder::CommonAppData: return QStringLiteral("ProgramData");
    case TPlatformFolder::Desktop: return QStringLiteral("Desktop");
    case TPlatformFolder::Documents: return QStringLiteral("Documents");
    case TPlatformFolder::Temp: return QStringLiteral("Temp");
    case TPlatformFolder::Config: return QStringLiteral("Config");
  }
  return QStringLiteral("Other");
}

QString systemFolder(TPlatformFolder f) {
  auto first = [](QStandardPaths::StandardLocation l) {
    return QStandardPaths::writableLocation(l);
  };
  const QString config = first(QStandardPaths::GenericConfigLocation);
  switch (f) {
    case TPlatformFolder::RoamingAppData: return first(QStandardPaths::GenericDataLocation);
    case TPlatformFolder::LocalAppData: return first(QStandardPaths::GenericCacheLocation);
    case TPlatformFolder::CommonAppData:
      // A per-machine folder every user can read; the per-user data folder
      // stands in when the machine-wide one is not writable.
      return config + QStringLiteral("/quillnest-common");
    case TPlatformFolder::Desktop: return first(QStandardPaths::DesktopLocation);
    case TPlatformFolder::Documents: return first(QStandardPaths::DocumentsLocation);
    case TPlatformFolder::Temp: return QDir::tempPath();
    case TPlatformFolder::Config: return config + QStringLiteral("/quillnest");
  }
  return config;
}

}  // namespace

QString PlatformFolder(TPlatformFolder folder) {
  const QString root = PlatformRoot();
  QString path = root.isEmpty() ? systemFolder(folder)
                                : QDir(root).filePath(rootSubfolder(folder));
  // Only a system lookup can leave the path empty, since a set root always yields one. Desktop
  // would then become ".config/quillnest/Desktop" under the home folder.
  if (path.isEmpty()) path = QDir::home().filePath(QStringLiteral(".config/quillnest/") + rootSubfolder(folder));
  // A relative root is resolved against the current directory here.
  path = QDir::cleanPath(QDir(path).absolutePath());
  QDir d(path);
  // A directory that already exists keeps its permissions. When creation fails the path is still
  // returned, so callers meet the error on first use.
  if (!d.exists() && d.mkpath(QStringLiteral("."))) {
    if (folder != TPlatformFolder::CommonAppData)
      QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  return path;
}

}  // namespace qn
