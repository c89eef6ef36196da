// What the system reads about processes, from /proc: the process list, one
// process's figures, its threads and the files it has mapped. Each reader
// returns false (or an empty result) when the process is gone or may not be
// read; nothing here needs privileges beyond the caller's own.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace qn::procfs {

struct TProcStat {
  qint64 Pid = 0;
  qint64 ParentPid = 0;
  QString Comm;        // the kernel's short name (at most 15 characters)
  QChar State;         // 'R', 'S', 'Z', ...
  qint64 UserTicks = 0;
  qint64 KernelTicks = 0;
  int Nice = 0;
  int NumThreads = 0;
  quint64 StartTicks = 0;  // after boot
  quint64 MinorFaults = 0;
  quint64 MajorFaults = 0;
};

struct TMapping {
  quint64 Start = 0;
  quint64 End = 0;
  QString Path;
};

// Every process id in /proc; false when /proc cannot be read (errno kept).
bool ListPids(QList<qint64>& aPids);
QList<qint64> ListTasks(qint64 aPid);

bool ReadStat(qint64 aPid, TProcStat& aStat);
bool ReadTaskStat(qint64 aPid, qint64 aTid, TProcStat& aStat);
// Fields of /proc/<pid>/status, values as written ("VmRSS" -> "1234 kB").
QMap<QString, QString> ReadStatus(qint64 aPid);
// "VmRSS"-style figure in bytes; 0 when absent.
quint64 StatusBytes(const QMap<QString, QString>& aStatus, const QString& aKey);

// The executable's path; empty with errno set when it cannot be read.
QString ExePath(qint64 aPid);
// The owning user id, -1 when the process is gone.
qint64 OwnerUid(qint64 aPid);
// File-backed mappings, in address order; empty when not readable.
QList<TMapping> FileMappings(qint64 aPid);

qint64 ClockTicksPerSecond();
// The boot time in milliseconds since the epoch.
qint64 BootTimeMs();
int ProcessorCount();

// Waits up to aTimeoutMs for the process to end (a zombie has ended); true
// when it did.
bool WaitForProcessEnd(qint64 aPid, int aTimeoutMs);
bool IsRunning(qint64 aPid);

}  // namespace qn::procfs
