/*
 * Keeps scheduled procedures in a locked map by id and lets a timer carry only the id. Firing,
 * cancelling and finalizing each take the entry out under gLock first, so whoever gets it decides
 * its fate and the others find nothing. Procedures and timer stops run after the lock is released,
 * so they may call back into these functions.
 */
#include "ZuOneTimeExec.h"

#include "clock/TimerService.h"
#include "crash/CrashReporter.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

struct TRunOnceEntry {
  TOnTimerProc Proc;
  // The service that runs the timer: a later change of service must not
  // leave the run's timer behind in the old one.
  std::shared_ptr<qn::ITimerService> Service;
  qn::TTimerId Timer = 0;
};

std::mutex gLock;
std::map<quint64, TRunOnceEntry> gEntries;
quint64 gLastId = 0;

// Takes the entry out; its procedure is the caller's now.
bool take(quint64 id, TRunOnceEntry* out) {
  std::lock_guard<std::mutex> g(gLock);
  auto it = gEntries.find(id);
  if (it == gEntries.end()) return false;
  *out = std::move(it->second);
  gEntries.erase(it);
  return true;
}

void fire(quint64 id) {
  TRunOnceEntry entry;
  if (take(id, &entry)) qn::RunGuarded(entry.Proc, QStringLiteral("RunOnce"));
}

}  // namespace

quint64 RunOnce(TOnTimerProc aProc, unsigned aDelayMs) {
  std::shared_ptr<qn::ITimerService> service = qn::TimerService();
  quint64 id;
  {
    std::lock_guard<std::mutex> g(gLock);
    id = ++gLastId;
    // Stored before the timer starts, since the callback may run before Start returns and must
    // find its entry.
    gEntries[id] = TRunOnceEntry{std::move(aProc), service, 0};
  }
  const qn::TTimerId timer = service->Start(nullptr, qint64(aDelayMs), true, [id] { fire(id); });
  std::lock_guard<std::mutex> g(gLock);
  auto it = gEntries.find(id);
  // The run may already have fired or been cancelled; then there is nothing to record.
  if (it != gEntries.end()) it->second.Timer = timer;
  return id;
}

bool RunOnceCancel(quint64 id) {
  TRunOnceEntry entry;
  if (!take(id, &entry)) return false;
  if (entry.Service && entry.Timer) entry.Service->Stop(entry.Timer);
  return true;
}

int RunOncePendingCount() {
  std::lock_guard<std::mutex> g(gLock);
  return int(gEntries.size());
}

void RunOnceFinalize() {
  std::map<quint64, TRunOnceEntry> entries;
  {
    std::lock_guard<std::mutex> g(gLock);
    entries.swap(gEntries);
  }
  for (auto& [id, entry] : entries)
    if (entry.Service && entry.Timer) entry.Service->Stop(entry.Timer);
}
