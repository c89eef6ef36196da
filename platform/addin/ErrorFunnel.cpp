/*
 * Sends a caught exception to a funnel or, without one, to the crash reporter; an exception of
 * unknown type is wrapped first and takes the same path.
 */
#include "ErrorFunnel.h"

#include "SysUtilsU.h"
#include "crash/CrashReporter.h"

namespace addin {

void RaiseErrorTo(IErrorFunnel* funnel, const std::exception& e, const QString& where) noexcept {
  if (funnel) funnel->RaiseError(e, where);
  else qn::ReportException(e, where);
}

void RaiseUnknownErrorTo(IErrorFunnel* funnel, const QString& where) noexcept {
  // Building the wrapper may itself throw, which would end the process from a noexcept function.
  try {
    RaiseErrorTo(funnel, Exception(QStringLiteral("Unknown exception")), where);
  } catch (...) {
    qn::ReportUnknownException(where);
  }
}

}  // namespace addin
