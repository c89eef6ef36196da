// The base of objects that are reached by field name: each class carries a
// small static field table (name, kind, getter, setter) and a table of
// methods callable by name. Lists of such objects can then read a field of
// every item, find an item by a field's text, or copy an object field by
// field, without any knowledge of the concrete class.
//
// Declaring a class:
//   class TFoo : public TZuObject {
//   public:
//     static const TZuFieldTable& StaticFieldTable() {
//       static const TZuFieldTable t(QStringLiteral("TFoo"), &TZuObject::StaticFieldTable(),
//         {ZuField<TFoo>(QStringLiteral("Name"), TZuFieldKind::fkString,
//                        [](const TFoo& o) { return o.Name; },
//                        [](TFoo& o, const QVariant& v) { o.Name = v.toString(); })});
//       return t;
//     }
//     const TZuFieldTable& FieldTable() const override { return StaticFieldTable(); }
//     TZuObject* NewInstance() const override { return new TFoo; }
//     QString Name;
//   };
#pragma once

#include "SysUtilsU.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class TZuObject;

enum class TZuFieldKind { fkString, fkInteger, fkFloat, fkBoolean, fkDateTime, fkObject, fkEvent };

// An event handler as a value (the role of a method pointer): called with the
// object that raises the event. Stored in an fkEvent field's QVariant.
struct TZuEventHandler {
  std::function<void(TZuObject* sender)> Proc;
  explicit operator bool() const { return bool(Proc); }
};
Q_DECLARE_METATYPE(TZuEventHandler)

struct TZuField {
  QString Name;
  TZuFieldKind Kind = TZuFieldKind::fkString;
  std::function<QVariant(const TZuObject&)> Get;
  std::function<void(TZuObject&, const QVariant&)> Set;  // empty: read-only
  bool CanRead() const { return bool(Get); }
  bool CanWrite() const { return bool(Set); }
};

struct TZuMethod {
  QString Name;
  std::function<void(TZuObject&)> Call;
};

// One class's fields and methods; a class's table names its parent's table,
// so lookups see inherited entries too. Names compare without regard to case.
class TZuFieldTable {
public:
  TZuFieldTable(QString className, const TZuFieldTable* parent, std::vector<TZuField> fields = {},
                std::vector<TZuMethod> methods = {});

  const QString& ClassName() const { return FClassName; }
  const TZuFieldTable* Parent() const { return FParent; }
  // The class's own entry first, then the ancestors'; nullptr when none.
  const TZuField* FindField(const QString& name) const;
  const TZuMethod* FindMethod(const QString& name) const;
  // Every field, the ancestors' first, each class's in declaration order.
  std::vector<const TZuField*> AllFields() const;

private:
  QString FClassName;
  const TZuFieldTable* FParent;
  std::vector<TZuField> FFields;
  std::vector<TZuMethod> FMethods;
};

class TZuObject {
public:
  virtual ~TZuObject() = default;

  // "TObject", no fields, no methods.
  static const TZuFieldTable& StaticFieldTable();
  virtual const TZuFieldTable& FieldTable() const { return StaticFieldTable(); }
  QString ClassName() const { return FieldTable().ClassName(); }
  // A new object of the same class with its initial values (the role of a
  // virtual constructor); nullptr when the class cannot make one.
  virtual TZuObject* NewInstance() const { return nullptr; }

protected:
  TZuObject() = default;
  TZuObject(const TZuObject&) = default;
  TZuObject& operator=(const TZuObject&) = default;
};

// An object that implements interfaces without reference counting: whoever
// owns it frees it explicitly, and pointers to its interfaces are borrowed.
class TNonRefCountingObj : public TZuObject {
public:
  TNonRefCountingObj() = default;
  TNonRefCountingObj(const TNonRefCountingObj&) = delete;
  TNonRefCountingObj& operator=(const TNonRefCountingObj&) = delete;
};

// An object that can take over the values of another (Assign) and so be
// copied through NewInstance + Assign.
class TZuPersistent : public TZuObject {
public:
  static const TZuFieldTable& StaticFieldTable();
  const TZuFieldTable& FieldTable() const override { return StaticFieldTable(); }
  // Raises EConvertError "Cannot assign a <source class> to a <this class>"
  // unless a subclass knows the source.
  virtual void Assign(const TZuObject& aSource);
};

// An object that makes copies of itself.
class IZuCloneable {
public:
  virtual ~IZuCloneable() = default;
  virtual TZuObject* Clone() const = 0;
};

// A field of class C from a getter (const C& -> value convertible to QVariant)
// and an optional setter (C&, const QVariant&).
template <class C, class Getter>
TZuField ZuField(QString name, TZuFieldKind kind, Getter get) {
  TZuField f;
  f.Name = std::move(name);
  f.Kind = kind;
  f.Get = [get](const TZuObject& o) { return QVariant::fromValue(get(static_cast<const C&>(o))); };
  return f;
}

template <class C, class Getter, class Setter>
TZuField ZuField(QString name, TZuFieldKind kind, Getter get, Setter set) {
  TZuField f = ZuField<C>(std::move(name), kind, std::move(get));
  f.Set = [set](TZuObject& o, const QVariant& v) { set(static_cast<C&>(o), v); };
  return f;
}

template <class C, class Proc>
TZuMethod ZuMethod(QString name, Proc proc) {
  return TZuMethod{std::move(name), [proc](TZuObject& o) { proc(static_cast<C&>(o)); }};
}
