// The outline filter's pass in one call: DocsMatchingSearchString and
// TQnDocFilterPass give what DoesDocMatchSearchString gives node by node.
#include "DocsDbTestSupport.h"
#include "QnDocFilterPassU.h"
#include "QnDocListU.h"
#include "SQLite3StatementU.h"
#include "clock/Clock.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace docsdbtest;

namespace {

// One node's answer: whether it matched, and its hits afterwards.
struct TNodeAnswer {
  bool Match = false;
  QStringList Hits;
  // Lets two whole answer maps be compared in one step, matches and hits together.
  bool operator==(const TNodeAnswer&) const = default;
};
using TAnswers = std::map<qint64, TNodeAnswer>;

// Runs a filter over the same small tree in two ways, node by node through perNode and in one call
// through wholePass, and compares the answers. Both clear the hits first, so nothing left by the
// earlier run can make them agree.
class DocsDbFilterPass : public ::testing::Test {
protected:
  // Drafts > Part 1 > Chapter > scenes, a scene straight in Drafts, and the
  // Trash holding a document and a folder with one inside.
  void SetUp() override {
    db = OpenProjectDb(file);
    drafts = add(root.get(), 10, TQnDocType::dtDraftsFolder);
    part = add(drafts, 11, TQnDocType::dtFolder);
    chapter = add(part, 12, TQnDocType::dtFolder);
    fox = add(chapter, 20);
    wolf = add(chapter, 21);
    loose = add(drafts, 22);
    trash = add(root.get(), 30, TQnDocType::dtTrashFolder);
    trashed = add(trash, 31);
    trashFolder = add(trash, 32, TQnDocType::dtFolder);
    deepTrashed = add(trashFolder, 33);
    // Document 20 gets page 2 before page 1; with a match on both it must still be listed as one
    // document.
    index(QStringLiteral("the red fox ran; the Red Fox hid"), 20, 2);
    index(QStringLiteral("a fox, then foxes, then a foxglove"), 20, 1);
    index(QStringLiteral("a grey wolf"), 21);
    index(QStringLiteral("nothing to find here"), 22);
    index(QStringLiteral("an old fox in the bin"), 31);
    index(QStringLiteral("a wolf and a fox, deep in the bin"), 33);
    // A flat list of the tree's nodes, taken once: a node added later by a test is not in it.
    root->GetChildList_ChildFirst(nodes, true, TQnDocTypes{});
  }
  TQnDoc* add(TQnDoc* aParent, qint64 aId, TQnDocType aType = TQnDocType::dtNormal) {
    TQnDoc* d = AddDoc(aParent, aId, QStringLiteral("node %1").arg(aId), aType);
    db->SaveNewDoc(d, nullptr, false, nullptr, -1);
    return d;
  }
  // Document before page here, the other way round than in FullTextIndexContent, so the page can
  // be left at -1.
  void index(const QString& aText, qint64 aDocId, qint32 aPage = -1) {
    db->FullTextIndexContent(aText, aPage, aDocId);
  }
  void clearAll() {
    for (qint32 i = 0; i < nodes.Count(); ++i) nodes[i]->ClearSearchResults();
  }
  // Node by node, as the outline asked before.
  TAnswers perNode(const QString& aFilter, bool aSnippets) {
    clearAll();
    TAnswers a;
    for (qint32 i = 0; i < nodes.Count(); ++i) {
      const bool m = db->DoesDocMatchSearchString(nodes[i], aFilter, aSnippets);
      a[nodes[i]->DocId()] = {m, DescribeHits(nodes[i])};
    }
    return a;
  }
  // In one call, through the pass.
  TAnswers wholePass(TQnDocFilterPass& aPass, const QString& aFilter, bool aSnippets) {
    clearAll();
    aPass.Run(*db, aFilter, aSnippets);
    std::set<qint64> matched;
    for (TQnDoc* d : aPass.Matches()) matched.insert(d->DocId());
    TAnswers a;
    // Every listed node gets an entry, matched or not, so hits left on a node outside the result
    // show as a difference.
    for (qint32 i = 0; i < nodes.Count(); ++i)
      a[nodes[i]->DocId()] = {matched.count(nodes[i]->DocId()) > 0, DescribeHits(nodes[i])};
    return a;
  }
  std::set<qint64> shownIds(const TQnDocFilterPass& aPass) const {
    std::set<qint64> ids;
    for (TQnDoc* d : aPass.Shown()) ids.insert(d->DocId());
    return ids;
  }
  // Keeps the order and any repeats of the answer, so the expected lists, ascending by id, check
  // both.
  std::vector<qint64> matchIds(const QString& aFilter) {
    std::vector<qint64> ids;
    for (const TQnDocMatch& m : db->DocsMatchingSearchString(aFilter, false)) ids.push_back(m.DocId);
    return ids;
  }

  TTempFolder dir;
  QString file = dir.File(QStringLiteral("p.qnprj"));
  TTree root = NewTree();
  std::shared_ptr<TDocsDb> db;
  TQnDoc *drafts, *part, *chapter, *fox, *wolf, *loose, *trash, *trashed, *trashFolder, *deepTrashed;
  TQnDocList nodes;
};

struct TFilterCase {
  const char* Filter;
  std::vector<qint64> Matches;
  std::set<qint64> Shown;  // the matches and their ancestors (the root is -1)
};

// Take "bin NOT wolf": 31 and 33 hold bin, 33 also holds wolf, so 31 is left, shown with its
// parent 30 and the root. With no match, as for giraffe, not even the root is shown.
const TFilterCase cFilterCases[] = {
    {"fox", {20, 31, 33}, {-1, 10, 11, 12, 20, 30, 31, 32, 33}},
    {"\"red fox\"", {20}, {-1, 10, 11, 12, 20}},
    {"fox*", {20, 31, 33}, {-1, 10, 11, 12, 20, 30, 31, 32, 33}},
    {"wolf", {21, 33}, {-1, 10, 11, 12, 21, 30, 32, 33}},
    {"find OR grey", {21, 22}, {-1, 10, 11, 12, 21, 22}},
    {"bin NOT wolf", {31}, {-1, 30, 31}},
    {"giraffe", {}, {}},
};

TEST_F(DocsDbFilterPass, TheWholePassAnswersAsEachNodeDoes) {
  TQnDocFilterPass pass(root.get());
  for (const TFilterCase& c : cFilterCases) {
    const QString filter = QString::fromUtf8(c.Filter);
    for (bool snippets : {true, false}) {
      SCOPED_TRACE(std::string(c.Filter) + (snippets ? " with snippets" : " without"));
      const TAnswers expected = perNode(filter, snippets);
      EXPECT_EQ(wholePass(pass, filter, snippets), expected);
      EXPECT_EQ(matchIds(filter), c.Matches);
      EXPECT_EQ(shownIds(pass), c.Shown);
      // Inside a transaction nothing is kept, and the answer is the same.
      db->StartTrans(false);
      EXPECT_EQ(wholePass(pass, filter, snippets), expected);
      db->RollbackTrans();
    }
  }
}

TEST_F(DocsDbFilterPass, HitsComeOnlyWhenAskedFor) {
  for (const TQnDocMatch& m : db->DocsMatchingSearchString(QStringLiteral("fox"), false)) EXPECT_TRUE(m.Hits.isEmpty());
  // Also when the kept answer was built with hits.
  const TQnDocMatches withHits = db->DocsMatchingSearchString(QStringLiteral("fox"), true);
  ASSERT_EQ(withHits.size(), 3u);
  ASSERT_TRUE(db->DoesDocMatchSearchString(fox, QStringLiteral("fox"), true));
  EXPECT_EQ(withHits[0].DocId, 20);
  // The word fox stands twice on page 2 and once on page 1 of document 20, which makes at least
  // three; foxes and foxglove are left out of this count.
  EXPECT_GE(withHits[0].Hits.size(), 3);
  EXPECT_EQ(withHits[0].Hits.size(), fox->GetSearchResultCount());
  for (const TQnDocMatch& m : db->DocsMatchingSearchString(QStringLiteral("fox"), false)) EXPECT_TRUE(m.Hits.isEmpty());
}

TEST_F(DocsDbFilterPass, ADocumentThatNoLongerMatchesLosesItsHits) {
  TQnDocFilterPass pass(root.get());
  pass.Run(*db, QStringLiteral("fox"), true);
  EXPECT_GT(fox->GetSearchResultCount(), 0);
  EXPECT_GT(trashed->GetSearchResultCount(), 0);
  // Without snippets a match keeps what it has, as node by node.
  pass.Run(*db, QStringLiteral("\"red fox\""), false);
  EXPECT_GT(fox->GetSearchResultCount(), 0);
  // The phrase is only in document 20, so 31 no longer matches and is cleared even though no hits
  // were asked for.
  EXPECT_EQ(trashed->GetSearchResultCount(), 0);
  pass.Run(*db, QStringLiteral("wolf"), false);
  EXPECT_EQ(fox->GetSearchResultCount(), 0);
}

TEST_F(DocsDbFilterPass, ASyntaxErrorRaisesAndLeavesTheTreeAlone) {
  TQnDocFilterPass pass(root.get());
  pass.Run(*db, QStringLiteral("fox"), true);
  const QStringList before = DescribeHits(fox);
  for (bool snippets : {true, false})
    EXPECT_THROW(pass.Run(*db, QStringLiteral("fox AND"), snippets), ESQLite3Exception);
  EXPECT_EQ(DescribeHits(fox), before);
  EXPECT_EQ(matchIds(QStringLiteral("fox")), (std::vector<qint64>{20, 31, 33}));
}

TEST_F(DocsDbFilterPass, TheKeptAnswerFollowsWritesFromThisAndAnotherConnection) {
  // Time moves only when the test advances it, so the wait before other connections are checked
  // needs no sleep.
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scopedClock(clock);
  TQnDocFilterPass pass(root.get());
  EXPECT_EQ(matchIds(QStringLiteral("wolf")), (std::vector<qint64>{21, 33}));
  // A write on this connection is seen at once, by both paths.
  index(QStringLiteral("a wolf at last"), 22);
  EXPECT_EQ(matchIds(QStringLiteral("wolf")), (std::vector<qint64>{21, 22, 33}));
  EXPECT_TRUE(db->DoesDocMatchSearchString(loose, QStringLiteral("wolf"), false));
  // A deletion.
  db->DeleteDoc(33, false);
  EXPECT_EQ(matchIds(QStringLiteral("wolf")), (std::vector<qint64>{21, 22}));
  // A commit of another connection, once the answer is due to be checked.
  {
    TSqlDbConnection outside(file);
    outside.Connect(true);
    // Only 21 and 22 still hold wolf after the deletion; both become the same text, which the
    // search for dog at the end finds.
    outside.ExecuteNoResult(QStringLiteral("update ContentFts set Content='a tame dog' where Content like '%wolf%'"));
  }
  clock->Advance(TDocsDb::cOtherWritersCheckMs);
  int answers = 0;
  // The clock is read once in a number of answers, not on each, so the change may show late. The
  // bound of twice that number ends the loop if it never shows, and the check after it then fails.
  while (answers < 2 * TDocsDb::cAnswersPerClockRead) {
    ++answers;
    if (pass.Run(*db, QStringLiteral("wolf"), false).empty()) break;
  }
  EXPECT_LE(answers, TDocsDb::cAnswersPerClockRead);
  EXPECT_TRUE(matchIds(QStringLiteral("wolf")).empty());
  EXPECT_FALSE(db->DoesDocMatchSearchString(wolf, QStringLiteral("wolf"), false));
  EXPECT_EQ(matchIds(QStringLiteral("dog")), (std::vector<qint64>{21, 22}));
}

TEST_F(DocsDbFilterPass, ADocumentAddedAfterIndexingIsShownOnceReindexed) {
  TQnDocFilterPass pass(root.get());
  // The pass took in the tree when it was built, so it has no node for 40 yet.
  TQnDoc* late = add(chapter, 40);
  index(QStringLiteral("a late fox"), 40);
  pass.Run(*db, QStringLiteral("fox"), false);
  // The database does match 40 now, but without a known node the pass leaves it out.
  EXPECT_EQ(pass.Matches(), (std::vector<TQnDoc*>{fox, trashed, deepTrashed}));
  pass.Reindex(root.get());
  pass.Run(*db, QStringLiteral("fox"), false);
  // The new node comes last though it sits beside fox in the tree: the order follows the ids, 20,
  // 31, 33, 40.
  EXPECT_EQ(pass.Matches(), (std::vector<TQnDoc*>{fox, trashed, deepTrashed, late}));
  EXPECT_TRUE(pass.Shown().count(late));
}

}  // namespace
