/*
 * Makes folders with mode 0700 and hands out locations for private files. EnsurePrivateFolder is
 * the strict gate: UserRuntimeFolder and the RAM variants pick a path, send it through that gate
 * and return it only if it held. CreatePrivateFolder stays outside the gate and reports by its
 * result instead of raising. Nothing is remembered between calls.
 */
#include "PrivateFolder.h"

#include "errors/Exception.h"
#include "files/FileNames.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qn {

void RaiseOsError(const QString& what, int err) {
  throw EOSError(QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(err))), err);
}

namespace {
bool isFolder(const QString& path) {
  struct stat st{};
  return IsUsablePath(path) && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

bool CreatePrivateFolder(const QString& path) {
  if (!IsUsablePath(path)) return false;
  if (isFolder(path)) return true;
  const QString clean = QDir::cleanPath(path);
  const int slash = clean.lastIndexOf(QLatin1Char('/'));
  // "/a/b" has its last slash at 2, so the parent is "/a"; "/a" has it at 0, so the parent is "/";
  // a bare name has no parent to make.
  const QString parent = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : clean.left(slash);
  if (!parent.isEmpty() && !isFolder(parent) && !QDir().mkpath(parent)) return false;
  if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) return true;
  // Another process may have made the folder since the first test; mkdir then fails, yet the
  // answer is still true.
  return isFolder(path);
}

void EnsurePrivateFolder(const QString& folder) {
  const QByteArray path = QFile::encodeName(folder);
  // An existing entry is no failure here: the checks below decide whether it is acceptable.
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
    RaiseOsError(QStringLiteral("Cannot create the private folder \"%1\"").arg(folder), errno);
  struct stat st{};
  // lstat does not follow a link, so a link to a folder fails the S_ISDIR test.
  if (::lstat(path.constData(), &st) != 0)
    RaiseOsError(QStringLiteral("Cannot read the private folder \"%1\"").arg(folder), errno);
  // Mode 0750 leaves 050 under the mask and is refused; 0700 leaves 0.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
    throw EOSError(QStringLiteral("The folder \"%1\" is not a private folder of this user").arg(folder), EPERM);
}

QString UserRuntimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QString folder = !runtime.isEmpty() ? runtime + QStringLiteral("/quillnest")
                                            : QDir::tempPath() + QStringLiteral("/quillnest-%1").arg(::getuid());
  EnsurePrivateFolder(folder);
  return folder;
}

bool IsOnRamFileSystem(const QString& path) {
  constexpr long kTmpfsMagic = 0x01021994, kRamfsMagic = 0x858458f6;
  struct statfs fs{};
  if (::statfs(QFile::encodeName(path).constData(), &fs) != 0) return false;
  return long(fs.f_type) == kTmpfsMagic || long(fs.f_type) == kRamfsMagic;
}

QString RamPrivateFolderIn(const QList<QPair<QString, QString>>& candidates) {
  for (const auto& [root, name] : candidates) {
    if (root.isEmpty() || !IsOnRamFileSystem(root)) continue;
    const QString folder = root + QLatin1Char('/') + name;
    try {
      EnsurePrivateFolder(folder);
    } catch (const EOSError&) {
      continue;  // taken by someone else, or open to others
    }
    // Asked again for the folder itself, which can be a mount point of another file system.
    if (IsOnRamFileSystem(folder)) return folder;
  }
  return {};
}

QString RamPrivateFolder() {
  // Checked at every call (a few system calls): a folder a cleaner removed
  // meanwhile is made again, and one that stopped being private is left.
  return RamPrivateFolderIn({{qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("quillnest")},
                             {QStringLiteral("/dev/shm"), QStringLiteral("quillnest-%1").arg(::getuid())}});
}

}  // namespace qn
