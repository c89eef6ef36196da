/*
 * Keeps a due time on the clock and a service timer running towards it. Start fixes FDue, Arm asks
 * the service for the time that remains, and Check either arms again or runs the callback. Stop
 * and the destructor cancel what is pending.
 */
#include "ZuClockTimerU.h"

#include "clock/Clock.h"
#include "crash/CrashReporter.h"

namespace qn {

TClockTimer::TClockTimer(QObject* parent) : QObject(parent) {}

TClockTimer::~TClockTimer() { stopServiceTimer(); }

void TClockTimer::Start(qint64 ms, std::function<void()> onFire) {
  FOnFire = std::move(onFire);
  FDue = Clock().MonotonicMs() + qMax<qint64>(ms, 0);
  FActive = true;
  Arm();
}

void TClockTimer::Stop() {
  FActive = false;
  stopServiceTimer();
  FOnFire = nullptr;
}

void TClockTimer::stopServiceTimer() {
  if (FService && FTimerId) FService->Stop(FTimerId);
  FService.reset();
  FTimerId = 0;
}

void TClockTimer::Arm() {
  stopServiceTimer();
  FService = TimerService();
  const qint64 remaining = qMax<qint64>(FDue - Clock().MonotonicMs(), 0);
  const bool exact = !FService->RunsInRealTime() || dynamic_cast<TSystemClock*>(&Clock()) != nullptr;
  const qint64 wait = exact ? remaining : qMin<qint64>(remaining, PollIntervalMs);
  FTimerId = FService->Start(this, wait, true, [this] {
    // This service timer is spent: its id goes first, so that Arm, when Check calls it, does not
    // stop it again.
    FTimerId = 0;
    FService.reset();
    Check();
  });
}

void TClockTimer::Check() {
  if (!FActive) return;
  if (Clock().MonotonicMs() < FDue) {
    Arm();
    return;
  }
  // Cleared before the callback runs, which may call Start again.
  FActive = false;
  // The callback may delete this timer: keep what it needs on the stack.
  std::function<void()> fire = std::move(FOnFire);
  FOnFire = nullptr;
  if (fire) RunGuarded(fire, QStringLiteral("TClockTimer"));
}

}  // namespace qn
