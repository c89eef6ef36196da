/*
 * Runs work items on a limited number of reusable threads. QueueWorkItem appends the item, and
 * Dispatch hands items from the head of the queue to idle or new workers; a worker that has
 * finished its item comes back through WorkerIsIdle, which dispatches again. The worker list, the
 * queue and the running count are guarded by FAccessor. Workers are waited for, and dropped items
 * freed, only after that lock is released, because an ending worker takes it in
 * DoTerminatingWorkerThread.
 */
#include "ZuThreadPool.h"

#include "MainThreadSyncU.h"
#include "SysUtilsU.h"
#include "clock/Clock.h"
#include "crash/CrashReporter.h"

#include <algorithm>

namespace {
// Upper bound for both the minimum and the maximum thread count.
constexpr int kMaxThreadLimit = 64;
}

TZuThreadPool::TZuThreadPool() = default;

TZuThreadPool::~TZuThreadPool() {
  Stop(true);
  TWorkerList workers;
  {
    std::lock_guard<std::recursive_mutex> g(FAccessor);
    // The list is moved out under the lock so that JoinAll can wait without holding it.
    workers.swap(FThreads);
  }
  JoinAll(workers);
  // Critical items kept by the stop are freed too: nothing will run them.
  TItemList rest;
  {
    std::lock_guard<std::recursive_mutex> g(FAccessor);
    rest = TakeQueuedItems(false);
  }
}

// ---------------------------------------------------------------- queueing

TZuWorkItemHandle TZuThreadPool::QueueWorkItem(std::unique_ptr<TZuWorkItem> AItem, bool aIsCritical) {
  if (!AItem) throw EArgumentException(QStringLiteral("No work item to queue"));
  // The argument decides, whatever flag the item was built with.
  AItem->SetIsCritical(aIsCritical);
  // The token is fetched before the item is handed over; after Dispatch a worker may already have
  // run and freed the item.
  TZuWorkItemHandle token = AItem->Token();
  // The event comes before the item is in the queue, so no worker can be running it yet; if the
  // handler throws, the item is freed unqueued.
  DoQueueWorkItem(*AItem);
  TWorkerList leaving;
  {
    std::lock_guard<std::recursive_mutex> g(FAccessor);
    // The new item goes in behind those already waiting, so critical items kept by an earlier Stop
    // are run first.
    FQueuedItems.Enqueue(std::move(AItem));
    Dispatch();
    while (ActiveWorkerCount() < std::min(FMinRunningThreadCount, FMaxThreadCount)) CreateWorkerThread();
    leaving = TakeSurplusWorkers();
  }
  // Workers leaving are stopped under the lock but waited for only now: an
  // ending worker needs the lock to sign off.
  JoinAll(leaving);
  return token;
}

TZuWorkItemHandle TZuThreadPool::QueueWorkItem(std::shared_ptr<void> AContext, TZuWorkItemExecuteProc AExecProc,
                                               bool aIsCritical, bool aCreateCancellationToken) {
  return QueueWorkItem(std::make_unique<TZuExecProcWorkItem>(std::move(AContext), std::move(AExecProc),
                                                             aIsCritical, aCreateCancellationToken),
                       aIsCritical);
}

TZuWorkItemHandle TZuThreadPool::QueueAnonymousMethod(TZuThreadProc aAnonMethod, bool aIsCritical,
                                                      bool aCreateCancellationToken) {
  return QueueWorkItem(
      std::make_unique<TZuAnonymousWorkItem>(std::move(aAnonMethod), aIsCritical, aCreateCancellationToken),
      aIsCritical);
}

TZuWorkerThread* TZuThreadPool::FindIdleWorker() const {
  for (const auto& w : FThreads)
    if (!w->IsBusy() && !w->IsStopped()) return w.get();
  return nullptr;
}

int TZuThreadPool::ActiveWorkerCount() const {
  return int(std::count_if(FThreads.begin(), FThreads.end(), [](const auto& w) { return !w->IsStopped(); }));
}

void TZuThreadPool::Dispatch() {
  while (!FQueuedItems.IsEmpty()) {
    TZuWorkerThread* worker = FindIdleWorker();
    if (!worker && ActiveWorkerCount() < FMaxThreadCount) worker = &CreateWorkerThread();
    // All workers are busy and the maximum is reached; the items wait until WorkerIsIdle calls
    // here again.
    if (!worker) return;
    worker->Perform(FQueuedItems.Dequeue());
  }
}

TZuThreadPool::TWorkerList TZuThreadPool::TakeSurplusWorkers() {
  TWorkerList out;
  // Stopped workers that have ended leave the list; waiting for them is instant.
  for (auto it = FThreads.begin(); it != FThreads.end();) {
    if ((*it)->IsStopped() && (*it)->Finished()) {
      out.push_back(std::move(*it));
      // erase returns the next position, so the iterator moves on only in the other branch.
      it = FThreads.erase(it);
    } else {
      ++it;
    }
  }
  // Of the active workers beyond the minimum, the last ones are looked at
  // from the end; the idle ones among them are stopped. A busy worker stays.
  int toLookAt = ActiveWorkerCount() - FMinRunningThreadCount;
  // Going backwards, an erase does not shift the places still to be visited.
  for (int i = int(FThreads.size()) - 1; i >= 0 && toLookAt > 0; --i) {
    TZuWorkerThread& w = *FThreads[size_t(i)];
    if (w.IsStopped()) continue;
    // A busy worker uses up a place too. With five active workers and a minimum of 2, the last
    // three are looked at; if the fourth is busy, only the fifth and third are stopped.
    --toLookAt;
    if (w.IsBusy()) continue;
    w.Stop();
    out.push_back(std::move(FThreads[size_t(i)]));
    FThreads.erase(FThreads.begin() + i);
  }
  return out;
}

// Must be called without FAccessor held, or an ending worker could never finish.
void TZuThreadPool::JoinAll(TWorkerList& aWorkers) {
  for (auto& w : aWorkers) {
    w->Stop();
    w->WaitFor();
    w.reset();
  }
  aWorkers.clear();
}

// ---------------------------------------------------------------- workers

TZuWorkerThread& TZuThreadPool::CreateWorkerThread() {
  std::unique_ptr<TZuWorkerThread> worker;
  DoCreateWorkerThread(worker);
  // The event supplied no worker, so the pool makes its own.
  if (!worker) {
    if (FInitializeCOM) worker = std::make_unique<TZuWorkerThreadCom>(*this);
    else worker = std::make_unique<TZuWorkerThread>(*this);
  }
  TZuWorkerThread& ref = *worker;
  // The list owns the worker before its thread starts; moving the pointer leaves the object where
  // it is, so ref stays valid.
  FThreads.push_back(std::move(worker));
  ref.Start();
  return ref;
}

// Runs with the lock held. The lock is recursive, so a handler may call the pool's own methods on
// this thread.
void TZuThreadPool::DoCreateWorkerThread(std::unique_ptr<TZuWorkerThread>& AThread) {
  ++FRunningThreadCount;
  if (!OnCreateWorkerThread) return;
  try {
    OnCreateWorkerThread(*this, AThread);
  } catch (...) {
    // No worker came into being, so the count is taken back; otherwise WaitForThreadsToTerminate
    // would wait for a thread that does not exist.
    --FRunningThreadCount;
    throw;
  }
}

void TZuThreadPool::WorkerIsIdle(TZuWorkerThread& aWorker) {
  std::lock_guard<std::recursive_mutex> g(FAccessor);
  // Cleared under the lock, so Dispatch on another thread sees the worker either busy or free to
  // take an item.
  aWorker.FIsBusy = false;
  // A stopped worker leaves the queue alone; what is kept there waits for fresh workers.
  if (!aWorker.Terminated()) Dispatch();
}

void TZuThreadPool::DoQueueWorkItem(TZuWorkItem& AItem) {
  if (OnQueueWorkItem) OnQueueWorkItem(*this, AItem);
}

void TZuThreadPool::DoRunWorkItem(TZuWorkItem& AItem, TZuWorkerThread& AThread) {
  if (OnRunWorkItem) OnRunWorkItem(*this, AItem, AThread);
}

void TZuThreadPool::DoFinishWorkItem(TZuWorkItem& AItem, TZuWorkerThread& AThread, bool ATerminated) {
  if (OnFinishWorkItem) OnFinishWorkItem(*this, AItem, AThread, ATerminated);
}

void TZuThreadPool::DoTerminatingWorkerThread(TZuWorkerThread& AThread) {
  {
    std::lock_guard<std::recursive_mutex> g(FAccessor);
    // The count drops before the event, so a handler no longer finds this worker in
    // GetRunningThreadCount.
    --FRunningThreadCount;
  }
  if (OnTerminatingWorkerThread) OnTerminatingWorkerThread(*this, AThread);
}

// ---------------------------------------------------------------- stopping

TZuThreadPool::TItemList TZuThreadPool::TakeQueuedItems(bool aUncriticalOnly) {
  TItemList out;
  auto& items = FQueuedItems.GetInternalItems();
  // Backwards, so erasing keeps the remaining indexes right; the items taken come out last queued
  // first, those left keep their order.
  for (int i = int(items.size()) - 1; i >= 0; --i) {
    if (aUncriticalOnly && items[size_t(i)]->IsCritical()) continue;
    out.push_back(std::move(items[size_t(i)]));
    items.erase(items.begin() + i);
  }
  return out;
}

// Returns without waiting. The stopped workers stay in FThreads until a later QueueWorkItem or the
// destructor collects them.
void TZuThreadPool::Stop(bool aKeepCriticalItems) {
  TItemList dropped;
  {
    std::lock_guard<std::recursive_mutex> g(FAccessor);
    dropped = TakeQueuedItems(aKeepCriticalItems);
    for (auto& w : FThreads) w->Stop();
  }
  // The items' own clean-up runs outside the lock.
}

void TZuThreadPool::DeleteAllQueuedItems() {
  // Declared before the guard, so it is destroyed after it: the items are freed once the lock is
  // released. Running items are not touched.
  TItemList dropped;
  std::lock_guard<std::recursive_mutex> g(FAccessor);
  dropped = TakeQueuedItems(false);
}

void TZuThreadPool::DeleteAllQueuedUnCriticalItems() {
  TItemList dropped;
  std::lock_guard<std::recursive_mutex> g(FAccessor);
  dropped = TakeQueuedItems(true);
}

void TZuThreadPool::WaitForThreadsToTerminate(int aWaitMaxSeconds) {
  constexpr int stepMs = 20;
  // Idle workers count as running, so without a Stop beforehand this usually lasts the full time.
  // Only the sleeps are counted: 1 second means at most 50 steps of 20 ms, and 0 returns at once.
  for (int waited = 0; GetRunningThreadCount() > 0 && waited < aWaitMaxSeconds * 1000; waited += stepMs) {
    TMainThreadSync::CheckSynchronize();  // a worker may be waiting on the main thread
    qn::Clock().SleepMs(stepMs);
  }
}

// ---------------------------------------------------------------- properties

int TZuThreadPool::GetRunningThreadCount() const {
  std::lock_guard<std::recursive_mutex> g(FAccessor);
  return FRunningThreadCount;
}

int TZuThreadPool::GetQueuedItemCount() const {
  std::lock_guard<std::recursive_mutex> g(FAccessor);
  return FQueuedItems.Count();
}

int TZuThreadPool::GetWorkerCount() const {
  std::lock_guard<std::recursive_mutex> g(FAccessor);
  return ActiveWorkerCount();
}

int TZuThreadPool::GetBusyWorkerCount() const {
  std::lock_guard<std::recursive_mutex> g(FAccessor);
  // Includes stopped workers still finishing an item, so the result can exceed GetWorkerCount.
  return int(std::count_if(FThreads.begin(), FThreads.end(), [](const auto& w) { return w->IsBusy(); }));
}

void TZuThreadPool::SetMinRunningThreadCount(int aValue) {
  if (aValue < 2 || aValue > kMaxThreadLimit) return;
  std::lock_guard<std::recursive_mutex> g(FAccessor);
  // Takes effect with the next QueueWorkItem, which creates no more workers than the maximum even
  // if the minimum is higher.
  FMinRunningThreadCount = aValue;
}

void TZuThreadPool::SetMaxThreadCount(int aValue) {
  if (aValue < 1 || aValue > kMaxThreadLimit) return;
  std::lock_guard<std::recursive_mutex> g(FAccessor);
  // Lowering it stops no worker; it only keeps Dispatch from creating more.
  FMaxThreadCount = aValue;
}
