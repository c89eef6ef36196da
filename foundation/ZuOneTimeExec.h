// Running a procedure once after a delay, on the calling thread's event loop
// (a thread without one hands the timer to the main thread), through the
// process's timer service (qn::TimerService()). Each call gets
// a single-shot timer and an id of its own; the entry is removed before its
// procedure runs, so a procedure may schedule further RunOnce calls safely.
#pragma once

#include <QtGlobal>

#include <functional>

using TOnTimerProc = std::function<void()>;

// Returns the id of the scheduled run (unique for the life of the process).
quint64 RunOnce(TOnTimerProc aProc, unsigned aDelayMs);

// Withdraws a pending run, so that a library can take back what it scheduled
// before it unloads. False when the run is unknown or already ran.
bool RunOnceCancel(quint64 id);

// Runs not yet due.
int RunOncePendingCount();
// Drops every pending run unrun (called when the foundation shuts down).
void RunOnceFinalize();
