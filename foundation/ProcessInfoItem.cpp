// The operations on one process and on one thread.
#include "ProcessInfo.h"

#include "ZuSysUtilsSystem.h"
#include "clock/Clock.h"
#include "process/ProcFs.h"
#include "process/ProcessWindowQuery.h"

#include <QFile>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = qn::procfs;

// ---------------------------------------------------------------- threads

bool TThreadItem::SetBasePriority(int aValue) {
  // Linux accepts a thread ID here and then changes that thread alone. The stored value follows
  // only on success, so BasePriority keeps the last known figure after a refusal.
  if (setpriority(PRIO_PROCESS, id_t(FThreadID), aValue) != 0) return false;
  FBasePriority = aValue;
  return true;
}

void TThreadItem::SuspendThread() {
  // There is no failed system call behind this, so the error code is passed explicitly.
  RaiseLastOSError(ENOTSUP, QStringLiteral("Suspending thread %1").arg(FThreadID));
}

void TThreadItem::ResumeThread() {
  RaiseLastOSError(ENOTSUP, QStringLiteral("Resuming thread %1").arg(FThreadID));
}

bool TThreadItem::TerminateThread() { return false; }

// ---------------------------------------------------------------- processes

TThreadCollection& TProcessItem::Threads() {
  // Read once and kept as long as this item lives; threads started later do not appear. A refresh
  // of the process list makes new items, which read afresh.
  if (!FThreads) FThreads = std::make_unique<TThreadCollection>(FData.ProcessID);
  return *FThreads;
}

TModuleCollection& TProcessItem::Modules() {
  if (!FModules) FModules = std::make_unique<TModuleCollection>(FData.ProcessID);
  return *FModules;
}

bool TProcessItem::CloseProcess() {
  if (!fs::IsRunning(FData.ProcessID)) return false;
  if (qn::ProcessWindowQuery()->PostCloseToTopLevelWindows(FData.ProcessID) == 0) return false;
  // Running out of time gives False and nothing is forced; a caller who wants the process gone
  // regardless goes on to TerminateProcess.
  return fs::WaitForProcessEnd(FData.ProcessID, 1000);
}

bool TProcessItem::TerminateProcess() {
  // Success means the signal was sent, not that the process has already gone. The ID must be a
  // positive one: kill takes 0 and negative numbers as groups of processes.
  if (kill(pid_t(FData.ProcessID), SIGKILL) == 0) return true;
  if (errno == ESRCH) return false;
  RaiseLastOSError(errno, QStringLiteral("Terminating process %1").arg(FData.ProcessID));
}

int CpuPercent(qint64 aTicks, qint64 aTicksPerSecond, int aElapsedMs, int aProcessors) {
  // Covers both a zero divisor and a tick count that did not grow between two samples.
  if (aTicks <= 0 || aTicksPerSecond <= 0 || aElapsedMs <= 0 || aProcessors <= 0) return 0;
  // 10 ticks at 100 per second are 100 ms of CPU time; over 50 ms on 4 processors that gives 100 *
  // 100 / 50 / 4 = 50 percent.
  const double usedMs = double(aTicks) * 1000.0 / double(aTicksPerSecond);
  return int(std::lround(usedMs * 100.0 / double(aElapsedMs) / double(aProcessors)));
}

int TProcessItem::CpuUsage() {
  constexpr int sampleMs = 50;
  fs::TProcStat before, after;
  if (!fs::ReadStat(FData.ProcessID, before)) return 0;
  // Blocks the calling thread for the sample. The result is coarse: at 100 ticks per second one
  // tick is 10 ms, thus 20 percent of a single processor.
  qn::Clock().SleepMs(sampleMs);
  if (!fs::ReadStat(FData.ProcessID, after)) return 0;
  qint64 used = (after.UserTicks + after.KernelTicks) - (before.UserTicks + before.KernelTicks);
  return CpuPercent(used, fs::ClockTicksPerSecond(), sampleMs, fs::ProcessorCount());
}

QString TProcessItem::FullPath() const {
  // Asks the system again instead of using KnownExePath, which is as old as the last refresh.
  QString path = fs::ExePath(FData.ProcessID);
  if (path.isEmpty()) RaiseLastOSError(errno, QStringLiteral("Reading the executable of process %1").arg(FData.ProcessID));
  return path.trimmed();
}

bool TProcessItem::Is64Bits() const {
  // The ELF class byte of the executable: 2 for 64-bit code.
  QFile exe(QStringLiteral("/proc/%1/exe").arg(FData.ProcessID));
  if (!exe.open(QIODevice::ReadOnly)) return true;
  QByteArray head = exe.read(5);
  // A file that is too short or not ELF counts as 64-bit, like one that cannot be opened. The
  // literal is split because E is a hex digit and would otherwise join the \x7f escape.
  return head.size() < 5 || !head.startsWith("\x7f" "ELF") || head[4] == 2;
}

bool TProcessItem::IsAccessible() const { return !fs::ExePath(FData.ProcessID).isEmpty(); }

TProcessMemoryCounters TProcessItem::MemoryInfo() const {
  TProcessMemoryCounters m;
  fs::TProcStat s;
  // A process that cannot be read gives all zeros, not an error.
  if (!fs::ReadStat(FData.ProcessID, s)) return m;
  const QMap<QString, QString> status = fs::ReadStatus(FData.ProcessID);
  m.PageFaultCount = s.MinorFaults + s.MajorFaults;
  m.PeakWorkingSetSize = fs::StatusBytes(status, QStringLiteral("VmHWM"));
  m.WorkingSetSize = fs::StatusBytes(status, QStringLiteral("VmRSS"));
  m.PagefileUsage = fs::StatusBytes(status, QStringLiteral("VmSize"));
  m.PeakPagefileUsage = fs::StatusBytes(status, QStringLiteral("VmPeak"));
  m.PrivateUsage = fs::StatusBytes(status, QStringLiteral("RssAnon")) + fs::StatusBytes(status, QStringLiteral("VmSwap"));
  return m;
}

QString TProcessItem::UserName() const {
  qint64 uid = fs::OwnerUid(FData.ProcessID);
  if (uid < 0) return {};
  QString user = UserNameOfUid(uid).trimmed();
  if (user.isEmpty()) return {};
  return GetComputerNameText().trimmed() + QLatin1Char('\\') + user;
}

TDateTime TProcessItem::Times(int aIndex) const {
  fs::TProcStat s;
  if (aIndex < 0 || aIndex > 2 || !fs::ReadStat(FData.ProcessID, s)) return 0;
  // At 100 ticks per second a day has 8,640,000 ticks, so 4,320,000 ticks of CPU time come out as
  // 0.5, twelve hours.
  const double ticksPerDay = double(fs::ClockTicksPerSecond()) * 86400.0;
  if (aIndex == 1) return double(s.KernelTicks) / ticksPerDay;
  if (aIndex == 2) return double(s.UserTicks) / ticksPerDay;
  qint64 bootMs = fs::BootTimeMs();
  if (bootMs == 0) return 0;
  // Start ticks count from boot. Multiplying before dividing keeps the milliseconds: 12345 ticks
  // at 100 per second are 123450 ms.
  qint64 startMs = bootMs + qint64(s.StartTicks) * 1000 / fs::ClockTicksPerSecond();
  return QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(startMs).toLocalTime());
}

bool TProcessItem::SetPriorityClassBase(int aValue) {
  if (setpriority(PRIO_PROCESS, id_t(FData.ProcessID), aValue) != 0) return false;
  // Updates the snapshot too, so PriorityClassBase shows the new value without a refresh.
  FData.PriorityClassBase = aValue;
  return true;
}
