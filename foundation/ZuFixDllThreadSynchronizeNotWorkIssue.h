// The main-thread executor: makes the calls workers hand to the main thread
// (TMainThreadSync::Synchronize / Queue) actually run on the host's event
// loop. It takes over the wake hook: each queued call posts an event to a
// receiver of its own on the main thread, and that event runs the queued
// calls. Destroying it puts back the hook that was installed before, so a
// hook somebody installed earlier keeps working afterwards.
#pragma once

#include "MainThreadSyncU.h"

#include <memory>

class TDLLCheckSynchronizeExecutor {
public:
  // Create and destroy on the main thread.
  TDLLCheckSynchronizeExecutor();
  ~TDLLCheckSynchronizeExecutor();
  TDLLCheckSynchronizeExecutor(const TDLLCheckSynchronizeExecutor&) = delete;
  TDLLCheckSynchronizeExecutor& operator=(const TDLLCheckSynchronizeExecutor&) = delete;

private:
  struct TState;
  std::shared_ptr<TState> FState;
  TWakeMainThreadHook FPreviousHook;
};
