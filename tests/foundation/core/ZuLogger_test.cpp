/*
 * Exercises the log file writer on real files in a temporary folder, and the process-wide logger
 * that caught and fatal exceptions are written to. Lines are buffered, so a test has to destroy
 * the logger, flush it or move the clock on before it reads the file back. The global logger is
 * shared state that outlives a test body, and the fixture therefore closes it after each test. The
 * redaction cases check the text filter by itself first, then through the logger.
 */
#include "ZuLogger.h"

#include "SysUtilsU.h"
#include "clock/Clock.h"
#include "crash/CrashReporter.h"
#include "paths/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The log shows an exception's class name in brackets, so the tests need a class with this very
// name.
QN_DECLARE_EXCEPTION(EAccessViolation, Exception)

namespace {

// Gives each test its own folder and a crash handler that ignores its report.
class ZuLoggerTest : public ::testing::Test {
protected:
  void SetUp() override { qn::SetCrashHandler([](const qn::TCrashReport&) {}); }
  void TearDown() override {
    // The first initialisation wins, so a global logger left open here would make the next test's
    // InitGlobalLogger call do nothing.
    TZuLogger::FinalizeGlobalLogger();
    qn::SetCrashHandler(nullptr);
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  static QString contents(const QString& file) { return QString::fromUtf8(qntest::ReadFile(file)); }

  // Destroyed after TearDown has run, so the global logger is closed before the folder is removed.
  QTemporaryDir dir;
};

TEST_F(ZuLoggerTest, OverwritesAnEarlierLogOwnerOnly) {
  const QString file = path(QStringLiteral("old.log"));
  qntest::WriteFile(file, "line of an earlier run\n");
  // Group and others get read access here, so the check at the end proves that the logger took it
  // away from an existing file.
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  {
    // The inner block destroys the logger, which puts the buffered text on disk before it is read.
    TZuLogger logger(file);
    logger.Log(QStringLiteral("fresh"));
  }
  const QString text = contents(file);
  EXPECT_FALSE(text.contains(QStringLiteral("earlier run")));
  EXPECT_TRUE(text.contains(QStringLiteral("fresh")));
  EXPECT_EQ(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
}

TEST_F(ZuLoggerTest, Formats) {
  const QString file = path(QStringLiteral("formats.log"));
  {
    TZuLogger logger(file);
    logger.LogBoolean(true);
    logger.LogBoolean(false);
    logger.LogException(EConvertError(QStringLiteral("'x' is not a valid integer value")));
    logger.LogJson(QStringLiteral(R"({"a":1})"));
    logger.Log(QStringLiteral("at debug"), TZuLogLevel::Debug);
  }
  const QStringList lines = contents(file).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Five calls give six lines, because the logger writes a first line of its own; the checks start
  // at index 1.
  ASSERT_EQ(lines.size(), 6);
  // Only the end of a line is compared, from the level onwards, as what stands before it differs
  // between runs.
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" info [OK] done!"))) << lines[1].toStdString();
  // LogBoolean picks the level too: true is logged as info, false as an error.
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" ERROR [Error] failed!"))) << lines[2].toStdString();
  EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" ERROR [EConvertError] 'x' is not a valid integer value")))
      << lines[3].toStdString();
  EXPECT_TRUE(lines[4].endsWith(QStringLiteral(R"( cust3 {"a":1})"))) << lines[4].toStdString();
  EXPECT_TRUE(lines[5].endsWith(QStringLiteral(" debug at debug"))) << lines[5].toStdString();
}

TEST_F(ZuLoggerTest, FlushedOnceASecondOnTheClock) {
  auto clock = std::make_shared<qn::TFakeClock>();
  // Declared before the logger, so the fake clock is in place when the logger is made and is still
  // there when it is destroyed.
  qn::TScopedClock scoped(clock);
  const QString file = path(QStringLiteral("flush.log"));
  TZuLogger logger(file);
  logger.Log(QStringLiteral("first"));
  EXPECT_FALSE(contents(file).contains(QStringLiteral("first")));
  // At 999 ms the second line is still held back. One more millisecond makes 1000, and the next
  // Log call writes out everything held, its own line included.
  clock->Advance(999);
  logger.Log(QStringLiteral("second"));
  EXPECT_FALSE(contents(file).contains(QStringLiteral("second")));
  clock->Advance(1);
  logger.Log(QStringLiteral("third"));
  EXPECT_TRUE(contents(file).contains(QStringLiteral("first\n")));
  EXPECT_TRUE(contents(file).contains(QStringLiteral("third\n")));
}

TEST_F(ZuLoggerTest, FirstInitWins) {
  const QString first = path(QStringLiteral("first.log"));
  const QString second = path(QStringLiteral("second.log"));
  TZuLogger::InitGlobalLogger(first);
  TZuLogger::InitGlobalLogger(second);
  ASSERT_TRUE(TZuLogger::GlobalLogger());
  EXPECT_EQ(TZuLogger::GlobalLogger()->LogFilePath(), first);
  EXPECT_TRUE(QFile::exists(first));
  // The losing call must not even create its file.
  EXPECT_FALSE(QFile::exists(second));
}

TEST_F(ZuLoggerTest, DefaultPlaceIsTheDesktopElseThePerUserFolder) {
  TZuLogger::InitGlobalLogger();
  const QString desktop = qn::PlatformFolder(qn::TPlatformFolder::Desktop);
  EXPECT_EQ(TZuLogger::GlobalLogger()->LogFilePath(), desktop + QStringLiteral("/Quillnest-Debug.log"));
  EXPECT_TRUE(QFile::exists(desktop + QStringLiteral("/Quillnest-Debug.log")));
  EXPECT_EQ(TZuLogger::DefaultLogFilePath(QStringLiteral("/some/desk")), QStringLiteral("/some/desk/Quillnest-Debug.log"));
  // Without a desktop folder the path falls back to the per-user folder, and asking for it also
  // creates the directory.
  const QString fallback = TZuLogger::DefaultLogFilePath(QString());
  EXPECT_EQ(fallback, qn::PlatformFolder(qn::TPlatformFolder::RoamingAppData) + QStringLiteral("/Quillnest/Quillnest-Debug.log"));
  EXPECT_TRUE(QDir(QFileInfo(fallback).path()).exists());
}

TEST_F(ZuLoggerTest, CaughtExceptionsAreLoggedExceptTheIgnoredClasses) {
  const QString file = path(QStringLiteral("exc.log"));
  TZuLogger::InitGlobalLogger(file);
  // Abort and conversion errors are ignored by class, so sites A and B leave no trace in the log.
  qn::RunGuarded([] { Abort(); }, QStringLiteral("site A"));
  qn::RunGuarded([] { throw EConvertError(QStringLiteral("not a number")); }, QStringLiteral("site B"));
  qn::RunGuarded([] { throw EAccessViolation(QStringLiteral("Access violation at 0")); }, QStringLiteral("site C"));
  // A thrown value that is no Exception has no class or message to show, but its site is still
  // logged.
  qn::RunGuarded([] { throw 42; }, QStringLiteral("site D"));
  // Less than a second may have passed, so the lines could still be in the buffer.
  TZuLogger::GlobalLogger()->Flush();
  const QString text = contents(file);
  EXPECT_FALSE(text.contains(QStringLiteral("EAbort")));
  EXPECT_FALSE(text.contains(QStringLiteral("EConvertError")));
  EXPECT_TRUE(text.contains(QStringLiteral("[EAccessViolation] Access violation at 0 (in site C)"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("(in site D)")));
}

TEST_F(ZuLoggerTest, TerminateHookLogsTheFatalException) {
  const QString file = path(QStringLiteral("terminate.log"));
  // The statement runs in a child process, so neither its death nor its global logger touches this
  // one. Only the file is left to look at.
  EXPECT_DEATH(
      {
        TZuLogger::InitGlobalLogger(file);
        try {
          throw EAccessViolation(QStringLiteral("fatal one"));
        } catch (...) {
          // Called inside the handler, where the exception is still the current one and the
          // terminate hook can get at it.
          std::terminate();
        }
      },
      "");
  EXPECT_TRUE(contents(file).contains(QStringLiteral("[EAccessViolation] fatal one (in terminate)")));
}

TEST(RedactSecrets, Cases) {
  // A value is replaced only after a key and a separator, or after the word Bearer. It ends at a
  // blank, semicolon or quote: "token: abc.def; next" loses "abc.def" but keeps "; next". Quotes
  // around a value stay, so JSON remains valid.
  const struct { const char* in; const char* out; } cases[] = {
      {"login password=hunter2 ok", "login password=*** ok"},
      {R"({"user":"ann","hashedPassword":"9f86d0","n":1})", R"({"user":"ann","hashedPassword":"***","n":1})"},
      {"token: abc.def; next", "token: ***; next"},
      {"Authorization: Bearer eyJhbGciOi", "Authorization: Bearer ***"},
      {"header Bearer eyJhbGciOi end", "header Bearer *** end"},
      {"apiKey='k-123'", "apiKey='***'"},
      {"the word password alone", "the word password alone"},
      {"plain text", "plain text"},
  };
  for (const auto& c : cases) EXPECT_EQ(RedactSecrets(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(ZuLoggerTest, SecretsNeverReachTheFile) {
  const QString file = path(QStringLiteral("secret.log"));
  {
    TZuLogger logger(file);
    logger.Log(QStringLiteral("connect with password=hunter2"));
    // JSON takes its own logging method, which has to redact as well.
    logger.LogJson(QStringLiteral(R"({"accessToken":"s3cr3t"})"));
  }
  const QString text = contents(file);
  EXPECT_FALSE(text.contains(QStringLiteral("hunter2")));
  EXPECT_FALSE(text.contains(QStringLiteral("s3cr3t")));
}

}  // namespace
