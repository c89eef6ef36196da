/*
 * Carries procedures from any thread to the main one through a single list, gCalls, which gLock
 * guards together with the wake hook. Callers add to it through enqueue, which then calls the
 * hook; CheckSynchronize takes the list over and runs it on the main thread. A call with a Done
 * event has a caller blocked in Synchronize; one without is fire-and-forget.
 */
#include "MainThreadSyncU.h"

#include "ZuMainThreadCallU.h"
#include "crash/CrashReporter.h"

#include <QPointer>

#include <chrono>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace {

struct TSyncCall {
  TThreadProcedure Proc;
  // A QPointer whose object died reads as null, just like one never set; this flag tells the two
  // apart.
  bool HasOwner = false;
  QPointer<QObject> Owner;
  // Set for Synchronize: the caller waits on Done and takes the exception.
  std::shared_ptr<TEvent> Done;
  std::shared_ptr<std::exception_ptr> Error;
  QString Where;
};

std::mutex gLock;
std::deque<TSyncCall> gCalls;
TWakeMainThreadHook gWake;

void enqueue(TSyncCall call) {
  TWakeMainThreadHook wake;
  {
    std::lock_guard<std::mutex> g(gLock);
    gCalls.push_back(std::move(call));
    // Copied under the lock but called after it is released, so a hook that comes back into this
    // class does not block on gLock.
    wake = gWake;
  }
  if (wake) qn::RunGuarded(wake, QStringLiteral("WakeMainThread"));
}

const QString& defaultWhere() {
  static const QString where = QStringLiteral("TThread.Queue");
  return where;
}

TSyncCall makeQueued(TThreadProcedure proc, QObject* owner, const QString& where) {
  TSyncCall call;
  call.Proc = std::move(proc);
  call.HasOwner = owner != nullptr;
  call.Owner = owner;
  call.Where = where.isEmpty() ? defaultWhere() : where;
  return call;
}

}  // namespace

bool TMainThreadSync::IsMainThread() { return qn::IsMainThread(); }

void TMainThreadSync::Synchronize(const TThreadProcedure& aProc) {
  if (IsMainThread()) {
    aProc();
    return;
  }
  TSyncCall call;
  call.Proc = aProc;
  call.Done = std::make_shared<TEvent>(true, false);
  call.Error = std::make_shared<std::exception_ptr>();
  // The call is moved into the list, so the waiting side keeps its own shares of the event and the
  // exception slot.
  auto done = call.Done;
  auto error = call.Error;
  enqueue(std::move(call));
  done->WaitFor();
  if (*error) std::rethrow_exception(*error);
}

void TMainThreadSync::Queue(TThreadProcedure aProc, QObject* aOwner) {
  if (IsMainThread()) {
    qn::RunGuarded(aProc, defaultWhere());
    return;
  }
  enqueue(makeQueued(std::move(aProc), aOwner, {}));
}

void TMainThreadSync::ForceQueue(TThreadProcedure aProc, QObject* aOwner, const QString& aWhere) {
  enqueue(makeQueued(std::move(aProc), aOwner, aWhere));
}

bool TMainThreadSync::CheckSynchronize() {
  if (!IsMainThread()) return false;
  std::deque<TSyncCall> calls;
  {
    std::lock_guard<std::mutex> g(gLock);
    // Taking the whole list lets the calls run without the lock; whatever they queue waits for the
    // next round.
    calls.swap(gCalls);
  }
  for (TSyncCall& call : calls) {
    if (call.Done) {
      try {
        call.Proc();
      } catch (...) {
        *call.Error = std::current_exception();
      }
      // Set after a failure too, and only once Error is stored: the caller wakes here and reads
      // Error at once.
      call.Done->SetEvent();
    } else if (!call.HasOwner || call.Owner) {
      qn::RunGuarded(call.Proc, call.Where);
    }
  }
  return !calls.empty();
}

int TMainThreadSync::PendingCount() {
  std::lock_guard<std::mutex> g(gLock);
  return int(gCalls.size());
}

TWakeMainThreadHook TMainThreadSync::SetWakeMainThread(TWakeMainThreadHook aHook) {
  std::lock_guard<std::mutex> g(gLock);
  TWakeMainThreadHook prev = std::move(gWake);
  gWake = std::move(aHook);
  return prev;
}

TWaitResult TMainThreadSync::WaitForServing(TEvent& aEvent, int aTimeoutMs) {
  if (!IsMainThread()) return aEvent.WaitFor(aTimeoutMs);
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(aTimeoutMs < 0 ? 0 : aTimeoutMs);
  constexpr int sliceMs = 5;
  for (;;) {
    CheckSynchronize();
    // Short slices let queued calls run between waits: a 12 ms timeout waits about 5, 5 and 2 ms,
    // then tests the event a last time.
    int slice = sliceMs;
    if (aTimeoutMs >= 0) {
      auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
      if (left <= 0) return aEvent.WaitFor(0);
      slice = int(std::min<long long>(left, sliceMs));
    }
    if (aEvent.WaitFor(slice) == TWaitResult::wrSignaled) return TWaitResult::wrSignaled;
  }
}
