// Running a procedure later on the same thread, in order: each Enqueue posts
// one event to a hidden receiver of the calling thread, and each event runs
// one procedure after the current handler has returned. The calling thread
// must run a Qt event loop (in the system it is always the main thread).
#pragma once

#include "MainThreadSyncU.h"

#include <QEvent>
#include <QObject>

class ProcQueue {
public:
  // Queues aProc for the calling thread. With aOwner, the procedure is
  // dropped when aOwner has been destroyed by the time its event arrives.
  // With aHandleException, the call stack of the queuing place is kept and
  // appended to the message of an Exception the procedure raises.
  static void Enqueue(TThreadProcedure aProc, QObject* aOwner = nullptr,
                      bool aHandleException = false);

  // Drops the calling thread's pending procedures unrun and frees its
  // receiver (called for the main thread when the foundation shuts down).
  static void Finalize();

  // The type of the events that carry the procedures.
  static QEvent::Type EventType();

  // Text placed between an exception's message and the queuing call stack.
  static const QString& CallstackMarker();
};
