/*
 * Adds up finished runs in FElapsed and counts the current run only when read, so Start after Stop
 * continues the total and Start while running changes nothing.
 */
#include "StopwatchU.h"

#include "clock/Clock.h"

TStopwatch TStopwatch::StartNew() {
  TStopwatch w;
  w.Start();
  return w;
}

void TStopwatch::Start() {
  if (FRunning) return;
  FStartedAt = qn::Clock().MonotonicMs();
  FRunning = true;
}

void TStopwatch::Stop() {
  if (!FRunning) return;
  FElapsed += qn::Clock().MonotonicMs() - FStartedAt;
  FRunning = false;
}

void TStopwatch::Reset() {
  FElapsed = 0;
  FRunning = false;
}

qint64 TStopwatch::ElapsedMilliseconds() const {
  return FElapsed + (FRunning ? qn::Clock().MonotonicMs() - FStartedAt : 0);
}
