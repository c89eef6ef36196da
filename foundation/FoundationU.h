// Explicit start and end of the foundation library. Nothing in the foundation
// starts itself from a static initialiser: a shared library gets a known
// order, and each test program a clean start.
#pragma once

#include <QThread>

#include <functional>

namespace Foundation {

// Call once on the main thread, after the Qt application object exists (or
// before it, for programs without one). Records the main thread, loads the
// built-in English texts and starts the process-wide services in order.
void Init();
// Stops them in reverse order. Safe to call when Init was not called.
void Shutdown();
bool IsInitialized();
// A step Shutdown runs before its own, the latest added first: for units
// outside this library that keep process-wide state (a remembered login).
// Steps run once; each is dropped after it ran.
void AddShutdownStep(std::function<void()> step);
// The thread Init ran on.
Qt::HANDLE MainThreadId();

}  // namespace Foundation
