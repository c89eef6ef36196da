// Savepoints inside a transaction: what they undo, what they keep, and what
// the rolled-back tags say about writes made under them.
#include "SQLite3DbU.h"

#include "SQLite3StatementU.h"
#include "SqlTestDb.h"

#include <gtest/gtest.h>

namespace {

class SqlSavepoint : public ::testing::Test {
protected:
  void SetUp() override {
    db = sqltest::OpenNewDb(file);
    conn().ExecuteScript(QStringLiteral("create table T (K integer primary key)"));
  }
  TSqlDbConnection& conn() { return db->MainConnection(); }
  // Inserts aKey and gives the tag of that write.
  quint64 insert(int aKey) {
    conn().ExecuteNoResult(QStringLiteral("insert into T values (?)"), {aKey});
    return conn().TransactionSerial();
  }
  qint64 rowsOutside() { return sqltest::CountFromOutside(file, QStringLiteral("T")); }
  qint64 rowsInside() {
    auto n = conn().Prepare(QStringLiteral("select count(*) from T"));
    return n->Step() ? n->ColumnInt(0) : -1;
  }

  sqltest::TTempDbFolder dir;
  QString file = dir.File(QStringLiteral("s.db"));
  std::unique_ptr<TSqlDbConnectionProperties> db;
};

TEST_F(SqlSavepoint, ARolledBackSavepointUndoesOnlyItsOwnWrites) {
  conn().StartTransaction(true);
  const quint64 before = insert(1);
  conn().StartSavepoint();
  EXPECT_EQ(conn().SavepointDepth(), 1);
  const quint64 inside = insert(2);
  EXPECT_NE(inside, before);
  conn().RollbackSavepoint();
  EXPECT_TRUE(conn().InTransaction());
  EXPECT_EQ(conn().SavepointDepth(), 0);
  const quint64 after = insert(3);
  conn().Commit();

  EXPECT_EQ(rowsOutside(), 2);
  EXPECT_FALSE(conn().IsRolledBack(before));
  EXPECT_TRUE(conn().IsRolledBack(inside));
  EXPECT_FALSE(conn().IsRolledBack(after));
  EXPECT_EQ(after, before) << "after the savepoint, writes are the transaction's again";
}

TEST_F(SqlSavepoint, AReleasedSavepointsWritesShareTheFateOfWhatEnclosesIt) {
  struct TCase {
    const char* name;
    bool rollBackOuterSavepoint;  // else the whole transaction
  };
  for (const TCase& c : {TCase{"outer savepoint", true}, TCase{"transaction", false}}) {
    SCOPED_TRACE(c.name);
    conn().StartTransaction(true);
    const quint64 txn = insert(10);
    conn().StartSavepoint();
    const quint64 outer = insert(11);
    conn().StartSavepoint();
    EXPECT_EQ(conn().SavepointDepth(), 2);
    const quint64 inner = insert(12);
    conn().ReleaseSavepoint();
    EXPECT_FALSE(conn().IsRolledBack(inner));
    if (c.rollBackOuterSavepoint) {
      conn().RollbackSavepoint();
      conn().Commit();
      EXPECT_EQ(rowsOutside(), 1);
      EXPECT_FALSE(conn().IsRolledBack(txn));
    } else {
      conn().Rollback();
      EXPECT_EQ(rowsOutside(), 0);
      EXPECT_TRUE(conn().IsRolledBack(txn));
    }
    EXPECT_TRUE(conn().IsRolledBack(outer));
    EXPECT_TRUE(conn().IsRolledBack(inner));
    conn().ExecuteNoResult(QStringLiteral("delete from T"));
  }
}

TEST_F(SqlSavepoint, ACommitKeepsTheWritesOfSavepointsStillOpen) {
  conn().StartTransaction(true);
  conn().StartSavepoint();
  const quint64 inside = insert(1);
  conn().Commit();
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_EQ(conn().SavepointDepth(), 0);
  EXPECT_EQ(rowsOutside(), 1);
  EXPECT_FALSE(conn().IsRolledBack(inside));
  EXPECT_THROW(conn().ReleaseSavepoint(), ESQLite3Exception);
  conn().RollbackSavepoint();  // nothing open: nothing happens
}

TEST_F(SqlSavepoint, NeedsAnOpenTransaction) {
  EXPECT_THROW(conn().StartSavepoint(), ESQLite3Exception);
  EXPECT_THROW(conn().ReleaseSavepoint(), ESQLite3Exception);
  EXPECT_FALSE(conn().InTransaction());
}

// SQLite may end the whole transaction on its own inside a savepoint (here a
// conflict whose clause says ROLLBACK): every write of it is gone, there is
// no savepoint left to roll back to, and the next transaction starts afresh.
TEST_F(SqlSavepoint, AWholeRollbackBySqliteEndsTheSavepointsToo) {
  conn().StartTransaction(true);
  const quint64 txn = insert(1);
  conn().StartSavepoint();
  const quint64 inside = insert(2);
  EXPECT_THROW(conn().ExecuteNoResult(QStringLiteral("insert or rollback into T values (2)")), ESQLite3Exception);
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_EQ(conn().SavepointDepth(), 0);
  EXPECT_TRUE(conn().IsRolledBack(txn));
  EXPECT_TRUE(conn().IsRolledBack(inside));
  conn().RollbackSavepoint();  // nothing left: nothing happens

  conn().StartTransaction(true);
  conn().StartSavepoint();
  const quint64 again = insert(3);
  conn().ReleaseSavepoint();
  EXPECT_EQ(rowsInside(), 1);
  conn().Commit();
  EXPECT_FALSE(conn().IsRolledBack(again));
  EXPECT_EQ(rowsOutside(), 1);
}

}  // namespace
