/*
 * Keeps one flag under a lock and wakes waiters when it is set; the waiter, not the setter, clears
 * an auto-reset event.
 */
#include "SyncObjsU.h"

#include <chrono>

void TEvent::SetEvent() {
  {
    std::lock_guard<std::mutex> g(FLock);
    FSignaled = true;
  }
  if (FManualReset) FChanged.notify_all(); else FChanged.notify_one();
}

void TEvent::ResetEvent() {
  std::lock_guard<std::mutex> g(FLock);
  FSignaled = false;
}

TWaitResult TEvent::WaitFor(int aTimeoutMs) {
  std::unique_lock<std::mutex> g(FLock);
  auto signalled = [this] { return FSignaled; };
  bool ok;
  if (aTimeoutMs < 0) {
    FChanged.wait(g, signalled);
    ok = true;
  } else {
    ok = FChanged.wait_for(g, std::chrono::milliseconds(aTimeoutMs), signalled);
  }
  if (!ok) return TWaitResult::wrTimeout;
  // Cleared under the same lock, so one signal releases a single waiter.
  if (!FManualReset) FSignaled = false;
  return TWaitResult::wrSignaled;
}
