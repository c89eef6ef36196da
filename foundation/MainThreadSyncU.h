// Handing work from any thread to the main thread. Workers call Synchronize
// (wait until the main thread has run the call) or Queue (return at once);
// the calls wait in one process-wide list until the main thread runs
// CheckSynchronize. Whoever owns the main loop installs a wake hook that
// makes the main thread do so soon (the main-thread executor posts an event
// to itself); the hook is called from the queuing thread and must only post.
#pragma once

#include "SyncObjsU.h"

#include <QObject>

#include <functional>

using TThreadProcedure = std::function<void()>;
using TWakeMainThreadHook = std::function<void()>;

class TMainThreadSync {
public:
  // Runs aProc on the main thread and waits until it has run; an exception
  // it raises is raised again in the caller. On the main thread it runs at once.
  static void Synchronize(const TThreadProcedure& aProc);
  // Queues aProc for the main thread and returns. On the main thread it runs
  // at once, as the class library's Queue does. When aOwner is given and has
  // been destroyed by the time the call is due, the call is dropped.
  static void Queue(TThreadProcedure aProc, QObject* aOwner = nullptr);
  // Queues even on the main thread. aWhere labels crash reports of the call.
  static void ForceQueue(TThreadProcedure aProc, QObject* aOwner = nullptr, const QString& aWhere = {});

  // Main thread only: runs every call queued so far, in order; true when at
  // least one ran. Exceptions of queued calls go to the crash reporter.
  static bool CheckSynchronize();
  static int PendingCount();

  // The hook called after each queuing; returns the one it replaces.
  static TWakeMainThreadHook SetWakeMainThread(TWakeMainThreadHook aHook);

  // The same test as qn::IsMainThread.
  static bool IsMainThread();

  // Waits for the event; on the main thread it keeps running queued calls
  // meanwhile, so a worker blocked in Synchronize cannot deadlock the wait.
  static TWaitResult WaitForServing(TEvent& aEvent, int aTimeoutMs = TEvent::INFINITE);
};
