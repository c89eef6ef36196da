// The content index and the content search: hits, snippets and the
// project-wide answer the outline filter is served from.
#include "DocsDbTestSupport.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"
#include "clock/Clock.h"

#include <gtest/gtest.h>

using namespace docsdbtest;

namespace {

class DocsDbSearch : public ::testing::Test {
protected:
  // The ids 2 and 3 follow the ID 1 that a new file starts with. Both documents are saved but have
  // no content indexed, so each test decides what text there is to find.
  void SetUp() override {
    db = OpenProjectDb(file);
    doc = AddDoc(root.get(), 2, QStringLiteral("A"));
    other = AddDoc(root.get(), 3, QStringLiteral("B"));
    db->SaveNewDoc(doc, nullptr, false, nullptr, -1);
    db->SaveNewDoc(other, nullptr, false, nullptr, -1);
  }
  // Page -1 holds the text of a document as a whole, while pages from 0 upwards hold it page by
  // page. Calling it again for the same document and page replaces the text.
  void index(const QString& aText, qint32 aPage = -1, qint64 aDocId = 2) {
    db->FullTextIndexContent(aText, aPage, aDocId);
  }
  QStringList snippets() const {
    QStringList s;
    for (const auto& h : doc->SearchResults()) s << h.Snippet;
    return s;
  }

  // The order of these members counts. file needs dir when it is initialized, and since
  // destruction runs backwards, db is let go before the tree and before the folder that holds its
  // file.
  TTempFolder dir;
  QString file = dir.File(QStringLiteral("p.qnprj"));
  TTree root = NewTree();
  std::shared_ptr<TDocsDb> db;
  TQnDoc* doc = nullptr;
  TQnDoc* other = nullptr;
};

TEST_F(DocsDbSearch, IndexingAPageTwiceUpdatesItsRowInPlace) {
  index(QStringLiteral("first text"));
  // The id is remembered to tell an update in place from a delete followed by an insert, which
  // would also leave one row but could give it another id.
  const qint64 contentId = QueryInt(*db, QStringLiteral("select ContentId from DocFtsIds where DocId=2"));
  index(QStringLiteral("second text"));
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from DocFtsIds where DocId=2")), 1);
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select ContentId from DocFtsIds where DocId=2")), contentId);
  EXPECT_TRUE(db->DoesDocMatchSearchString(doc, QStringLiteral("second"), false));
  // The old words have to leave the full-text index as well, not just the stored text.
  EXPECT_FALSE(db->DoesDocMatchSearchString(doc, QStringLiteral("first"), false));
  for (qint32 page : {0, 1, 2}) index(QStringLiteral("page"), page);
  // Three numbered pages plus the row for page -1 that was there before.
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from DocFtsIds where DocId=2")), 4);
  // A separate object that knows nothing but the id, so the text it ends up with must come from
  // the database and not from doc.
  TQnDoc reader(root.get());
  reader.SetDocId(2);
  EXPECT_TRUE(db->ReadDocText(&reader));
  EXPECT_FALSE(reader.Text().isEmpty());
}

struct TSnippetCase {
  const char* Name;
  QString Text;
  QString Filter;
  QStringList Snippets;
  // Offsets into Text in UTF-16 units, one for each expected hit, counted in the raw text before
  // escaping.
  QList<qint32> Starts;
};

// The snippets start and end at whole words and keep the spelling of the text, with the hit in
// bold. Three cases need a closer look. "O'Brien" is split at the apostrophe into two words,
// giving hits at 4 and 6. The smile takes two units, so "fox" starts at 2 + 2 + 12 + 1 = 17, not
// 16. In "a<b & c" the hit is at 2, although the escaped snippet has it further right.
TEST_F(DocsDbSearch, SnippetTable) {
  const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // outside the BMP: two UTF-16 units
  const TSnippetCase cases[] = {
      {"hit at 0", QStringLiteral("Fox runs across the wide green meadow today and tomorrow"), QStringLiteral("fox"),
       {QStringLiteral("<b>Fox</b> runs across the wide green")}, {0}},
      {"mid-text", QStringLiteral("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike"),
       QStringLiteral("golf"), {QStringLiteral("echo foxtrot <b>golf</b> hotel india juliet kilo lima")}, {39}},
      {"mid-word cuts", QStringLiteral("abcdefghij klmnop golf qrstuv wxyz abcdefgh ijklmnopqrstuvwxyz"),
       QStringLiteral("golf"), {QStringLiteral("klmnop <b>golf</b> qrstuv wxyz abcdefgh")}, {18}},
      {"near the end", QStringLiteral("the story ends with a quick brown fox"), QStringLiteral("fox"),
       {QStringLiteral("quick brown <b>fox</b>")}, {34}},
      {"phrase twice", QStringLiteral("A red fox met another Red Fox at dawn"), QStringLiteral("\"red fox\""),
       {QStringLiteral("A <b>red fox</b> met another <b>Red Fox</b> at dawn"),
        QStringLiteral("met another <b>Red Fox</b> at dawn")},
       {2, 22}},
      {"apostrophe", QStringLiteral("Ask O'Brien first"), QStringLiteral("O'Brien"),
       {QStringLiteral("Ask <b>O</b>'Brien first"), QStringLiteral("Ask O'<b>Brien</b> first")}, {4, 6}},
      {"outside the BMP", QStringLiteral("xy") + smile + QStringLiteral("cdefghijklmn,fox"), QStringLiteral("fox"),
       {QStringLiteral("cdefghijklmn,<b>fox</b>")}, {17}},
      {"escaped", QStringLiteral("a<b & c"), QStringLiteral("b"), {QStringLiteral("a&lt;<b>b</b> &amp; c")}, {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case overwrites the same row, page -1 of document 2, so the text of an earlier case
    // cannot add hits.
    index(c.Text);
    ASSERT_TRUE(db->DoesDocMatchSearchString(doc, c.Filter, true));
    EXPECT_EQ(snippets(), c.Snippets);
    const auto hits = doc->SearchResults();
    // Bounded by both lists, because the EXPECT above does not stop the test when the number of
    // hits is wrong.
    for (qsizetype i = 0; i < hits.size() && i < c.Starts.size(); ++i) {
      EXPECT_EQ(hits[i].MatchStart, c.Starts[i]);
      EXPECT_EQ(hits[i].Idx, i);
      EXPECT_EQ(hits[i].PageNum, -1);
      EXPECT_EQ(hits[i].MatchDocProp, TQnDocProp::dpText);
      // Compared without case because ExactMatchingStr keeps the spelling of the filter: "red fox"
      // is reported for "Red Fox" too.
      EXPECT_EQ(c.Text.mid(hits[i].MatchStart, hits[i].MatchLen).compare(hits[i].ExactMatchingStr, Qt::CaseInsensitive), 0);
    }
  }
}

TEST_F(DocsDbSearch, PhraseHitsCarryThePhrase) {
  index(QStringLiteral("A red fox met another Red Fox"));
  ASSERT_TRUE(db->DoesDocMatchSearchString(doc, QStringLiteral("\"red fox\""), true));
  for (const auto& h : doc->SearchResults()) {
    EXPECT_EQ(h.ExactMatchingStr, QStringLiteral("red fox"));
    // The length spans the whole phrase including its space, 3 + 1 + 3. A quoted phrase counts as
    // one term, so TermIdx stays 0.
    EXPECT_EQ(h.MatchLen, 7);
    EXPECT_EQ(h.TermIdx, 0);
  }
}

TEST_F(DocsDbSearch, PagesAreNumberedAndHitsCountPerRow) {
  index(QStringLiteral("fox and fox"), 0);
  index(QStringLiteral("nothing here"), 1);
  index(QStringLiteral("one fox"), 2);
  ASSERT_TRUE(db->DoesDocMatchSearchString(doc, QStringLiteral("fox"), true));
  QStringList seen;
  // Idx counts within a page and starts again on the next: page 0 has hits 0 and 1 at offsets 0
  // and 8, page 2 has hit 0 at offset 4. The list is sorted because the order of the pages is not
  // part of this check.
  for (const auto& h : doc->SearchResults()) seen << QStringLiteral("p%1#%2@%3").arg(h.PageNum).arg(h.Idx).arg(h.MatchStart);
  seen.sort();
  EXPECT_EQ(seen, (QStringList{QStringLiteral("p0#0@0"), QStringLiteral("p0#1@8"), QStringLiteral("p2#0@4")}));
}

TEST_F(DocsDbSearch, RepeatingASearchDoesNotAddHitsAndAMissClearsThem) {
  index(QStringLiteral("fox and fox"));
  db->DoesDocMatchSearchString(doc, QStringLiteral("fox"), true);
  db->DoesDocMatchSearchString(doc, QStringLiteral("fox"), true);
  // Two hits, not four: a search replaces the results of the one before.
  EXPECT_EQ(doc->GetSearchResultCount(), 2);
  // Asks without snippets, which shows that old hits are cleared in that mode as well.
  EXPECT_FALSE(db->DoesDocMatchSearchString(doc, QStringLiteral("wolf"), false));
  EXPECT_EQ(doc->GetSearchResultCount(), 0);
  EXPECT_EQ(db->LastSearchText(), QStringLiteral("wolf"));
}

// AND lacks its right-hand side. The error has to reach the caller for other too, which has no
// content at all, instead of turning into a plain "no match". A valid search must work again
// straight afterwards.
TEST_F(DocsDbSearch, ASyntaxErrorRaisesForEveryDocument) {
  index(QStringLiteral("fox"));
  for (bool snippets : {false, true})
    for (TQnDoc* d : {doc, other}) EXPECT_THROW(db->DoesDocMatchSearchString(d, QStringLiteral("fox AND"), snippets), ESQLite3Exception);
  EXPECT_TRUE(db->DoesDocMatchSearchString(doc, QStringLiteral("fox"), false));
}

TEST_F(DocsDbSearch, TheProjectWideAnswerFollowsEveryChange) {
  // With a fake clock time moves only through Advance, so the check for other writers falls due
  // exactly where the test wants it.
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scopedClock(clock);
  index(QStringLiteral("a fox"));
  EXPECT_TRUE(db->DoesDocMatchSearchString(doc, QStringLiteral("fox"), false));
  EXPECT_FALSE(db->DoesDocMatchSearchString(other, QStringLiteral("fox"), false));
  // A write on this connection.
  index(QStringLiteral("another fox"), -1, 3);
  // The answer for "fox" was already worked out before this write, so a stale one would still say
  // no.
  EXPECT_TRUE(db->DoesDocMatchSearchString(other, QStringLiteral("fox"), false));
  // A deletion.
  db->DeleteDoc(3, false);
  EXPECT_FALSE(db->DoesDocMatchSearchString(other, QStringLiteral("fox"), false));
  // A change inside a transaction is seen there, and gone after a rollback.
  db->StartTrans(false);
  index(QStringLiteral("no canines"));
  EXPECT_FALSE(db->DoesDocMatchSearchString(doc, QStringLiteral("fox"), false));
  db->RollbackTrans();
  EXPECT_TRUE(db->DoesDocMatchSearchString(doc, QStringLiteral("fox"), false));
  // A commit from another connection.
  {
    TSqlDbConnection outside(file);
    outside.Connect(true);
    // There is no where clause, so each remaining row gets the new text. This connection is not
    // told of the change and has to notice it by itself.
    outside.ExecuteNoResult(QStringLiteral("update ContentFts set Content='a wolf'"));
  }
  // Seen once the answer is due to be checked against other writers: after
  // the interval, within the answers between two looks at the clock.
  clock->Advance(TDocsDb::cOtherWritersCheckMs);
  int answers = 0;
  // The clock is read only once in a number of answers, so the first few may still be old. The
  // limit of twice that number ends the loop even if the change is never noticed; answers then
  // exceeds cAnswersPerClockRead and the check below fails instead of the test hanging.
  while (answers < 2 * TDocsDb::cAnswersPerClockRead) {
    ++answers;
    if (!db->DoesDocMatchSearchString(doc, QStringLiteral("fox"), false)) break;
  }
  EXPECT_LE(answers, TDocsDb::cAnswersPerClockRead);
  EXPECT_FALSE(db->DoesDocMatchSearchString(doc, QStringLiteral("fox"), false));
  EXPECT_FALSE(db->DoesDocMatchSearchString(doc, QStringLiteral("fox"), true));
}

TEST_F(DocsDbSearch, TheProjectWideAnswerGivesTheSameHitsAsTheDocumentsOwnQuery) {
  // Pages in an order other than their content rows', a phrase, a prefix,
  // several hits in a row, and a document without any.
  index(QStringLiteral("the red fox ran; the Red Fox hid"), 2);
  index(QStringLiteral("no canines on this page"), 0);
  index(QStringLiteral("a fox, then foxes, then a foxglove"), 1);
  index(QStringLiteral("one red fox"), -1, 3);
  // A third document whose text matches none of the filters, so that "no hits" is compared as
  // well.
  TQnDoc* silent = AddDoc(root.get(), 4, QStringLiteral("C"));
  db->SaveNewDoc(silent, nullptr, false, nullptr, -1);
  index(QStringLiteral("nothing to find"), -1, 4);
  for (const QString& filter : {QStringLiteral("fox"), QStringLiteral("\"red fox\""), QStringLiteral("fox*"),
                                QStringLiteral("canines OR fox"), QStringLiteral("wolf")}) {
    for (bool snippets : {true, false}) {
      SCOPED_TRACE(filter.toStdString() + (snippets ? " with snippets" : ""));
      for (TQnDoc* d : {doc, other, silent}) {
        // Cleared before both searches, so that hits left by one way of asking cannot pass for the
        // result of the other.
        d->ClearSearchResults();
        const bool kept = db->DoesDocMatchSearchString(d, filter, snippets);
        const QStringList keptHits = DescribeHits(d);
        // Inside a transaction each document is asked with its own query.
        db->StartTrans(false);
        d->ClearSearchResults();
        const bool own = db->DoesDocMatchSearchString(d, filter, snippets);
        // Nothing was written in between. The transaction served only to force the separate query,
        // and ending it lets the next round use the project-wide answer again.
        db->RollbackTrans();
        EXPECT_EQ(kept, own) << d->DocId();
        EXPECT_EQ(keptHits, DescribeHits(d)) << d->DocId();
      }
    }
  }
  // Guards against hits of an earlier filter staying behind, since "wolf" comes last and occurs in
  // none of the texts.
  EXPECT_EQ(doc->GetSearchResultCount(), 0) << "the last filter matched nothing";
}

}  // namespace
