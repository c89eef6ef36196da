/*
 * Turns a caught exception into a report and passes it to one process-wide handler, or to the
 * debug output when none is installed. The reporting functions and RunGuarded all end in deliver,
 * which tells the log first, stops there while reports are paused, and otherwise adds the call
 * stack and runs the handler. A mutex guards the handler; the pause count and the log pointer are
 * atomics and are read without it.
 */
#include "CrashReporter.h"

#include "errors/Exception.h"

#include <QDebug>

#include <execinfo.h>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace qn {

namespace {
std::mutex gLock;
TCrashHandler gHandler;
std::atomic<int> gPauses{0};
std::atomic<TCaughtExceptionLog> gLog{nullptr};

void defaultHandler(const TCrashReport& r) {
  qWarning().noquote() << QStringLiteral("Unhandled exception in %1: [%2] %3")
                              .arg(r.Where, r.ExceptionClass, r.Message);
}

void deliver(TCrashReport report) noexcept {
  // Every catch site reports here, so this is where the debug log learns of
  // the exceptions the program caught.
  if (TCaughtExceptionLog log = gLog.load()) log(report.ExceptionClass, report.Message, report.Where);
  if (gPauses.load() > 0) return;
  try {
    // Deep copies: a handler may keep the report after the library whose
    // literals it was made from has been unloaded.
    for (QString* text : {&report.ExceptionClass, &report.Message, &report.Where})
      *text = QString(text->constData(), text->size());
    // With skip 2 the text starts at frame 3, past CurrentCallStackText, deliver and the function
    // that called it, as long as none of them is inlined.
    report.CallStack = CurrentCallStackText(2);
    TCrashHandler h;
    {
      // The handler is copied under the lock and called after it is released, so a handler may
      // itself call SetCrashHandler without a deadlock.
      std::lock_guard<std::mutex> g(gLock);
      h = gHandler;
    }
    if (h) h(report); else defaultHandler(report);
  } catch (...) {
    // A failing handler must not take the process down with it.
  }
}
}  // namespace

TCaughtExceptionLog SetCaughtExceptionLog(TCaughtExceptionLog log) { return gLog.exchange(log); }

void PauseCrashReports() { ++gPauses; }

void ResumeCrashReports() {
  int n = gPauses.load();
  // A failed exchange reloads n, so the test for n > 0 is made again on the fresh count and two
  // threads cannot take it below zero.
  while (n > 0 && !gPauses.compare_exchange_weak(n, n - 1)) {
  }
}

bool CrashReportsPaused() { return gPauses.load() > 0; }

TCrashHandler SetCrashHandler(TCrashHandler handler) {
  std::lock_guard<std::mutex> g(gLock);
  TCrashHandler prev = std::move(gHandler);
  gHandler = std::move(handler);
  return prev;
}

void ReportException(const std::exception& e, const QString& where) noexcept {
  try {
    // The strings are built before deliver is entered, so its own catch does not cover them.
    deliver({ExceptionClassName(e), ExceptionMessage(e), where, {}});
  } catch (...) {
  }
}

void ReportUnknownException(const QString& where) noexcept {
  try {
    deliver({QStringLiteral("unknown"), QStringLiteral("Unknown exception"), where, {}});
  } catch (...) {
  }
}

void ReportCurrentException(const QString& where) noexcept {
  try {
    // Rethrowing gives the exception its type back; with no exception being handled this would
    // call std::terminate.
    throw;
  } catch (const std::exception& e) {
    ReportException(e, where);
  } catch (...) {
    ReportUnknownException(where);
  }
}

QString CurrentCallStackText(int skip) {
  void* frames[64];
  int n = backtrace(frames, 64);
  char** symbols = backtrace_symbols(frames, n);
  QStringList lines;
  // Frame 0 is this function, hence the 1. Without symbols the bare addresses are listed in hex.
  for (int i = 1 + skip; i < n; ++i)
    lines << (symbols ? QString::fromLocal8Bit(symbols[i]) : QString::number(quintptr(frames[i]), 16));
  // The array and its strings are one allocation, so one free releases both.
  std::free(symbols);
  return lines.join(QLatin1Char('\n'));
}

bool RunGuarded(const std::function<void()>& f, const QString& where) noexcept {
  try {
    f();
    return true;
  } catch (...) {
    ReportCurrentException(where);
    return false;
  }
}

}  // namespace qn
