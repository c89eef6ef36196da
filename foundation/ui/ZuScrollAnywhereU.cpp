/*
 * Filters wheel events for the whole application and can offer each one to other widgets before
 * the widget under the mouse gets it. ActivateWheelInterceptor installs the filter; eventFilter
 * then tries the candidates in turn through offer, which sends a copy and reports whether it was
 * accepted. The static switches choose the candidates and the final verdict.
 */
#include "ZuScrollAnywhereU.h"

#include "ZuUiUtils.h"

#include <QApplication>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

TWheelInterceptor::TWheelInterceptor(QObject* parent) : QObject(parent) {}

TWheelInterceptor& TWheelInterceptor::Inst() {
  // The application object deletes the interceptor; QPointer then turns null, so a later call
  // makes a new one instead of using a dangling pointer.
  static QPointer<TWheelInterceptor> instance;
  if (!instance) instance = new TWheelInterceptor(qApp);
  return *instance;
}

TWheelInterceptorSwitches& TWheelInterceptor::Switches() {
  static TWheelInterceptorSwitches switches;
  return switches;
}

void ActivateWheelInterceptor() {
  TWheelInterceptor& w = TWheelInterceptor::Inst();
  // The filter installed last runs first.
  qApp->removeEventFilter(&w);
  qApp->installEventFilter(&w);
  w.FActive = true;
}

bool TWheelInterceptor::offer(QWidget* w, QWheelEvent* event, QObject* origin) {
  // The origin gets the event anyway if the filter lets it pass, so offering it here would deliver
  // it twice.
  if (!w || w == origin) return false;
  QWheelEvent copy(w->mapFromGlobal(event->globalPosition()), event->globalPosition(), event->pixelDelta(),
                   event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                   event->source());
  // Events start out accepted, so a copy that nobody handled would otherwise count as taken.
  copy.setAccepted(false);
  QApplication::sendEvent(w, &copy);
  return copy.isAccepted();
}

bool TWheelInterceptor::eventFilter(QObject* watched, QEvent* event) {
  // Copies sent by offer come back through this filter; FRouting lets them pass and so prevents
  // endless recursion.
  if (event->type() != QEvent::Wheel || FRouting || !watched->isWidgetType()) return false;
  const TWheelInterceptorSwitches& s = Switches();
  auto* wheel = static_cast<QWheelEvent*>(event);
  auto* target = static_cast<QWidget*>(watched);
  FRouting = true;
  bool handled = false;
  // The class name must match exactly; a subclass with its own meta-object needs its own entry.
  if (FClassList.contains(QString::fromLatin1(target->metaObject()->className()))) handled = offer(target, wheel, nullptr);
  if (!handled && s.RouteToMainFormFirst) handled = offer(MainForm(), wheel, watched);
  if (!handled && s.RouteToActiveFormFirst) handled = offer(QApplication::activeWindow(), wheel, watched);
  if (!handled && s.RouteToActiveControlFirst) handled = offer(QApplication::focusWidget(), wheel, watched);
  FRouting = false;
  // Returning false lets the event go on to the widget under the mouse.
  if (s.CancelFurtherDispatch) return true;
  return handled ? s.MarkHandledWhenProcessed : s.MarkHandledWhenNotProcessed;
}
