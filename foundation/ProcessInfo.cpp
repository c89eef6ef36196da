// The process list, the thread and module collections, and the component
// that refreshes the list on a timer.
#include "ProcessInfo.h"

#include "clock/TimerService.h"
#include "crash/CrashReporter.h"
#include "process/ProcFs.h"

#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace fs = qn::procfs;

// ---------------------------------------------------------------- threads

TThreadCollection::TThreadCollection(qint64 aProcessID) {
  // A thread may end between the listing and the reading of its figures; it is then left out.
  for (qint64 tid : fs::ListTasks(aProcessID)) {
    fs::TProcStat s;
    if (fs::ReadTaskStat(aProcessID, tid, s))
      FItems.push_back(std::make_unique<TThreadItem>(tid, aProcessID, s.Nice));
  }
}

TThreadItem* TThreadCollection::FindByID(qint64 aThreadID) const {
  for (const auto& t : FItems)
    if (t->ThreadID() == aThreadID) return t.get();
  return nullptr;
}

// ---------------------------------------------------------------- modules

TModuleCollection::TModuleCollection(qint64 aProcessID) {
  // One module per mapped file: from its lowest to its highest address.
  for (const fs::TMapping& m : fs::FileMappings(aProcessID)) {
    // Mappings are joined by path. With 0x1000-0x3000 and 0x5000-0x6000 of one file, the module
    // gets base 0x1000 and size 0x5000, the gap included.
    auto it = std::find_if(FItems.begin(), FItems.end(), [&](const TModuleItem& i) { return i.ModulePath == m.Path; });
    if (it == FItems.end()) {
      TModuleItem item;
      item.ModulePath = m.Path;
      item.ModuleName = QFileInfo(m.Path).fileName();
      item.BaseAddress = item.Handle = m.Start;
      item.BaseSize = m.End - m.Start;
      item.ProcessID = aProcessID;
      FItems.push_back(item);
    } else {
      // The old end is derived from base and size, so it must be worked out before the base is
      // lowered.
      quint64 end = std::max(it->BaseAddress + it->BaseSize, m.End);
      it->BaseAddress = it->Handle = std::min(it->BaseAddress, m.Start);
      it->BaseSize = end - it->BaseAddress;
    }
  }
}

const TModuleItem* TModuleCollection::FindByHandle(quint64 aHandle) const {
  for (const auto& m : FItems)
    if (m.Handle == aHandle) return &m;
  return nullptr;
}

const TModuleItem* TModuleCollection::FindByID(int aModuleID) const {
  for (const auto& m : FItems)
    if (m.ModuleID == aModuleID) return &m;
  return nullptr;
}

const TModuleItem* TModuleCollection::FindByName(const QString& aName) const {
  for (const auto& m : FItems)
    if (m.ModuleName.compare(aName, Qt::CaseInsensitive) == 0) return &m;
  return nullptr;
}

// ---------------------------------------------------------------- processes

bool TProcessCollection::Snapshot(qint64 aPid, TProcessSnapshot& aOut) {
  fs::TProcStat s;
  // On failure aOut is left as it was, so a caller may fill it with its own defaults.
  if (!fs::ReadStat(aPid, s)) return false;
  aOut.ProcessID = aPid;
  aOut.ParentProcessID = s.ParentPid;
  aOut.PriorityClassBase = s.Nice;
  aOut.ThreadsCount = s.NumThreads;
  aOut.OwnerUid = fs::OwnerUid(aPid);
  // Z is a zombie, X a dead process; both can still show up in /proc.
  aOut.Ended = s.State == QLatin1Char('Z') || s.State == QLatin1Char('X');
  aOut.ExePath = fs::ExePath(aPid);
  // The kernel's own name is cut at 15 characters; the executable's file
  // name is used whenever the path may be read.
  aOut.ExeFile = (aOut.ExePath.isEmpty() ? s.Comm : QFileInfo(aOut.ExePath).fileName()).trimmed();
  return true;
}

void TProcessCollection::Refresh() {
  QList<qint64> pids;
  // Raises before the list is cleared, so a failed refresh keeps the previous processes and their
  // LastUpdate.
  if (!fs::ListPids(pids)) RaiseLastOSError(errno, QStringLiteral("/proc"));
  // Destroys the old items: pointers from FindByID, FindByName or Items, and the thread and module
  // collections reached through them, do not survive a refresh.
  FItems.clear();
  for (qint64 pid : pids) {
    TProcessSnapshot snap;
    // Processes that ended since the listing are skipped without an error.
    if (Snapshot(pid, snap)) Add(std::move(snap));
  }
  FLastUpdate = Now();
}

void TProcessCollection::Add(TProcessSnapshot aSnapshot) {
  // Each item has its own allocation, so its address stays the same while the vector grows.
  FItems.push_back(std::make_unique<TProcessItem>(std::move(aSnapshot)));
}

TProcessItem* TProcessCollection::FindByID(qint64 aProcessID) const {
  for (const auto& p : FItems)
    if (p->ProcessID() == aProcessID) return p.get();
  return nullptr;
}

TProcessItem* TProcessCollection::FindByName(const QString& aExeFile) const {
  for (const auto& p : FItems)
    if (p->ExeFile().compare(aExeFile, Qt::CaseInsensitive) == 0) return p.get();
  return nullptr;
}

// ---------------------------------------------------------------- component

TOsProcessInfo::TOsProcessInfo(QObject* aParent) : QObject(aParent) {}

// The timer's callback captures this, so it has to be stopped before the object goes.
TOsProcessInfo::~TOsProcessInfo() { stopTimer(); }

void TOsProcessInfo::UpdateList() {
  bool cancel = false;
  if (OnBeforeUpdateList) OnBeforeUpdateList(*this, cancel);
  // A cancelled update leaves both the list and its LastUpdate untouched, and OnAfterUpdateList
  // does not fire.
  if (cancel) return;
  FRunningProcesses.Refresh();
  if (OnAfterUpdateList) OnAfterUpdateList(*this);
}

bool TOsProcessInfo::Active() const { return FTimerService && FTimerService->IsActive(FTimerId); }

void TOsProcessInfo::stopTimer() {
  if (FTimerService) FTimerService->Stop(FTimerId);
  FTimerService.reset();
  FTimerId = 0;
}

void TOsProcessInfo::SetActive(bool aValue) {
  // Setting the current state again neither restarts the timer nor refreshes.
  if (aValue == Active()) return;
  stopTimer();
  if (!aValue) return;
  startTimer();
  // The timer already runs at this point. If this first refresh raises, the exception reaches the
  // caller while the component stays active and tries again on the next tick.
  UpdateList();
}

void TOsProcessInfo::startTimer() {
  FTimerService = qn::TimerService();
  FTimerId = FTimerService->Start(this, FInterval, false, [this] {
    // Refresh raises when /proc cannot be listed; a tick has no caller to take that, so it runs
    // under RunGuarded with a label.
    qn::RunGuarded([this] { UpdateList(); }, QStringLiteral("TOsProcessInfo timer"));
  });
}

int TOsProcessInfo::UpdateInterval() const { return FInterval; }

void TOsProcessInfo::SetUpdateInterval(int aMs) {
  // Kept even while inactive; the next startTimer uses it.
  FInterval = aMs;
  if (!Active()) return;
  // A running timer takes the new interval at once.
  stopTimer();
  // Only the timer is renewed here. Unlike SetActive, this does not refresh the list at once.
  startTimer();
}

TProcessCollection& TOsProcessInfo::RunningProcesses() {
  // Goes through UpdateList, so the events fire here too, and a handler that cancels leaves the
  // returned list empty.
  if (FRunningProcesses.Count() == 0) UpdateList();
  return FRunningProcesses;
}

TProcessItem& TOsProcessInfo::CurrentProcess() {
  if (!FCurrentProcess) {
    TProcessSnapshot own;
    // Should the own figures be unreadable, the item still gets the right process ID, so the
    // operations that read /proc by ID keep their target.
    if (!TProcessCollection::Snapshot(getpid(), own)) own.ProcessID = getpid();
    FCurrentProcess = std::make_unique<TProcessItem>(std::move(own));
  }
  return *FCurrentProcess;
}
