#include "NamedMutex.h"

#include "PrivateFolder.h"
#include "errors/Exception.h"
#include "paths/PlatformPaths.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

namespace qn {

namespace {

std::mutex gLock;
std::map<QString, int> gHeld;  // name -> descriptor, kept open to the end

QString lockFile(const QString& name) {
  if (!TNamedMutex::IsValidName(name))
    throw EArgumentException(QStringLiteral("Invalid mutex name \"%1\"").arg(name));
  return TNamedMutex::LockFolder() + QLatin1Char('/') + name + QStringLiteral(".lock");
}

}  // namespace

bool TNamedMutex::IsValidName(const QString& name) {
  if (name.isEmpty() || name.size() > 200) return false;
  for (QChar c : name) {
    const char16_t u = c.unicode();
    const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                    u == u'_' || u == u'.' || u == u'-';
    if (!ok) return false;
  }
  return true;
}

QString TNamedMutex::LockFolder() {
  const QString root = PlatformRoot();
  if (root.isEmpty()) return UserRuntimeFolder();
  const QString folder = root + QStringLiteral("/run");
  EnsurePrivateFolder(folder);
  return folder;
}

void TNamedMutex::CreateAndHold(const QString& name) {
  const QString path = lockFile(name);
  std::lock_guard<std::mutex> g(gLock);
  if (gHeld.count(name)) return;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) RaiseOsError(QStringLiteral("Cannot open the lock file \"%1\"").arg(path), errno);
  int rc;
  do rc = ::flock(fd, LOCK_SH);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    RaiseOsError(QStringLiteral("Cannot lock \"%1\"").arg(path), err);
  }
  // A deep copy: the name may be a literal in a library's read-only data,
  // and the lock outlives that library's unloading until the process ends.
  gHeld[QString(name.constData(), name.size())] = fd;
}

bool TNamedMutex::Exists(const QString& name) {
  const QString path = lockFile(name);
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;  // never created, so never held
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // closing drops the probe's lock, if it got one
  return held;
}

}  // namespace qn
