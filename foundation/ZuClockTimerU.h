// A one-shot timer measured on the injectable clock (qn::Clock()), started
// through the process's timer service. With the system clock, or with manual
// timers (which move the clock themselves), it waits exactly; with a fake
// clock under real-time timers it re-checks the clock every few milliseconds
// of real time, so a test that advances the clock sees the timer fire on the
// next pass of its event loop.
#pragma once

#include <QObject>
#include "clock/TimerService.h"

#include <functional>

namespace qn {

class TClockTimer : public QObject {
  Q_OBJECT
public:
  explicit TClockTimer(QObject* parent = nullptr);
  ~TClockTimer() override;

  // (Re)starts the timer: onFire runs once on this object's thread after ms
  // milliseconds of clock time. Whatever onFire throws goes to the crash
  // reporter. onFire may delete the timer.
  void Start(qint64 ms, std::function<void()> onFire);
  void Stop();
  bool IsActive() const { return FActive; }
  // The clock time (MonotonicMs) it fires at, while active.
  qint64 DueAt() const { return FDue; }

  // How often a timer on a test clock looks at the clock, in real ms.
  static constexpr int PollIntervalMs = 5;

private:
  void Arm();
  void Check();
  void stopServiceTimer();

  std::shared_ptr<ITimerService> FService;
  TTimerId FTimerId = 0;
  qint64 FDue = 0;
  bool FActive = false;
  std::function<void()> FOnFire;
};

}  // namespace qn
