/*
 * Silences an event in the constructor and brings it back in the destructor. For a TZuObject the
 * handler is swapped out of its field; for a QObject the signals are blocked. Both constructors
 * throw before they change anything.
 */
#include "ZuSuspendEvent.h"

#include "ZuFastRttiUtilsU.h"
#include "crash/CrashReporter.h"

#include <QMetaMethod>

namespace {

const TZuField& eventField(TZuObject* aObject, const QString& aEventName) {
  const TZuField* f = aObject ? aObject->FieldTable().FindField(aEventName) : nullptr;
  if (!f || f->Kind != TZuFieldKind::fkEvent || !f->CanRead() || !f->CanWrite())
    throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(aEventName));
  return *f;
}

}  // namespace

TZuSuspendEvent::TZuSuspendEvent(TZuObject* aObject, const QString& aEventName)
    : FObject(aObject), FEvent(aEventName) {
  const TZuField& f = eventField(aObject, aEventName);
  FHandler = f.Get(*aObject);
  f.Set(*aObject, QVariant::fromValue(TZuEventHandler{}));
}

TZuSuspendEvent::TZuSuspendEvent(QObject* aObject, const QString& aSignalName) : FQObject(aObject) {
  if (!aObject || !HasSignal(aObject, aSignalName))
    throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(aSignalName));
  // The earlier blocking state is kept, so an inner guard that ends leaves the signals blocked for
  // the outer one.
  FWasBlocked = aObject->blockSignals(true);
}

TZuSuspendEvent::~TZuSuspendEvent() {
  if (FObject) {
    try {
      // The field is looked up again and may throw, which must not leave a destructor.
      eventField(FObject, FEvent).Set(*FObject, FHandler);
    } catch (...) {
      qn::ReportCurrentException(QStringLiteral("TZuSuspendEvent.Destroy"));
    }
  }
  if (FQObject) FQObject->blockSignals(FWasBlocked);
}

bool TZuSuspendEvent::HasSignal(const QObject* aObject, const QString& aSignalName) {
  const QMetaObject* mo = aObject->metaObject();
  const QByteArray name = aSignalName.toLatin1();
  // Counting from 0 includes inherited signals.
  for (int i = 0; i < mo->methodCount(); ++i) {
    const QMetaMethod m = mo->method(i);
    if (m.methodType() == QMetaMethod::Signal && m.name() == name) return true;
  }
  return false;
}
