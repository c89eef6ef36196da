// Running a procedure once after a delay, on the calling thread's event loop
// (a thread without one hands the timer to the main thread). Each call gets
// a single-shot timer and an id of its own; the entry is removed before its
// procedure runs, so a procedure may schedule further RunOnce calls safely.
#pragma once

#include <QtGlobal>

#include <functional>

using TOnTimerProc = std::function<void()>;

// Returns the id of the scheduled run (unique for the life of the process).
quint64 RunOnce(TOnTimerProc aProc, unsigned aDelayMs);

// Runs not yet due.
int RunOncePendingCount();
// Drops every pending run unrun (called when the foundation shuts down).
void RunOnceFinalize();
