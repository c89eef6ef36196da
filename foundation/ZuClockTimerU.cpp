#include "ZuClockTimerU.h"

#include "clock/Clock.h"
#include "crash/CrashReporter.h"

#include <climits>

namespace qn {

TClockTimer::TClockTimer(QObject* parent) : QObject(parent) {
  FTimer.setSingleShot(true);
  FTimer.setTimerType(Qt::PreciseTimer);
  connect(&FTimer, &QTimer::timeout, this, &TClockTimer::Check);
}

void TClockTimer::Start(qint64 ms, std::function<void()> onFire) {
  FOnFire = std::move(onFire);
  FDue = Clock().MonotonicMs() + qMax<qint64>(ms, 0);
  FActive = true;
  Arm();
}

void TClockTimer::Stop() {
  FActive = false;
  FTimer.stop();
  FOnFire = nullptr;
}

void TClockTimer::Arm() {
  const qint64 remaining = qMax<qint64>(FDue - Clock().MonotonicMs(), 0);
  const bool realTime = dynamic_cast<TSystemClock*>(&Clock()) != nullptr;
  const qint64 wait = realTime ? remaining : qMin<qint64>(remaining, PollIntervalMs);
  FTimer.start(int(qMin<qint64>(wait, INT_MAX)));
}

void TClockTimer::Check() {
  if (!FActive) return;
  if (Clock().MonotonicMs() < FDue) {
    Arm();
    return;
  }
  FActive = false;
  // The callback may delete this timer: keep what it needs on the stack.
  std::function<void()> fire = std::move(FOnFire);
  FOnFire = nullptr;
  if (fire) RunGuarded(fire, QStringLiteral("TClockTimer"));
}

}  // namespace qn
