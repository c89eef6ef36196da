// A tab window reading and storing its document in a real project file:
// the transaction rule, failures rolled back and reported, storing before
// the project is saved, and moving search hits after a replacement.
#include "TabWindowTestSupport.h"

#include "QnDocU.h"

#include <gtest/gtest.h>

using namespace tabtest;

namespace {

class TabWindowSavingTest : public TabWindowTest {
protected:
  void SetUp() override {
    TabWindowTest::SetUp();
    Draft = NewDoc(Top(TQnDocType::dtDraftsFolder), QStringLiteral("Draft"));
    Prj->SetContentModifiedInThisSession(false);
    Window = NewWindow(Draft);
    // What the window has to store: new content, a new title and new text.
    Window->Content = "NEW CONTENT";
    Draft->SetTitle(QStringLiteral("Renamed"));
    Draft->SetText(QStringLiteral("zebra crossing"));
  }
  QString StoredTitle() const {
    return optest::QueryText(File, QStringLiteral("select Title from DocsFTS where rowid = ?"), {Draft->DocId()});
  }
  qint64 IndexedZebras() const {
    return optest::QueryInt(File, QStringLiteral("select count(*) from ContentFts where Content match 'zebra'"));
  }
  TQnDoc* Draft = nullptr;
  TStubTabWindow* Window = nullptr;
};

}  // namespace

TEST_F(TabWindowSavingTest, ContentTextAndIndexAreStoredInATransactionOfItsOwn) {
  Window->SaveDocToDb(true);
  EXPECT_EQ(Window->Calls.filter("SaveDocToStream"), QStringList{"SaveDocToStream forced"});
  EXPECT_FALSE(Db->IsInTransaction());
  EXPECT_EQ(StoredContent(Draft), QByteArray("NEW CONTENT"));
  EXPECT_EQ(StoredTitle(), QStringLiteral("Renamed"));
  EXPECT_EQ(IndexedZebras(), 1);
  EXPECT_TRUE(Prj->ContentModifiedInThisSession());
}

TEST_F(TabWindowSavingTest, NothingIsWrittenWhenTheWindowHasNothingToStore) {
  Window->HasContent = false;
  Window->SaveDocToDb(false);
  EXPECT_EQ(StoredContent(Draft), QByteArray("TEMPLATE"));
  EXPECT_EQ(StoredTitle(), QStringLiteral("Draft"));
  EXPECT_FALSE(Prj->ContentModifiedInThisSession());
}

TEST_F(TabWindowSavingTest, InsideAnOpenTransactionItNeitherCommitsNorRollsBack) {
  Db->StartTrans(false);
  Window->SaveDocToDb(false);
  EXPECT_TRUE(Db->IsInTransaction()) << "still the caller's";
  EXPECT_EQ(StoredContent(Draft), QByteArray("TEMPLATE")) << "not committed";
  QBuffer seen;
  ASSERT_TRUE(Db->ReadDocContentToStream(Draft->DocId(), seen));
  EXPECT_EQ(seen.data(), QByteArray("NEW CONTENT")) << "not rolled back";
  Db->CommitTrans();
  EXPECT_EQ(StoredContent(Draft), QByteArray("NEW CONTENT"));
  EXPECT_EQ(StoredTitle(), QStringLiteral("Renamed"));
}

// A content write that raises, or that writes no row because the
// document's row is gone, stores nothing: the text and index written
// before it are rolled back and the caller gets the error.
TEST_F(TabWindowSavingTest, AFailedOrEmptyContentWriteRollsBackAndRaises) {
  struct TCase {
    const char* what;
    bool rowGone;
  };
  for (const TCase& c : {TCase{"the write raises", false}, TCase{"no row is written", true}}) {
    SCOPED_TRACE(c.what);
    if (c.rowGone)
      ExecOutside(QStringLiteral("delete from Docs where DocId = ?"), {Draft->DocId()});
    else
      Db->Fail = {QStringLiteral("SaveDocContentFromStream")};
    EXPECT_THROW(Window->SaveDocToDb(false), Exception);
    Db->Fail.clear();
    EXPECT_FALSE(Db->IsInTransaction());
    EXPECT_EQ(StoredTitle(), QStringLiteral("Draft"));
    EXPECT_EQ(IndexedZebras(), 0);
    EXPECT_EQ(StoredContent(Draft), c.rowGone ? QByteArray() : QByteArray("TEMPLATE"));
    EXPECT_FALSE(Prj->ContentModifiedInThisSession());
  }
}

TEST_F(TabWindowSavingTest, BeforeTheProjectIsSavedAModifiedWindowStoresItsDocument) {
  for (bool modified : {false, true}) {
    SCOPED_TRACE(modified);
    Window->Modified = modified;
    Op.InformAllObserversBeforeSavingToDb(nullptr, Prj.get(), false);
    EXPECT_EQ(StoredContent(Draft), modified ? QByteArray("NEW CONTENT") : QByteArray("TEMPLATE"));
  }
}

TEST_F(TabWindowSavingTest, LoadingADocumentWithoutContentAnswersFalse) {
  TQnDoc* folder = NewDoc(Top(TQnDocType::dtDraftsFolder), QStringLiteral("Part"), true);
  EXPECT_FALSE(Window->LoadDocFromDb(folder));
  EXPECT_TRUE(Window->LoadDocFromDb(Draft));
  EXPECT_EQ(Window->Content, QByteArray("TEMPLATE"));
  EXPECT_EQ(Window->CurrDoc(), Draft);
}

// After a hit was replaced by a text of another length, the later hits of
// the document move by the difference; the earlier ones stay.
TEST_F(TabWindowSavingTest, LaterHitsMoveByTheReplacementsDifference) {
  struct TCase {
    const char* replaceWith;
    QList<qint32> starts;
  };
  const TCase cases[] = {{"tiger", {10, 22, 32}}, {"dog", {10, 20, 30}}, {"ox", {10, 19, 29}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.replaceWith);
    TQnSearchResultArray hits;
    for (qint32 start : {10, 20, 30}) {
      TQnSearchReplaceInfo hit;
      hit.MatchStart = start;
      hit.ExactMatchingStr = QStringLiteral("cat");
      hit.Idx = quint16(hits.size());
      hits << hit;
    }
    Draft->SetSearchResults(hits);
    TQnSearchReplaceInfo replaced = hits[0];
    replaced.ReplaceWithStr = QString::fromLatin1(c.replaceWith);
    Window->ShiftPositionIfReplaceTextIsLongerThanMatchingText(Draft, replaced);
    QList<qint32> starts;
    for (const TQnSearchReplaceInfo& h : Draft->SearchResults()) starts << h.MatchStart;
    EXPECT_EQ(starts, c.starts);
  }
}
