// The work items, their tokens and the worker loop of the thread pool.
#include "ZuThreadPool.h"

#include "crash/CrashReporter.h"

// ---------------------------------------------------------------- token

TZuWorkItemToken::TZuWorkItemToken(bool aCreateCancellationToken) {
  // The event is manual-reset and starts clear. Without it the token is never seen as cancelled:
  // the check answers false and a signal does nothing.
  if (aCreateCancellationToken) FCancellation = std::make_unique<TEvent>(true, false);
}

bool TZuWorkItemToken::IsCancellationTokenSignaled() const {
  // A zero timeout polls without blocking, and as the event is manual-reset, polling does not use
  // the signal up.
  return FCancellation && FCancellation->WaitFor(0) == TWaitResult::wrSignaled;
}

void TZuWorkItemToken::SignalCancellationToken() {
  if (FCancellation) FCancellation->SetEvent();
}

TWaitResult TZuWorkItemToken::WaitForCancellation(int aTimeoutMs) {
  return FCancellation ? FCancellation->WaitFor(aTimeoutMs) : TWaitResult::wrTimeout;
}

bool TZuWorkItemToken::IsDone() const {
  // Read once, so that both comparisons judge the same value even if the worker changes the state
  // in between.
  TZuWorkItemState s = FState;
  return s == TZuWorkItemState::wisFinished || s == TZuWorkItemState::wisDiscarded;
}

TWaitResult TZuWorkItemToken::WaitForDone(int aTimeoutMs) { return FDone.WaitFor(aTimeoutMs); }

void TZuWorkItemToken::SetState(TZuWorkItemState aState) { FState = aState; }

// ---------------------------------------------------------------- items

TZuWorkItem::TZuWorkItem(bool aIsCritical, bool aCreateCancellationToken)
    : FToken(std::make_shared<TZuWorkItemToken>(aCreateCancellationToken)) {
  SetIsCritical(aIsCritical);
}

TZuWorkItem::~TZuWorkItem() {
  // The state is settled before FDone is set, so a thread woken from WaitForDone finds IsDone
  // true. An item that never ran to its end becomes discarded here; a finished one keeps its
  // state.
  if (!FToken->IsDone()) FToken->SetState(TZuWorkItemState::wisDiscarded);
  FToken->SignalCancellationToken();
  FToken->FDone.SetEvent();
}

TZuExecProcWorkItem::TZuExecProcWorkItem(std::shared_ptr<void> AContext, TZuWorkItemExecuteProc AExecProc,
                                         bool aIsCritical, bool aCreateCancellationToken)
    : TZuWorkItem(aIsCritical, aCreateCancellationToken), FContext(std::move(AContext)),
      FExecProc(std::move(AExecProc)) {}

void TZuExecProcWorkItem::Execute(TZuWorkerThread& AThread) {
  if (FExecProc) FExecProc(FContext, AThread);
}

TZuAnonymousWorkItem::TZuAnonymousWorkItem(TZuThreadProc aAnonMethod, bool aIsCritical,
                                           bool aCreateCancellationToken)
    : TZuWorkItem(aIsCritical, aCreateCancellationToken), FAnonMethod(std::move(aAnonMethod)) {}

void TZuAnonymousWorkItem::Execute(TZuWorkerThread& AThread) {
  if (FAnonMethod) FAnonMethod(AThread);
}

// ---------------------------------------------------------------- worker

TZuWorkerThread::TZuWorkerThread(TZuThreadPool& aOwner) : FOwner(aOwner) {}

TZuWorkerThread::~TZuWorkerThread() {
  // Stop has to come before WaitFor: an idle worker sleeps on FSignal and would otherwise not end.
  Stop();
  WaitFor();
  // An item still held (none, normally) is freed with the worker.
}

void TZuWorkerThread::Perform(std::unique_ptr<TZuWorkItem> aItem) {
  // The item is in place before the start flag goes up under the lock, so a worker that sees the
  // flag also sees the item.
  FWorkItemPtr = aItem.get();
  FWorkItem = std::move(aItem);
  FIsBusy = true;
  {
    std::lock_guard<std::mutex> g(FSignalLock);
    FStartSignaled = true;
  }
  FSignal.notify_one();
}

void TZuWorkerThread::Stop() {
  FIsStopped = true;
  Terminate();
  {
    std::lock_guard<std::mutex> g(FSignalLock);
    FStopSignaled = true;
  }
  FSignal.notify_one();
}

void TZuWorkerThread::Execute() {
  for (;;) {
    {
      std::unique_lock<std::mutex> l(FSignalLock);
      FSignal.wait(l, [this] { return FStopSignaled || FStartSignaled; });
      // An item handed over counts as running: a worker told to end still
      // runs it, so a stop never strands an item that left the queue.
      if (!FStartSignaled) return;
      // Only the start flag is cleared. The stop flag stays up, so a later wait would return at
      // once.
      FStartSignaled = false;
    }
    RunItem();
    if (Terminated()) return;
  }
}

void TZuWorkerThread::RunItem() {
  std::unique_ptr<TZuWorkItem> item;
  {
    // The pool's lock covers only the hand-over; it is released before the item runs, while
    // FWorkItemPtr still points to the item.
    std::lock_guard<std::recursive_mutex> g(FOwner.FAccessor);
    item = std::move(FWorkItem);
  }
  if (item) {
    const QString where = ThreadName();
    item->Token()->SetState(TZuWorkItemState::wisRunning);
    qn::RunGuarded([&] { FOwner.DoRunWorkItem(*item, *this); }, where);
    qn::RunGuarded([&] { item->Execute(*this); }, where);
    // Finished is set before the finish hook, which thus sees the final state, but FDone stays
    // clear until the item is destroyed.
    item->Token()->SetState(TZuWorkItemState::wisFinished);
    qn::RunGuarded([&] { FOwner.DoFinishWorkItem(*item, *this, Terminated()); }, where);
    FWorkItemPtr = nullptr;
    // Destroying the item sets FDone, so waiters are released after the finish hook and before the
    // worker reports itself idle.
    item.reset();
  }
  FOwner.WorkerIsIdle(*this);
}

void TZuWorkerThread::DoTerminate() { FOwner.DoTerminatingWorkerThread(*this); }

void TZuWorkerThreadCom::Execute() {
  FApartmentInitialized = true;
  TZuWorkerThread::Execute();
  FApartmentInitialized = false;
}
