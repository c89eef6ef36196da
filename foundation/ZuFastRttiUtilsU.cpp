/*
 * Reads, writes, copies and calls members by name at run time. For a TZuObject the name is looked
 * up in the object's field table, and the entry found does the access; for a QObject the
 * meta-object is asked. The text getters answer an unknown name with an empty text and the method
 * callers with false, while SetEventHandler raises.
 */
#include "ZuFastRttiUtilsU.h"

#include <QMetaMethod>
#include <QMetaProperty>

#include <memory>

namespace {

const TZuField* readableField(const TZuObject* aObj, const QString& aPropName) {
  if (!aObj) return nullptr;
  const TZuField* f = aObj->FieldTable().FindField(aPropName);
  return f && f->CanRead() ? f : nullptr;
}

// Booleans are handled apart because QVariant's own text for them is lower case.
QString variantText(const QVariant& v) {
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  return v.toString();
}

}  // namespace

qint64 TZuFastRttiUtils::GetPublishedInt64PropertyValue(const TZuObject* aObj, const QString& aPropName,
                                                         bool aReRaiseException) {
  // The checks here and an exception from the getter end in the same catch, so the flag governs
  // them all. Without re-raising, a stored -1 looks the same as a failure.
  try {
    if (!aObj) throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(aPropName));
    const TZuField* f = aObj->FieldTable().FindField(aPropName);
    if (!f) throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(aPropName));
    if (f->Kind != TZuFieldKind::fkInteger || !f->CanRead())
      throw EPropertyConvertError(QStringLiteral("Invalid property type: %1").arg(aPropName));
    bool ok = false;
    const qint64 v = f->Get(*aObj).toLongLong(&ok);
    if (!ok) throw EPropertyConvertError(QStringLiteral("Invalid property type: %1").arg(aPropName));
    return v;
  } catch (...) {
    if (aReRaiseException) throw;
    return -1;
  }
}

QString TZuFastRttiUtils::GetPublishedPropValue(const TZuObject* aObj, const QString& aPropName) {
  const TZuField* f = readableField(aObj, aPropName);
  return f ? variantText(f->Get(*aObj)) : QString();
}

bool TZuFastRttiUtils::HasPublishedProp(const TZuObject* aObj, const QString& aPropName) {
  return aObj && aObj->FieldTable().FindField(aPropName);
}

void TZuFastRttiUtils::SetEventHandler(TZuObject* aObj, const TZuEventHandler& aEventHandler,
                                       const QString& aEventPropName) {
  const TZuField* f = aObj ? aObj->FieldTable().FindField(aEventPropName) : nullptr;
  if (!f || f->Kind != TZuFieldKind::fkEvent || !f->CanWrite())
    throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(aEventPropName));
  f->Set(*aObj, QVariant::fromValue(aEventHandler));
}

bool TZuFastRttiUtils::CallMethodByName(TZuObject* aObj, const QString& aMethodName) {
  const TZuMethod* m = aObj ? aObj->FieldTable().FindMethod(aMethodName) : nullptr;
  if (!m) return false;
  m->Call(*aObj);
  return true;
}

TZuObject* TZuFastRttiUtils::CloneByFields(const TZuObject& aSrc) {
  std::unique_ptr<TZuObject> copy(aSrc.NewInstance());
  if (!copy)
    throw ENotSupportedException(QStringLiteral("%1 cannot create a copy of itself").arg(aSrc.ClassName()));
  // Tables are compared by address. A subclass that inherits NewInstance from its parent is caught
  // here, before its fields are set on an object of another class.
  if (&copy->FieldTable() != &aSrc.FieldTable())
    throw EInvalidCast(QStringLiteral("Invalid class typecast"));
  // Fields that cannot be both read and written keep what NewInstance gave them.
  for (const TZuField* f : aSrc.FieldTable().AllFields())
    if (f->CanRead() && f->CanWrite()) f->Set(*copy, f->Get(aSrc));
  return copy.release();
}

QString TZuFastRttiUtils::GetPublishedPropValue(const QObject* aObj, const QString& aPropName) {
  // QObject::property would also find dynamic properties; this check limits the answer to declared
  // ones.
  if (!HasPublishedProp(aObj, aPropName)) return {};
  return variantText(aObj->property(aPropName.toUtf8().constData()));
}

bool TZuFastRttiUtils::HasPublishedProp(const QObject* aObj, const QString& aPropName) {
  return aObj && aObj->metaObject()->indexOfProperty(aPropName.toUtf8().constData()) >= 0;
}

bool TZuFastRttiUtils::CallMethodByName(QObject* aObj, const QString& aMethodName) {
  if (!aObj) return false;
  // Qt looks methods up by signature: "refresh" becomes "refresh()", so an overload that needs
  // arguments is not found.
  const QByteArray signature = aMethodName.toUtf8() + "()";
  const int idx = aObj->metaObject()->indexOfMethod(signature.constData());
  if (idx < 0) return false;
  // A direct call runs the method on the calling thread and finishes before this returns,
  // whichever thread the object lives in.
  return aObj->metaObject()->method(idx).invoke(aObj, Qt::DirectConnection);
}
