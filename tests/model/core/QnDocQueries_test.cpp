// Navigation, searches, list builders, compilation order, numbering and the
// folder totals.
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace qnmodeltest;
using DT = TQnDocType;

namespace {

// Root: A(A1, A2 hidden, A3), B folder(B1), C hidden
class QnDocQueries : public ::testing::Test {
protected:
  // The root already exists here, because member initialisers run before SetUp. The plain pointers
  // are owned by the tree and die with it. Only A2 and C get the hidden flag; B1 and the others
  // stay visible.
  void SetUp() override {
    a = AddDoc(root.get(), "A");
    a1 = AddDoc(a, "A1");
    a2 = AddDoc(a, "A2");
    a3 = AddDoc(a, "A3");
    b = AddDoc(root.get(), "B", DT::dtFolder);
    b1 = AddDoc(b, "B1");
    c = AddDoc(root.get(), "C");
    a2->SetIsVisible(false);
    c->SetIsVisible(false);
  }
  TTree root = NewTree();
  TQnDoc *a, *a1, *a2, *a3, *b, *b1, *c;
};

}  // namespace

TEST_F(QnDocQueries, VisibleNavigationSkipsHiddenNodes) {
  EXPECT_EQ(a->GetFirstChild(false), a1);
  // A2 lies between the two but is hidden, so the step from A1 lands on A3; with false, as two
  // lines below, A2 is found.
  EXPECT_EQ(a1->GetNextSibling(true), a3);
  EXPECT_EQ(a3->GetPrevSibling(true), a1);
  EXPECT_EQ(a3->GetPrevSibling(false), a2);
  EXPECT_EQ(root->GetLastChild(), c);
  EXPECT_EQ(root->GetLastVisibleChild(), b);
  a1->SetIsVisible(false);
  EXPECT_EQ(a->GetFirstVisibleChild(), a3);
  // The index counts visible siblings from 0: with A1 and A2 hidden, A3 is the first.
  EXPECT_EQ(a3->VisibleIdx(), 0);
  a1->SetMatchesFilter(false);
  // A2 is still hidden and yet is returned: the filter and the visibility flag are separate, and
  // this search looks only at the filter.
  EXPECT_EQ(a->GetFirstChildMatchesFilter(), a2);
  a2->SetMatchesFilter(false);
  EXPECT_EQ(a->GetFirstChildMatchesFilter(), a3);
  EXPECT_EQ(a3->GetNextSiblingMatchesFilter(), nullptr);
}

TEST_F(QnDocQueries, ChildCountsAndPositions) {
  TTree lone = NewTree();
  EXPECT_EQ(lone->GetChildCount(false), 0);
  EXPECT_EQ(a->GetChildCount(false), 3);
  EXPECT_EQ(a->GetChildCount(true), 2);
  EXPECT_EQ(root->GetVisibleChildCount(false), 2);
  // A and B, then A1 and A3 below A, then B1 below B. A2 and C are hidden and add nothing.
  EXPECT_EQ(root->GetVisibleChildCount(true), 2 + 2 + 1);
  EXPECT_EQ(a->GetChildByIdx(2), a3);
  EXPECT_EQ(a->GetChildByIdx(0), a1);
  // An index out of range gives null here, while GetVisibleChildByIdx raises an exception for it.
  EXPECT_EQ(a->GetChildByIdx(3), nullptr);
  EXPECT_EQ(a->GetChildByIdx(-1), nullptr);
  EXPECT_EQ(a->GetVisibleChildByIdx(1), a3);
  // Catches by hand because the message is checked too. Index 2 is out of range although A has
  // three children, since only A1 and A3 are visible.
  try {
    a->GetVisibleChildByIdx(2);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Wrong aIdx param for TQnDoc.GetVisibleChildByIdx: aIdx: 2, Self.GetVisibleChildCount: 2");
  }
  EXPECT_THROW(a->GetVisibleChildByIdx(-1), Exception);
}

TEST_F(QnDocQueries, ChildFirstAndParentFirst) {
  TQnDocList list;
  // An empty type set takes every type in the child-first walk, but none in the parent-first walk
  // below. Callers cannot swap one for the other without changing the set.
  EXPECT_TRUE(root->GetChildList_ChildFirst(list, true, {}));
  EXPECT_EQ(Titles(list), QStringList({"A1", "A2", "A3", "A", "B1", "B", "C"}));

  list.Clear();
  EXPECT_FALSE(root->GetChildList_ParentFirst(list, true, {})) << "an empty type set takes none";
  EXPECT_TRUE(list.IsEmpty());

  EXPECT_TRUE(root->GetChildList_ParentFirst(list, true, {DT::dtNormal, DT::dtFolder}));
  EXPECT_EQ(Titles(list), QStringList({"A", "A1", "A2", "A3", "B", "B1", "C"}));

  list.Clear();
  root->GetChildList_ParentFirst(list, true, {DT::dtNormal});
  EXPECT_EQ(Titles(list), QStringList({"A", "A1", "A2", "A3", "B1", "C"})) << "descends below a folder not taken";

  list.Clear();
  root->GetChildList_ChildFirst(list, false, {DT::dtFolder});
  EXPECT_EQ(Titles(list), QStringList({"B"}));

  list.Clear();
  root->GetVisibleChildList_ChildFirst(list, true, {});
  EXPECT_EQ(Titles(list), QStringList({"A1", "A3", "A", "B1", "B"}));
  list.Clear();
  // B is not of the wanted type but is visible, so it is passed over and B1 below it is still
  // taken. The hidden A2 and C are left out.
  root->GetVisibleChildList_ParentFirst(list, true, {DT::dtNormal});
  EXPECT_EQ(Titles(list), QStringList({"A", "A1", "A3", "B1"}));
}

TEST_F(QnDocQueries, FilterListsAndSiblings) {
  b->SetMatchesFilter(false);
  a2->SetMatchesFilter(false);
  TQnDocList list;
  root->GetChildListMatchesFilter_ParentFirst(list, true);
  // B fails the filter, so B1 is not reached either. C is hidden but listed, because these lists
  // do not ask about visibility.
  EXPECT_EQ(Titles(list), QStringList({"A", "A1", "A3", "C"}));
  list.Clear();
  root->GetChildListMatchesFilter_ChildFirst(list, true);
  EXPECT_EQ(Titles(list), QStringList({"A1", "A3", "A", "C"}));
  list.Clear();
  // The list starts after the node itself, and the hidden A2 is skipped. The result tells whether
  // a sibling was found: false for A3, the last one.
  EXPECT_TRUE(a1->GetAllVisibleNextSiblings(list));
  EXPECT_EQ(Titles(list), QStringList({"A3"}));
  list.Clear();
  EXPECT_FALSE(a3->GetAllVisibleNextSiblings(list));
}

TEST_F(QnDocQueries, FindsDepthFirst) {
  a->SetDocId(10);
  a1->SetDocId(11);
  a3->SetDocId(13);
  b1->SetDocId(21);
  // A folder placed deeper than B but earlier in the tree, so that a depth-first search and a
  // level-by-level one would give different answers.
  TQnDoc* inner = AddDoc(a1, "Inner", DT::dtFolder);
  EXPECT_EQ(root->FindChildById(21, true), b1);
  EXPECT_EQ(root->FindChildById(21, false), nullptr);
  EXPECT_EQ(root->FindChildById(10, false), a);
  EXPECT_EQ(root->FindChildByType(DT::dtFolder, true), inner) << "A's subtree before B";
  EXPECT_EQ(root->FindChildByType(DT::dtFolder, false), b);
  EXPECT_TRUE(root->HasChildOfType(DT::dtFolder, true));
  EXPECT_FALSE(a->HasChildOfType(DT::dtTrashFolder, true));
  EXPECT_EQ(root->FindChildByDiskFileName("x"), nullptr);
}

TEST_F(QnDocQueries, CountsOfTypeSkipTheTrash) {
  TQnDoc* trash = AddDoc(root.get(), "Trash", DT::dtTrashFolder);
  AddDoc(trash, "T1");
  AddDoc(AddDoc(trash, "TF", DT::dtFolder), "T2");
  // The six are A, A1, A2, A3, B1 and C: hidden ones count, the folder B does not. Including the
  // trash adds T1 and T2, which makes 8; TF is a folder and adds nothing itself.
  EXPECT_EQ(root->GetChildCountOfType(DT::dtNormal, true, false), 6);
  EXPECT_EQ(root->GetChildCountOfType(DT::dtNormal, true, true), 8);
  // Without recursion only A and C are left, since the documents in the trash are deeper.
  EXPECT_EQ(root->GetChildCountOfType(DT::dtNormal, false, true), 2);
  EXPECT_EQ(root->GetChildCountOfType(DT::dtTrashFolder, false, true), 1);
  // With the trash excluded, the trash folder itself is not counted, even when its own type is
  // asked for.
  EXPECT_EQ(root->GetChildCountOfType(DT::dtTrashFolder, false, false), 0);
}

TEST_F(QnDocQueries, HiddenChildrenAndSearchResults) {
  EXPECT_TRUE(a->HasHiddenChild({}));
  // The only hidden child of A is A2, a normal document, so it does not fit the folder type.
  EXPECT_FALSE(a->HasHiddenChild({DT::dtFolder}));
  EXPECT_TRUE(root->HasHiddenChild({DT::dtFolder})) << "a deeper hidden node of any type counts";
  EXPECT_FALSE(b->HasHiddenChild({}));

  EXPECT_FALSE(root->HasVisibleChildWithSearchResults());
  TQnSearchReplaceInfo hit;
  hit.MatchStart = 4;
  a2->SetSearchResults({hit});
  EXPECT_FALSE(root->HasVisibleChildWithSearchResults()) << "A2 is hidden";
  a3->SetSearchResults({hit, hit, hit});
  EXPECT_TRUE(root->HasVisibleChildWithSearchResults());
  EXPECT_EQ(a3->GetSearchResultCount(), 3);
  // Shifts the matches from index 1 to the end by -2: 4 becomes 2 for the second and third, and
  // the first keeps 4.
  a3->UpdateSearchResultsMatchingPositions(1, -2);
  EXPECT_EQ(a3->SearchResults()[0].MatchStart, 4);
  EXPECT_EQ(a3->SearchResults()[1].MatchStart, 2);
  EXPECT_EQ(a3->SearchResults()[2].MatchStart, 2);
  a3->ClearSearchResults();
  EXPECT_FALSE(a3->HasSearchResult());
}

TEST_F(QnDocQueries, WhatToSelectWhenDeleted) {
  // The next visible sibling comes first, so A1 gives A3 and not the hidden A2. A3 has none after
  // it and falls back to A1 before it. B1 has no siblings: true then gives null, false gives the
  // parent.
  EXPECT_EQ(a1->WhatDocToSelectIfSelfIsDeleted(true), a3);
  EXPECT_EQ(a3->WhatDocToSelectIfSelfIsDeleted(true), a1);
  EXPECT_EQ(b1->WhatDocToSelectIfSelfIsDeleted(true), nullptr);
  EXPECT_EQ(b1->WhatDocToSelectIfSelfIsDeleted(false), b);
}

// ---------------------------------------------------------------- compilation order

TEST(QnDocCompileOrder, FollowsTheFlags) {
  // Root: P(X, Y hidden, Z excluded(Z1)), Q
  TTree root = NewTree();
  TQnDoc* p = AddDoc(root.get(), "P", DT::dtFolder);
  AddDoc(p, "X");
  TQnDoc* y = AddDoc(p, "Y");
  TQnDoc* z = AddDoc(p, "Z");
  AddDoc(z, "Z1");
  y->SetIsVisible(false);
  z->SetIncludedInOutput(false);

  struct Row {
    bool VisibleOnly, ExplicitOnly, Recursive;
    QStringList Expected;
  };
  // Z1 is never excluded itself, but it disappears with Z when only explicitly included documents
  // are wanted. In the third row the hidden Y goes, while Z stays because its output flag is not
  // asked about.
  const Row rows[] = {
      {false, false, false, {"X", "Y", "Z"}},
      {false, false, true, {"X", "Y", "Z", "Z1"}},
      {true, false, true, {"X", "Z", "Z1"}},
      {false, true, true, {"X", "Y"}},
      {true, true, true, {"X"}},
  };
  for (const Row& r : rows) {
    TQnCompileOptions o;
    o.VisibleDocsOnly = r.VisibleOnly;
    o.ExplicitlyIncludedOnly = r.ExplicitOnly;
    TQnDocList list;
    // The result must agree with the list: true exactly when something was added. No row expects
    // an empty list, so the check after it is true for each one.
    EXPECT_EQ(p->GetChildList_ForCompilation(list, o, r.Recursive), !r.Expected.isEmpty());
    EXPECT_EQ(Titles(list), r.Expected) << r.VisibleOnly << r.ExplicitOnly << r.Recursive;
    EXPECT_TRUE(p->HasChildrenMeetCompilationOptions(o, r.Recursive));
  }

  // The first child itself may be the one left out.
  p->GetFirstChild(false)->SetIncludedInOutput(false);
  TQnCompileOptions o;
  o.ExplicitlyIncludedOnly = true;
  // X is now excluded, so the search moves on to Y, which may be hidden because VisibleDocsOnly is
  // not set.
  EXPECT_EQ(p->GetFirstChildForCompilation(o), y);
  y->SetIncludedInOutput(false);
  EXPECT_EQ(p->GetFirstChildForCompilation(o), nullptr);
  // X, Y and Z are all excluded. Z1 does not rescue the answer even with recursion, as it lies
  // below an excluded parent.
  EXPECT_FALSE(p->HasChildrenMeetCompilationOptions(o, true));
}

// ---------------------------------------------------------------- numbering

TEST(QnDocNumbering, OutlineNumbers) {
  TTree root = NewTree();
  AddDoc(root.get(), "1", DT::dtFolder);
  TQnDoc* hidden = AddDoc(root.get(), "2", DT::dtFolder);
  TQnDoc* third = AddDoc(root.get(), "3", DT::dtFolder);
  TQnDoc* first = AddDoc(third, "3.1");
  AddDoc(first, "3.1.1");
  TQnDoc* second = AddDoc(first, "3.1.2");
  // Each level gives the node's position among its siblings, counted from 1: third folder, first
  // child, second child. The titles spell out the expected numbers.
  EXPECT_EQ(second->GetNumberingStr(false, false, "."), "3.1.2");
  EXPECT_EQ(second->GetNumberingStr(true, false, "."), "3.1.2");
  EXPECT_EQ(second->GetNumberingStr(false, false, "-"), "3-1-2");
  hidden->SetIsVisible(false);
  // With the second folder hidden and only visible nodes counted, the third folder becomes number
  // 2; the lower levels do not change.
  EXPECT_EQ(second->GetNumberingStr(false, true, "."), "2.1.2");
  // The root has no position among siblings, so its number is empty.
  EXPECT_EQ(root->GetNumberingStr(false, false, "."), "");
}

// ---------------------------------------------------------------- folder totals

TEST(QnDocTotals, FolderCountsAreTheTotalsOfVisibleChildren) {
  TTree root = NewTree();
  TQnDoc* folder = AddDoc(root.get(), "F", DT::dtFolder);
  TQnDoc* d1 = AddDoc(folder, "D1");
  TQnDoc* d2 = AddDoc(folder, "D2");
  TQnDoc* sub = AddDoc(folder, "Sub", DT::dtFolder);
  TQnDoc* d3 = AddDoc(sub, "D3");
  TQnDoc* hidden = AddDoc(folder, "Hidden");
  TQnDoc* child = AddDoc(d1, "D1 child");
  d1->SetWordCount(100);
  d2->SetWordCount(20);
  d3->SetWordCount(3);
  hidden->SetWordCount(1000);
  hidden->SetIsVisible(false);
  child->SetWordCount(5);
  folder->SetWordCount(999999);  // a folder's own count is never read
  sub->SetWordCount(777);
  d1->SetCharCount(500);
  d3->SetCharCount(7);

  // D1, D2, D3 inside Sub, and the child of D1. The hidden 1000 and the folders' own 999999 and
  // 777 stay out.
  EXPECT_EQ(folder->WordCount(), 100 + 20 + 3 + 5);
  EXPECT_EQ(folder->CharCount(), 507);
  // Without recursion the 5 of D1's child is dropped, but the 3 of D3 stays.
  EXPECT_EQ(folder->GetTotalWordCountOfVisibleChild(false), 100 + 20 + 3) << "sub-folders are always entered";
  EXPECT_EQ(d1->WordCount(), 100) << "a document reads its own count";
}

TEST(QnDocTotals, FolderTargetIsItsOwnOrTheChildrensSum) {
  TTree root = NewTree();
  TQnDoc* folder = AddDoc(root.get(), "F", DT::dtFolder);
  AddDoc(folder, "A")->SetTargetWordCount(100);
  AddDoc(folder, "B")->SetTargetWordCount(50);
  TQnDoc* hidden = AddDoc(folder, "H");
  hidden->SetTargetWordCount(1000);
  hidden->SetIsVisible(false);
  // The folder has no target of its own yet, so the visible children are summed: 100 + 50, without
  // the hidden 1000. Once a target is set, it replaces the sum.
  EXPECT_EQ(folder->TargetWordCount(), 150);
  folder->SetTargetWordCount(500);
  EXPECT_EQ(folder->TargetWordCount(), 500);

  folder->GetChildByIdx(0)->SetTargetCharCount(9);
  // The character target is still unset and is summed from the children, although the word target
  // has been set: the two are decided separately.
  EXPECT_EQ(folder->TargetCharCount(), 9);
  folder->SetTargetCharCount(4);
  EXPECT_EQ(folder->TargetCharCount(), 4);
}

TEST(QnDocTotals, HugeTotalsDoNotWrap) {
  TTree root = NewTree();
  TQnDoc* folder = AddDoc(root.get(), "F", DT::dtFolder);
  // The true sum is 6442450941. Wrapped to 32 bits it would be 2147483645, still positive and only
  // two below the limit, so the exact comparison is needed to tell a capped total from a wrapped
  // one.
  for (int i = 0; i < 3; ++i) AddDoc(folder, "Big")->SetWordCount(std::numeric_limits<qint32>::max());
  EXPECT_EQ(folder->WordCount(), std::numeric_limits<qint32>::max());
}
