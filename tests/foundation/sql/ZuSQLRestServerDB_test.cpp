/*
 * Exercises the database server object end to end on a real SQLite file: opening and upgrading,
 * single and batched writes, options, transactions, waiting for locks, background saves and
 * logging. Each test gets its own folder and server from the fixture. Writes go through the
 * server, and outsideCount then looks at the file without using the server's connection, so it
 * shows what has been committed. Tests about waiting install a fake clock first, which lets them
 * check seconds of waiting by the recorded sleeps.
 */
#include "ZuSQLRestServerDBU.h"

#include "BaseAppDataDbU.h"
#include "SqlTestDb.h"
#include "TestRecords.h"
#include "ZuMormotUtils.h"
#include "clock/Clock.h"
#include "paths/PlatformPaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// The member order matters: file is built from dir, and server is destroyed before both. SetUp
// runs after these initializers, so file is ready when the server opens it.
class RestServer : public ::testing::Test {
protected:
  void SetUp() override { server = TZuSQLRestServerDB::Create<TZuSQLRestServerDB>(TestModel(), file); }
  qint64 outsideCount(const QString& table) { return sqltest::CountFromOutside(file, table); }
  // An id of 0 means that the record has none yet, so the server has to give it one.
  static TSQLTestNote note(const QString& title, qint64 id = 0) {
    TSQLTestNote n;
    n.ID = id;
    n.Title = title;
    return n;
  }

  sqltest::TTempDbFolder dir;
  QString file = dir.File(QStringLiteral("user.db"));
  std::unique_ptr<TZuSQLRestServerDB> server;
};

TEST_F(RestServer, EngineSettingsAndTables) {
  TSqlDbConnection& c = server->Connection();
  // These are read back from the live connection. Synchronous level 1 is SQLite's NORMAL, and the
  // timeout is in milliseconds.
  EXPECT_EQ(c.JournalMode(), QStringLiteral("delete"));
  EXPECT_EQ(c.Synchronous(), 1);
  EXPECT_EQ(c.BusyTimeout(), 3000);
  EXPECT_TRUE(TableExistsInDb(server->ConnectionProperties(), QStringLiteral("ZuOptionRecord")));
  EXPECT_EQ(SelectInt64(c, QStringLiteral("select count(*) from sqlite_master where type = 'index' and sql like ?"),
                        {QStringLiteral("CREATE UNIQUE INDEX%OptionId%")}),
            1);
  // The stored CREATE statement is compared because it is where the collations show. The pattern
  // also fixes the order, Title before Stamp.
  EXPECT_EQ(SelectInt64(c, QStringLiteral("select count(*) from sqlite_master where name = 'TestNote' and sql like ?"),
                        {QStringLiteral("%\"Title\" TEXT COLLATE WIN32CASE%\"Stamp\" TEXT COLLATE NOCASE%")}),
            1);
}

TEST_F(RestServer, OpeningAWalFileTurnsTheJournalBackAndAddsMissingColumns) {
  // WAL mode is stored in the file and outlives the connection. The first server must be gone
  // before the next opens, because SQLite cannot leave WAL while another connection has the file
  // open.
  server->Connection().SetJournalMode(TSqlJournalMode::Wal);
  server.reset();
  auto model = std::make_shared<TZuSQLModel>(QStringLiteral("root"),
                                             std::vector<const TZuRecordClass*>{&TSQLTestNoteV2::Class()});
  auto v2 = TZuSQLRestServerDB::Create<TZuSQLRestServerDB>(model, file);
  EXPECT_EQ(v2->Connection().JournalMode(), QStringLiteral("delete"));
  // The table already exists without Extra, so opening it with the larger model has to add the
  // column to it.
  EXPECT_TRUE(TableFieldExists(v2->ConnectionProperties(), QStringLiteral("TestNote"), QStringLiteral("Extra")));
}

TEST_F(RestServer, AddGivesAnIdOnlyWhenTheRecordHasNone) {
  TSQLTestNote a = note(QStringLiteral("a"));
  const qint64 id = server->AddSingleRecordToDb(a);
  EXPECT_TRUE(TZuBaseRecord::IsIdValid(id));
  // The new id is also written back into the caller's record, which can then be updated or deleted
  // directly.
  EXPECT_EQ(a.ID, id);
  TSQLTestNote b = note(QStringLiteral("b"), 5);
  EXPECT_EQ(server->AddSingleRecordToDb(b), 5);
  EXPECT_EQ(outsideCount(QStringLiteral("TestNote")), 2);
}

TEST_F(RestServer, ValuesRoundTrip) {
  TSQLTestNote n = note(QStringLiteral("Grüße"), 77);
  n.Count = -3;
  // 0.125 and 45000.25 are exact in binary, so comparing the JSON texts below does not depend on
  // rounding.
  n.Score = 0.125;
  n.Done = true;
  n.Stamp = 45000.25;
  n.Data = QByteArray("\0x\xff", 3);
  ASSERT_EQ(server->AddSingleRecordToDb(n), 77);
  TSQLTestNote back;
  ASSERT_TRUE(server->Retrieve(77, back));
  EXPECT_EQ(back.GetFieldValuesAsJsonString(), n.GetFieldValuesAsJsonString());
  TSQLTestNote byTitle;
  // The match needs a collation that folds Ü and ü, which SQLite's own NOCASE does not do. The
  // last argument lists the fields to read; the ID is filled in as well.
  EXPECT_TRUE(server->Retrieve(QStringLiteral("GRÜßE"), byTitle, QStringLiteral("Title"), false, QStringLiteral("Title")));
  EXPECT_EQ(byTitle.ID, 77);
  EXPECT_EQ(byTitle.Count, 0);  // only the listed field was read
  EXPECT_FALSE(server->Retrieve(78, back));
  EXPECT_THROW(server->Retrieve(1, back, {}, false, QStringLiteral("Nope")), EBaseMormotException);
}

TEST_F(RestServer, UpdateDeleteAndConditionalDelete) {
  TSQLTestNote n = note(QStringLiteral("first"), 10);
  n.Count = 1;
  server->AddSingleRecordToDb(n);
  n.Title = QStringLiteral("second");
  n.Count = 2;
  // Here the list names the fields to write, so the stored Count stays 1 although the record holds
  // 2. An update of an unknown ID returns false and adds no row.
  EXPECT_TRUE(server->UpdateSingleRecord(n, QStringLiteral("Title")));
  TSQLTestNote back;
  server->Retrieve(10, back);
  EXPECT_EQ(back.Title, QStringLiteral("second"));
  EXPECT_EQ(back.Count, 1);
  TSQLTestNote missing = note(QStringLiteral("x"), 999);
  EXPECT_FALSE(server->UpdateSingleRecord(missing));

  for (qint64 id : {11, 12, 13}) {
    TSQLTestNote m = note(QStringLiteral("m"), id);
    m.Count = id;
    server->AddSingleRecordToDb(m);
  }
  EXPECT_TRUE(server->DeleteSingleRecord(TSQLTestNote::Class(), 10));
  // An empty condition is refused instead of being taken as "delete everything": the three rows
  // 11, 12 and 13 remain.
  EXPECT_FALSE(server->TransDeleteRecords(TSQLTestNote::Class(), QString(), {}));
  EXPECT_EQ(outsideCount(QStringLiteral("TestNote")), 3);
  // Count equals the ID in these rows, so 12 and 13 go and 11 stays. "M" matches "m" because the
  // Title column compares without case.
  EXPECT_TRUE(server->TransDeleteRecords(TSQLTestNote::Class(), QStringLiteral("Count >= ? and Title = ?"),
                                         {12, QStringLiteral("M")}));
  EXPECT_EQ(outsideCount(QStringLiteral("TestNote")), 1);

  TSQLTestNote walker;
  server->FillPrepare(walker, QStringLiteral("Count < ?"), {100});
  EXPECT_EQ(walker.GetRowCount(), 1);
  ASSERT_TRUE(walker.FillOne());
  EXPECT_EQ(walker.ID, 11);
}

TEST_F(RestServer, OptionUpsertKeepsOneRow) {
  EXPECT_TRUE(server->SaveStringOption(QStringLiteral("Theme"), QStringLiteral("dark")));
  EXPECT_TRUE(server->SaveStringOption(QStringLiteral("Theme"), QStringLiteral("light")));
  EXPECT_TRUE(server->SaveStringOption(QStringLiteral("THEME"), QStringLiteral("blue")));  // keys ignore case
  EXPECT_EQ(outsideCount(QStringLiteral("ZuOptionRecord")), 1);
  QString value = QStringLiteral("stale");
  EXPECT_TRUE(server->ReadStringOption(QStringLiteral("theme"), value));
  EXPECT_EQ(value, QStringLiteral("blue"));
  // A missing key returns false and also empties the variable, so an older value cannot be
  // mistaken for the stored one.
  EXPECT_FALSE(server->ReadStringOption(QStringLiteral("Other"), value));
  EXPECT_TRUE(value.isEmpty());
  EXPECT_TRUE(server->SaveIntegerOption(QStringLiteral("Count"), -12));
  int number = 5;
  EXPECT_TRUE(server->ReadIntegerOption(QStringLiteral("Count"), number));
  EXPECT_EQ(number, -12);
}

TEST_F(RestServer, BooleanReadingRules) {
  // Only the exact text "1" reads as true; "true" and " 1" do not. The return value tells whether
  // the option exists, not what it holds.
  const struct { const char* stored; bool value; } cases[] = {
      {"1", true}, {"0", false}, {"true", false}, {"True", false}, {"", false}, {" 1", false},
  };
  for (const auto& c : cases) {
    server->SaveStringOption(QStringLiteral("flag"), QString::fromUtf8(c.stored));
    // Starting from the opposite value makes the test fail if the call leaves the variable
    // untouched.
    bool value = !c.value;
    EXPECT_TRUE(server->ReadBoolOption(QStringLiteral("flag"), value)) << c.stored;
    EXPECT_EQ(value, c.value) << c.stored;
  }
  bool value = true;
  EXPECT_FALSE(server->ReadBoolOption(QStringLiteral("missing"), value));
  EXPECT_FALSE(value);
  server->SaveBoolOption(QStringLiteral("b"), true);
  QString text;
  server->ReadStringOption(QStringLiteral("b"), text);
  EXPECT_EQ(text, QStringLiteral("1"));
  server->SaveBoolOption(QStringLiteral("b"), false);
  server->ReadStringOption(QStringLiteral("b"), text);
  EXPECT_EQ(text, QStringLiteral("0"));

  server->SaveStringOption(QStringLiteral("n"), QStringLiteral("twelve"));
  int number = 9;
  EXPECT_THROW(server->ReadIntegerOption(QStringLiteral("n"), number), EConvertError);
  // The number is already set to 0 when the conversion throws, so the old 9 does not remain.
  EXPECT_EQ(number, 0);
}

// Counts what reaches a REST object.
class TCountingRest : public IZuRest {
public:
  // Gives the same Answer for each entry of the batch, and Status for the whole, so a test can set
  // the two apart.
  int BatchSend(TZuRestBatch& batch, std::vector<qint64>& results) override {
    ++Sent;
    results.assign(size_t(batch.Count()), Answer);
    return Status;
  }
  int Sent = 0;
  int Status = cZuHttpSuccess;
  qint64 Answer = 200;
};

TEST_F(RestServer, BatchResultsAndFailures) {
  TCountingRest rest;
  // An empty list returns false without contacting the receiver, as the counter shows.
  EXPECT_FALSE(TZuMormotUtils::BatchDeleteMultipleRecords(rest, TSQLTestNote::Class(), {}));
  EXPECT_EQ(rest.Sent, 0);
  TSQLTestNote n = note(QStringLiteral("x"));
  // The status still says success here; the 0 for the single entry alone makes the update count as
  // failed.
  rest.Answer = 0;
  EXPECT_FALSE(TZuMormotUtils::BatchUpdateSingleRecord(rest, n));
  rest.Answer = 42;
  EXPECT_EQ(TZuMormotUtils::BatchAddSingleRecord(rest, n, false), 42);  // no id: the receiver's
  EXPECT_TRUE(TZuMormotUtils::BatchAddSingleRecord(rest, n, true) > 0);
  // With true the id comes from the record itself and not from the receiver, which would have
  // answered 42.
  EXPECT_EQ(TZuMormotUtils::BatchAddSingleRecord(rest, n, true), n.ID);
  // A failed status outweighs the result list, which still holds 42.
  rest.Status = cZuHttpServerError;
  EXPECT_EQ(TZuMormotUtils::BatchAddSingleRecord(rest, n, true), 0);

  // A batch is one unit: a refused row undoes the rows before it.
  server->SaveStringOption(QStringLiteral("k"), QStringLiteral("v"));
  TZuRestBatch batch;
  TSQLTestNote ok = note(QStringLiteral("ok"), 100);
  TSQLZuOptionRecord duplicate;
  duplicate.ID = 200;
  // "K" collides with the stored "k" because option keys ignore case, so the second entry is
  // refused after the first has been inserted.
  duplicate.OptionId = QStringLiteral("K");
  batch.Add(ok, true);
  batch.Add(duplicate, true);
  std::vector<qint64> results;
  EXPECT_EQ(server->BatchSend(batch, results), cZuHttpServerError);
  // Zero rows show that the valid note was rolled back together with the refused one.
  EXPECT_EQ(outsideCount(QStringLiteral("TestNote")), 0);
  EXPECT_FALSE(server->LastErrorMessage().isEmpty());

  TZuIdList ids;
  for (qint64 id : {1, 2, 3}) {
    TSQLTestNote m = note(QStringLiteral("m"), id);
    ids.push_back(server->BatchAddSingleRecord(m));
  }
  EXPECT_EQ(ids, (TZuIdList{1, 2, 3}));
  EXPECT_TRUE(server->BatchDeleteMultipleRecords(TSQLTestNote::Class(), {1, 3}));
  EXPECT_EQ(outsideCount(QStringLiteral("TestNote")), 1);
}

TEST_F(RestServer, WriteInsideAWrappingTransactionDoesNotCommitEarly) {
  TSQLTestNote a = note(QStringLiteral("a"), 1);
  server->WrapWithTransaction([&] {
    // The write joins the open transaction instead of starting and committing its own. It reports
    // success although the row cannot be seen from outside until the wrap ends.
    EXPECT_EQ(server->AddSingleRecordToDb(a), 1);
    EXPECT_TRUE(server->InTransaction());
    EXPECT_EQ(outsideCount(QStringLiteral("TestNote")), 0);
    // A refused write inside leaves the wrap's earlier writes alone.
    TSQLTestNote dup = note(QStringLiteral("dup"), 1);
    // ID 1 is taken, so this insert fails and returns 0. Just that statement is lost: the wrap
    // stays open and row 1 is committed with it later.
    EXPECT_EQ(server->AddSingleRecordToDb(dup), 0);
    EXPECT_TRUE(server->InTransaction());
    EXPECT_TRUE(server->SaveStringOption(QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(outsideCount(QStringLiteral("ZuOptionRecord")), 0);
  });
  EXPECT_FALSE(server->InTransaction());
  EXPECT_EQ(outsideCount(QStringLiteral("TestNote")), 1);
  EXPECT_EQ(outsideCount(QStringLiteral("ZuOptionRecord")), 1);

  TSQLTestNote b = note(QStringLiteral("b"), 2);
  // An exception leaving the wrap rolls back its writes and is passed on unchanged, so row 2 is
  // gone and the count stays at 1.
  EXPECT_THROW(server->WrapWithTransaction([&] {
    server->AddSingleRecordToDb(b);
    throw EInvalidOperation(QStringLiteral("stop"));
  }),
               EInvalidOperation);
  EXPECT_FALSE(server->InTransaction());
  EXPECT_EQ(outsideCount(QStringLiteral("TestNote")), 1);
}

// Fake clock that runs a hook after each sleep, so that a lock can be released at a chosen point
// of the wait. The base call comes first so that the number handed to the hook includes the
// current sleep: the fifth one passes 5. OnSleep may be left empty.
class TReleasingClock : public qn::TFakeClock {
public:
  std::function<void(int)> OnSleep;
  void SleepMs(qint64 ms) override {
    qn::TFakeClock::SleepMs(ms);
    if (OnSleep) OnSleep(int(Sleeps().size()));
  }
};

TEST_F(RestServer, BusyDatabaseWaitsBoundedThenReportsFailure) {
  TSqlDbConnection other(file);
  other.Connect();
  // The second connection holds the write lock from here until its rollback, so the server cannot
  // begin a write.
  other.StartTransaction(true);
  other.ExecuteNoResult(QStringLiteral("insert into TestNote (ID, Title) values (500, 'other')"));
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);

  TSQLTestNote n = note(QStringLiteral("mine"), 7);
  EXPECT_EQ(server->AddSingleRecordToDb(n), 0);
  // Thirty waits of 100 ms make 3000 ms before giving up. The parentheses matter: in braces this
  // would be a list of the two values 30 and 100.
  EXPECT_EQ(clock->Sleeps(), std::vector<qint64>(30, 100));
  // Giving up must leave no half-open transaction behind, or later writes would join it and not be
  // committed.
  EXPECT_FALSE(server->InTransaction());
  EXPECT_FALSE(server->SaveStringOption(QStringLiteral("k"), QStringLiteral("v")));
  other.Rollback();
  // The other connection's row 500 was rolled back too, so the table is empty.
  EXPECT_EQ(outsideCount(QStringLiteral("TestNote")), 0);
  EXPECT_EQ(outsideCount(QStringLiteral("ZuOptionRecord")), 0);
}

TEST_F(RestServer, BusyDatabaseReleasedWithinTheWaitIsWritten) {
  TSqlDbConnection other(file);
  other.Connect();
  other.StartTransaction(true);
  other.ExecuteNoResult(QStringLiteral("insert into TestNote (ID, Title) values (500, 'other')"));
  auto clock = std::make_shared<TReleasingClock>();
  clock->OnSleep = [&](int count) {
    // The lock is released during the fifth sleep, so the next attempt succeeds after 5 * 100 =
    // 500 ms. Both rows, 500 and 7, are then in the file.
    if (count == 5) other.Commit();
  };
  qn::TScopedClock scoped(clock);
  TSQLTestNote n = note(QStringLiteral("mine"), 7);
  EXPECT_EQ(server->AddSingleRecordToDb(n), 7);
  EXPECT_EQ(clock->TotalSleptMs(), 500);
  EXPECT_EQ(outsideCount(QStringLiteral("TestNote")), 2);
}

TEST_F(RestServer, TransactionOfAnotherThreadIsWaitedFor) {
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  // inside tells the main thread that the transaction has begun, and release keeps it open until
  // the failed attempt has been measured. Without the first, the write could come before the
  // transaction.
  std::promise<void> inside, release;
  std::thread holder([&] {
    server->WrapWithTransaction([&] {
      inside.set_value();
      release.get_future().wait();
    });
  });
  inside.get_future().wait();
  TSQLTestNote n = note(QStringLiteral("mine"), 7);
  // These checks must not be ASSERTs: leaving the test before join would destroy a thread that is
  // still joinable, which ends the program.
  EXPECT_EQ(server->AddSingleRecordToDb(n), 0);
  EXPECT_EQ(clock->TotalSleptMs(), 3000);
  release.set_value();
  holder.join();
  // Once the holder has ended its transaction, the same record can be written with no further
  // preparation.
  EXPECT_EQ(server->AddSingleRecordToDb(n), 7);
}

TEST_F(RestServer, TransactionWaitIsCappedAtTenSeconds) {
  TSqlDbConnection other(file);
  other.Connect();
  other.StartTransaction(true);
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  bool began = true;
  // A wait of 60000 ms is asked for, but the sleeps stop at 10000.
  EXPECT_FALSE(server->TransactionBeginWait(nullptr, 60000, 100, &began));
  EXPECT_FALSE(began);
  EXPECT_EQ(clock->TotalSleptMs(), 10000);
  other.Rollback();
  EXPECT_TRUE(server->TransactionBeginWait(nullptr, 60000, 100, &began));
  EXPECT_TRUE(began);
  // The call returns true because this thread is already in a transaction, but began is false: the
  // flag tells a caller whether it opened the transaction and so has to end it.
  EXPECT_TRUE(server->TransactionBeginWait(nullptr, 60000, 100, &began));  // already ours
  EXPECT_FALSE(began);
  server->SilentRollback();
}

TEST_F(RestServer, AsyncSavesGoToTheAttachedPool) {
  std::vector<std::function<void()>> queued;
  // This pool just stores the work, which lets the test look at the state between the call and the
  // actual save.
  server->AttachThreadPool([&](std::function<void()> work) { queued.push_back(std::move(work)); });
  EXPECT_TRUE(server->HasThreadPool());
  TSQLTestNote n = note(QStringLiteral("later"));
  // The id is settled before the work runs, so the caller has it at once although no row exists
  // yet.
  const qint64 id = server->AddSingleRecordToDb(n, true);
  EXPECT_TRUE(TZuBaseRecord::IsIdValid(id));
  // Changing the record afterwards must not reach the queued save, which has to work on its own
  // copy. The row read back below still says "later".
  n.Title = QStringLiteral("changed after the call");
  EXPECT_EQ(outsideCount(QStringLiteral("TestNote")), 0);
  ASSERT_EQ(queued.size(), 1u);
  queued.front()();
  TSQLTestNote back;
  ASSERT_TRUE(server->Retrieve(id, back));
  EXPECT_EQ(back.Title, QStringLiteral("later"));
}

// Server that asks for schema version 3, which makes a new file with version 0 count as outdated.
class TVersionedServer : public TZuSQLRestServerDB {
public:
  using TZuSQLRestServerDB::TZuSQLRestServerDB;
  quint32 GetRequiredDbSchemaVersionNum() override { return 3; }
};

TEST_F(RestServer, SchemaVersionAndScripts) {
  // The plain server asks for no upgrade, so the file stays at version 0.
  EXPECT_FALSE(server->PerformDbStructureUpgradeIfDbVersionNumIsLow());
  EXPECT_EQ(server->ReadDbSchemaVersionNum(), 0u);
  server.reset();
  auto versioned = TZuSQLRestServerDB::Create<TVersionedServer>(TestModel(), file);
  EXPECT_TRUE(versioned->PerformDbStructureUpgradeIfDbVersionNumIsLow());
  EXPECT_EQ(versioned->ReadDbSchemaVersionNum(), 3u);
  // The first upgrade stored version 3, so a second call finds nothing to do and returns false.
  EXPECT_FALSE(versioned->PerformDbStructureUpgradeIfDbVersionNumIsLow());
  // The script is split at semicolons, and the blank pieces between ";;" and after the last one
  // are skipped instead of being run.
  EXPECT_TRUE(versioned->ExecMultiSQL(QStringLiteral(" create table A (x) ;; insert into A values (1); ")));
  EXPECT_EQ(SelectInt64(versioned->Connection(), QStringLiteral("select count(*) from A")), 1);
  EXPECT_THROW(versioned->ExecMultiSQL(QStringLiteral("insert into Missing values (1)")), ESQLite3Exception);
}

TEST_F(RestServer, DetailedLogShowsStatementsButNoValues) {
  const QString folder = dir.File(QStringLiteral("logs"));
  server->EnableDetailedLogsForDebugging(folder, 1);
  server->SaveStringOption(QStringLiteral("access.token"), QStringLiteral("s3cr3t-value"));
  // Destroying the server first means that it is no longer writing when the log is read. The log's
  // name comes from the database file, user.db giving user-sql.log.
  server.reset();
  const QString log = QString::fromUtf8(qntest::ReadFile(folder + QStringLiteral("/user-sql.log")));
  EXPECT_TRUE(log.contains(QStringLiteral("INSERT INTO \"ZuOptionRecord\""))) << log.toStdString();
  // The value is bound and not part of the SQL text, so logging the statement does not reveal it.
  EXPECT_FALSE(log.contains(QStringLiteral("s3cr3t-value")));
}

// Provides no model of its own, so creation falls back on the base class's function, which throws.
class TPlainAppDb : public TBaseAppDataDb {
public:
  using TBaseAppDataDb::TBaseAppDataDb;
};

// Static functions are not virtual: these hide the base's versions, and creation finds them
// through the class given as template argument. File has to be set before the instance is created.
class TTestAppDb : public TBaseAppDataDb {
public:
  using TBaseAppDataDb::TBaseAppDataDb;
  static std::shared_ptr<TZuSQLModel> CreateAppDataDbModel() { return TestModel(); }
  static QString GetAppDataDbFileName() { return File; }
  static inline QString File;
};

TEST_F(RestServer, AppDataDbCreation) {
  try {
    TBaseAppDataDb::CreateAppDataDbInstance<TPlainAppDb>();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("CreateAppDataDbModel must create the needed database model!"));
  }
  // Without an override the name is the program's own file name inside the roaming application
  // data folder.
  EXPECT_EQ(TBaseAppDataDb::GetAppDataDbFileName(),
            qn::PlatformFolder(qn::TPlatformFolder::RoamingAppData) + QLatin1Char('/') +
                QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  TTestAppDb::File = dir.File(QStringLiteral("app.db"));
  auto db = TBaseAppDataDb::CreateAppDataDbInstance<TTestAppDb>();
  // These settings are read back from the open connection, as text.
  EXPECT_EQ(db->Connection().PragmaText(QStringLiteral("page_size")), QStringLiteral("4096"));
  EXPECT_EQ(db->Connection().PragmaText(QStringLiteral("cache_size")), QStringLiteral("10000"));
  EXPECT_TRUE(db->SaveStringOption(QStringLiteral("a"), QStringLiteral("b")));
}

}  // namespace
