// The one place where the UI toolkit, the message boxes and the event bus
// bring work to the main thread, over the foundation's main-thread executor
// (TMainThreadSync).
#pragma once

#include <QString>

#include <functional>

namespace qn {

// True on the thread the Qt application object lives on (or, before one
// exists, on the thread that started the foundation).
bool IsMainThread();

// Runs f on the main thread and waits for it; on the main thread (or without
// an application object) f runs at once. An exception thrown by f is raised
// again in the caller, as a synchronized call would.
void SyncWithMainThread(const std::function<void()>& f);

// Queues f to the main thread and returns at once, also when called on the
// main thread (f then runs after the current event). Whatever f throws goes
// to the crash reporter, labelled with `where`.
void QueueToMainThread(std::function<void()> f, const QString& where);

}  // namespace qn
