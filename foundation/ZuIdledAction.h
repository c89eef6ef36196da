// Procedures that run one at a time when the main thread is idle. Qt has no
// "application idle" event; a zero-interval timer stands in for it: Qt runs
// such a timer only after the events already waiting have been delivered, so
// each item runs on its own pass of the event loop, after whatever the
// previous one posted. The timer runs only while items wait; once the queue
// is empty the loop goes back to waiting for events.
#pragma once

#include "MainThreadSyncU.h"

#include <deque>
#include <memory>
#include <mutex>

class QTimer;

class TIdleQueue {
public:
  TIdleQueue();  // on the main thread
  ~TIdleQueue();  // remaining procedures are dropped unrun
  TIdleQueue(const TIdleQueue&) = delete;
  TIdleQueue& operator=(const TIdleQueue&) = delete;

  void Enqueue(TThreadProcedure aProc);
  // One idle pass: runs the first waiting procedure; Done becomes true only
  // when nothing is left, so that the loop may block again.
  void AppIdleHandler(bool& Done);
  int Count() const;
  // True while the queue waits for the next idle pass.
  bool IsWaitingForIdle() const;

  // The process-wide instance (created on first use) and its end.
  static TIdleQueue& Instance();
  static void FreeInstance();

private:
  void ScheduleIdlePass();
  mutable std::mutex FLock;
  std::deque<TThreadProcedure> FProcs;
  std::unique_ptr<QTimer> FIdleTimer;
};

// Appends to the idle queue of the process.
void QueueIdleProc(TThreadProcedure aProc);
