// Reading and writing fields by name: over the field tables of TZuObject
// classes (ZuObjectU), and over Qt's meta-object system for QObjects
// (Q_PROPERTY and Q_INVOKABLE / slots).
#pragma once

#include "SysUtilsU.h"
#include "ZuObjectU.h"

#include <QObject>

QN_DECLARE_EXCEPTION(EPropertyError, Exception)
QN_DECLARE_EXCEPTION(EPropertyConvertError, Exception)

class TZuFastRttiUtils {
public:
  // The integer value of the field. A missing field (EPropertyError), a field
  // that is not an integer or cannot be read (EPropertyConvertError) or a
  // failing getter is re-raised when aReRaiseException, else gives -1.
  static qint64 GetPublishedInt64PropertyValue(const TZuObject* aObj, const QString& aPropName,
                                               bool aReRaiseException);
  // The field's value as text (Booleans as "True"/"False"); empty when the
  // object has no readable field of that name.
  static QString GetPublishedPropValue(const TZuObject* aObj, const QString& aPropName);
  static bool HasPublishedProp(const TZuObject* aObj, const QString& aPropName);
  // Assigns the handler to an fkEvent field; EPropertyError when the object
  // has no writable event field of that name.
  static void SetEventHandler(TZuObject* aObj, const TZuEventHandler& aEventHandler,
                              const QString& aEventPropName);
  // Calls the named method with no arguments; true when it was found and run.
  static bool CallMethodByName(TZuObject* aObj, const QString& aMethodName);

  // A new object of the source's class (NewInstance) with every readable and
  // writable field copied from the source. ENotSupportedException when the
  // class cannot make a new instance; when copying a field raises, the copy
  // is freed and the exception propagates.
  static TZuObject* CloneByFields(const TZuObject& aSrc);

  // The same questions of a QObject's declared properties and methods.
  static QString GetPublishedPropValue(const QObject* aObj, const QString& aPropName);
  static bool HasPublishedProp(const QObject* aObj, const QString& aPropName);
  static bool CallMethodByName(QObject* aObj, const QString& aMethodName);
};
