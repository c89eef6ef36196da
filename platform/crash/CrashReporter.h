// Where exceptions go that nobody above can catch: thread bodies, queued
// procedures, timer callbacks, slots and destructors hand them here. The
// add-in installs a handler that builds an issue report; until then reports
// are written to the debug output.
#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace qn {

struct TCrashReport {
  QString ExceptionClass;  // ClassName() of ours, "std::exception" or "unknown"
  QString Message;
  QString Where;           // the catch site, e.g. "TZuThreadPool worker"
  QString CallStack;       // the stack at the report, one frame per line
};

using TCrashHandler = std::function<void(const TCrashReport&)>;

// Installs the handler (nullptr: the default one); returns the previous.
TCrashHandler SetCrashHandler(TCrashHandler handler);

// Learns of every exception reported, paused or not, before the handler: the
// debug log installs itself here while it runs (nullptr: nothing learns).
// Returns the previous one.
using TCaughtExceptionLog = void (*)(const QString& className, const QString& message,
                                     const QString& where) noexcept;
TCaughtExceptionLog SetCaughtExceptionLog(TCaughtExceptionLog log);

// While paused (a counter: each pause needs its resume), reports still reach
// the debug log but not the installed handler: a library loaded by the
// registration tool must not put up an issue report.
void PauseCrashReports();
void ResumeCrashReports();  // below zero it stays at zero
bool CrashReportsPaused();

// Hands an exception to the handler. Never throws.
void ReportException(const std::exception& e, const QString& where) noexcept;
// For catch (...): the exception is not a std::exception.
void ReportUnknownException(const QString& where) noexcept;
// Reports the exception currently being handled (call inside a catch block).
void ReportCurrentException(const QString& where) noexcept;

// The current call stack as text, one frame per line, skipping `skip` frames
// of the caller's own.
QString CurrentCallStackText(int skip = 0);

// Runs f and reports anything it throws; the guard for thread bodies,
// callbacks and slots. Returns false when f threw.
bool RunGuarded(const std::function<void()>& f, const QString& where) noexcept;

}  // namespace qn
