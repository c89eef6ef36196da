#include "AtomicFile.h"

#include "WordError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace word::ooxml {

namespace {

qint64 gBytesCharged = 0;

QString ErrnoText(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

[[noreturn]] void RaiseSaveFailed(const QString& target, const QString& why) {
  throw WordError(WordError::SaveFailed, QStringLiteral("Could not save %1: %2").arg(target, why));
}

mode_t CurrentUmask() {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

void FsyncPath(const QString& path, int flags) {
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

SaveHooks& TestSaveHooks() {
  static SaveHooks hooks;
  return hooks;
}

bool ChargeSaveBytes(qint64 n) {
  gBytesCharged += n;
  const qint64 budget = TestSaveHooks().failAfterBytes;
  return budget < 0 || gBytesCharged <= budget;
}

QString SaveTargetPath(const QString& path) {
  const QFileInfo fi(QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(path)));
  if (fi.exists()) return fi.canonicalFilePath();
  if (fi.isSymLink()) {
    // A dangling link: write where it points, keeping the link.
    const QFileInfo target(fi.symLinkTarget());
    const QString dir = QFileInfo(target.absolutePath()).canonicalFilePath();
    if (dir.isEmpty()) RaiseSaveFailed(path, QStringLiteral("the folder does not exist"));
    return dir + QLatin1Char('/') + target.fileName();
  }
  const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
  if (dir.isEmpty()) RaiseSaveFailed(path, QStringLiteral("the folder does not exist"));
  return dir + QLatin1Char('/') + fi.fileName();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) throw WordError(WordError::SaveFailed, ErrnoText(errno));
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 chunk = std::min<qint64>(bytes.size() - done, 1 << 20);
    if (!ChargeSaveBytes(chunk)) {
      ::close(fd);
      throw WordError(WordError::SaveFailed, ErrnoText(EIO));
    }
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(chunk));
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      throw WordError(WordError::SaveFailed, ErrnoText(e));
    }
    done += n;
  }
  if (::close(fd) != 0) throw WordError(WordError::SaveFailed, ErrnoText(errno));
}

void AtomicReplace(const QString& target, const std::function<void(const QString&)>& writer) {
  const QFileInfo fi(target);
  const QByteArray dir = QFile::encodeName(fi.absolutePath());
  struct stat old {};
  const bool existed = ::stat(QFile::encodeName(target).constData(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) RaiseSaveFailed(target, ErrnoText(EISDIR));

  QByteArray pattern = dir + "/." + QFile::encodeName(fi.fileName()) + ".qn-XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) RaiseSaveFailed(target, ErrnoText(errno));
  const QString temp = QFile::decodeName(pattern);
  const mode_t mode = existed ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  ::fchmod(fd, mode);
  ::close(fd);
  gBytesCharged = 0;

  try {
    writer(temp);
    if (TestSaveHooks().failBeforeRename) throw WordError(WordError::SaveFailed, QStringLiteral("failure injected before rename"));
    FsyncPath(temp, O_RDONLY);
    if (::rename(pattern.constData(), QFile::encodeName(target).constData()) != 0)
      throw WordError(WordError::SaveFailed, ErrnoText(errno));
  } catch (const WordError& e) {
    ::unlink(pattern.constData());
    RaiseSaveFailed(target, e.Message());
  } catch (...) {
    ::unlink(pattern.constData());
    throw;
  }
  FsyncPath(fi.absolutePath(), O_RDONLY | O_DIRECTORY);

  if (existed) {
    struct stat now {};
    if (::stat(QFile::encodeName(target).constData(), &now) == 0) {
      const bool notLater = now.st_mtim.tv_sec < old.st_mtim.tv_sec ||
                            (now.st_mtim.tv_sec == old.st_mtim.tv_sec && now.st_mtim.tv_nsec <= old.st_mtim.tv_nsec);
      if (notLater) {
        struct timespec times[2];
        times[0].tv_sec = 0;
        times[0].tv_nsec = UTIME_OMIT;
        times[1] = old.st_mtim;
        times[1].tv_sec += 1;
        ::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0);
      }
    }
  }
}

}  // namespace word::ooxml
