// Many new documents saved with one commit: what the file, the tree and the
// observers hold after a batch is committed, after one document of it fails,
// after its commit fails, and when the file undoes the whole transaction.
#include "OperatorTestSupport.h"

#include "QnDocU.h"
#include "QnNewDocsBatchU.h"
#include "SQLite3DbU.h"

#include <QBuffer>

using namespace optest;

namespace {

// Tests compare three views of one batch: the child list in memory, the rows read through File,
// which doesn't show uncommitted ones, and the observer calls gathered in Log. SetUp opens the
// project under an observer named Tree and counts COMMIT statements from then on. Add passes each
// document to the batch with a callback that makes its content. Failures come from that callback,
// either by throwing or by naming an operation in Db->Fail, so they strike at a chosen document
// while the earlier ones are already saved. NewDoc, by contrast, prepares folders and siblings
// outside the batch.
class NewDocsBatch : public OperatorTest {
protected:
  void SetUp() override {
    OperatorTest::SetUp();
    AddObserver(QStringLiteral("Tree"));
    OpenProject();
    Dest = Top(TQnDocType::dtDraftsFolder);
    // Installed after OpenProject, so commits made while opening aren't counted.
    Db->Connection().SetStatementTracer([this](const QString& aSql) {
      if (aSql.startsWith(QStringLiteral("COMMIT"))) ++Commits;
    });
  }
  void TearDown() override {
    // The tracer captures this fixture, so it is taken off before the base class tears down. The
    // guard skips that when there is no database or it is no longer open.
    if (Db && Db->IsProjectDbOpened()) Db->Connection().SetStatementTracer({});
    OperatorTest::TearDown();
  }

  // A document titled aTitle made in aBatch, its content "<title> content";
  // aFill runs first when given.
  TQnDoc* Add(TQnNewDocsBatch& aBatch, TQnDoc* aParent, TQnDoc* aAfter, const QString& aTitle,
              const std::function<void()>& aFill = {}) {
    auto doc = std::make_unique<TQnDoc>(Prj->RootDoc());
    doc->SetTitle(aTitle);
    doc->SetExt(QStringLiteral(".docx"));
    // The batch takes ownership; the pointer it returns lets a test name the document as parent or
    // sibling of a later one. aFill runs before any content is set, so when it throws the buffer
    // is still untouched.
    return aBatch.Add(std::move(doc), aParent, aAfter, [&](TQnDoc* aDoc, QBuffer* aContent) {
      if (aFill) aFill();
      aContent->setData(aDoc->Title().toUtf8() + " content");
    });
  }
  // The titles under aParent in memory and in the committed file.
  static QString InMemory(TQnDoc* aParent) {
    QStringList titles;
    for (TQnDoc* d = aParent->FirstChild(); d; d = d->NextSibling()) titles << d->Title();
    return titles.join(QLatin1Char(','));
  }
  QString InFile(TQnDoc* aParent) const {
    // Titles come from DocsFTS and the order from Docs.Idx, so a document without its text row
    // drops out of the result. The inner select sorts first, which gives group_concat its rows in
    // sibling order.
    return QueryText(File,
                     QStringLiteral("select group_concat(Title, ',') from (select f.Title from Docs d join DocsFTS f "
                                    "on f.rowid = d.DocId where d.ParentId = ? order by d.Idx)"),
                     {aParent->DocId()});
  }
  qint64 RowsOutside(const char* aTable) const {
    return QueryInt(File, QStringLiteral("select count(*) from ") + QString::fromLatin1(aTable));
  }

  TQnDoc* Dest = nullptr;
  // Not reset between steps: a test that compares it counts every commit since SetUp.
  int Commits = 0;
};

TEST_F(NewDocsBatch, CommitsItsDocumentsOnceAndAnnouncesThemAfterwards) {
  const qint64 rowsBefore = RowsOutside("Docs");
  TQnNewDocsBatch batch(Prj.get(), nullptr);
  TQnDoc* a = Add(batch, Dest, nullptr, QStringLiteral("A"));
  // The parent may itself be a document of the same batch that isn't committed yet.
  Add(batch, a, nullptr, QStringLiteral("A1"));
  Add(batch, Dest, a, QStringLiteral("B"));
  EXPECT_EQ(RowsOutside("Docs"), rowsBefore) << "nothing is committed before the batch is";
  EXPECT_TRUE(Log.isEmpty());
  batch.Commit();

  // Three documents, one COMMIT.
  EXPECT_EQ(Commits, 1);
  EXPECT_FALSE(Db->IsInTransaction());
  EXPECT_EQ(InFile(Dest), QStringLiteral("A,B"));
  EXPECT_EQ(InFile(a), QStringLiteral("A1"));
  EXPECT_EQ(QueryText(File, QStringLiteral("select Content from Docs where DocId = ?"), {a->DocId()}),
            QStringLiteral("A content"));
  // Log was still empty before Commit, so all three calls come out of Commit, in the order the
  // documents were added.
  EXPECT_EQ(Log, (QStringList{"Tree.AfterNewDocInserted(A)", "Tree.AfterNewDocInserted(A1)",
                              "Tree.AfterNewDocInserted(B)"}));
  EXPECT_TRUE(Prj->ContentModifiedInThisSession());
}

// Wherever a document fails, nothing of it stays, in the file (no row, no
// text row, no allocated id) or in the tree, and those before it stay.
TEST_F(NewDocsBatch, AFailingDocumentLeavesNothingAndThoseBeforeItStay) {
  struct TCase {
    const char* name;
    const char* failIn;  // an operation of the file, or nullptr: the content fails
  };
  const TCase cases[] = {
      {"while its content is made", nullptr},
      {"before its row is written", "SaveNewDoc"},
      {"after its row is written", "SaveDocTextProperties"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share Dest, so each gets a folder of its own. It is made before the counts below
    // are taken and so isn't part of them.
    TQnDoc* folder = NewDoc(Dest, QString::fromLatin1(c.name), true);
    Log.clear();
    const qint64 docs = RowsOutside("Docs"), texts = RowsOutside("DocsFTS"), ids = RowsOutside("AllocatedDocIds");
    TQnNewDocsBatch batch(Prj.get(), nullptr);
    TQnDoc* a = Add(batch, folder, nullptr, QStringLiteral("A"));
    Add(batch, folder, a, QStringLiteral("B"));
    // The failure is armed inside the callback, after A and B are saved, so only C meets it. This
    // works for SaveNewDoc too because the content is made before the row is written.
    EXPECT_THROW(Add(batch, folder, folder->GetLastChild(), QStringLiteral("C"),
                     [&] {
                       if (c.failIn)
                         Db->Fail.insert(QString::fromLatin1(c.failIn));
                       else
                         throw EInOutError(QStringLiteral("no content"));
                     }),
                 Exception);
    // Cleared so that the injected failure can't reach the commit or the next case.
    Db->Fail.clear();
    EXPECT_EQ(InMemory(folder), QStringLiteral("A,B"));
    EXPECT_TRUE(Db->IsInTransaction()) << "only the failing document was undone";
    batch.Commit();

    EXPECT_EQ(InFile(folder), QStringLiteral("A,B"));
    // The two extra rows are A and B; C would make it three.
    EXPECT_EQ(RowsOutside("Docs"), docs + 2);
    EXPECT_EQ(RowsOutside("DocsFTS"), texts + 2);
    EXPECT_EQ(RowsOutside("AllocatedDocIds"), ids + 2);
    EXPECT_EQ(Log, (QStringList{"Tree.AfterNewDocInserted(A)", "Tree.AfterNewDocInserted(B)"}));
  }
}

TEST_F(NewDocsBatch, DocumentsAfterAFailedOneGetIdsOfTheirOwn) {
  TQnNewDocsBatch batch(Prj.get(), nullptr);
  // The callback stores the id before it throws, so an EAbort seen below also means that this
  // start value has been replaced.
  qint64 failedId = -1;
  EXPECT_THROW(Add(batch, Dest, nullptr, QStringLiteral("X"),
                   [&] {
                     // Read from the connection while the callback runs, because Add throws and
                     // returns no document to ask for its id.
                     failedId = Db->Connection().LastInsertRowId();
                     throw EAbort(QStringLiteral("stop"));
                   }),
               EAbort);
  // The batch still accepts documents after one has failed.
  TQnDoc* y = Add(batch, Dest, nullptr, QStringLiteral("Y"));
  batch.Commit();
  EXPECT_GT(y->DocId(), failedId) << "an id handed out once is never handed out again";
  EXPECT_EQ(InFile(Dest), QStringLiteral("Y"));
}

TEST_F(NewDocsBatch, AFailedCommitKeepsNothingTellsNobodyAndRaises) {
  const QString before = InFile(Dest);
  {
    TQnNewDocsBatch batch(Prj.get(), nullptr);
    // The inner Add returns A, which becomes the parent of A1.
    Add(batch, Add(batch, Dest, nullptr, QStringLiteral("A")), nullptr, QStringLiteral("A1"));
    // Set once both documents are saved, so the failure falls on the commit alone.
    Db->Fail.insert(QStringLiteral("CommitTrans"));
    EXPECT_THROW(batch.Commit(), Exception);
    // Cleared before the closing brace, so the batch is destroyed with no failure armed.
    Db->Fail.clear();
  }
  EXPECT_FALSE(Db->IsInTransaction());
  EXPECT_FALSE(Db->HasPendingTransaction());
  EXPECT_EQ(InMemory(Dest), QString());
  EXPECT_EQ(InFile(Dest), before);
  EXPECT_TRUE(Log.isEmpty());
}

// After a failing document, the ones before it are committed and the
// failure goes on; a commit that fails then is raised with both texts.
TEST_F(NewDocsBatch, CommitAndRethrowReportsBothFailures) {
  struct TCase {
    bool commitFails;
    const char* message;
  };
  // The combined text puts the commit's failure first, then a blank line, then the failure of the
  // document.
  for (const TCase& c : {TCase{false, "part failed"}, TCase{true, "injected failure of CommitTrans\r\n\r\npart failed"}}) {
    SCOPED_TRACE(c.message);
    TQnDoc* folder = NewDoc(Dest, QStringLiteral("F"), true);
    Log.clear();
    TQnNewDocsBatch batch(Prj.get(), nullptr);
    Add(batch, folder, nullptr, QStringLiteral("A"));
    std::exception_ptr error;
    try {
      Add(batch, folder, folder->GetLastChild(), QStringLiteral("B"), [] { throw EAbort(QStringLiteral("part failed")); });
    } catch (...) {
      error = std::current_exception();
    }
    if (c.commitFails) Db->Fail.insert(QStringLiteral("CommitTrans"));
    try {
      batch.CommitAndRethrow(error);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
      // A lone document failure is rethrown with its own class, EAbort here; the combined one is
      // raised as a plain Exception.
      EXPECT_EQ(e.ClassName(), c.commitFails ? QStringLiteral("Exception") : QStringLiteral("EAbort"));
    }
    Db->Fail.clear();
    // When the commit fails, A leaves the tree as well, although it was added without error.
    EXPECT_EQ(InMemory(folder), c.commitFails ? QString() : QStringLiteral("A"));
    EXPECT_EQ(InFile(folder), c.commitFails ? QString() : QStringLiteral("A"));
    EXPECT_EQ(Log, c.commitFails ? QStringList() : QStringList{"Tree.AfterNewDocInserted(A)"});
  }
}

// The file may undo the whole transaction on its own (a full disk, an I/O
// error): then none of the batch is left, in the file or in memory.
TEST_F(NewDocsBatch, ATransactionUndoneWholeTakesEveryDocumentOfTheBatch) {
  const QString before = InFile(Dest);
  TQnNewDocsBatch batch(Prj.get(), nullptr);
  Add(batch, Dest, nullptr, QStringLiteral("A"));
  EXPECT_THROW(Add(batch, Dest, nullptr, QStringLiteral("B"),
                   [&] {
                     // Rolls back on the connection itself, not through Db or the batch, as the
                     // file would do on its own.
                     Db->Connection().RollbackNoThrow();
                     throw EInOutError(QStringLiteral("disk I/O error"));
                   }),
               EInOutError);
  EXPECT_EQ(InMemory(Dest), QString());
  // With its transaction gone the batch refuses further documents, so C can't be saved outside it.
  EXPECT_THROW(Add(batch, Dest, nullptr, QStringLiteral("C")), EInvalidOperation);
  // Commit raises the same class of error that ended the transaction instead of passing for a
  // success.
  EXPECT_THROW(batch.Commit(), EInOutError);
  EXPECT_EQ(InFile(Dest), before);
  EXPECT_TRUE(Log.isEmpty());
}

TEST_F(NewDocsBatch, ABatchNotCommittedUndoesItsDocuments) {
  struct TCase {
    const char* name;
    bool callersTransaction;
  };
  for (const TCase& c : {TCase{"own transaction", false}, TCase{"caller's transaction", true}}) {
    SCOPED_TRACE(c.name);
    const QString before = InFile(Dest);
    // Opened before the batch is made, so the batch finds a transaction already running.
    if (c.callersTransaction) Db->StartTrans(false);
    {
      TQnNewDocsBatch batch(Prj.get(), nullptr);
      Add(batch, Add(batch, Dest, nullptr, QStringLiteral("A")), nullptr, QStringLiteral("A1"));
    }
    // Leaving the scope ends the batch's own transaction, but a caller's stays open with only the
    // batch's documents undone.
    EXPECT_EQ(Db->IsInTransaction(), c.callersTransaction);
    // Committing now shows that the caller's transaction no longer holds A or A1; an undo in
    // memory alone would show up in the file here.
    if (c.callersTransaction) Db->CommitTrans();
    EXPECT_EQ(InMemory(Dest), QString());
    EXPECT_EQ(InFile(Dest), before);
    EXPECT_TRUE(Log.isEmpty());
  }
}

TEST_F(NewDocsBatch, InsideACallersTransactionTheCallerCommits) {
  Db->StartTrans(false);
  TQnNewDocsBatch batch(Prj.get(), nullptr);
  Add(batch, Dest, nullptr, QStringLiteral("A"));
  batch.Commit();
  EXPECT_TRUE(Db->IsInTransaction());
  EXPECT_EQ(Commits, 0);
  // Observers are told at the batch's Commit, before the caller has committed anything to the
  // file.
  EXPECT_EQ(Log, QStringList{"Tree.AfterNewDocInserted(A)"});
  Db->CommitTrans();
  EXPECT_EQ(InFile(Dest), QStringLiteral("A"));
}

// Documents put before existing siblings move them down, in the file too:
// the file keeps the order of the tree.
TEST_F(NewDocsBatch, SiblingsAfterTheNewDocumentsKeepTheirOrderInTheFile) {
  TQnDoc* x = NewDoc(Dest, QStringLiteral("X"));
  NewDoc(Dest, QStringLiteral("Y"));
  TQnNewDocsBatch batch(Prj.get(), nullptr);
  // A and B go between X and Y, which moves Y from second place to fourth; A1 lies under A and
  // takes no place among them.
  TQnDoc* a = Add(batch, Dest, x, QStringLiteral("A"));
  Add(batch, a, nullptr, QStringLiteral("A1"));
  Add(batch, Dest, a, QStringLiteral("B"));
  batch.Commit();
  EXPECT_EQ(InMemory(Dest), QStringLiteral("X,A,B,Y"));
  EXPECT_EQ(InFile(Dest), QStringLiteral("X,A,B,Y"));
}

}  // namespace
