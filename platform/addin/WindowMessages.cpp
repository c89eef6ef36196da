#include "WindowMessages.h"

#include "ErrorFunnel.h"

#include <QMetaObject>
#include <QtGlobal>

namespace addin {

namespace {

bool Deliver(QObject* target, uint32_t msg, intptr_t wParam, const MessageArg& lParam) {
  auto* t = dynamic_cast<WindowMessageTarget*>(target);
  if (!t) {
    // Said aloud: a class that derives from WindowMessageTarget twice (once
    // more beside a TaskPane, say) makes the cast ambiguous, and its
    // messages would otherwise vanish without a trace.
    qWarning("Window message %u to %s dropped: the object is no WindowMessageTarget, or is one twice over",
             unsigned(msg), target->metaObject()->className());
    return false;
  }
  bool handled = false;
  GuardWith(t->MessageFunnel(), QStringLiteral("WindowMessage %1").arg(msg),
            [&] { handled = t->WindowMessage(msg, wParam, lParam); });
  return handled;
}

}  // namespace

void PostWindowMessage(QObject* target, uint32_t msg, intptr_t wParam, MessageArg lParam) {
  if (!target) return;
  // The target is the context: Qt drops the call when it is deleted first.
  QMetaObject::invokeMethod(
      target, [target, msg, wParam, lParam] { Deliver(target, msg, wParam, lParam); }, Qt::QueuedConnection);
}

bool SendWindowMessage(QObject* target, uint32_t msg, intptr_t wParam, MessageArg lParam) {
  return target && Deliver(target, msg, wParam, lParam);
}

WindowTimer::WindowTimer(IErrorFunnel* funnel, QObject* parent) : QObject(parent), FFunnel(funnel) {}

WindowTimer::~WindowTimer() { SetEnabled(false); }

void WindowTimer::SetEnabled(bool on) {
  if (on == Enabled()) return;
  if (!on) {
    qn::TimerService()->Stop(std::exchange(FId, 0));
    return;
  }
  FId = qn::TimerService()->Start(this, Interval, false, [this] {
    if (OnTimer) GuardWith(FFunnel, QStringLiteral("WindowTimer"), OnTimer);
  });
}

}  // namespace addin
