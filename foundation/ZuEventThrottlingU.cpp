/*
 * Spaces out the calls of a notify event by measuring monotonic time since the last delivery and
 * holding early calls on a timer.
 */
#include "ZuEventThrottlingU.h"

#include "clock/Clock.h"

TEventThrottling::TEventThrottling(QObject* AOwner, TNotifyEvent ASourceEvent, int AInterval)
    : QObject(AOwner), FSourceEvent(std::move(ASourceEvent)), FInterval(AInterval) {}

void TEventThrottling::DebouncedEvent(QObject* Sender) {
  const qint64 now = qn::Clock().MonotonicMs();
  // The first call counts as a full interval. With interval 500 and a delivery at 1000, a call at
  // 1200 is held for 300 ms.
  const qint64 elapsed = FDelivered ? now - FLastDeliveryMs : FInterval;
  if (elapsed < FInterval) {
    FPendingSender = Sender;
    FTimer.Stop();
    FTimer.Start(FInterval - elapsed, [this] {
      FTimer.Stop();
      deliver(FPendingSender);
    });
    return;
  }
  deliver(Sender);
}

void TEventThrottling::ForcePendingCall() {
  if (!FTimer.IsActive() || !FPendingSender) return;
  FTimer.Stop();
  deliver(FPendingSender);
}

void TEventThrottling::deliver(QObject* sender) {
  if (!sender) return;
  // Noted before the handler runs, so a call made from inside it is measured against this
  // delivery.
  FDelivered = true;
  FLastDeliveryMs = qn::Clock().MonotonicMs();
  if (FSourceEvent) FSourceEvent(sender);
}

TEventThrottling::TNotifyEvent TEventThrottling::Wrap(TNotifyEvent ASourceEvent, int AInterval, QObject* AOwner) {
  QPointer<TEventThrottling> throttle = new TEventThrottling(AOwner, std::move(ASourceEvent), AInterval);
  return [throttle](QObject* sender) {
    if (throttle) throttle->DebouncedEvent(sender);
  };
}
