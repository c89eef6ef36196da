// The processes of the machine as the system looks at them: a refreshable
// list of processes, each with its threads and loaded modules, and the
// operations on one process (close, terminate, CPU and memory figures, its
// executable, its user). Read from /proc; nothing asks for privileges
// beyond the user's own, so other users' processes show less.
#pragma once

#include "SysUtilsU.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace qn { class ITimerService; }

// ---------------------------------------------------------------- threads

class TThreadItem {
public:
  TThreadItem(qint64 aThreadID, qint64 aOwnerProcessID, int aBasePriority)
      : FThreadID(aThreadID), FOwnerProcessID(aOwnerProcessID), FBasePriority(aBasePriority) {}
  qint64 ThreadID() const { return FThreadID; }
  qint64 OwnerProcessID() const { return FOwnerProcessID; }
  // The thread's nice value (lower runs sooner).
  int BasePriority() const { return FBasePriority; }
  // False when the system refuses (raising the priority needs privileges).
  bool SetBasePriority(int aValue);
  // A single thread of another process cannot be held or resumed on this
  // platform: both raise EOSError. Ending a single thread is refused (False).
  void SuspendThread();
  void ResumeThread();
  bool TerminateThread();
  QString ToString() const { return QString::number(FThreadID); }

private:
  qint64 FThreadID;
  qint64 FOwnerProcessID;
  int FBasePriority;
};

class TThreadCollection {
public:
  explicit TThreadCollection(qint64 aProcessID);  // reads the threads now
  int Count() const { return int(FItems.size()); }
  TThreadItem& Items(int i) { return *FItems[size_t(i)]; }
  TThreadItem* FindByID(qint64 aThreadID) const;

private:
  std::vector<std::unique_ptr<TThreadItem>> FItems;
};

// ---------------------------------------------------------------- modules

struct TModuleItem {
  QString ModuleName;  // the file name
  QString ModulePath;  // the full path
  quint64 BaseAddress = 0;
  quint64 BaseSize = 0;
  quint64 Handle = 0;  // the base address
  int LoadCount = 1;
  int ModuleID = 1;
  qint64 ProcessID = 0;
  QString ToString() const { return ModuleName; }
};

class TModuleCollection {
public:
  explicit TModuleCollection(qint64 aProcessID);  // reads the modules now
  int Count() const { return int(FItems.size()); }
  const TModuleItem& Items(int i) const { return FItems[size_t(i)]; }
  const TModuleItem* FindByHandle(quint64 aHandle) const;
  const TModuleItem* FindByID(int aModuleID) const;
  const TModuleItem* FindByName(const QString& aName) const;  // without regard to case

private:
  std::vector<TModuleItem> FItems;
};

// ---------------------------------------------------------------- processes

struct TProcessMemoryCounters {
  quint64 PageFaultCount = 0;
  quint64 PeakWorkingSetSize = 0;  // bytes
  quint64 WorkingSetSize = 0;
  quint64 PagefileUsage = 0;       // the address space in use
  quint64 PeakPagefileUsage = 0;
  quint64 PrivateUsage = 0;        // anonymous memory, resident and swapped
};

// What a refresh learns about one process.
struct TProcessSnapshot {
  QString ExeFile;
  qint64 ProcessID = 0;
  qint64 ParentProcessID = 0;
  int PriorityClassBase = 0;  // the nice value
  int ThreadsCount = 0;
  qint64 OwnerUid = -1;       // -1: unknown
  QString ExePath;            // empty when it may not be read
  bool Ended = false;         // a zombie: ended, not yet reaped
};

class TProcessItem {
public:
  explicit TProcessItem(TProcessSnapshot aSnapshot) : FData(std::move(aSnapshot)) {}

  const QString& ExeFile() const { return FData.ExeFile; }
  qint64 ProcessID() const { return FData.ProcessID; }
  qint64 ParentProcessID() const { return FData.ParentProcessID; }
  int PriorityClassBase() const { return FData.PriorityClassBase; }
  int ThreadsCount() const { return FData.ThreadsCount; }
  qint64 OwnerUid() const { return FData.OwnerUid; }
  bool HasEnded() const { return FData.Ended; }
  // The executable's path as the refresh saw it; empty when unknown.
  const QString& KnownExePath() const { return FData.ExePath; }

  TThreadCollection& Threads();   // read on first use
  TModuleCollection& Modules();   // read on first use

  // Asks the process's windows to close and waits up to 1000 ms for it to
  // end; False at once when it has no window to ask.
  bool CloseProcess();
  // Kills the process. False when it is gone; EOSError when refused.
  bool TerminateProcess();
  // Percent of the machine's capacity used over 50 ms; 0 when unreadable.
  int CpuUsage();
  // Raises EOSError when the executable cannot be read.
  QString FullPath() const;
  bool Is64Bits() const;
  bool IsAccessible() const;
  TProcessMemoryCounters MemoryInfo() const;
  // "computer\user" of the process's owner; empty when unknown.
  QString UserName() const;
  // 0: start time (local), 1: kernel time, 2: user time (both as durations
  // in days); 0 when unavailable.
  TDateTime Times(int aIndex) const;
  // Sets the nice value; False when refused.
  bool SetPriorityClassBase(int aValue);
  QString ToString() const { return FData.ExeFile; }

private:
  TProcessSnapshot FData;
  std::unique_ptr<TThreadCollection> FThreads;
  std::unique_ptr<TModuleCollection> FModules;
};

class TProcessCollection {
public:
  // Clears and refills from /proc; EOSError when the list cannot be read.
  void Refresh();
  void Clear() { FItems.clear(); }
  void Add(TProcessSnapshot aSnapshot);
  int Count() const { return int(FItems.size()); }
  TProcessItem& Items(int i) const { return *FItems[size_t(i)]; }
  TProcessItem* FindByID(qint64 aProcessID) const;
  // Executable file name, without regard to case; the first match.
  TProcessItem* FindByName(const QString& aExeFile) const;
  TDateTime LastUpdate() const { return FLastUpdate; }

  // One process as a refresh sees it; false when it is gone.
  static bool Snapshot(qint64 aPid, TProcessSnapshot& aOut);

private:
  std::vector<std::unique_ptr<TProcessItem>> FItems;
  TDateTime FLastUpdate = 0;
};

// The CPU share formula: aTicks of CPU time used over aElapsedMs, in percent
// of all aProcessors, rounded.
int CpuPercent(qint64 aTicks, qint64 aTicksPerSecond, int aElapsedMs, int aProcessors);

class TOsProcessInfo : public QObject {
public:
  explicit TOsProcessInfo(QObject* aParent = nullptr);
  ~TOsProcessInfo() override;

  // Fires OnBeforeUpdateList; unless cancelled refreshes and fires OnAfterUpdateList.
  void UpdateList();
  bool Active() const;
  // Enabling refreshes at once, then every UpdateInterval ms.
  void SetActive(bool aValue);
  int UpdateInterval() const;
  void SetUpdateInterval(int aMs);
  // Refreshed first when empty.
  TProcessCollection& RunningProcesses();
  // The own process, read once and kept apart from the list, so a refresh
  // cannot take it away from under a caller.
  TProcessItem& CurrentProcess();

  std::function<void(TOsProcessInfo& Sender, bool& Cancel)> OnBeforeUpdateList;
  std::function<void(TOsProcessInfo& Sender)> OnAfterUpdateList;

private:
  TProcessCollection FRunningProcesses;
  std::unique_ptr<TProcessItem> FCurrentProcess;
  void startTimer();
  void stopTimer();
  // The refresh timer runs on the process's timer service.
  std::shared_ptr<qn::ITimerService> FTimerService;
  quint64 FTimerId = 0;
  int FInterval = 1000;
};
