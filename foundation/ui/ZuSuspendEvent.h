// Silencing an event for a while: while the guard lives, the event does not
// reach its handler; when it dies, the handler is back. Used to set a
// control's value from code without running what a user's change would run.
//   TZuSuspendEvent quiet(edit, "textChanged");
//   edit->setText(value);
#pragma once

#include "ZuObjectU.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class TZuSuspendEvent {
public:
  // An object reached by field name: its event field (fkEvent) is emptied
  // and restored. EPropertyError when it has no such writable field.
  TZuSuspendEvent(TZuObject* aObject, const QString& aEventName);
  // A QObject: the named signal reaches none of its receivers while the
  // guard lives. Qt can hold back an object's signals only all together, so
  // the object's other signals are held back too. EPropertyError when the
  // object has no signal of that name.
  TZuSuspendEvent(QObject* aObject, const QString& aSignalName);
  ~TZuSuspendEvent();
  TZuSuspendEvent(const TZuSuspendEvent&) = delete;
  TZuSuspendEvent& operator=(const TZuSuspendEvent&) = delete;

  // True when the object has a signal of that name (any arguments).
  static bool HasSignal(const QObject* aObject, const QString& aSignalName);

private:
  TZuObject* FObject = nullptr;
  QString FEvent;
  QVariant FHandler;
  QPointer<QObject> FQObject;
  bool FWasBlocked = false;
};
