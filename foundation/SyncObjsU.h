// A waitable event in the manner of the operating system's event objects:
// manual-reset events stay signalled until reset, auto-reset events let one
// waiter through and reset themselves. Threads, work items and the thread
// pool wait on these instead of sleeping.
#pragma once

#include <condition_variable>
#include <mutex>

enum class TWaitResult { wrSignaled, wrTimeout };

class TEvent {
public:
  static constexpr int INFINITE = -1;

  explicit TEvent(bool aManualReset = true, bool aInitialState = false)
      : FManualReset(aManualReset), FSignaled(aInitialState) {}
  virtual ~TEvent() = default;
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;

  void SetEvent();
  void ResetEvent();
  // Waits until the event is signalled or aTimeoutMs passed (INFINITE: no
  // limit, 0: just look). An auto-reset event is reset by a successful wait.
  TWaitResult WaitFor(int aTimeoutMs = INFINITE);
  bool IsManualReset() const { return FManualReset; }

private:
  const bool FManualReset;
  bool FSignaled;
  std::mutex FLock;
  std::condition_variable FChanged;
};
