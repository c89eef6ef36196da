/*
 * Checks the tree helpers for comparing and sorting, walking nodes, node lists, moving nodes and
 * selection. Apart from the two comparison tests, each test builds its own TSmallTree, whose fixed
 * shape gives known indexes and parents, and whose Name turns nodes into text so that an order can
 * be compared. Several checks run on one list or tree and rely on what earlier calls removed,
 * sorted or selected.
 */
#include "TreeTestHelpers.h"
#include "ZuVirtualTreeUtils.h"

#include <gtest/gtest.h>

using qntest::FillTree;

namespace {

// A(A0, A1(A10)), B, C: built with AddChild.
struct TSmallTree {
  TVirtualStringTree Tree;
  PVirtualNode A, A0, A1, A10, B, C;
  TSmallTree() {
    // Starts with an empty tree, so A, B and C get the root indexes 0, 1 and 2 that the tests
    // count on.
    FillTree(Tree, 0);
    A = Tree.AddChild(nullptr);
    A0 = Tree.AddChild(A);
    A1 = Tree.AddChild(A);
    A10 = Tree.AddChild(A1);
    B = Tree.AddChild(nullptr);
    C = Tree.AddChild(nullptr);
  }
  QString Name(PVirtualNode n) const {
    if (n == A) return QStringLiteral("A");
    if (n == A0) return QStringLiteral("A0");
    if (n == A1) return QStringLiteral("A1");
    if (n == A10) return QStringLiteral("A10");
    if (n == B) return QStringLiteral("B");
    if (n == C) return QStringLiteral("C");
    return QStringLiteral("?");
  }
};

}  // namespace

TEST(ZuVirtualTreeUtilsCompare, FileNamesInTheShellsOrder) {
  struct TCase {
    const char* A;
    const char* B;
    int Sign;
  };
  // Digit runs compare as numbers and letters without case: a2 precedes a10 because 2 < 10, x100y2
  // ties on 100 and is settled by 2 < 10, and A1 equals a1.
  const TCase cases[] = {
      {"a2", "a10", -1},  {"a10", "a2", 1},         {"A1", "a1", 0},     {"file9.txt", "file10.txt", -1},
      {"abc", "abd", -1}, {"a", "a1", -1},          {"b", "a10", 1},     {"x100y2", "x100y10", -1},
      {"", "a", -1},      {"Chapter 3", "chapter 12", -1},
  };
  for (const TCase& c : cases) {
    const int r = TZuVirtualTreeUtils::CompareFileNames(QString::fromLatin1(c.A), QString::fromLatin1(c.B));
    EXPECT_EQ((r > 0) - (r < 0), c.Sign) << c.A << " vs " << c.B;
  }
}

TEST(ZuVirtualTreeUtilsCompare, HeaderClickSortingComparesTextWithoutCase) {
  TVirtualStringTree tree;
  FillTree(tree, 0);
  const QStringList texts{QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("gamma")};
  tree.OnGetText = [&](TVirtualStringTree*, PVirtualNode n, TColumnIndex, TVSTTextType, QString& s) {
    s = texts.value(int(reinterpret_cast<quintptr>(n->Data.As<void>()) - 1));
  };
  // Node data holds i + 1 in place of a real pointer, so the first node's value is not null;
  // OnGetText subtracts 1 to index texts.
  for (int i = 0; i < 3; ++i) tree.SetNodeData(tree.AddChild(nullptr), reinterpret_cast<void*>(quintptr(i + 1)));
  TZuVirtualTreeUtils::EnableHeaderClickSorting(&tree);
  TZuVirtualTreeUtils::SortNode(&tree, nullptr, 0, false, TSortDirection::sdAscending);
  QStringList sorted;
  for (PVirtualNode n = tree.GetFirst(); n; n = tree.GetNextSibling(n)) sorted << tree.Text(n, 0);
  EXPECT_EQ(sorted, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
  EXPECT_TRUE(tree.HeaderOptions() & hoHeaderClickAutoSort);
}

TEST(ZuVirtualTreeUtilsVisit, PostOrderVisitsEachNodeOnceAndAFalseAnswerEndsTheWalk) {
  TSmallTree t;
  QStringList seen;
  TZuVirtualTreeUtils::VisitChildNodes(&t.Tree, nullptr, TZuNodeVisitOrder::nvoPostOrder,
                                       [&](TVirtualStringTree*, PVirtualNode n) {
                                         seen << t.Name(n);
                                         return true;
                                       });
  // Children come before their parent: A10 before A1, and A only after everything below it.
  EXPECT_EQ(seen.join(QLatin1Char(' ')), QStringLiteral("A0 A10 A1 A B C"));
  seen.clear();
  TZuVirtualTreeUtils::VisitChildNodes(&t.Tree, t.A, TZuNodeVisitOrder::nvoPostOrder,
                                       [&](TVirtualStringTree*, PVirtualNode n) {
                                         seen << t.Name(n);
                                         // False on A10 ends the whole walk, so A1 is not reached
                                         // even though its only child is done.
                                         return n != t.A10;
                                       });
  EXPECT_EQ(seen.join(QLatin1Char(' ')), QStringLiteral("A0 A10"));
  seen.clear();
  TZuVirtualTreeUtils::VisitChildNodes(&t.Tree, nullptr, TZuNodeVisitOrder::nvoPreOrder,
                                       [&](TVirtualStringTree*, PVirtualNode n) {
                                         seen << t.Name(n);
                                         return true;
                                       });
  EXPECT_TRUE(seen.isEmpty());
}

TEST(ZuVirtualTreeUtilsLists, NodeListOperations) {
  TSmallTree t;
  TZuPVirtualNodeList list{t.A10, t.A0};
  // -1 means nothing was added, for null as for a node already listed; otherwise the new position
  // comes back, 2 for B after two entries.
  EXPECT_EQ(list.AddIfNotDuplicated(nullptr), -1);
  EXPECT_EQ(list.AddIfNotDuplicated(t.A0), -1);
  EXPECT_EQ(list.AddIfNotDuplicated(t.B), 2);
  EXPECT_EQ(list.RemoveNodesIfParentIsNot(nullptr), 0);
  EXPECT_EQ(list.size(), 3);
  // All have other parents than C: the list empties, its former count comes back.
  EXPECT_EQ(list.RemoveNodesIfParentIsNot(t.C), 3);
  EXPECT_TRUE(list.IsEmpty());

  TZuPVirtualNodeList siblings{t.C, t.A, t.B};  // indexes 2, 0, 1
  siblings.SortByIndex(true);
  EXPECT_EQ(siblings, (QList<PVirtualNode>{t.A, t.B, t.C}));
  siblings.SortByIndex(false);
  EXPECT_EQ(siblings, (QList<PVirtualNode>{t.C, t.B, t.A}));
  // Judged by node index, not by list position: the list now starts with C, yet A is topmost.
  EXPECT_EQ(siblings.GetTopMostNode(), t.A);
  EXPECT_EQ(siblings.GetBottomMostNode(), t.C);
  EXPECT_EQ(TZuPVirtualNodeList().GetTopMostNode(), nullptr);
  EXPECT_EQ(siblings.Extract(t.B), t.B);
  EXPECT_EQ(siblings.Extract(t.B), nullptr);

  TZuPVirtualNodeList nested{t.A10, t.A, t.B, t.A0};
  // Drops nodes that have an ancestor in the list at any depth: A10 goes because of A, though its
  // parent A1 is not listed.
  nested.ExcludeAllChildNodes(t.Tree.RootNode());
  EXPECT_EQ(nested, (QList<PVirtualNode>{t.A, t.B}));
  EXPECT_TRUE(TZuVirtualTreeUtils::IsParentNodeOf(t.Tree.RootNode(), t.A, t.A10));
  EXPECT_FALSE(TZuVirtualTreeUtils::IsParentNodeOf(t.Tree.RootNode(), t.B, t.A10));
  // True because A10 lies below A1: the single node is the possible ancestor and the list holds
  // the possible descendants.
  EXPECT_TRUE(TZuVirtualTreeUtils::IsChildNodeOfAny(t.Tree.RootNode(), t.A1, {t.B, t.A10}));
  EXPECT_EQ(TZuVirtualTreeUtils::GetInsertIndex(t.B, TVTNodeAttachMode::amInsertAfter), 2);
  EXPECT_EQ(TZuVirtualTreeUtils::GetInsertIndex(t.B, TVTNodeAttachMode::amInsertBefore), 1);
}

TEST(ZuVirtualTreeUtilsLists, MoveNodesWithInsertAfterKeepsTheirOrder) {
  TSmallTree t;
  TZuPVirtualNodeList moving{t.B, t.C};
  // Putting each node right after A0 in list order would give A0 C B A1; the expected result keeps
  // B before C.
  moving.MoveNodes(&t.Tree, t.A0, TVTNodeAttachMode::amInsertAfter, true, false);
  QStringList children;
  for (PVirtualNode n = t.Tree.GetFirstChild(t.A); n; n = t.Tree.GetNextSibling(n)) children << t.Name(n);
  EXPECT_EQ(children.join(QLatin1Char(' ')), QStringLiteral("A0 B C A1"));
  EXPECT_EQ(t.Tree.RootNodeCount(), 1);
  EXPECT_EQ(t.B->Index, 1);
  EXPECT_EQ(t.C->Index, 2);
}

TEST(ZuVirtualTreeUtilsSelection, SelectionHelpers) {
  TSmallTree t;
  t.Tree.IncludeOptions(toMultiSelect);
  TZuVirtualTreeUtils::SelectNodes(&t.Tree, {t.A, t.C});
  TZuPVirtualNodeList all;
  EXPECT_EQ(TZuVirtualTreeUtils::GetAllSelectedNodes(&t.Tree, all, true), 5);  // A with its three, and C
  EXPECT_EQ(TZuVirtualTreeUtils::GetNextSelectedAfterDeletingCurrentlySelected(&t.Tree), nullptr);
  TZuVirtualTreeUtils::SelectNodes(&t.Tree, {t.B});
  // For a single selected node the next sibling is chosen; the last one, C, falls back to the
  // previous sibling B, and with nothing selected the first node A is returned.
  EXPECT_EQ(TZuVirtualTreeUtils::GetNextSelectedAfterDeletingCurrentlySelected(&t.Tree), t.C);
  TZuVirtualTreeUtils::SelectNodes(&t.Tree, {t.C});
  EXPECT_EQ(TZuVirtualTreeUtils::GetNextSelectedAfterDeletingCurrentlySelected(&t.Tree), t.B);
  t.Tree.ClearSelection();
  EXPECT_EQ(TZuVirtualTreeUtils::GetNextSelectedAfterDeletingCurrentlySelected(&t.Tree), t.A);
  // The null parent stands for the root level; starting at index 1 passes over A, so B and C make
  // the count 2.
  EXPECT_EQ(TZuVirtualTreeUtils::SelectAllChildNodes(&t.Tree, nullptr, 1, true), 2);
  EXPECT_EQ(t.Tree.GetSelectedNodes(), (QList<PVirtualNode>{t.B, t.C}));
}
