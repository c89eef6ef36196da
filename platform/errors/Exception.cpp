/*
 * Raises the basic exceptions and reads the class name and text of a std::exception, using
 * dynamic_cast to tell those rooted in Exception from foreign ones.
 */
#include "Exception.h"

#include <cerrno>
#include <cstring>

void RaiseLastOSError(int errorCode, const QString& context) {
  // Only a negative code means errno, which is read before the string work below can change it.
  const int code = errorCode < 0 ? errno : errorCode;
  QString msg = QStringLiteral("System Error.  Code: %1.\n%2")
                    .arg(code)
                    .arg(QString::fromLocal8Bit(std::strerror(code)));
  if (!context.isEmpty()) msg = context + QStringLiteral(": ") + msg;
  throw EOSError(msg, code);
}

void Abort() { throw EAbort(QStringLiteral("Operation aborted")); }

QString ExceptionClassName(const std::exception& e) {
  if (auto* qe = dynamic_cast<const Exception*>(&e)) return qe->ClassName();
  return QStringLiteral("std::exception");
}

QString ExceptionMessage(const std::exception& e) {
  if (auto* qe = dynamic_cast<const Exception*>(&e)) return qe->Message();
  return QString::fromUtf8(e.what());
}
