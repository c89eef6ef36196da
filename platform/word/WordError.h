// The error Word raises for whatever it refuses. It is an OLE exception, so
// the catch sites, log lines and error details written for Word's automation
// errors ("; ErrorCode: ...") work unchanged: ClassName() is "EOleException",
// Source is "Word" and ErrorCode is 0x800A0000 | the error number.
#pragma once

#include "SysUtilsU.h"

namespace word {

class WordError : public EOleException {
public:
  enum Kind {
    FileNotFound,
    NoDocument,
    BadIndex,
    ObjectDeleted,
    CommandFailed,
    NotAvailable,
    OutOfRange,
    ReadOnly,
    Protected,
    Damaged,
    ConverterMissing,
    ConversionFailed,
    ConverterTimeout,
    SaveFailed,
  };

  WordError(Kind kind, const QString& message);

  Kind kind() const { return FKind; }
  // The error number within Word's range (5174 for FileNotFound, ...).
  static int Number(Kind kind);
  static QString KindName(Kind kind);

  QString ClassName() const override { return QStringLiteral("EOleException"); }
  Exception* Clone() const override { return new WordError(*this); }
  [[noreturn]] void Raise() const override { throw *this; }

private:
  Kind FKind;
};

// The standard texts of the errors that have one.
namespace msg {
QString FileNotFound(const QString& path);
QString NoDocument();
QString BadIndex();
QString ObjectDeleted();
}  // namespace msg

}  // namespace word
