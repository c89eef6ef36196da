/*
 * Reads process facts from the text files and links under /proc. ReadStat and ReadTaskStat share
 * one parser because process and thread stat lines have the same layout, and IsRunning builds on
 * ReadStat. WaitForProcessEnd waits on a process descriptor where it can get one and otherwise
 * polls IsRunning. Only the tick rate and the processor count are cached.
 */
#include "ProcFs.h"

#include "clock/Clock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace qn::procfs {

namespace {

QString procPath(qint64 pid, const char* leaf) {
  return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(leaf));
}

QByteArray readSmallFile(const QString& path, bool* ok = nullptr) {
  QFile f(path);
  bool opened = f.open(QIODevice::ReadOnly);
  // Lets a caller tell an unreadable file from an empty one, since both give an empty array.
  if (ok) *ok = opened;
  return opened ? f.readAll() : QByteArray();
}

// "pid (comm) S ppid ...": the name may hold spaces and parentheses, so the
// fields start after the last ')'.
bool parseStat(const QByteArray& text, TProcStat& s) {
  int open = text.indexOf('(');
  int close = text.lastIndexOf(')');
  if (open < 0 || close < open) return false;
  s.Pid = text.left(open).trimmed().toLongLong();
  s.Comm = QString::fromUtf8(text.mid(open + 1, close - open - 1));
  // Skipping ") " puts field n at f[n - 3]: the start time, field 22, is f[19], which is why at
  // least 20 entries are needed.
  const QList<QByteArray> f = text.mid(close + 2).split(' ');
  // f[0] is field 3 (state) of proc(5).
  if (f.size() < 20) return false;
  s.State = QChar::fromLatin1(f[0].isEmpty() ? '?' : f[0][0]);
  s.ParentPid = f[1].toLongLong();
  s.MinorFaults = f[7].toULongLong();
  s.MajorFaults = f[9].toULongLong();
  s.UserTicks = f[11].toLongLong();
  s.KernelTicks = f[12].toLongLong();
  s.Nice = f[16].toInt();
  s.NumThreads = f[17].toInt();
  s.StartTicks = f[19].toULongLong();
  return true;
}

QList<qint64> numericEntries(const QString& dir) {
  QList<qint64> out;
  for (const QString& name : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool ok = false;
    // Drops entries such as "self" and "sys", which are not numbers.
    qint64 id = name.toLongLong(&ok);
    if (ok) out << id;
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

bool ListPids(QList<qint64>& aPids) {
  if (access("/proc", R_OK | X_OK) != 0) return false;
  aPids = numericEntries(QStringLiteral("/proc"));
  if (aPids.isEmpty()) {
    // The directory listing reports no error code, so errno is set here for the caller.
    errno = ENOENT;
    return false;
  }
  return true;
}

QList<qint64> ListTasks(qint64 aPid) { return numericEntries(procPath(aPid, "task")); }

bool ReadStat(qint64 aPid, TProcStat& aStat) {
  bool ok = false;
  QByteArray text = readSmallFile(procPath(aPid, "stat"), &ok);
  return ok && parseStat(text, aStat);
}

bool ReadTaskStat(qint64 aPid, qint64 aTid, TProcStat& aStat) {
  bool ok = false;
  QByteArray text = readSmallFile(QStringLiteral("/proc/%1/task/%2/stat").arg(aPid).arg(aTid), &ok);
  return ok && parseStat(text, aStat);
}

QMap<QString, QString> ReadStatus(qint64 aPid) {
  QMap<QString, QString> out;
  for (const QByteArray& line : readSmallFile(procPath(aPid, "status")).split('\n')) {
    int colon = line.indexOf(':');
    // Also skips the empty piece after the last newline. Trimming removes the tab that follows the
    // colon.
    if (colon > 0) out.insert(QString::fromUtf8(line.left(colon)), QString::fromUtf8(line.mid(colon + 1)).trimmed());
  }
  return out;
}

quint64 StatusBytes(const QMap<QString, QString>& aStatus, const QString& aKey) {
  const QString v = aStatus.value(aKey);
  // "1234 kB" gives 1234 * 1024 = 1263616. A missing key yields an empty text and so 0.
  quint64 n = v.section(QLatin1Char(' '), 0, 0).toULongLong();
  return v.endsWith(QLatin1String("kB")) ? n * 1024 : n;
}

QString ExePath(qint64 aPid) {
  QByteArray link = procPath(aPid, "exe").toLocal8Bit();
  char buf[PATH_MAX + 1];
  // readlink adds no terminating zero, so the text is built from the returned length.
  ssize_t n = readlink(link.constData(), buf, PATH_MAX);
  if (n < 0) return {};
  QString path = QString::fromLocal8Bit(buf, int(n));
  // The kernel appends this suffix once the running executable has been unlinked, for instance
  // when it was replaced on disk.
  const QString deleted = QStringLiteral(" (deleted)");
  if (path.endsWith(deleted)) path.chop(deleted.size());
  return path;
}

qint64 OwnerUid(qint64 aPid) {
  struct stat st;
  // The empty leaf addresses the process's own directory, whose owner is reported.
  if (stat(procPath(aPid, "").toLocal8Bit().constData(), &st) != 0) return -1;
  return qint64(st.st_uid);
}

QList<TMapping> FileMappings(qint64 aPid) {
  QList<TMapping> out;
  for (const QByteArray& line : readSmallFile(procPath(aPid, "maps")).split('\n')) {
    int slash = line.indexOf('/');
    int dash = line.indexOf('-');
    int space = line.indexOf(' ');
    // Anonymous memory and entries such as "[heap]" hold no slash and are skipped.
    if (slash < 0 || dash < 0 || space < dash) continue;
    TMapping m;
    m.Start = line.left(dash).toULongLong(nullptr, 16);
    m.End = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
    // Taking everything from the first slash keeps paths with spaces whole.
    m.Path = QString::fromLocal8Bit(line.mid(slash)).trimmed();
    out << m;
  }
  return out;
}

qint64 ClockTicksPerSecond() {
  static const qint64 ticks = [] {
    long t = sysconf(_SC_CLK_TCK);
    return t > 0 ? qint64(t) : qint64(100);
  }();
  return ticks;
}

qint64 BootTimeMs() {
  // The btime line counts seconds, so 1700000000 becomes 1700000000000 ms.
  for (const QByteArray& line : readSmallFile(QStringLiteral("/proc/stat")).split('\n'))
    if (line.startsWith("btime ")) return line.mid(6).trimmed().toLongLong() * 1000;
  return 0;
}

int ProcessorCount() {
  static const int count = [] {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    // hardware_concurrency may return 0 when it cannot tell, so the result is held at 1 or more.
    return n > 0 ? int(n) : int(std::max(1u, std::thread::hardware_concurrency()));
  }();
  return count;
}

bool IsRunning(qint64 aPid) {
  TProcStat s;
  // A zombie still has a readable stat file, so the state must be checked as well.
  return ReadStat(aPid, s) && s.State != QLatin1Char('Z') && s.State != QLatin1Char('X');
}

bool WaitForProcessEnd(qint64 aPid, int aTimeoutMs) {
#ifdef SYS_pidfd_open
  // The descriptor becomes readable when the process ends, and this works for processes that are
  // not our children.
  int fd = int(syscall(SYS_pidfd_open, pid_t(aPid), 0));
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    int r;
    do {
      r = poll(&p, 1, aTimeoutMs);
    } while (r < 0 && errno == EINTR);
    close(fd);
    // After a timeout or a poll error, one last look decides.
    return r > 0 || !IsRunning(aPid);
  }
  // No such process means it has already ended. Other errors, such as a kernel without this call,
  // go on to polling.
  if (errno == ESRCH) return true;
#endif
  // Without process descriptors: look again every 20 ms.
  constexpr int stepMs = 20;
  // The check comes before the timeout test, so a timeout of 0 still looks once. With 50 ms it
  // looks at 0, 20, 40 and 60 ms, then gives up.
  for (int waited = 0;; waited += stepMs) {
    if (!IsRunning(aPid)) return true;
    if (waited >= aTimeoutMs) return false;
    Clock().SleepMs(stepMs);
  }
}

}  // namespace qn::procfs
