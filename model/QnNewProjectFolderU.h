// The private folder a new project file is built in: hidden, beside the
// target (so the final rename stays on one file system), removed with
// everything left in it when the object goes.
//
// A process killed while it builds cannot remove its folder. So the folder
// holds an owner file that its process keeps locked while it lives (the
// system drops the lock when the process ends, however it ends), and the
// next creation in the same folder removes every building folder whose
// owner file is no longer locked.
#pragma once

#include <QString>
#include <QTemporaryDir>

class TQnNewProjectFolder {
public:
  // The name of every building folder starts with this.
  static const QString cPrefix;

  explicit TQnNewProjectFolder(const QString& aTargetFolder);
  ~TQnNewProjectFolder();
  TQnNewProjectFolder(const TQnNewProjectFolder&) = delete;
  TQnNewProjectFolder& operator=(const TQnNewProjectFolder&) = delete;

  // The folder exists and is locked as this process's.
  bool IsValid() const { return FDir.isValid() && FLockFd >= 0; }
  QString Path() const { return FDir.path(); }
  QString FilePath(const QString& aName) const { return FDir.filePath(aName); }

  // Removes the building folders in aFolder that belong to this user and
  // whose process no longer runs; returns how many were removed. A folder
  // without an owner file (made by an older build) counts as left behind
  // once it has not changed for an hour. Errors leave a folder in place.
  static int RemoveStale(const QString& aFolder);

private:
  QTemporaryDir FDir;
  int FLockFd = -1;
};
