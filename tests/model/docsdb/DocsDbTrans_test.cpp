// Transactions, the not-connected guard, closing, compaction and backups.
#include "DocsDbTestSupport.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"
#include "clock/Clock.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace docsdbtest;

namespace {

// Exercises the transaction rules of TDocsDb on real files: who owns an open transaction, what a
// failing callback undoes, and when closing, compaction and backup are refused. The fixture saves
// document 2 before the test body, so it counts as committed data. Checks often come in pairs:
// calls on db see the open transaction's own writes, while a second connection to the same file
// shows what has been committed. Failing work is imitated by throwing EAbort from the wrapped
// callback.
class DocsDbTrans : public ::testing::Test {
protected:
  void SetUp() override {
    db = OpenProjectDb(file);
    doc = AddDoc(root.get(), 2, QStringLiteral("First"));
    db->SaveNewDoc(doc, nullptr, false, nullptr, -1);
  }
  // CloseDatabase throws while a transaction is open, so one left behind by a test that stopped
  // early is rolled back first.
  void TearDown() override {
    if (db->IsProjectDbOpened()) {
      db->RollbackTrans();
      db->CloseDatabase();
    }
  }
  // Runs aWrites under a savepoint that then fails.
  void failInSavepoint(const std::function<void()>& aWrites) {
    // The writes run before the throw, so the savepoint has something to undo. The check also
    // requires that the exception reaches the caller instead of being swallowed.
    EXPECT_THROW(db->WrapWithSavepoint([&] {
      aWrites();
      throw EAbort(QStringLiteral("stop"));
    }),
                 EAbort);
  }
  qint64 docCountOutside() { return QueryIntOutside(file, QStringLiteral("select count(*) from Docs")); }
  // Reads the committed title through its own connection; an empty result can also mean that the
  // row is missing.
  QString titleOutside() {
    TSqlDbConnection c(file);
    c.Connect(true, true);
    auto stmt = c.Prepare(QStringLiteral("select Title from DocsFTS where rowid = 2"));
    return stmt->Step() ? stmt->ColumnText(0) : QString();
  }

  // The order matters: file is built from dir, so dir must be declared before it.
  TTempFolder dir;
  QString file = dir.File(QStringLiteral("p.qnprj"));
  std::shared_ptr<TDocsDb> db;
  TTree root = NewTree();
  TQnDoc* doc = nullptr;
};

TEST_F(DocsDbTrans, EveryOperationOnAClosedFileRaisesTheGuardText) {
  TDocsDb closed;
  const std::vector<std::function<void()>> calls = {
      [&] { closed.DocIdExists(2); },
      [&] { closed.GetNewDocId(); },
      [&] { closed.ReadChildDocs(root.get(), true); },
      [&] { closed.DeleteDoc(2, false); },
      [&] { closed.StartTrans(false); },
      [&] { closed.GetDbUserVersion(); },
      [&] { closed.CompactDatabase(); },
      [&] { closed.BackupToFile(dir.File(QStringLiteral("b.qnprj")), true); },
  };
  // A call that doesn't raise is recorded with its index and the loop goes on, so one run reports
  // every operation that lacks the guard.
  for (size_t i = 0; i < calls.size(); ++i) {
    try {
      calls[i]();
      ADD_FAILURE() << "call " << i << " did not raise";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Not connected to the Docs database!")) << i;
    }
  }
  // Closing a closed file and committing without a transaction are no-ops.
  EXPECT_TRUE(closed.CloseDatabase());
  closed.CommitTrans();
  closed.RollbackTrans();
  EXPECT_FALSE(closed.IsInTransaction());
}

TEST_F(DocsDbTrans, WrapInsideAnOpenTransactionNeitherCommitsNorRollsBack) {
  db->StartTrans(false);
  // The wrapper finds a transaction already open and only runs the callback in it. The delete is
  // visible on db, while the outside connection still counts document 2.
  db->WrapWithTransaction([&] { db->DeleteDoc(2, false); });
  EXPECT_TRUE(db->IsInTransaction());
  EXPECT_EQ(docCountOutside(), 1);  // not committed
  EXPECT_THROW(db->WrapWithTransaction([] { throw EAbort(QStringLiteral("stop")); }), EAbort);
  EXPECT_TRUE(db->IsInTransaction());  // the outer transaction is the caller's
  db->RollbackTrans();
  EXPECT_FALSE(db->IsInTransaction());
  EXPECT_TRUE(db->DocIdExists(2));
}

TEST_F(DocsDbTrans, ASavepointInsideAnOpenTransactionUndoesOnlyItsOwnWrites) {
  db->StartTrans(false);
  // Document 3 is written before the savepoint, so it must survive the failure that brings
  // document 2 back.
  TQnDoc* second = AddDoc(root.get(), 3, QStringLiteral("Second"));
  db->SaveNewDoc(second, nullptr, false, nullptr, -1);
  failInSavepoint([&] { db->DeleteDoc(2, false); });
  EXPECT_TRUE(db->IsInTransaction()) << "the transaction is the caller's";
  EXPECT_TRUE(db->DocIdExists(2));
  EXPECT_TRUE(db->DocIdExists(3));
  db->WrapWithSavepoint([&] { db->DeleteDoc(2, false); });
  EXPECT_TRUE(db->IsInTransaction());
  // Both sides hold one document here: db has 3 and the outside connection still has 2. The ids
  // checked after the commit tell them apart.
  EXPECT_EQ(docCountOutside(), 1) << "nothing is committed before the caller commits";
  db->CommitTrans();
  EXPECT_FALSE(db->DocIdExists(2));
  EXPECT_TRUE(db->DocIdExists(3));
}

TEST_F(DocsDbTrans, ASavepointOutsideATransactionRunsInOneOfItsOwn) {
  // With no transaction open, the failed call must leave none behind; the second call commits its
  // own, and the outside count drops from 1 to 0.
  failInSavepoint([&] { db->DeleteDoc(2, false); });
  EXPECT_FALSE(db->IsInTransaction());
  EXPECT_EQ(docCountOutside(), 1);
  db->WrapWithSavepoint([&] { db->DeleteDoc(2, false); });
  EXPECT_FALSE(db->IsInTransaction());
  EXPECT_EQ(docCountOutside(), 0);
}

// A row the file was known to hold from a write inside a savepoint that was
// rolled back no longer vouches for the file: the next save writes it.
TEST_F(DocsDbTrans, ARowWrittenUnderARolledBackSavepointIsWrittenAgain) {
  auto wordCountOutside = [&] { return QueryIntOutside(file, QStringLiteral("select WordCount from Docs where DocId = 2")); };
  const qint64 before = wordCountOutside();
  db->StartTrans(false);
  // Adding 42 makes sure the new value differs from the stored one, so the save has something to
  // write.
  doc->SetWordCount(int(before) + 42);
  failInSavepoint([&] { db->SaveChildrenNoneTextProperties(root.get(), false); });
  db->CommitTrans();
  EXPECT_EQ(wordCountOutside(), before);
  // The node hasn't changed since the rolled-back save, so this writes only if the row is no
  // longer taken as stored.
  db->SaveChildrenNoneTextProperties(root.get(), false);
  EXPECT_EQ(wordCountOutside(), before + 42);
}

TEST_F(DocsDbTrans, ARaisingProcedureOutsideATransactionLeavesNoTrace) {
  EXPECT_THROW(db->WrapWithTransaction([&] {
    db->DeleteDoc(2, false);
    throw EAbort(QStringLiteral("stop"));
  }),
               EAbort);
  EXPECT_FALSE(db->IsInTransaction());
  EXPECT_TRUE(db->DocIdExists(2));
  // The same wrapper works after the failure and commits by itself, which the outside count of 0
  // confirms.
  db->WrapWithTransaction([&] { db->DeleteDoc(2, false); });
  EXPECT_EQ(docCountOutside(), 0);
}

TEST_F(DocsDbTrans, ACommitThatFailsIsCommittedByTheRetriedSave) {
  qn::TScopedClock clock(std::make_shared<qn::TFakeClock>());
  // Without WAL (as on a file system that has no shared memory) a reader
  // blocks the commit: the writer needs the file to itself.
  db->Connection().SetJournalMode(TSqlJournalMode::Delete);
  TSqlDbConnection reader(file);
  reader.Connect(true);
  // The same work is needed twice: once to fail at the commit and once as the retry.
  auto save = [&] {
    db->WrapWithTransaction([&] {
      doc->SetTitle(QStringLiteral("Renamed"));
      db->SaveDocTitle(doc);
    });
  };

  // The transaction makes the lock last. Without it, SQLite would release the read lock as soon as
  // the statement is finished.
  reader.StartTransaction();
  ASSERT_TRUE(reader.Prepare(QStringLiteral("select count(*) from Docs"))->Step());  // holds the read lock
  try {
    save();
    FAIL() << "the commit should have failed";
  } catch (const Exception& e) {
    // The start and the end are compared separately because the text between them is the
    // database's own error message.
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("Please try again! Error saving project file. If the file is stored in a folder that's being "
                       "synced (such as Dropbox/OneDrive folder), try to save it again might solve the problem.\r\n\r\n"
                       "Original error messge: ")))
        << e.Message().toStdString();
    EXPECT_TRUE(e.Message().endsWith(QStringLiteral("\r\n\r\nFile: ") + file)) << e.Message().toStdString();
  }
  // SQLite kept the transaction; it is pending, not the caller's.
  EXPECT_TRUE(db->HasPendingTransaction());
  // The two states are distinct: IsInTransaction speaks of a transaction the caller opened,
  // HasPendingTransaction of one left over from a failed commit.
  EXPECT_FALSE(db->IsInTransaction());
  // Closing now would drop the changes: refused and reported.
  EXPECT_THROW(db->CloseDatabase(), EDocsDbStateError);
  EXPECT_TRUE(db->IsProjectDbOpened());

  reader.Rollback();
  save();  // the retry takes the pending transaction over and commits it
  EXPECT_FALSE(db->HasPendingTransaction());
  // The connection is asked as well, so SQLite's own state has to agree with what TDocsDb reports.
  EXPECT_FALSE(db->Connection().InTransaction());
  EXPECT_EQ(titleOutside(), QStringLiteral("Renamed"));
  EXPECT_TRUE(db->CloseDatabase());
}

TEST_F(DocsDbTrans, CloseWithAnOpenTransactionIsRefusedAndKeepsIt) {
  db->StartTrans(false);
  db->DeleteDoc(2, false);
  // The refusal neither commits nor discards the delete: the transaction stays open, and
  // committing it brings the outside count to 0.
  EXPECT_THROW(db->CloseDatabase(), EDocsDbStateError);
  EXPECT_TRUE(db->IsInTransaction());
  db->CommitTrans();
  EXPECT_TRUE(db->CloseDatabase());
  EXPECT_FALSE(db->IsProjectDbOpened());
  EXPECT_EQ(docCountOutside(), 0);
}

TEST_F(DocsDbTrans, StartTransWaitsForAnotherWriterOnTheClock) {
  auto fake = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock clock(fake);
  TSqlDbConnection other(file);
  other.Connect(true);
  other.StartTransaction(true);  // holds the write lock
  EXPECT_ANY_THROW(db->StartTrans(false));
  // The wait is measured on the fake clock: StartTrans has to keep trying for at least 5000 ms
  // before it gives up.
  EXPECT_GE(fake->TotalSleptMs(), 5000);
  EXPECT_FALSE(db->IsInTransaction());
  other.Rollback();
  // The failed attempt leaves nothing to clean up; once the other writer is gone, the same call
  // succeeds.
  db->StartTrans(false);
  EXPECT_TRUE(db->IsInTransaction());
}

TEST_F(DocsDbTrans, CompactionRefusesAnOpenTransaction) {
  db->StartTrans(false);
  // The refusal leaves the transaction as it was. After the rollback the same call goes through,
  // and the file stays open with its document.
  EXPECT_THROW(db->CompactDatabase(), EDocsDbStateError);
  EXPECT_TRUE(db->IsInTransaction());
  db->RollbackTrans();
  db->CompactDatabase();
  EXPECT_TRUE(db->IsProjectDbOpened());
  EXPECT_TRUE(db->DocIdExists(2));
}

// ---------------------------------------------------------------- backups

TEST_F(DocsDbTrans, BackupWithATransactionOpenCopiesOnlyCommittedRowsAndKeepsIt) {
  const QString dest = dir.File(QStringLiteral("copy.qnprj"));
  db->StartTrans(false);
  TQnDoc* second = AddDoc(root.get(), 3, QStringLiteral("Second"));
  // Document 3 exists only in the open transaction, so the copy must hold one document, and the
  // project file two after the commit.
  db->SaveNewDoc(second, nullptr, false, nullptr, -1);

  EXPECT_TRUE(db->BackupToFile(dest, true));
  EXPECT_TRUE(db->IsInTransaction());  // untouched
  EXPECT_EQ(QueryIntOutside(dest, QStringLiteral("select count(*) from Docs")), 1);
  // A matching row count doesn't show that the copy is sound, so SQLite's integrity check runs on
  // it too.
  TSqlDbConnection copy(dest);
  copy.Connect(true, true);
  EXPECT_EQ(copy.IntegrityCheck(), QStringList{QStringLiteral("ok")});

  db->CommitTrans();
  EXPECT_EQ(docCountOutside(), 2);
}

TEST_F(DocsDbTrans, BackupWithoutWaitingFinishesInTheBackground) {
  const QString dest = dir.File(QStringLiteral("later.qnprj"));
  EXPECT_TRUE(db->BackupToFile(dest, false));
  EXPECT_TRUE(db->IsProjectDbOpened());
  // The rows are counted as soon as the file appears, so the copy has to be complete by the time
  // it exists under its final name.
  EXPECT_TRUE(qntest::WaitUntil([&] { return QFile::exists(dest); }));
  EXPECT_EQ(QueryIntOutside(dest, QStringLiteral("select count(*) from Docs")), 1);
}

TEST_F(DocsDbTrans, BackupOntoTheProjectFileItselfIsRefused) {
  const QByteArray before = qntest::ReadFile(file);
  // Three spellings of one path: as opened, with a "." step, and up to the parent and down again.
  // Comparing the strings alone would miss the last two.
  for (const QString& target : {file, dir.Path() + QStringLiteral("/./p.qnprj"),
                                dir.Path() + QStringLiteral("/../") + QFileInfo(dir.Path()).fileName() +
                                    QStringLiteral("/p.qnprj")})
    EXPECT_FALSE(db->BackupToFile(target, true)) << target.toStdString();
  EXPECT_TRUE(db->IsProjectDbOpened());
  EXPECT_TRUE(db->DocIdExists(2));
  QFile link(dir.File(QStringLiteral("link.qnprj")));
  // A symbolic link has a different name but leads to the same file, so it must be refused as
  // well.
  ASSERT_TRUE(QFile::link(file, link.fileName()));
  EXPECT_FALSE(db->BackupToFile(link.fileName(), true));
  // Equal bytes show that none of the refused backups wrote to the project file before giving up.
  EXPECT_EQ(qntest::ReadFile(file), before);
}

TEST_F(DocsDbTrans, ABackupThatCannotBeWrittenReportsFailure) {
  // The target's folder doesn't exist. The failure comes back as false, not as an exception, and
  // the project stays open.
  EXPECT_FALSE(db->BackupToFile(dir.File(QStringLiteral("missing/folder/copy.qnprj")), true));
  EXPECT_TRUE(db->IsProjectDbOpened());
}

}  // namespace
