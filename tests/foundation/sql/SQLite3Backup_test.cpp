/*
 * Checks a backup that runs in the background while its source database stays in use. Each test
 * starts from a WAL database of 2000 rows, launches the copy, waits for it, and then inspects the
 * destination through a separate connection. The progress callback is the tests' handle on the
 * running copy: blocking in it holds the copy midway, and returning false cancels it. The
 * destination may change only once the copy is complete, so a failed run leaves an older file as
 * it was.
 */
#include "SQLite3BackupU.h"

#include "SQLite3DbU.h"
#include "ZuMormotUtils.h"

#include "SqlTestDb.h"
#include "crash/CrashReporter.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

class SqlBackup : public ::testing::Test {
protected:
  void SetUp() override {
    TSqlDbConnection c(source);
    c.Connect();
    c.SetJournalMode(TSqlJournalMode::Wal);
    c.ExecuteScript(QStringLiteral("create table T (Id integer primary key, Payload blob)"));
    c.StartTransaction();
    for (int i = 0; i < 2000; ++i)
      c.ExecuteNoResult(QStringLiteral("insert into T (Payload) values (?)"), {QByteArray(200, char('a' + i % 26))});
    c.Commit();
  }
  static QStringList checkCopy(const QString& file) {
    TSqlDbConnection c(file);
    c.Connect(true);
    return c.IntegrityCheck();
  }

  // Order matters: both paths are initialized from the folder, so it has to be declared first.
  sqltest::TTempDbFolder dir;
  QString source = dir.File(QStringLiteral("live.db"));
  QString dest = dir.File(QStringLiteral("copy.db"));
};

TEST_F(SqlBackup, LiveWalDatabaseBeingWrittenCopiesSoundly) {
  TSqlDbConnection writer(source);
  writer.Connect();
  writer.SetBusyTimeout(5000);
  std::atomic<bool> stop{false};
  std::atomic<int> written{0};
  std::atomic<bool> writeFailed{false};
  std::thread writing([&] {
    qn::RunGuarded([&] {
      while (!stop) {
        writer.ExecuteNoResult(QStringLiteral("insert into T (Payload) values (?)"), {QByteArray(300, 'w')});
        ++written;
      }
    }, QStringLiteral("test writer"));
    // The loop ends normally only when stop is set. If an exception ended it earlier, stop is
    // still false here and the failure is noted.
    writeFailed = !stop;
  });
  // The copy starts only after more than 20 inserts, so it overlaps with a writer already at work.
  const bool writing20 = qntest::WaitUntil([&] { return written > 20; });
  auto backup = TSqlDbBackup::Start(source, dest);
  const bool ok = backup->WaitFor();
  const int writtenAtEnd = written;
  const bool keptWriting = qntest::WaitUntil([&] { return written > writtenAtEnd + 20; });
  stop = true;
  writing.join();  // before any assertion: a joinable thread left behind aborts the program
  ASSERT_TRUE(writing20);
  ASSERT_TRUE(keptWriting);  // the writer never stopped
  EXPECT_FALSE(writeFailed);

  EXPECT_TRUE(ok) << backup->ErrorMessage().toStdString();
  EXPECT_TRUE(backup->IsFinished());
  EXPECT_EQ(checkCopy(dest), QStringList{QStringLiteral("ok")});
  // 2000 rows from SetUp plus the more than 20 inserted before the start have to be in the copy.
  // How many later ones it holds depends on timing, so this is a lower bound.
  EXPECT_GE(sqltest::CountFromOutside(dest, QStringLiteral("T")), 2020);
}

TEST_F(SqlBackup, ReportedFinishedOnlyWhenFinished) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> steps{0};
  std::atomic<bool> callbackSawCopy{false};
  TSqlDbBackup::TOptions options;
  options.PagesPerStep = 5;
  options.OnProgress = [&](int, int) {
    // Only the first call waits, as steps is 0 just once; later steps run through.
    if (steps++ == 0) released.wait();
    return true;
  };
  // Records whether the destination was already in place when success was announced.
  options.OnFinished = [&](bool ok, const QString&) { callbackSawCopy = ok && QFileInfo::exists(dest); };
  auto backup = TSqlDbBackup::Start(source, dest, options);
  ASSERT_TRUE(qntest::WaitUntil([&] { return steps > 0; }));
  // Held in the middle of the copy.
  EXPECT_FALSE(backup->IsFinished());
  EXPECT_FALSE(backup->Succeeded());
  EXPECT_FALSE(QFileInfo::exists(dest));
  release.set_value();
  EXPECT_TRUE(backup->WaitFor());
  EXPECT_TRUE(backup->IsFinished());
  EXPECT_TRUE(callbackSawCopy);
  EXPECT_GT(steps, 2);
  EXPECT_EQ(checkCopy(dest), QStringList{QStringLiteral("ok")});
  EXPECT_EQ(sqltest::CountFromOutside(dest, QStringLiteral("T")), 2000);
}

TEST_F(SqlBackup, FailureKeepsAnOlderDestinationAndSaysWhy) {
  qntest::WriteFile(dest, "older backup");
  auto missing = TSqlDbBackup::Start(dir.File(QStringLiteral("nothing.db")), dest);
  EXPECT_FALSE(missing->WaitFor());
  EXPECT_TRUE(missing->IsFinished());
  EXPECT_TRUE(missing->ErrorMessage().contains(QStringLiteral("nothing.db")));

  TSqlDbBackup::TOptions stopEarly;
  stopEarly.PagesPerStep = 1;
  // False from the callback ends the copy after its first step, which counts as a failure.
  stopEarly.OnProgress = [](int, int) { return false; };
  auto stopped = TSqlDbBackup::Start(source, dest, stopEarly);
  EXPECT_FALSE(stopped->WaitFor());
  EXPECT_EQ(qntest::ReadFile(dest), QByteArray("older backup"));
  // No partial copies are left beside it.
  EXPECT_EQ(QDir(QFileInfo(dest).absolutePath()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")),
            QStringList());
}

TEST_F(SqlBackup, ReplacesAnOlderDestinationWhenDone) {
  qntest::WriteFile(dest, "older backup");
  auto backup = TSqlDbBackup::Start(source, dest);
  TSqlDbBackup::WaitForAll();
  EXPECT_TRUE(backup->IsFinished());
  EXPECT_TRUE(backup->Succeeded());
  EXPECT_EQ(sqltest::CountFromOutside(dest, QStringLiteral("T")), 2000);
  // Group and others get no read permission on the copy, even though the older file was created by
  // other means.
  EXPECT_EQ(QFile::permissions(dest) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

}  // namespace
