/*
 * Tests the tree's drawing, layout, events and lookup by data. The drawing tests show a tree, grab
 * its viewport as an image and measure the box of the ink inside a cell, comparing it with font
 * metrics and not with stored pictures. Handlers supply the texts and node states on demand, so
 * they are set before the nodes are created. The remaining tests send events straight to the tree
 * or ask it for its layout and selection.
 */
#include "QnStringTree.h"
#include "TreeTestHelpers.h"
#include "ZuHtmlDrawU.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

using qntest::FillTree;
using qntest::GrabViewport;
using qntest::InkBounds;

namespace {

// Two columns of 90 pixels; rows 80 pixels high; column 1 has Tag 1.
void FillTallTree(TQnStringTree& tree, const QString& text) {
  tree.Header().Add(QStringLiteral("A"), 90);
  tree.Header().Add(QStringLiteral("B"), 90).Tag = 1;
  tree.SetDefaultNodeHeight(80);
  // The text is captured by value because the tree calls this handler long after FillTallTree has
  // returned.
  tree.OnGetText = [text](TVirtualStringTree*, PVirtualNode, TColumnIndex, TVSTTextType t, QString& s) {
    if (t == TVSTTextType::ttNormal) s = text;
  };
  tree.OnInitNode = [](TVirtualStringTree*, PVirtualNode, PVirtualNode, TVirtualNodeInitStates& s) {
    s |= ivsMultiline;
  };
  tree.SetRootNodeCount(1);
  tree.resize(300, 200);
  tree.show();
  // Without an exposed window there may be nothing painted to grab.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
}

}  // namespace

TEST(QnStringTreeText, TagOneColumnDrawsOneCentredLineOthersWrap) {
  TQnStringTree tree;
  FillTallTree(tree, QStringLiteral("WWW WWW WWW WWW WWW"));
  PVirtualNode n = tree.GetFirst();
  const QImage img = GrabViewport(tree);
  const QColor base = tree.palette().color(QPalette::Base);
  const QRect c0 = tree.GetDisplayRect(n, 0, false);
  const QRect c1 = tree.GetDisplayRect(n, 1, false);
  const int line = tree.fontMetrics().height();
  // The cell is shrunk by a pixel or two on each side so that anything drawn along its edges does
  // not count as text.
  const QRect ink0 = InkBounds(img, c0.adjusted(1, 1, -2, -2), base);
  const QRect ink1 = InkBounds(img, c1.adjusted(1, 1, -2, -2), base);
  ASSERT_FALSE(ink0.isEmpty());
  ASSERT_FALSE(ink1.isEmpty());
  // With a line of 16 pixels in the 80 pixel row, the wrapped ink is taller than 16 and begins
  // within the first 16. The single line is at most 16 high and keeps more than 8 pixels away from
  // the top and the bottom.
  EXPECT_GT(ink0.height(), line);   // wrapped over several lines from the top
  EXPECT_LT(ink0.top(), c0.top() + line);
  EXPECT_LE(ink1.height(), line);   // one line ...
  EXPECT_GT(ink1.top(), c1.top() + line / 2);  // ... in the middle of the cell
  EXPECT_LT(ink1.bottom(), c1.bottom() - line / 2);
}

TEST(QnStringTreeText, MarkupIsDrawnOnSingleLineNodesOnly) {
  TQnStringTree tree;
  tree.Header().Add(QStringLiteral("A"), 200);
  tree.SetDefaultNodeHeight(24);
  tree.OnGetText = [](TVirtualStringTree*, PVirtualNode, TColumnIndex, TVSTTextType t, QString& s) {
    if (t == TVSTTextType::ttNormal) s = QStringLiteral("<B>x</B><I>x</I>");
  };
  int asked = 0;
  tree.OnBeforeDrawText = [&](TVirtualStringTree*, PVirtualNode, TColumnIndex, bool& html) {
    ++asked;
    // Markup is asked for on both nodes, so the multi-line state set below is the one thing that
    // makes them differ.
    html = true;
  };
  tree.SetRootNodeCount(2);
  tree.SetMultiLine(tree.GetFirst(), true);
  tree.resize(300, 200);
  tree.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  const QImage img = GrabViewport(tree);
  const QColor base = tree.palette().color(QPalette::Base);
  const QRect plain = InkBounds(img, tree.GetDisplayRect(tree.GetFirst(), 0, false).adjusted(0, 0, 0, -2), base);
  const QRect markup = InkBounds(img, tree.GetDisplayRect(tree.GetLast(), 0, false).adjusted(0, 0, 0, -2), base);
  EXPECT_GT(asked, 0);
  // The multi-line node shows the tags as text; the other only two letters.
  const int tagsWidth = tree.fontMetrics().horizontalAdvance(QStringLiteral("<B>x</B><I>x</I>"));
  // The limits are loose because ink is narrower than the advance width. For tags 120 pixels wide,
  // the plain text must cover more than 90 and the two letters less than 60.
  EXPECT_GT(plain.width(), tagsWidth * 3 / 4);
  EXPECT_LT(markup.width(), tagsWidth / 2);
  // Hit tests and static text measure what is drawn.
  EXPECT_EQ(tree.CellLayout(tree.GetLast(), 0).TextWidth,
            MarkupTextWidth(tree.font(), QStringLiteral("<B>x</B><I>x</I>")) + 2 * tree.TextMargin);
  // Both layouts add the text margin on either side. Here the raw string is measured, tags
  // included, since this node draws them.
  EXPECT_EQ(tree.CellLayout(tree.GetFirst(), 0).TextWidth, tagsWidth + 2 * tree.TextMargin);
}

TEST(QnStringTreeLook, ExpandButtonSitsSixPixelsBelowTheRowTop) {
  TQnStringTree tree;
  tree.OnInitNode = [](TVirtualStringTree*, PVirtualNode parent, PVirtualNode, TVirtualNodeInitStates& s) {
    // Nodes without a parent are the top rows. They are given children so that the row has an
    // expand button to place.
    if (!parent) s |= ivsHasChildren;
  };
  tree.OnInitChildren = [](TVirtualStringTree*, PVirtualNode, int& count) { count = 1; };
  FillTree(tree, 2);
  tree.UpdateAllNodeHeights(40);
  PVirtualNode n = tree.GetFirst();
  EXPECT_EQ(tree.NodeHeight(n), 40);
  const TVTCellLayout l = tree.CellLayout(n, 0);
  EXPECT_EQ(l.Button.top(), l.Cell.top() + 6);
}

TEST(QnStringTreeEvents, MouseAndFocusEventsReachTheOwner) {
  TQnStringTree tree;
  FillTree(tree, 3);
  int enters = 0, leaves = 0, focus = 0;
  // The comparison adds one only if the sender is the tree itself, so a call with another sender
  // would leave the counter at zero.
  tree.OnMouseEnter = [&](QObject* s) { enters += s == &tree; };
  tree.OnMouseLeave = [&](QObject* s) { leaves += s == &tree; };
  tree.OnEnterTreeView = [&](QObject* s) { focus += s == &tree; };
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&tree, &enter);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&tree, &leave);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(leaves, 1);
  // A synthetic focus event spares the test from having to show and activate the window.
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&tree, &in);
  EXPECT_EQ(focus, 1);
}

TEST(QnStringTreeData, SelectNodeByDataScrollsSelectsAndFocuses) {
  TQnStringTree tree;
  // With 200 rows the last one starts outside the view, so finding it there later proves that the
  // tree scrolled.
  FillTree(tree, 200);
  int obj = 0;
  PVirtualNode target = tree.GetLast();
  // The address of a local variable serves as the key; the lookup compares pointers and not the
  // values behind them.
  tree.SetNodeData(target, &obj);
  // An earlier selection must be replaced and not extended, which the count of one checks.
  tree.SetSelected(tree.GetFirst(), true);
  EXPECT_TRUE(tree.SelectNodeByData(&obj, true));
  EXPECT_EQ(tree.SelectedCount(), 1);
  EXPECT_TRUE(tree.Selected(target));
  EXPECT_EQ(tree.FocusedNode(), target);
  EXPECT_TRUE(tree.viewport()->rect().intersects(tree.GetDisplayRect(target, 0, false)));
  // The offset becomes negative as the content moves up.
  EXPECT_LT(tree.OffsetY(), 0);
  // Holds the same value as obj but has an address that no node carries, so the lookup fails.
  int other = 0;
  EXPECT_FALSE(tree.SelectNodeByData(&other, true));
}
