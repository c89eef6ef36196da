#include "SQLite3DbU.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

#include "SqlTestDb.h"
#include "clock/Clock.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <limits>

namespace {

class SqlDb : public ::testing::Test {
protected:
  void SetUp() override { db = sqltest::OpenNewDb(file); }
  TSqlDbConnection& conn() { return db->MainConnection(); }

  // Members are destroyed in reverse order, so the connections in db close before the folder
  // holding their file is removed.
  sqltest::TTempDbFolder dir;
  QString file = dir.File(QStringLiteral("t.db"));
  std::unique_ptr<TSqlDbConnectionProperties> db;
};

TEST_F(SqlDb, BoundValuesComeBackAsTheyWent) {
  // X has no declared type, so SQLite applies no conversion and keeps each value in the storage
  // class it was bound with.
  conn().ExecuteScript(QStringLiteral("create table V (Id integer primary key, X)"));
  // The emoji needs a surrogate pair in UTF-16, and the quotes, semicolon and dashes would break
  // the statement if the text were spliced in instead of bound.
  const QString text = QStringLiteral("Grüße ") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" 'quoted'; --");
  // The length is given explicitly because the first byte is zero and would end a C string.
  const QByteArray blob("\0\1\2\xff", 4);
  const std::vector<std::pair<TSqlValue, QVariant>> cases = {
      {TSqlValue(std::numeric_limits<qint64>::max()), QVariant(std::numeric_limits<qint64>::max())},
      {TSqlValue(std::numeric_limits<qint64>::min()), QVariant(std::numeric_limits<qint64>::min())},
      {TSqlValue(2.5), QVariant(2.5)},
      {TSqlValue(text), QVariant(text)},
      {TSqlValue(), QVariant()},
      {TSqlValue(blob), QVariant(blob)},
      {TSqlValue(QByteArray()), QVariant(QByteArray())},  // an empty blob is not NULL
      {TSqlValue(TSqlBlobRef{blob.constData(), blob.size()}), QVariant(blob)},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    conn().ExecuteNoResult(QStringLiteral("insert into V (Id, X) values (?, ?)"), {int(i), cases[i].first});
    auto sel = conn().Prepare(QStringLiteral("select X, typeof(X) from V where Id = ?"));
    // Parameters count from 1 while result columns count from 0.
    sel->BindInt64(1, qint64(i));
    ASSERT_TRUE(sel->Step());
    EXPECT_EQ(sel->ColumnVariant(0), cases[i].second) << i << " " << sel->ColumnText(1).toStdString();
  }
}

TEST_F(SqlDb, LargeBlobsThroughIncrementalIo) {
  conn().ExecuteScript(QStringLiteral("create table B (Id integer primary key, Data blob)"));
  // 3 MiB plus 17 bytes, 3145745 in all: the odd tail means that copying in power-of-two chunks
  // ends with a partial one.
  QByteArray big(3 * 1024 * 1024 + 17, '\0');
  // Gives each position a predictable byte, for example 9 * 31 = 279, stored as 23. Within any 256
  // neighbours no value repeats, so shifted data would show.
  for (int i = 0; i < big.size(); ++i) big[i] = char(i * 31);
  auto ins = conn().Prepare(QStringLiteral("insert into B (Id, Data) values (1, ?)"));
  // Incremental I/O cannot change a blob's size, so the row is first created with the full length
  // in zeros.
  ins->BindZeroBlob(1, big.size());
  ins->ExecutePrepared();
  QBuffer in(&big);
  in.open(QIODevice::ReadOnly);
  // The handle is a temporary and closes at the end of this statement, before the blob is opened
  // again for reading.
  conn().OpenBlob(QStringLiteral("B"), QStringLiteral("Data"), 1, true)->WriteFrom(in);

  QByteArray back;
  QBuffer out(&back);
  out.open(QIODevice::WriteOnly);
  auto blob = conn().OpenBlob(QStringLiteral("B"), QStringLiteral("Data"), 1, false);
  EXPECT_EQ(blob->Size(), big.size());
  blob->ReadTo(out);
  EXPECT_EQ(back, big);
}

TEST_F(SqlDb, StepRecordsTheCodeAndRaisesOnErrors) {
  conn().ExecuteScript(QStringLiteral("create table U (K integer unique)"));
  auto ins = conn().Prepare(QStringLiteral("insert into U (K) values (?)"));
  ins->BindInt64(1, 1);
  // False means that no row came back, which is the normal end of an insert, not a failure.
  EXPECT_FALSE(ins->Step());
  EXPECT_EQ(ins->LastStepReturnedValue(), SqliteCode::Done);
  // The same key again violates the unique constraint. Binding works without an explicit reset
  // after the finished step.
  ins->BindInt64(1, 1);
  try {
    ins->Step();
    FAIL();
  } catch (const ESQLite3Exception& e) {
    EXPECT_EQ(e.ErrorCode, SqliteCode::Constraint);
    EXPECT_EQ(ins->LastStepReturnedValue(), SqliteCode::Constraint);
    EXPECT_TRUE(ins->LastStepErrorMessage().contains(QStringLiteral("UNIQUE")));
  }
  // The statement is usable again after the failure.
  ins->BindInt64(1, 2);
  EXPECT_EQ(ins->StepCode(), SqliteCode::Done);
  // A syntax error surfaces while preparing, before there is a statement to step.
  EXPECT_THROW(conn().Prepare(QStringLiteral("select nonsense from")), ESQLite3Exception);
}

TEST_F(SqlDb, TransactionStateComesFromSqlite) {
  conn().ExecuteScript(QStringLiteral("create table T (K)"));
  EXPECT_FALSE(conn().InTransaction());
  conn().StartTransaction();
  EXPECT_TRUE(conn().InTransaction());
  conn().ExecuteNoResult(QStringLiteral("insert into T values (1)"));
  // A COMMIT that did not go through this layer is still seen.
  conn().ExecuteScript(QStringLiteral("COMMIT"));
  EXPECT_FALSE(conn().InTransaction());
  conn().StartTransaction(true);
  conn().ExecuteNoResult(QStringLiteral("insert into T values (2)"));
  conn().Rollback();
  EXPECT_FALSE(conn().InTransaction());
  // The first insert was committed and the second rolled back, so one row is visible from outside.
  EXPECT_EQ(sqltest::CountFromOutside(file, QStringLiteral("T")), 1);
  conn().RollbackNoThrow();  // nothing open: nothing happens
}

TEST_F(SqlDb, Pragmas) {
  // The setter returns the mode SQLite reports, which makes a refused change visible.
  EXPECT_EQ(conn().SetJournalMode(TSqlJournalMode::Wal), QStringLiteral("wal"));
  EXPECT_EQ(conn().JournalMode(), QStringLiteral("wal"));
  EXPECT_EQ(conn().SetJournalMode(TSqlJournalMode::Delete), QStringLiteral("delete"));
  conn().SetSynchronous(TSqlSynchronous::Normal);
  // SQLite numbers the NORMAL level 1.
  EXPECT_EQ(conn().Synchronous(), 1);
  // SQLite keeps this as a signed 32-bit number, where the value reads as -16. It has to come back
  // unsigned.
  conn().SetUserVersion(0xFFFFFFF0u);
  EXPECT_EQ(conn().UserVersion(), 0xFFFFFFF0u);
  EXPECT_EQ(conn().IntegrityCheck(), QStringList{QStringLiteral("ok")});
  EXPECT_THROW(conn().PragmaText(QStringLiteral("user_version; drop table x")), ESQLite3Exception);
}

TEST_F(SqlDb, QuotedIdentifiersAreNeverSqlText) {
  // Holds both spaces and a double quote; inside a quoted identifier the quote has to be doubled.
  // The helpers below take the raw name and do the quoting themselves.
  const QString odd = QStringLiteral("we\"ird ta ble");
  conn().ExecuteScript(QStringLiteral("create table ") + QuoteSqlIdentifier(odd) + QStringLiteral(" (K)"));
  EXPECT_TRUE(TableExistsInDb(*db, odd));
  EXPECT_EQ(GetRecordCountFromDb(*db, odd), 0);
}

TEST_F(SqlDb, Win32CaseCollationIgnoresCase) {
  conn().ExecuteScript(QStringLiteral("create table C (Name text collate WIN32CASE unique)"));
  // The umlaut is the point: SQLite's built-in NOCASE folds only ASCII letters and would treat the
  // spellings as different.
  conn().ExecuteNoResult(QStringLiteral("insert into C values (?)"), {QStringLiteral("Köln")});
  EXPECT_EQ(SelectInt64(conn(), QStringLiteral("select count(*) from C where Name = ?"), {QStringLiteral("KÖLN")}), 1);
  // The unique index compares with the column's collation as well, so this spelling counts as a
  // duplicate.
  EXPECT_THROW(conn().ExecuteNoResult(QStringLiteral("insert into C values (?)"), {QStringLiteral("kÖLN")}),
               ESQLite3Exception);
}

TEST_F(SqlDb, BusyWaitsRunOnTheClock) {
  conn().ExecuteScript(QStringLiteral("create table T (K)"));
  TSqlDbConnection other(file);
  other.Connect();
  // This connection takes the write lock and holds it until its commit further down.
  other.StartTransaction(true);
  other.ExecuteNoResult(QStringLiteral("insert into T values (1)"));

  // Sleeping on this clock only adds to its total, so the three-second time-out passes without a
  // real wait.
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  // Taking the write lock is tried once, without waiting.
  EXPECT_EQ(conn().TryStartTransaction(true), SqliteCode::Busy);
  EXPECT_EQ(clock->TotalSleptMs(), 0);
  // A statement waits the busy time-out on the clock, then fails.
  conn().SetBusyTimeout(3000);
  try {
    conn().ExecuteNoResult(QStringLiteral("insert into T values (2)"));
    FAIL();
  } catch (const ESQLite3Exception& e) {
    EXPECT_EQ(e.ErrorCode, SqliteCode::Busy);
  }
  EXPECT_GE(clock->TotalSleptMs(), 3000);
  // The wait may overshoot the time-out by 10 ms at most.
  EXPECT_LE(clock->TotalSleptMs(), 3010);
  other.Commit();
  // The lock is free now, and the result is the number of rows changed.
  EXPECT_EQ(conn().ExecuteNoResult(QStringLiteral("insert into T values (2)")), 1);
  EXPECT_EQ(sqltest::CountFromOutside(file, QStringLiteral("T")), 2);
}

}  // namespace

namespace {

TEST_F(SqlDb, ChecksThatOnlyRead) {
  conn().ExecuteScript(QStringLiteral("create table T (X); insert into T values (1);"));
  EXPECT_EQ(conn().QuickCheck(), QStringList{QStringLiteral("ok")});
  EXPECT_FALSE(conn().IsReadOnly());
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(IsSqliteFileHeader(f.read(cSqliteHeaderSize)));
  EXPECT_FALSE(IsSqliteFileHeader(QByteArray("SQLite format 3")));  // the zero byte is part of it
  EXPECT_FALSE(IsSqliteFileHeader(QByteArray()));

  TSqlDbConnection reader(file);
  // The second argument is what makes the connection read-only; other tests pass only the first
  // and still write.
  reader.Connect(true, true);
  EXPECT_TRUE(reader.IsReadOnly());
  EXPECT_THROW(reader.ExecuteNoResult(QStringLiteral("insert into T values (2)")), ESQLite3Exception);
}

TEST_F(SqlDb, WithoutCheckpointOnCloseTheLogStaysAsItIs) {
  conn().SetJournalMode(TSqlJournalMode::Wal);
  conn().ExecuteScript(QStringLiteral("create table T (X)"));
  db->MainConnection().Disconnect();  // folded into the file, the log removed
  ASSERT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
  const QByteArray before = qntest::ReadFile(file);

  // The main connection is closed by now, so this is the only one. SQLite folds the log into the
  // file when the last connection closes, and another open one would hide the effect.
  TSqlDbConnection writer(file);
  writer.Connect(true);
  writer.ExecuteScript(QStringLiteral("insert into T values (1)"));
  writer.SetCheckpointOnClose(false);
  writer.Disconnect();
  // The new row exists only in the log, while the database file is still the same byte for byte.
  EXPECT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
  EXPECT_EQ(qntest::ReadFile(file), before);

  writer.Connect(true);
  EXPECT_EQ(SelectInt64(writer, QStringLiteral("select count(*) from T")), 1);  // the log is read
  writer.Disconnect();  // checkpoint on close is the default again
  EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
  EXPECT_NE(qntest::ReadFile(file), before);
}

}  // namespace
