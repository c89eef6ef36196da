// The base of the system's own worker threads. Every running instance sits in
// one class-wide list, so all of them can be counted or asked to stop; the
// body is split into the work, the handling of its exception and an
// after-work step. Threads are asked to terminate, never killed.
#pragma once

#include "SysUtilsU.h"
#include "ThreadU.h"

#include <QList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TZuBaseThread;

// An event that can be asked whether it is set without waiting.
class TZuSignal : public TEvent {
public:
  TZuSignal() : TEvent(true, false) {}
  bool IsSignaled() { return WaitFor(0) == TWaitResult::wrSignaled; }
  void Reset() { ResetEvent(); }
  void Signal() { SetEvent(); }
};

// Manual-reset, initially clear; tells a thread that an upstream one ended.
class TTerminationEvent : public TEvent {
public:
  TTerminationEvent() : TEvent(true, false) {}
  TZuBaseThread* ParentThread() const { return FParentThread; }
  void SetParentThread(TZuBaseThread* aThread) { FParentThread = aThread; }

private:
  TZuBaseThread* FParentThread = nullptr;
};

// The thread-safe list of running base threads; refuses duplicates.
class TZuBaseThreadList {
public:
  bool Add(TZuBaseThread* aThread);
  void Remove(TZuBaseThread* aThread);
  int Count() const;
  // Threads whose class is T or derives from it.
  template <class T> int GetCountByThreadType() const {
    return CountIf([](TZuBaseThread* t) { return dynamic_cast<T*>(t) != nullptr; });
  }
  int CountIf(const std::function<bool(TZuBaseThread*)>& aPred) const;
  // Sets the terminated flag of every listed thread, under the lock.
  void TerminateAll();

private:
  mutable std::mutex FLock;
  std::vector<TZuBaseThread*> FItems;
};

using TMainThreadCallBackProc =
    std::function<void(int aMsgId, const std::shared_ptr<void>& aMsgData, bool aMainThreadFreeData)>;

class TZuBaseThread : public TThread {
public:
  // Creates a thread of class T (constructed with aArgs) and starts it
  // unless aCreateToSuspend. The pointer terminates and waits on destruction.
  template <class T, class... A>
  static std::unique_ptr<T, TThread::TDeleter> Create(bool aCreateToSuspend, A&&... aArgs) {
    std::unique_ptr<T, TThread::TDeleter> t(new T(std::forward<A>(aArgs)...));
    if (!aCreateToSuspend) t->Start();
    return t;
  }

  // For descendants; the base class never reads them.
  const TMainThreadCallBackProc& MainThreadCallback() const { return FMainThreadCallback; }
  void SetMainThreadCallback(TMainThreadCallBackProc aProc) { FMainThreadCallback = std::move(aProc); }
  QList<TTerminationEvent*>& UpstreamThreadTerminationFlags() { return FUpstreamThreadTerminationFlags; }

  static int GetThreadCount();
  // Asks every listed thread to terminate; with aWaitMilliSecs > 0 waits in
  // 50 ms steps (on the injectable clock) while any is still listed.
  static void NotifyAllThreadsToTerminate(int aWaitMilliSecs);
  static TZuBaseThreadList& ThreadList();
  static void ClassInit();
  static void ClassFinalize();

protected:
  TZuBaseThread() = default;
  // The work. An Exception it raises goes to HandleWorkException and is then
  // discarded; any other exception ends the body without AfterExecuteWork.
  virtual void ExecuteWork() {}
  virtual void AfterExecuteWork() {}
  virtual void HandleWorkException(const Exception&) {}
  QString ThreadName() const override { return QStringLiteral("TZuBaseThread"); }

private:
  void Execute() final;
  void DoTerminate() override;

  TMainThreadCallBackProc FMainThreadCallback;
  QList<TTerminationEvent*> FUpstreamThreadTerminationFlags;
};

template <class T> using TZuThreadPtr = std::unique_ptr<T, TThread::TDeleter>;
