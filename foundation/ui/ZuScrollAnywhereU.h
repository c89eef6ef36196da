// Routing the mouse wheel. Qt already sends a wheel event to the widget under
// the mouse, which is what the interceptor exists for on other toolkits; so
// with its switches off (as the system leaves them) it lets every wheel event
// pass unchanged. The switches route a wheel event to the main form, the
// active form or the focused control first, and decide whether it then
// counts as handled. Nothing in the system activates it.
#pragma once

#include <QObject>
#include <QStringList>

class QWheelEvent;
class QWidget;

struct TWheelInterceptorSwitches {
  // Offer the event to these first, in this order, until one accepts it.
  bool RouteToMainFormFirst = false;
  bool RouteToActiveFormFirst = false;
  bool RouteToActiveControlFirst = false;
  // Whether the widget under the mouse is spared the event after a route
  // took it, and after no route took it.
  bool MarkHandledWhenProcessed = false;
  bool MarkHandledWhenNotProcessed = false;
  // Swallow every wheel event.
  bool CancelFurtherDispatch = false;
};

class TWheelInterceptor : public QObject {
  Q_OBJECT
public:
  // The process's one interceptor (made on first use, owned by the
  // application object).
  static TWheelInterceptor& Inst();

  // The switches, all off at first.
  static TWheelInterceptorSwitches& Switches();
  // Class names of controls offered the wheel before any other routing.
  QStringList& ClassList() { return FClassList; }

  bool IsActive() const { return FActive; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  explicit TWheelInterceptor(QObject* parent);
  friend void ActivateWheelInterceptor();
  bool offer(QWidget* w, QWheelEvent* event, QObject* origin);

  QStringList FClassList;
  bool FActive = false;
  bool FRouting = false;
};

// Makes the interceptor the first application-wide event filter.
void ActivateWheelInterceptor();
