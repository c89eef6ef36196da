// A stopwatch on the injectable clock: tests advance the fake clock instead
// of waiting.
#pragma once

#include <QtGlobal>

class TStopwatch {
public:
  static TStopwatch StartNew();
  void Start();
  void Stop();
  void Reset();  // stopped, at zero
  bool IsRunning() const { return FRunning; }
  qint64 ElapsedMilliseconds() const;

private:
  qint64 FElapsed = 0;
  qint64 FStartedAt = 0;
  bool FRunning = false;
};
