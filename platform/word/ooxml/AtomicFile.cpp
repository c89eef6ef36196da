/*
 * Writes a save into a temporary file and lets ReplaceFileAtomic put it in place of the target.
 * AtomicReplace resets the byte count, runs the caller's writer and rewords failures so that they
 * name the target. The writers below share one loop and differ in whether they draw on the test
 * budget, a process-wide count kept between calls.
 */
#include "AtomicFile.h"

#include "WordError.h"
#include "ZuFileUtils.h"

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

}  // namespace

SaveHooks& TestSaveHooks() {
  static SaveHooks hooks;
  return hooks;
}

// With a budget of 100, charges of 60 and 40 pass and one more byte fails. A negative budget
// passes everything but still counts.
bool ChargeSaveBytes(qint64 n) {
  gBytesCharged += n;
  const qint64 budget = TestSaveHooks().failAfterBytes;
  return budget < 0 || gBytesCharged <= budget;
}

QString SaveTargetPath(const QString& path) {
  const QFileInfo fi(QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir(QDir::currentPath()).absoluteFilePath(path)));
  if (fi.exists()) return fi.canonicalFilePath();
  // exists() follows the link and is false when its target is missing, so this case needs its own
  // test.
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

namespace {
void WriteBytes(const QString& path, const QByteArray& bytes, bool charge) {
  // No O_CREAT: the file must exist already, otherwise SaveFailed is raised.
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) throw WordError(WordError::SaveFailed, ErrnoText(errno));
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 chunk = std::min<qint64>(bytes.size() - done, 1 << 20);
    if (charge && !ChargeSaveBytes(chunk)) {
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
    // write may take fewer bytes than offered; the loop goes on from there.
    done += n;
  }
  // Some file systems report a write error only on close.
  if (::close(fd) != 0) throw WordError(WordError::SaveFailed, ErrnoText(errno));
}
}  // namespace

void WriteFileBytes(const QString& path, const QByteArray& bytes) { WriteBytes(path, bytes, true); }

void WriteWholeFile(const QString& path, const QByteArray& bytes) { WriteBytes(path, bytes, false); }

void AtomicReplace(const QString& target, const std::function<void(const QString&)>& writer) {
  // Gives each save the full budget.
  gBytesCharged = 0;
  try {
    // A new document gets the permissions a new file gets, as Word's would.
    ReplaceFileAtomic(target, [&](const QString& temp) {
      writer(temp);
      if (TestSaveHooks().failBeforeRename)
        throw WordError(WordError::SaveFailed, QStringLiteral("failure injected before rename"));
    }, false);
  } catch (const WordError& e) {
    // The writer's error holds just the reason; the target is added here.
    RaiseSaveFailed(target, e.Message());
  } catch (const Exception& e) {
    RaiseSaveFailed(target, e.Message());
  }
}

}  // namespace word::ooxml
