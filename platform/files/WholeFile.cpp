#include "WholeFile.h"

#include "FileNames.h"
#include "errors/Exception.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qn {

namespace {

[[noreturn]] void raiseIoError(const char* what, const QString& path, int err) {
  throw EInOutError(QStringLiteral("%1 \"%2\": %3")
                        .arg(QString::fromLatin1(what), path, QString::fromLocal8Bit(std::strerror(err))));
}

// Flushes what the path names (a file, or a folder's entries) to disk.
bool fsyncPath(const QByteArray& path, int flags) {
  const int fd = ::open(path.constData(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

// Whether the descriptor's file lives in memory only (tmpfs, ramfs): nothing
// of it survives a crash, so flushing it to disk has no meaning there.
bool onRamFileSystem(int fd) {
  constexpr long kTmpfs = 0x01021994, kRamfs = 0x858458f6;
  struct statfs fs {};
  return ::fstatfs(fd, &fs) == 0 && (long(fs.f_type) == kTmpfs || long(fs.f_type) == kRamfs);
}

mode_t currentUmask() {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

// After a replace the target's modification time must be later than the old
// file's, even where time stamps are coarse: callers wait for it to change.
void moveModificationTimeOn(const QByteArray& target, const struct stat& old) {
  struct stat now {};
  if (::stat(target.constData(), &now) != 0) return;
  const bool notLater = now.st_mtim.tv_sec < old.st_mtim.tv_sec ||
                        (now.st_mtim.tv_sec == old.st_mtim.tv_sec && now.st_mtim.tv_nsec <= old.st_mtim.tv_nsec);
  if (!notLater) return;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = old.st_mtim;
  times[1].tv_sec += 1;
  ::utimensat(AT_FDCWD, target.constData(), times, 0);
}

}  // namespace

bool TryReadFile(const QString& path, QByteArray& bytes, int* errorCode) {
  auto failed = [&](int err) {
    if (errorCode) *errorCode = err;
    return false;
  };
  if (!IsUsablePath(path)) return failed(ENOENT);
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed(errno);
  QByteArray out;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return failed(err);
    }
    if (n == 0) break;
    out.append(buf, n);
  }
  ::close(fd);
  bytes = std::move(out);
  if (errorCode) *errorCode = 0;
  return true;
}

void ReplaceFileAtomic(const QString& path, const std::function<void(const QString& tempPath)>& writer,
                       bool aOwnerOnly) {
  if (!IsUsablePath(path)) throw EFCreateError(QStringLiteral("Invalid file name: \"%1\"").arg(path));
  const QFileInfo fi(path);
  const QByteArray target = QFile::encodeName(path);
  const QByteArray dir = QFile::encodeName(fi.absolutePath());
  struct stat old {};
  const bool hadTarget = ::stat(target.constData(), &old) == 0;
  if (hadTarget && S_ISDIR(old.st_mode)) raiseIoError("Cannot replace", path, EISDIR);

  // The temporary's name is the target's with 11 bytes more: a target name
  // near the 255-byte limit is cut so that the temporary's still fits.
  const QByteArray suffix = ".qn-XXXXXX";
  const QString stem = CutToUtf8Bytes(fi.fileName(), 255 - 1 - int(suffix.size()));
  QByteArray tmpl = dir + "/." + QFile::encodeName(stem) + suffix;
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);  // 0600, exclusive
  if (fd < 0) {
    const int err = errno;
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(err))));
  }
  if (hadTarget)
    ::fchmod(fd, old.st_mode & 07777);
  else if (!aOwnerOnly)
    ::fchmod(fd, 0666 & ~currentUmask());
  const bool durable = !onRamFileSystem(fd);
  ::close(fd);

  try {
    writer(QFile::decodeName(tmpl));
    // By path: the writer may have put a new file in the temporary's place.
    if (durable && !fsyncPath(tmpl, O_RDONLY)) raiseIoError("Cannot flush", path, errno);
    if (::rename(tmpl.constData(), target.constData()) != 0) raiseIoError("Cannot replace", path, errno);
  } catch (...) {
    ::unlink(tmpl.constData());
    throw;
  }
  // The rename itself reaches the disk only with the folder.
  if (durable) fsyncPath(dir, O_RDONLY | O_DIRECTORY);
  if (hadTarget) moveModificationTimeOn(target, old);
}

void WriteFileAtomic(const QString& path, const QByteArray& bytes) {
  ReplaceFileAtomic(path, [&](const QString& temp) {
    const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) raiseIoError("Cannot write", path, errno);
    qint64 done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const int err = n < 0 ? errno : EIO;
        ::close(fd);
        raiseIoError("Cannot write", path, err);
      }
      done += n;
    }
    if (::close(fd) != 0) raiseIoError("Cannot close", path, errno);
  });
}

}  // namespace qn
