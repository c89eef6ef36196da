// Posted and sent window messages, and window timers, on the Qt event loop.
// A posted message is a queued call to its target: a target deleted before
// delivery gets nothing, and an object carried in lParam is a QPointer, so
// one that died meanwhile arrives as null instead of dangling.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

#include "clock/TimerService.h"

namespace addin {

class IErrorFunnel;

inline constexpr uint32_t WM_USER = 0x0400;

// lParam: a number or an object, never a raw pointer.
struct MessageArg {
  intptr_t value = 0;
  QPointer<QObject> object;
};

class WindowMessageTarget {
public:
  virtual ~WindowMessageTarget() = default;
  // True when the message was handled.
  virtual bool WindowMessage(uint32_t msg, intptr_t wParam, const MessageArg& lParam) = 0;
  // The guard the handler runs in (the owning module's); nullptr: the crash
  // reporter directly.
  virtual IErrorFunnel* MessageFunnel() const { return nullptr; }
};

// Queues the message for target (a QObject that is a WindowMessageTarget);
// it is handled on a later pass of the event loop, after the caller returned.
void PostWindowMessage(QObject* target, uint32_t msg, intptr_t wParam = 0, MessageArg lParam = {});
// Handles the message now; false when the target is gone, is no message
// target, did not handle it, or threw. A target that is no message target
// (or derives from WindowMessageTarget twice, which leaves the cast
// ambiguous) gets nothing either way, with a warning naming its class.
bool SendWindowMessage(QObject* target, uint32_t msg, intptr_t wParam = 0, MessageArg lParam = {});

// A repeating timer on the process's timer service; ticks run in the
// funnel's guard and stop with the timer object.
class WindowTimer : public QObject {
  Q_OBJECT
public:
  explicit WindowTimer(IErrorFunnel* funnel = nullptr, QObject* parent = nullptr);
  ~WindowTimer() override;

  int Interval = 1000;  // ms; read when the timer is enabled
  std::function<void()> OnTimer;

  void SetEnabled(bool on);
  bool Enabled() const { return FId != 0; }

private:
  IErrorFunnel* FFunnel;
  qn::TTimerId FId = 0;
};

}  // namespace addin
