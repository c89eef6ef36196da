// Lets a notify event through at most once per interval. A call inside the
// interval is held back and delivered when the interval has passed since the
// last delivery; a later call replaces a held one. Time is qn::Clock()'s
// monotonic time and the late delivery rides a qn::TClockTimer, so tests
// move time instead of waiting.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include "ZuClockTimerU.h"

class TEventThrottling : public QObject {
public:
  using TNotifyEvent = std::function<void(QObject* aSender)>;

  // Freed with its owner (a held call that was not delivered is lost).
  TEventThrottling(QObject* AOwner, TNotifyEvent ASourceEvent, int AInterval);

  // The throttled event: call it wherever the source event would be called.
  void DebouncedEvent(QObject* Sender);
  // Delivers a held call now (nothing when none is held).
  void ForcePendingCall();

  // Makes a throttle owned by AOwner and returns its throttled event. The
  // returned function does nothing once the throttle is gone.
  static TNotifyEvent Wrap(TNotifyEvent ASourceEvent, int AInterval, QObject* AOwner);

private:
  void deliver(QObject* sender);

  TNotifyEvent FSourceEvent;
  int FInterval;
  qn::TClockTimer FTimer;
  // Held as a guarded pointer: a sender freed while its call is held gets
  // no late delivery.
  QPointer<QObject> FPendingSender;
  bool FDelivered = false;
  qint64 FLastDeliveryMs = 0;
};
