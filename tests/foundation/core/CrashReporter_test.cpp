/*
 * Drives qn::RunGuarded with bodies that throw and checks where each report goes: to the crash
 * handler, to the installed caught-exception log and to the debug log file. Handler and log are
 * process-wide, so each test keeps the previous one and puts it back. While reports are paused the
 * handler is skipped, but both logs still receive them.
 */
#include "crash/CrashReporter.h"
#include "SysUtilsU.h"
#include "ZuLogger.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(CrashReporter, GuardedRunsHandTheExceptionToTheHandler) {
  std::vector<qn::TCrashReport> seen;
  auto prev = qn::SetCrashHandler([&](const qn::TCrashReport& r) { seen.push_back(r); });
  EXPECT_TRUE(qn::RunGuarded([] {}, "ok"));
  EXPECT_FALSE(qn::RunGuarded([] { throw EConvertError("bad number"); }, "timer"));
  EXPECT_FALSE(qn::RunGuarded([] { throw std::runtime_error("std"); }, "slot"));
  EXPECT_FALSE(qn::RunGuarded([] { throw 42; }, "thread"));
  qn::SetCrashHandler(prev);

  // The clean run returns true and reports nothing, so four guarded runs leave three reports.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].ExceptionClass, "EConvertError");
  EXPECT_EQ(seen[0].Message, "bad number");
  EXPECT_EQ(seen[0].Where, "timer");
  EXPECT_FALSE(seen[0].CallStack.isEmpty());
  // A std::runtime_error is reported under the general name std::exception, and a thrown int,
  // which has no class or message to read, as unknown.
  EXPECT_EQ(seen[1].ExceptionClass, "std::exception");
  EXPECT_EQ(seen[2].ExceptionClass, "unknown");
}

// The handler's own exception must not leave RunGuarded, which still returns false for the failed
// body.
TEST(CrashReporter, AThrowingHandlerIsContained) {
  auto prev = qn::SetCrashHandler([](const qn::TCrashReport&) { throw std::runtime_error("handler"); });
  EXPECT_FALSE(qn::RunGuarded([] { throw EAbort("x"); }, "here"));
  qn::SetCrashHandler(prev);
}

// The crash reporter sits below the foundation and knows no log of its own:
// whatever is installed learns of every report, paused or not, until it is
// taken away.
QStringList gLogged;
// A free function cannot capture, so what it is told goes into the global gLogged, which the test
// clears first.
void logCaught(const QString& className, const QString& message, const QString& where) noexcept {
  gLogged << className + " " + message + " " + where;
}

TEST(CrashReporter, TheInstalledLogLearnsOfEveryReportUntilTakenAway) {
  gLogged.clear();
  auto prev = qn::SetCrashHandler([](const qn::TCrashReport&) {});
  const qn::TCaughtExceptionLog before = qn::SetCaughtExceptionLog(&logCaught);
  qn::RunGuarded([] { throw EInvalidOperation("one"); }, "open");
  qn::PauseCrashReports();
  qn::RunGuarded([] { throw EListError("two"); }, "paused");
  qn::ResumeCrashReports();
  // Setting a log returns the one it replaces, which shows logCaught was still installed. The
  // report of "three" comes after this and must be missing from gLogged.
  EXPECT_EQ(qn::SetCaughtExceptionLog(nullptr), &logCaught);
  qn::RunGuarded([] { throw EInvalidOperation("three"); }, "after");
  qn::SetCaughtExceptionLog(before);
  qn::SetCrashHandler(prev);
  EXPECT_EQ(gLogged, QStringList({"EInvalidOperation one open", "EListError two paused"}));
}

TEST(CrashReporter, WhilePausedReportsReachOnlyTheDebugLog) {
  QTemporaryDir dir;
  const QString logFile = dir.filePath("debug.log");
  TZuLogger::InitGlobalLogger(logFile);
  int handled = 0;
  auto prev = qn::SetCrashHandler([&](const qn::TCrashReport&) { ++handled; });

  // Pauses are counted: two pauses and one resume leave one, so reports stay paused. The second
  // resume reaches zero, and a further one must not go below it.
  qn::PauseCrashReports();
  qn::PauseCrashReports();
  EXPECT_TRUE(qn::CrashReportsPaused());
  qn::RunGuarded([] { throw EInvalidOperation("first while paused"); }, "paused");
  qn::ResumeCrashReports();
  EXPECT_TRUE(qn::CrashReportsPaused()) << "two pauses need two resumes";
  qn::RunGuarded([] { throw EInvalidOperation("second while paused"); }, "paused");
  qn::ResumeCrashReports();
  EXPECT_FALSE(qn::CrashReportsPaused());
  qn::ResumeCrashReports();  // one resume too many changes nothing
  EXPECT_FALSE(qn::CrashReportsPaused());
  EXPECT_EQ(handled, 0);

  qn::RunGuarded([] { throw EInvalidOperation("after"); }, "resumed");
  EXPECT_EQ(handled, 1);
  qn::SetCrashHandler(prev);

  // Flushed first, so that the lines logged so far are in the file when it is read.
  TZuLogger::GlobalLogger()->Flush(true);
  const QString log = QString::fromUtf8(qntest::ReadFile(logFile));
  TZuLogger::FinalizeGlobalLogger();
  EXPECT_TRUE(log.contains("[EInvalidOperation] first while paused (in paused)")) << log.toStdString();
  EXPECT_TRUE(log.contains("[EInvalidOperation] second while paused (in paused)")) << log.toStdString();
  EXPECT_TRUE(log.contains("after (in resumed)")) << log.toStdString();
}

}  // namespace
