/*
 * Drives a TVirtualStringTree through its callbacks, node calls, header settings and synthetic
 * mouse and drag events. Each test owns a tree on the stack and has FillTree create the rows and
 * show it; handlers that shape rows as they are made are therefore set before that call. Results
 * are read from two sides: the node walks, which also pass collapsed and hidden nodes, and the
 * model's flat row list, which leaves them out. The counts in the checks follow from the row
 * numbers given to FillTree and the children added by the handlers.
 */
#include "TreeTestHelpers.h"
#include "VirtualStringTree.h"
#include "VirtualTreeModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using qntest::CellCenter;
using qntest::FillTree;

TEST(VirtualStringTreeNodes, RowsAreMadeOnDemand) {
  TVirtualStringTree tree;
  int inits = 0, childInits = 0, frees = 0;
  // Marks the top-level rows 0, 100, 200 and so on as expandable. The parent test matters: child
  // rows count their Index from 0 too, so the first child would otherwise claim children of its
  // own.
  tree.OnInitNode = [&](TVirtualStringTree*, PVirtualNode parent, PVirtualNode node, TVirtualNodeInitStates& s) {
    ++inits;
    if (!parent && node->Index % 100 == 0) s |= ivsHasChildren;
  };
  tree.OnInitChildren = [&](TVirtualStringTree*, PVirtualNode, int& count) {
    ++childInits;
    count = 5;
  };
  tree.OnFreeNode = [&](TVirtualStringTree*, PVirtualNode) { ++frees; };
  FillTree(tree, 1000);
  EXPECT_EQ(tree.TotalCount(), 1000);
  EXPECT_EQ(childInits, 0);  // no row was expanded
  EXPECT_EQ(tree.Model()->rowCount(), 1000);
  PVirtualNode first = tree.GetFirstChild(nullptr);
  ASSERT_TRUE(tree.HasChildren(first));
  // A row can be known to have children before any exist. The flag from OnInitNode answers
  // HasChildren, and the nodes are made when the row is expanded.
  EXPECT_EQ(first->ChildCount(), 0);
  tree.SetExpanded(first, true);
  EXPECT_EQ(childInits, 1);
  // The five children follow their parent directly: first is row 0, its children are rows 1 to 5,
  // and the next top-level node moves from row 1 to row 6.
  EXPECT_EQ(tree.Model()->rowCount(), 1005);
  EXPECT_EQ(tree.Model()->NodeAt(1), tree.GetFirstChild(first));
  EXPECT_EQ(tree.Model()->NodeAt(6), tree.GetNextSibling(first));
  tree.SetExpanded(first, false);
  EXPECT_EQ(tree.Model()->rowCount(), 1000);
  EXPECT_EQ(tree.Model()->NodeAt(1), tree.GetNextSibling(first));
  EXPECT_TRUE(tree.IsVisible(first));
  // Collapsing takes the child rows out of the model but keeps the nodes. The plain walk therefore
  // still enters the subtree, while GetNextVisible steps over it.
  EXPECT_FALSE(tree.IsVisible(tree.GetFirstChild(first)));
  EXPECT_EQ(tree.GetNextVisible(first), tree.GetNextSibling(first));
  EXPECT_EQ(tree.GetNext(first), tree.GetFirstChild(first));

  const int before = inits;
  tree.ReinitNode(nullptr, false);
  // The tree holds 1005 nodes now, yet the count rises by 1000: without the recursive flag the
  // five children are not initialised again.
  EXPECT_EQ(inits, before + 1000);
  tree.SetRootNodeCount(10);
  // Ten top-level nodes stay, plus the five children of the first. The other 990 are freed here
  // and the last 15 by Clear, which makes 1005.
  EXPECT_EQ(tree.TotalCount(), 15);
  EXPECT_EQ(frees, 990);
  tree.Clear();
  EXPECT_EQ(frees, 1005);
  EXPECT_EQ(tree.Model()->rowCount(), 0);
}

TEST(VirtualStringTreeNodes, HiddenNodesLeaveTheRowsWithTheirSubtreeAndTheVisibleWalks) {
  TVirtualStringTree tree;
  tree.OnInitNode = [](TVirtualStringTree*, PVirtualNode parent, PVirtualNode node, TVirtualNodeInitStates& s) {
    // Node 1 starts expanded, so its two children are asked for at once and the model begins with
    // 4 + 2 = 6 rows.
    if (!parent && node->Index == 1) s |= ivsHasChildren | ivsExpanded;
  };
  tree.OnInitChildren = [](TVirtualStringTree*, PVirtualNode, int& count) { count = 2; };
  FillTree(tree, 4);
  ASSERT_EQ(tree.Model()->rowCount(), 6);
  PVirtualNode n0 = tree.GetFirstChild(nullptr);
  PVirtualNode n1 = tree.GetNextSibling(n0);
  PVirtualNode n2 = tree.GetNextSibling(n1);
  PVirtualNode n3 = tree.GetNextSibling(n2);

  tree.SetVisible(n1, false);
  EXPECT_EQ(tree.Model()->rowCount(), 3) << "the hidden node goes with its two children";
  EXPECT_FALSE(tree.IsVisible(n1));
  // Visibility depends on the ancestors as well: this child was not hidden itself, but its parent
  // was.
  EXPECT_FALSE(tree.IsVisible(tree.GetFirstChild(n1)));
  EXPECT_EQ(tree.GetNextVisible(n0), n2);
  EXPECT_EQ(tree.GetPreviousVisible(n2), n0);
  EXPECT_EQ(tree.GetNext(n0), n1) << "the plain walk still passes every node";

  tree.SetVisible(n0, false);
  tree.SetVisible(n3, false);
  EXPECT_EQ(tree.GetFirstVisible(), n2);
  EXPECT_EQ(tree.GetLastVisible(), n2);
  EXPECT_EQ(tree.Model()->rowCount(), 1);
  EXPECT_EQ(tree.Model()->NodeAt(0), n2);

  tree.SetVisible(n1, true);
  // Showing n1 brings back its expanded state too. The rows are n1, its two children and n2, with
  // n0 and n3 still hidden.
  EXPECT_EQ(tree.GetLastVisible(), n2);
  EXPECT_EQ(tree.GetPreviousVisible(n2), tree.GetLastChild(n1)) << "the shown subtree before it";
  EXPECT_EQ(tree.Model()->rowCount(), 4);
}

TEST(VirtualStringTreeNodes, InsertMoveSortAndDelete) {
  TVirtualStringTree tree;
  FillTree(tree, 0);
  QStringList names{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")};
  // Must come after FillTree, which installs a handler of its own. The sort below sets no compare
  // callback and its result follows these texts.
  tree.OnGetText = [&](TVirtualStringTree*, PVirtualNode n, TColumnIndex, TVSTTextType, QString& s) {
    s = *n->Data.As<QString>();
  };
  PVirtualNode b = tree.AddChild(nullptr, &names[0]);
  PVirtualNode a = tree.AddChild(nullptr, &names[1]);
  PVirtualNode c = tree.InsertNode(a, TVTNodeAttachMode::amInsertBefore, &names[2]);
  // Inserting before a gives the order b, c, a, so c has index 1. The ascending sort turns that
  // into a, b, c.
  EXPECT_EQ(c->Index, 1);
  tree.Sort(nullptr, 0, TSortDirection::sdAscending);
  EXPECT_EQ(tree.GetFirst(), a);
  EXPECT_EQ(tree.GetLast(), c);
  tree.MoveTo(c, a, TVTNodeAttachMode::amAddChildLast);
  EXPECT_EQ(tree.NodeParent(c), a);
  EXPECT_EQ(tree.GetNodeLevel(c), 1);
  tree.MoveTo(a, c, TVTNodeAttachMode::amInsertAfter);  // into its own subtree: refused
  EXPECT_EQ(tree.NodeParent(a), nullptr);
  // Selection and focus are put on the child, not on the node to be deleted. Deleting a must take
  // c along and drop both references to it, leaving b alone in the tree.
  tree.SetSelected(c, true);
  tree.SetFocusedNode(c);
  tree.DeleteNode(a);
  EXPECT_EQ(tree.TotalCount(), 1);
  EXPECT_EQ(tree.SelectedCount(), 0);
  EXPECT_EQ(tree.FocusedNode(), nullptr);
  EXPECT_EQ(tree.GetFirst(), b);
}

TEST(VirtualStringTreeColumns, HeaderColumnsFollowTheirSettings) {
  TVirtualStringTree tree;
  FillTree(tree, 3);
  tree.SetHeaderOptions(hoVisible);
  tree.Header()[0].MinWidth = 40;
  // Positions count from the left and are separate from the column indexes. The final order is 2,
  // 0, 1, and since column 1 gets hidden, columns 2 and 0 remain on screen.
  tree.Header()[2].Position = 0;
  tree.Header()[0].Position = 1;
  tree.Header()[1].Position = 2;
  tree.Header()[1].Options &= ~coVisible;
  tree.Header().AutoSizeIndex = 0;
  tree.Header().Update();
  QHeaderView* h = tree.header();
  EXPECT_TRUE(h->isVisible());
  EXPECT_EQ(h->visualIndex(2), 0);
  EXPECT_TRUE(h->isSectionHidden(1));
  // Column 2 keeps its 120 pixels and the hidden column takes none, so the auto-sized column gets
  // the remainder: 280 in a viewport 400 wide.
  EXPECT_EQ(h->sectionSize(0), tree.viewport()->width() - 120);  // the rest of the width
  EXPECT_EQ(tree.ColumnAt(5), 2);
  int clicked = -1;
  tree.OnHeaderClick = [&](TVirtualStringTree*, const THeaderClickInfo& i) { clicked = i.Column; };
  // The click lands 10 pixels inside the section, away from the edge that would start a resize.
  // The handler gets the column index 0, although that column stands at visual position 1.
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 10, 5));
  EXPECT_EQ(clicked, 0);
  h->resizeSection(2, 10);
  // Resizing a section in the Qt header writes the width back to the tree's own column. Column 0
  // stops at its MinWidth of 40 instead of going down to 5.
  EXPECT_EQ(tree.Header()[2].Width, 10);
  h->resizeSection(0, 5);
  EXPECT_EQ(h->sectionSize(0), 40);
}

TEST(VirtualStringTreeLook, RowHeightsAndScrollOffset) {
  TVirtualStringTree tree;
  FillTree(tree, 100);
  PVirtualNode second = tree.GetNext(tree.GetFirst());
  tree.SetNodeHeight(second, 50);
  EXPECT_EQ(tree.GetDisplayRect(second, 0, false).height(), 50);
  EXPECT_EQ(tree.GetDisplayRect(tree.GetFirst(), 0, false).height(), 20);
  // The offset is negative when scrolled down. The rows are 99 * 20 + 50 = 2030 pixels high, far
  // more than the tree shows, so 200 lies within the scroll range.
  tree.SetOffsetY(-200);
  EXPECT_EQ(tree.OffsetY(), -200);
  EXPECT_TRUE(tree.ScrollIntoView(tree.GetLast(), false));
  const QRect last = tree.GetDisplayRect(tree.GetLast(), 0, false);
  // Display rectangles are relative to the viewport, so a row scrolled into view has to fit
  // between 0 and its height.
  EXPECT_GE(last.top(), 0);
  EXPECT_LE(last.bottom(), tree.viewport()->height());
}

TEST(VirtualStringTreeEdit, EditingACellHandsTheNewText) {
  TVirtualStringTree tree;
  FillTree(tree, 3);
  QString got;
  TColumnIndex gotColumn = NoColumn;
  tree.OnNewText = [&](TVirtualStringTree*, PVirtualNode, TColumnIndex c, const QString& t) {
    got = t;
    gotColumn = c;
  };
  EXPECT_FALSE(tree.EditNode(tree.GetFirst(), 1));  // not editable
  tree.IncludeOptions(toEditable);
  bool allow = false;
  // The lambda captures allow by reference, so changing the variable later changes the answer
  // without a new handler. Both the option and this handler must agree before an editor opens.
  tree.OnEditing = [&](TVirtualStringTree*, PVirtualNode, TColumnIndex, bool& allowed) { allowed = allow; };
  EXPECT_FALSE(tree.EditNode(tree.GetFirst(), 1));
  allow = true;
  ASSERT_TRUE(tree.EditNode(tree.GetFirst(), 1));
  EXPECT_TRUE(tree.IsEditing());
  // The editor is a line edit parented to the viewport and is found there by its type. It opens
  // with the cell's text, and EndEditNode passes the changed text and the column to OnNewText.
  auto* editor = tree.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("r0c1"));
  editor->setText(QStringLiteral("renamed"));
  tree.EndEditNode();
  EXPECT_EQ(got, QStringLiteral("renamed"));
  EXPECT_EQ(gotColumn, 1);
  EXPECT_FALSE(tree.IsEditing());
}

TEST(VirtualStringTreeDrop, DroppedFilesReachTheHandlerWithTargetAndMode) {
  TVirtualStringTree tree;
  FillTree(tree, 3);
  PVirtualNode target = tree.GetNext(tree.GetFirst());
  QStringList files;
  PVirtualNode dropNode = nullptr;
  TVTDropMode dropMode = TVTDropMode::dmNowhere;
  tree.OnDropFiles = [&](TVirtualStringTree*, const QStringList& f, PVirtualNode n, TVTDropMode m) {
    files = f;
    dropNode = n;
    dropMode = m;
  };
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.md"))});
  const QRect row = tree.GetDisplayRect(target, 0, false);
  const QPoint on = row.center();
  // A row is divided by height into drop zones. For a row covering y 20 to 39 the centre is 29,
  // which means on the node, and this point is 38, which means below it.
  const QPoint below(on.x(), row.bottom() - 1);
  QDragEnterEvent enter(on, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tree.viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDragMoveEvent move(below, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tree.viewport(), &move);
  EXPECT_EQ(tree.DropTargetNode(), target);
  EXPECT_EQ(tree.DropMode(), TVTDropMode::dmBelow);
  // Dropping at the centre after a move near the lower edge shows that the mode is worked out
  // again from the drop position; the dmBelow of the move must not stick.
  QDropEvent drop(on, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tree.viewport(), &drop);
  EXPECT_EQ(files, (QStringList{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.md")}));
  EXPECT_EQ(dropNode, target);
  EXPECT_EQ(dropMode, TVTDropMode::dmOnNode);
  EXPECT_EQ(tree.DropTargetNode(), nullptr);

  // A handler may refuse what it does not take.
  tree.OnDragOver = [](TVirtualStringTree*, const QMimeData&, PVirtualNode, TVTDropMode, bool& accept) {
    accept = false;
  };
  // Emptied first, since the earlier drop left two names that would hide a wrong call. No enter or
  // move precedes this drop, so OnDragOver has to be asked for the drop itself.
  files.clear();
  QDropEvent refused(on, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tree.viewport(), &refused);
  EXPECT_TRUE(files.isEmpty());
}

TEST(VirtualStringTreeSelection, MultiSelectWithCtrlAndShift) {
  TVirtualStringTree tree;
  tree.IncludeOptions(toMultiSelect);
  FillTree(tree, 6);
  auto row = [&](int i) {
    PVirtualNode n = tree.GetFirst();
    while (i-- > 0) n = tree.GetNext(n);
    return n;
  };
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, CellCenter(tree, row(1), 0));
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(tree, row(3), 0));
  // The plain click on row 1 sets the anchor and Shift extends to row 3, so rows 1, 2 and 3 are
  // selected. Ctrl then takes row 2 out, and the next plain click replaces what is left.
  EXPECT_EQ(tree.SelectedCount(), 3);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::ControlModifier, CellCenter(tree, row(2), 0));
  EXPECT_EQ(tree.GetSelectedNodes(), (QList<PVirtualNode>{row(1), row(3)}));
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, CellCenter(tree, row(5), 0));
  EXPECT_EQ(tree.GetSelectedNodes(), (QList<PVirtualNode>{row(5)}));
  tree.ExcludeOptions(toMultiSelect);
  // Without toMultiSelect a selection made from code replaces the old one, so row 5 gives way to
  // row 0.
  tree.SetSelected(row(0), true);
  EXPECT_EQ(tree.GetSelectedNodes(), (QList<PVirtualNode>{row(0)}));
}

TEST(VirtualStringTreeLook, MeasuredHeightsHintsAndCursors) {
  TVirtualStringTree tree;
  tree.IncludeOptions(toVariableNodeHeight);
  int measured = 0;
  // Gives row 1 a height of 44 in place of the default 20. Rows may be measured more than once, so
  // the count is checked as at least one call for each of the three.
  tree.OnMeasureItem = [&](TVirtualStringTree*, QPainter*, PVirtualNode n, int& h) {
    ++measured;
    h = n->Index == 1 ? 44 : 20;
  };
  tree.OnGetHint = [](TVirtualStringTree*, PVirtualNode n, TColumnIndex c, QString& hint) {
    hint = QStringLiteral("hint %1/%2").arg(n->Index).arg(c);
  };
  tree.OnGetCursor = [](TVirtualStringTree*, PVirtualNode, TColumnIndex c, Qt::CursorShape& shape) {
    if (c == 2) shape = Qt::PointingHandCursor;
  };
  FillTree(tree, 3);
  PVirtualNode second = tree.GetNext(tree.GetFirst());
  EXPECT_EQ(tree.GetDisplayRect(second, 0, false).height(), 44);
  EXPECT_GE(measured, 3);
  // The hint text travels through the model's tooltip role, with the node and column recovered
  // from the index.
  EXPECT_EQ(tree.Model()->data(tree.Model()->IndexOf(second, 1), Qt::ToolTipRole).toString(),
            QStringLiteral("hint 1/1"));
  qntest::MoveMouse(tree, CellCenter(tree, second, 2));
  EXPECT_EQ(tree.viewport()->cursor().shape(), Qt::PointingHandCursor);
  // The handler leaves the shape alone for column 0, so this move checks that the hand cursor from
  // column 2 does not linger.
  qntest::MoveMouse(tree, CellCenter(tree, second, 0));
  EXPECT_EQ(tree.viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST(VirtualStringTreeSelection, ARowMadeSelectedIsCountedAndGivesWayToAClick) {
  TVirtualStringTree tree;
  tree.OnInitNode = [](TVirtualStringTree*, PVirtualNode, PVirtualNode node, TVirtualNodeInitStates& s) {
    if (node->Index == 2) s |= ivsSelected;
  };
  FillTree(tree, 5);
  PVirtualNode marked = tree.GetFirstChild(nullptr);
  for (int i = 0; i < 2; ++i) marked = tree.GetNextSibling(marked);
  // A row selected while being initialised must also enter the tree's selection list. If just the
  // node's flag were set, the count would be wrong and the later click would not know which row to
  // deselect.
  EXPECT_EQ(tree.GetSelectedNodes(), (QList<PVirtualNode>{marked}));
  EXPECT_EQ(tree.SelectedCount(), 1);
  PVirtualNode other = tree.GetNextSibling(marked);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, CellCenter(tree, other, 0));
  EXPECT_EQ(tree.GetSelectedNodes(), (QList<PVirtualNode>{other}));
  EXPECT_FALSE(marked->Selected);
  tree.ClearSelection();
  EXPECT_EQ(tree.SelectedCount(), 0);
  EXPECT_FALSE(other->Selected);
}
