// A bounded set of reusable worker threads that run work items, queueing the
// items while every worker is busy. The pool owns an item from queueing on;
// the caller keeps a token (a shared handle) that stays valid after the item
// is gone, for cancellation and for asking how the item fared.
#pragma once

#include "ThreadU.h"
#include "ZuContainersNonGenericU.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TZuThreadPool;
class TZuWorkerThread;

enum class TZuWorkItemState { wisQueued, wisRunning, wisFinished, wisDiscarded };

// What outlives a work item: its cancellation flag and its fate.
class TZuWorkItemToken {
public:
  explicit TZuWorkItemToken(bool aCreateCancellationToken);
  bool IsCritical() const { return FIsCritical; }
  bool HasCancellationToken() const { return FCancellation != nullptr; }
  // True only when a cancellation token exists and is signalled.
  bool IsCancellationTokenSignaled() const;
  void SignalCancellationToken();
  // Waits for the cancellation token (wrTimeout at once when there is none).
  TWaitResult WaitForCancellation(int aTimeoutMs);

  TZuWorkItemState State() const { return FState; }
  // Finished (ran) or discarded (freed unrun).
  bool IsDone() const;
  TWaitResult WaitForDone(int aTimeoutMs = TEvent::INFINITE);

private:
  friend class TZuWorkItem;
  friend class TZuWorkerThread;
  void SetState(TZuWorkItemState aState);

  std::atomic<bool> FIsCritical{false};
  std::atomic<TZuWorkItemState> FState{TZuWorkItemState::wisQueued};
  std::unique_ptr<TEvent> FCancellation;
  TEvent FDone{true, false};
};

using TZuWorkItemHandle = std::shared_ptr<TZuWorkItemToken>;

class TZuWorkItem {
public:
  explicit TZuWorkItem(bool aIsCritical = false, bool aCreateCancellationToken = false);
  // Signals the cancellation token, so anybody waiting on it wakes, and marks
  // an item that never ran as discarded.
  virtual ~TZuWorkItem();
  TZuWorkItem(const TZuWorkItem&) = delete;
  TZuWorkItem& operator=(const TZuWorkItem&) = delete;

  // A critical item survives Stop(true).
  bool IsCritical() const { return FToken->IsCritical(); }
  void SetIsCritical(bool aValue) { FToken->FIsCritical = aValue; }
  bool IsCancellationTokenSignaled() const { return FToken->IsCancellationTokenSignaled(); }
  void SignalCancellationToken() { FToken->SignalCancellationToken(); }
  const TZuWorkItemHandle& Token() const { return FToken; }

  virtual void Execute(TZuWorkerThread& AThread) = 0;

private:
  TZuWorkItemHandle FToken;
};

// Calls a procedure with a context the item keeps alive until it is freed.
using TZuWorkItemExecuteProc = std::function<void(const std::shared_ptr<void>& AContext, TThread& AThread)>;
class TZuExecProcWorkItem : public TZuWorkItem {
public:
  TZuExecProcWorkItem(std::shared_ptr<void> AContext, TZuWorkItemExecuteProc AExecProc,
                      bool aIsCritical, bool aCreateCancellationToken);
  void Execute(TZuWorkerThread& AThread) override;

private:
  std::shared_ptr<void> FContext;
  TZuWorkItemExecuteProc FExecProc;
};

using TZuThreadProc = std::function<void(TZuWorkerThread& AThread)>;
class TZuAnonymousWorkItem : public TZuWorkItem {
public:
  TZuAnonymousWorkItem(TZuThreadProc aAnonMethod, bool aIsCritical, bool aCreateCancellationToken);
  void Execute(TZuWorkerThread& AThread) override;

private:
  TZuThreadProc FAnonMethod;
};

// One worker: waits for an item (start) or the end (stop), runs the item,
// frees it and asks the pool for the next queued one.
class TZuWorkerThread : public TThread {
public:
  explicit TZuWorkerThread(TZuThreadPool& aOwner);
  ~TZuWorkerThread() override;  // stops, waits, frees an item still held

  TZuThreadPool& Owner() const { return FOwner; }
  bool IsBusy() const { return FIsBusy; }
  bool IsStopped() const { return FIsStopped; }
  // The item being run (nullptr when idle); only for the worker's own use
  // and the pool's events.
  TZuWorkItem* WorkItem() const { return FWorkItemPtr; }
  // Set by the platform stand-in of the COM apartment while the loop runs
  // inside one (TZuWorkerThreadCom).
  bool IsApartmentInitialized() const { return FApartmentInitialized; }

protected:
  void Execute() override;
  void DoTerminate() override;
  QString ThreadName() const override { return QStringLiteral("TZuThreadPool worker"); }
  std::atomic<bool> FApartmentInitialized{false};

private:
  friend class TZuThreadPool;
  // Under the pool's lock: take the item, mark busy, wake the loop.
  void Perform(std::unique_ptr<TZuWorkItem> aItem);
  // Marks the worker stopped and terminated and wakes its loop.
  void Stop();
  void RunItem();

  TZuThreadPool& FOwner;
  std::atomic<bool> FIsBusy{false};
  std::atomic<bool> FIsStopped{false};
  std::unique_ptr<TZuWorkItem> FWorkItem;  // guarded by the pool's lock
  std::atomic<TZuWorkItem*> FWorkItemPtr{nullptr};
  std::mutex FSignalLock;
  std::condition_variable FSignal;
  bool FStartSignaled = false;  // auto-reset: one signal, one wake-up
  bool FStopSignaled = false;
};

// The same loop inside an initialised COM apartment. There is no COM on this
// platform; the worker only records that it runs as one.
class TZuWorkerThreadCom : public TZuWorkerThread {
public:
  using TZuWorkerThread::TZuWorkerThread;

protected:
  void Execute() override;
};

class TZuThreadPool {
public:
  using TZuCreateWorkerThreadEvent = std::function<void(TZuThreadPool& Sender, std::unique_ptr<TZuWorkerThread>& AThread)>;
  using TZuWorkItemEvent = std::function<void(TZuThreadPool& Sender, TZuWorkItem& AItem)>;
  using TZuRunWorkItemEvent = std::function<void(TZuThreadPool& Sender, TZuWorkItem& AItem, TZuWorkerThread& AThread)>;
  using TZuFinishWorkItemEvent =
      std::function<void(TZuThreadPool& Sender, TZuWorkItem& AItem, TZuWorkerThread& AThread, bool ATerminated)>;
  using TZuTerminateWorkerThreadEvent = std::function<void(TZuThreadPool& Sender, TZuWorkerThread& AThread)>;

  TZuThreadPool();
  // Stops (keeping critical items), waits for every worker, then frees the
  // items still queued, critical ones included. A derived pool that
  // overrides the Do* hooks stops and frees its workers in its own
  // destructor, while its overrides still exist.
  virtual ~TZuThreadPool();
  TZuThreadPool(const TZuThreadPool&) = delete;
  TZuThreadPool& operator=(const TZuThreadPool&) = delete;

  TZuWorkItemHandle QueueWorkItem(std::unique_ptr<TZuWorkItem> AItem, bool aIsCritical);
  TZuWorkItemHandle QueueWorkItem(std::shared_ptr<void> AContext, TZuWorkItemExecuteProc AExecProc,
                                  bool aIsCritical, bool aCreateCancellationToken);
  TZuWorkItemHandle QueueAnonymousMethod(TZuThreadProc aAnonMethod, bool aIsCritical,
                                         bool aCreateCancellationToken);

  // Frees the queued items (all, or only the uncritical ones) and stops every
  // worker; a worker running an item finishes it first. Queueing afterwards
  // starts fresh workers, which take the kept items first.
  void Stop(bool aKeepCriticalItems);
  // Waits in 20 ms steps (on the injectable clock) while workers run.
  void WaitForThreadsToTerminate(int aWaitMaxSeconds);
  void DeleteAllQueuedItems();
  void DeleteAllQueuedUnCriticalItems();
  // Workers created and not yet ended.
  int GetRunningThreadCount() const;
  int GetQueuedItemCount() const;
  // Workers in the pool that have not been stopped, and how many are busy.
  int GetWorkerCount() const;
  int GetBusyWorkerCount() const;

  int MinRunningThreadCount() const { return FMinRunningThreadCount; }
  // Accepts 2 to 64; other values (1 included) leave it unchanged.
  void SetMinRunningThreadCount(int aValue);
  int MaxThreadCount() const { return FMaxThreadCount; }
  // Accepts 1 to 64; other values leave it unchanged.
  void SetMaxThreadCount(int aValue);
  bool InitializeCOM() const { return FInitializeCOM; }
  void SetInitializeCOM(bool aValue) { FInitializeCOM = aValue; }

  // Fired outside the lock, on the queuing thread.
  TZuWorkItemEvent OnQueueWorkItem;
  // Fired with the lock held, on the queuing thread; may supply the worker.
  TZuCreateWorkerThreadEvent OnCreateWorkerThread;
  // Fired on the worker without the lock.
  TZuRunWorkItemEvent OnRunWorkItem;
  TZuFinishWorkItemEvent OnFinishWorkItem;
  TZuTerminateWorkerThreadEvent OnTerminatingWorkerThread;

protected:
  // Under the lock: creates (or takes the supplied) worker, adds and starts it.
  virtual TZuWorkerThread& CreateWorkerThread();
  virtual void DoCreateWorkerThread(std::unique_ptr<TZuWorkerThread>& AThread);
  virtual void DoQueueWorkItem(TZuWorkItem& AItem);
  virtual void DoRunWorkItem(TZuWorkItem& AItem, TZuWorkerThread& AThread);
  virtual void DoFinishWorkItem(TZuWorkItem& AItem, TZuWorkerThread& AThread, bool ATerminated);
  virtual void DoTerminatingWorkerThread(TZuWorkerThread& AThread);

private:
  friend class TZuWorkerThread;
  using TWorkerList = std::vector<std::unique_ptr<TZuWorkerThread>>;
  using TItemList = std::vector<std::unique_ptr<TZuWorkItem>>;

  // All under FAccessor.
  TZuWorkerThread* FindIdleWorker() const;
  int ActiveWorkerCount() const;
  // Hands queued items, head first, to idle workers or new ones within the maximum.
  void Dispatch();
  TWorkerList TakeSurplusWorkers();
  TItemList TakeQueuedItems(bool aUncriticalOnly);

  // Called by a worker after it freed its item.
  void WorkerIsIdle(TZuWorkerThread& aWorker);
  static void JoinAll(TWorkerList& aWorkers);

  mutable std::recursive_mutex FAccessor;
  TWorkerList FThreads;
  TZuQueue<std::unique_ptr<TZuWorkItem>> FQueuedItems;
  int FMinRunningThreadCount = 1;
  int FMaxThreadCount = 5;
  bool FInitializeCOM = false;
  int FRunningThreadCount = 0;
};
