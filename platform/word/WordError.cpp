/*
 * Turns a failure kind into the number, the name and some of the texts that a Word error carries.
 * The constructor passes the number on to the OLE exception base as an error code, so handlers of
 * either type can read it. The two switches must be extended together when a kind is added.
 */
#include "WordError.h"

namespace word {

// The number fills the low 16 bits under 0x800A0000, so it must stay below 65536: 5174 is 0x1436
// and gives 0x800A1436, negative as int32_t. FKind is not yet set while the base is built, hence
// the parameter.
WordError::WordError(Kind kind, const QString& message)
    : EOleException(message, int32_t(0x800A0000u | uint32_t(Number(kind))), QStringLiteral("Word")),
      FKind(kind) {}

int WordError::Number(Kind kind) {
  switch (kind) {
    case FileNotFound: return 5174;
    case NoDocument: return 4248;
    case BadIndex: return 5941;
    case ObjectDeleted: return 5825;
    case CommandFailed: return 4198;
    case NotAvailable: return 4605;
    // Numbers of our own for the errors Word reports differently.
    case OutOfRange: return 7001;
    case ReadOnly: return 7002;
    case Protected: return 7003;
    case Damaged: return 7004;
    case ConverterMissing: return 7005;
    case ConversionFailed: return 7006;
    case ConverterTimeout: return 7007;
    case SaveFailed: return 7008;
  }
  // Reached only by a kind without a case above; 7000 stays clear of the numbers in use.
  return 7000;
}

QString WordError::KindName(Kind kind) {
  switch (kind) {
    case FileNotFound: return QStringLiteral("FileNotFound");
    case NoDocument: return QStringLiteral("NoDocument");
    case BadIndex: return QStringLiteral("BadIndex");
    case ObjectDeleted: return QStringLiteral("ObjectDeleted");
    case CommandFailed: return QStringLiteral("CommandFailed");
    case NotAvailable: return QStringLiteral("NotAvailable");
    case OutOfRange: return QStringLiteral("OutOfRange");
    case ReadOnly: return QStringLiteral("ReadOnly");
    case Protected: return QStringLiteral("Protected");
    case Damaged: return QStringLiteral("Damaged");
    case ConverterMissing: return QStringLiteral("ConverterMissing");
    case ConversionFailed: return QStringLiteral("ConversionFailed");
    case ConverterTimeout: return QStringLiteral("ConverterTimeout");
    case SaveFailed: return QStringLiteral("SaveFailed");
  }
  return QStringLiteral("Unknown");
}

namespace msg {
// The path goes in with a single arg call, so a percent sign inside it is kept as it is.
QString FileNotFound(const QString& path) {
  return QStringLiteral("This file could not be found. (%1)").arg(path);
}
QString NoDocument() {
  return QStringLiteral("This command is not available because no document is open.");
}
QString BadIndex() { return QStringLiteral("The requested member of the collection does not exist."); }
QString ObjectDeleted() { return QStringLiteral("The object has been deleted."); }
}  // namespace msg

}  // namespace word
