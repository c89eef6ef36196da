#include "QnNewProjectFolderU.h"

#include "clock/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {

const char* const cOwnerFile = ".owner";
// The owner file is locked under this name and then renamed, so an owner
// file that exists is always locked while its process lives.
const char* const cNewOwnerFile = ".owner-new";
// How long a folder without an owner file must have been left unchanged
// before it counts as abandoned: building a project takes moments.
constexpr qint64 cUnownedAgeSecs = 60 * 60;

QByteArray pathIn(const QString& aFolder, const char* aName) {
  return QFile::encodeName(aFolder + QLatin1Char('/') + QLatin1String(aName));
}

// Opens and locks a file of aFolder without waiting: the descriptor, -1
// when another process holds the lock, -2 when there is no such file, -3 on
// any other error.
int lockFile(const QString& aFolder, const char* aName, bool aCreate) {
  const int fd = ::open(pathIn(aFolder, aName).constData(), O_RDWR | O_CLOEXEC | (aCreate ? O_CREAT : 0), 0600);
  if (fd < 0) return errno == ENOENT ? -2 : -3;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  const int err = errno;
  ::close(fd);
  return err == EWOULDBLOCK ? -1 : -3;
}

bool isBuildingFolderName(const QString& aName) {
  static const QRegularExpression re(QRegularExpression::escape(TQnNewProjectFolder::cPrefix) +
                                     QStringLiteral("[A-Za-z0-9]{6}$"));
  return aName.startsWith(TQnNewProjectFolder::cPrefix) && re.match(aName).hasMatch();
}

}  // namespace

const QString TQnNewProjectFolder::cPrefix = QStringLiteral(".qnnew-");

TQnNewProjectFolder::TQnNewProjectFolder(const QString& aTargetFolder)
    : FDir(aTargetFolder + QLatin1Char('/') + cPrefix + QStringLiteral("XXXXXX")) {
  if (!FDir.isValid()) return;
  const int fd = lockFile(FDir.path(), cNewOwnerFile, true);
  if (fd < 0) return;
  if (::rename(pathIn(FDir.path(), cNewOwnerFile).constData(), pathIn(FDir.path(), cOwnerFile).constData()) != 0) {
    ::close(fd);
    return;
  }
  FLockFd = fd;
}

TQnNewProjectFolder::~TQnNewProjectFolder() {
  // Removed while still locked, so no other process takes it for stale
  // and removes it at the same time.
  FDir.remove();
  if (FLockFd >= 0) ::close(FLockFd);
}

int TQnNewProjectFolder::RemoveStale(const QString& aFolder) {
  const QDir dir(aFolder);
  const QFileInfoList entries =
      dir.entryInfoList({cPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  const QDateTime now = qn::Clock().Now();
  int removed = 0;
  for (const QFileInfo& entry : entries) {
    // Never through a link, never another user's folder.
    if (entry.isSymLink() || !entry.isDir() || !isBuildingFolderName(entry.fileName()) ||
        entry.ownerId() != ::geteuid())
      continue;
    const QString path = entry.absoluteFilePath();
    const int fd = lockFile(path, cOwnerFile, false);
    if (fd == -2) {
      if (entry.lastModified().secsTo(now) < cUnownedAgeSecs) continue;
    } else if (fd < 0) {
      continue;  // its process still runs, or the lock cannot be asked
    }
    if (QDir(path).removeRecursively()) ++removed;
    if (fd >= 0) ::close(fd);
  }
  return removed;
}
