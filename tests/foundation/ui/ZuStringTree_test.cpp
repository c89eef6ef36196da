/*
 * Tests the string tree: hot row tracking, selection, painting, text export, node data lookup, hit
 * testing, tree walks and the cell text viewer. The FillTree helper supplies rows whose cells read
 * like "r1c2", and mouse and key events are sent to the tree or its viewport. Results are read
 * back from the tree's state, from its callbacks or from pixels of a grabbed image. Handlers that
 * shape nodes are set before FillTree creates the rows.
 */
#include "ModalResults.h"
#include "TreeTestHelpers.h"
#include "UiTestHelpers.h"
#include "ZuModalTextEditorFormU.h"
#include "zuStringTree.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>

using qntest::CellCenter;
using qntest::FillTree;
using qntest::GrabViewport;

namespace {

// One call of the hot node handler: the row left and the row entered.
struct THotChange {
  PVirtualNode Old;
  PVirtualNode New;
};

QIcon SolidIcon(const QColor& c) {
  QPixmap p(16, 16);
  p.fill(c);
  return QIcon(p);
}

}  // namespace

TEST(ZuStringTreeHot, MovingWithinARowIsQuietMovingToAnotherFiresOnce) {
  TZuStringTree tree;
  FillTree(tree, 5);
  std::vector<THotChange> changes;
  tree.OnHotNodeChanged = [&](TVirtualStringTree*, PVirtualNode o, PVirtualNode n) { changes.push_back({o, n}); };
  PVirtualNode r0 = tree.GetFirst();
  PVirtualNode r1 = tree.GetNext(r0);
  qntest::MoveMouse(tree, CellCenter(tree, r0, 0));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].New, r0);
  // The entry into the tree has fired once; clearing the list leaves only the moves that follow.
  changes.clear();
  qntest::MoveMouse(tree, CellCenter(tree, r0, 1));
  // Hot tracking goes by row, so other columns and three pixels further down still count as r0.
  qntest::MoveMouse(tree, CellCenter(tree, r0, 2) + QPoint(0, 3));
  EXPECT_TRUE(changes.empty());
  qntest::MoveMouse(tree, CellCenter(tree, r1, 1));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].Old, r0);
  EXPECT_EQ(changes[0].New, r1);
  EXPECT_EQ(tree.HotNode(), r1);
}

TEST(ZuStringTreeHot, HotRowIsPaintedWithItsColour) {
  TZuStringTree tree;
  FillTree(tree, 3);
  tree.EnableHotNodeBackgroundColor(QColor(0xFF, 0xFA, 0xE6));
  PVirtualNode r1 = tree.GetNext(tree.GetFirst());
  qntest::MoveMouse(tree, CellCenter(tree, r1, 1));
  const QRect row = tree.GetDisplayRect(r1, 2, false);
  const QImage img = GrabViewport(tree);
  // Sampled near the top right corner of the last column, away from the text, which also shows
  // that the colour reaches across the row. The first row keeps the palette's base colour.
  EXPECT_EQ(img.pixelColor(row.right() - 3, row.top() + 3), QColor(0xFF, 0xFA, 0xE6));
  const QRect row0 = tree.GetDisplayRect(tree.GetFirst(), 2, false);
  EXPECT_EQ(img.pixelColor(row0.right() - 3, row0.top() + 3), tree.palette().color(QPalette::Base));
}

TEST(ZuStringTreeSelection, SelectNextNodeStartsAtTheTopAndStopsAtTheEnd) {
  TZuStringTree tree;
  FillTree(tree, 4);
  ASSERT_EQ(tree.GetFirstSelected(), nullptr);
  // With nothing selected the first step lands on the first row instead of failing, and it moves
  // the focus along with the selection.
  EXPECT_TRUE(tree.SelectNextNode());
  EXPECT_EQ(tree.GetFirstSelected(), tree.GetFirst());
  EXPECT_EQ(tree.FocusedNode(), tree.GetFirst());
  EXPECT_TRUE(tree.SelectNextNode());
  EXPECT_EQ(tree.GetFirstSelected()->Index, 1);
  ASSERT_TRUE(tree.SelectBottommostNode());
  PVirtualNode last = tree.GetLastVisible();
  // At the last row the call answers false and leaves the selection where it is; the step back
  // then goes from index 3 to 2.
  EXPECT_FALSE(tree.SelectNextNode());
  EXPECT_EQ(tree.GetFirstSelected(), last);
  EXPECT_EQ(tree.SelectedCount(), 1);
  EXPECT_TRUE(tree.SelectPrevNode());
  EXPECT_EQ(tree.GetFirstSelected()->Index, 2);
}

TEST(ZuStringTreeSelection, QuietSelectionFiresNoChangeAndRestoresTheHandler) {
  TZuStringTree tree;
  FillTree(tree, 3);
  int changes = 0;
  tree.OnChange = [&](TVirtualStringTree*, PVirtualNode) { ++changes; };
  EXPECT_TRUE(tree.SetSelectedFocusedNode(tree.GetFirst(), true));
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(tree.Selected(tree.GetFirst()));
  // The return value tells whether anything changed, so focusing the same row again gives false.
  EXPECT_FALSE(tree.SetSelectedFocusedNode(tree.GetFirst(), true));  // already focused
  EXPECT_TRUE(tree.SetSelectedFocusedNode(tree.GetLast(), false));
  // The handler must be back in place after the quiet calls, or this normal call would count
  // nothing.
  EXPECT_GT(changes, 0);
  EXPECT_EQ(tree.SelectedCount(), 1);
}

TEST(ZuStringTreeSelection, KeysAndClicksSelectOneRow) {
  TZuStringTree tree;
  FillTree(tree, 4);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, CellCenter(tree, tree.GetFirst(), 1));
  EXPECT_EQ(tree.FocusedNode(), tree.GetFirst());
  // The key continues from the row the click focused, so the focus and the single selection move
  // together to index 1.
  QTest::keyClick(&tree, Qt::Key_Down);
  EXPECT_EQ(tree.FocusedNode()->Index, 1);
  EXPECT_EQ(tree.GetFirstSelected()->Index, 1);
  EXPECT_EQ(tree.SelectedCount(), 1);
}

TEST(ZuStringTreeLook, ZoomInScalesFontAndRowHeights) {
  TZuStringTree tree;
  QFont f = tree.font();
  f.setPointSize(9);
  tree.setFont(f);
  FillTree(tree, 3);
  ASSERT_EQ(tree.DefaultNodeHeight(), 20);
  tree.ZoomIn(10);
  EXPECT_EQ(tree.font().pointSize(), 10);
  // The row height follows the font: 9 to 10 points takes 20 to 22 pixels. Both the default height
  // and the height stored in each existing node have to change, or old rows would keep 20.
  EXPECT_EQ(tree.DefaultNodeHeight(), 22);
  for (PVirtualNode n = tree.GetFirst(); n; n = tree.GetNext(n)) EXPECT_EQ(tree.NodeHeight(n), 22);
  EXPECT_EQ(tree.GetDisplayRect(tree.GetFirst(), 0, false).height(), 22);
}

TEST(ZuStringTreeText, SelectedNodesAsTextJoinsEveryColumn) {
  TZuStringTree tree;
  tree.IncludeOptions(toMultiSelect);
  FillTree(tree, 3);
  tree.SetSelected(tree.GetFirst(), true);
  tree.SetSelected(tree.GetLast(), true);
  const QString text = tree.GetSelectedNodesAsText(QStringLiteral("\t"), QStringLiteral("\n"));
  // The unselected r1 is left out, and the last row ends with the line separator as well.
  // Splitting therefore skips the empty part after it.
  EXPECT_EQ(text, QStringLiteral("r0c0\tr0c1\tr0c2\nr2c0\tr2c1\tr2c2\n"));
  const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  for (const QString& l : lines) EXPECT_EQ(l.count(QLatin1Char('\t')), 2);
}

TEST(ZuStringTreeData, FindingNilStartsNoUpdateAndObjectsAreFoundByIdentity) {
  TZuStringTree tree;
  FillTree(tree, 3);
  // Both integers are 0, so comparing values could not tell them apart; only their addresses can.
  int a = 0, b = 0;
  tree.SetNodeData(tree.GetLast(), &b);
  tree.SetNodeData(tree.GetFirst(), &a);
  int updates = 0;
  // Counts the update blocks a search opens. Looking for null returns before one is opened, while
  // a real search opens exactly one.
  tree.OnUpdating = [&](TVirtualStringTree*, TVTUpdateState s) {
    if (s == TVTUpdateState::usBegin) ++updates;
  };
  EXPECT_EQ(tree.GetTreeNodeByData(nullptr), nullptr);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(tree.GetTreeNodeByData(&b), tree.GetLast());
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(tree.SelectNodeByData(&a, false));
  EXPECT_EQ(tree.GetFocusedSelectedNode(), tree.GetFirst());
  EXPECT_EQ(tree.GetSingleSelectedNodeDataAsObject().As<int>(), &a);
  EXPECT_TRUE(tree.DeleteNodeByData(&a));
  // The first call removed the node along with its data, so the second finds nothing and answers
  // false.
  EXPECT_FALSE(tree.DeleteNodeByData(&a));
  EXPECT_EQ(tree.RootNodeCount(), 2);
}

namespace {

// A data object that publishes Id through a field table linked to its base class's table. The
// table is a function-local static, built on first use and shared by the records.
class TRecord : public TZuObject {
public:
  static const TZuFieldTable& StaticFieldTable() {
    static const TZuFieldTable t(QStringLiteral("TRecord"), &TZuObject::StaticFieldTable(),
                                 {ZuField<TRecord>(QStringLiteral("Id"), TZuFieldKind::fkInteger,
                                                   [](const TRecord& o) { return o.Id; })});
    return t;
  }
  const TZuFieldTable& FieldTable() const override { return StaticFieldTable(); }
  qint64 Id = 0;
};

}  // namespace

// Places five kinds of data in row order, so the search has to pass over rows without a usable Id
// before it reaches a match.
TEST(ZuStringTreeData, Int64PropertyIsReadFromFieldTablesAndQtProperties) {
  TZuStringTree tree;
  FillTree(tree, 5);
  struct TPlain {
    qint64 Id = 7;
  } plain;
  QObject noProp;
  QObject withProp;
  // No property of that name is declared, so Qt stores it as a dynamic property holding an int,
  // and the 64-bit lookup has to convert it.
  withProp.setProperty("Id", 7);
  TRecord rec;
  rec.Id = 7;
  PVirtualNode n = tree.GetFirst();  // r0: no data
  n = tree.GetNext(n);
  tree.SetNodeData(n, &plain);  // r1: no property table: skipped
  n = tree.GetNext(n);
  tree.SetNodeData(n, &noProp);  // r2: no such property: skipped
  n = tree.GetNext(n);
  tree.SetNodeData(n, &rec);  // r3
  tree.SetNodeData(tree.GetNext(n), &withProp);  // r4
  // Both r3 and r4 hold 7 and the first in tree order wins. At this point n stands on r3.
  EXPECT_EQ(tree.GetTreeNodeByInt64PropValue(QStringLiteral("Id"), 7), n);
  rec.Id = 8;
  // The value is read from the object at search time: once the record says 8, the same search
  // moves on to r4.
  EXPECT_EQ(tree.GetTreeNodeByInt64PropValue(QStringLiteral("Id"), 7), tree.GetNext(n));
  EXPECT_EQ(tree.GetTreeNodeByInt64PropValue(QStringLiteral("Id"), 8), n);
  EXPECT_EQ(tree.GetTreeNodeByInt64PropValue(QStringLiteral("Id"), 99), nullptr);
  EXPECT_TRUE(tree.SelectNodeByInt64PropValue(QStringLiteral("Id"), 8, false));
  EXPECT_EQ(tree.GetFirstSelected(), n);
}

TEST(ZuStringTreeHitTest, LastMouseDownAnswersForEachPartOfARow) {
  TZuStringTree tree;
  TVTImageList images(QSize(16, 16), {SolidIcon(Qt::red)});
  tree.Images = &images;
  tree.OnInitNode = [](TVirtualStringTree* t, PVirtualNode parent, PVirtualNode node, TVirtualNodeInitStates& s) {
    // Only the first top-level row gets children, because the expand button tested below needs
    // them. The check box goes to every node.
    if (!parent && node->Index == 0) s |= ivsHasChildren;
    t->SetCheckType(node, TCheckType::ctCheckBox);
  };
  tree.OnInitChildren = [](TVirtualStringTree*, PVirtualNode, int& count) { count = 2; };
  tree.OnGetImageIndex = [](TVirtualStringTree*, PVirtualNode, TVTImageKind, TColumnIndex c, bool&, int& index,
                            TVTImageList*&) {
    // Only column 0 has an icon, and the cell under test lies in that column.
    if (c == 0) index = 0;
  };
  FillTree(tree, 2);
  PVirtualNode r0 = tree.GetFirst();
  const TVTCellLayout l = tree.CellLayout(r0, 0);
  // An empty part would give a meaningless point to press, so the test stops here if one is
  // missing.
  ASSERT_FALSE(l.Button.isEmpty());
  ASSERT_FALSE(l.CheckBox.isEmpty());
  ASSERT_FALSE(l.Image.isEmpty());
  ASSERT_GT(l.TextWidth, 0);
  struct TCase {
    const char* Name;
    QPoint Pos;
    bool Check, Icon, Text, Blank, Button;
  };
  const int y = l.Cell.center().y();
  // Each row names one point and the single answer expected to be true there. The blank point lies
  // 10 pixels past the end of the text but still in the cell. Later presses also show that the
  // answers of earlier ones are not carried over.
  const TCase cases[] = {
      {"check box", l.CheckBox.center(), true, false, false, false, false},
      {"icon", l.Image.center(), false, true, false, false, false},
      {"text", QPoint(l.Text.left() + l.TextWidth / 2, y), false, false, true, false, false},
      {"blank after the text", QPoint(l.Text.left() + l.TextWidth + 10, y), false, false, false, true, false},
      {"expand button", l.Button.center(), false, false, false, false, true},
  };
  // The layout was taken once before the loop. The points stay valid because r0 is the first row,
  // and expanding it on the last press adds rows only below it.
  for (const TCase& c : cases) {
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, c.Pos);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, c.Pos);
    EXPECT_EQ(tree.LastMouseDownWasOnCheckbox(), c.Check) << c.Name;
    EXPECT_EQ(tree.LastMouseDownWasOnIcon(), c.Icon) << c.Name;
    EXPECT_EQ(tree.LastMouseDownWasOnCellText(), c.Text) << c.Name;
    EXPECT_EQ(tree.LastMouseDownWasOnCellBlankArea(), c.Blank) << c.Name;
    EXPECT_EQ(tree.LastMouseDownWasOnExpandButton(), c.Button) << c.Name;
    EXPECT_EQ(tree.FLastHitTestInfo.HitNode, r0) << c.Name;
  }
  // The press on the button toggled the node, the one on the box checked it.
  EXPECT_TRUE(tree.Expanded(r0));
  EXPECT_EQ(tree.CheckState(r0), TCheckState::csCheckedNormal);
  EXPECT_FALSE(tree.IsAnyMouseButtonDown());
  // The state is read between press and release, since a button counts as down only in that span.
  QTest::mousePress(tree.viewport(), Qt::RightButton, {}, l.Image.center());
  EXPECT_EQ(tree.FLastMouseDownButton, Qt::RightButton);
  EXPECT_TRUE(tree.IsAnyMouseButtonDown());
  QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, l.Image.center());
}

TEST(ZuStringTreeReferences, DeletedNodesLeaveNoHotFocusedOrHitNode) {
  TZuStringTree tree;
  FillTree(tree, 3);
  PVirtualNode r1 = tree.GetNext(tree.GetFirst());
  // The click sets the focused node and the hit test record, and the move sets the hot node, so
  // all three point at r1 before it is deleted.
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, CellCenter(tree, r1, 0));
  qntest::MoveMouse(tree, CellCenter(tree, r1, 1));
  ASSERT_EQ(tree.HotNode(), r1);
  ASSERT_EQ(tree.FocusedNode(), r1);
  ASSERT_EQ(tree.FLastHitTestInfo.HitNode, r1);
  tree.DeleteNode(r1);
  // These are plain node pointers. Deleting the node has to reset each of them, or the next access
  // would reach a node that no longer exists.
  EXPECT_EQ(tree.HotNode(), nullptr);
  EXPECT_EQ(tree.FocusedNode(), nullptr);
  EXPECT_EQ(tree.FLastHitTestInfo.HitNode, nullptr);
  EXPECT_EQ(tree.SelectedCount(), 0);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, CellCenter(tree, tree.GetFirst(), 0));
  // Clearing the whole tree needs the same resets as deleting one node. The click before it gives
  // the focus and the hit record something to lose.
  tree.RealClearAllTreeNodes();
  EXPECT_EQ(tree.FocusedNode(), nullptr);
  EXPECT_EQ(tree.FLastHitTestInfo.HitNode, nullptr);
  EXPECT_EQ(tree.RootNodeCount(), 0);
  EXPECT_EQ(tree.TotalCount(), 0);
}

TEST(ZuStringTreeLook, LaterRowColourConditionsPaintOverEarlierOnes) {
  TZuStringTree tree;
  // The row conditions are applied by this handler when a cell is painted, so it is attached
  // before the image is grabbed.
  tree.OnBeforeCellPaint = &TZuVirtualTreeUtils::EventHandler_BeforeCellPaint;
  auto& conditions = tree.GetRowBackgroundConditionList();
  // Each entry holds a column, the text that cell must have and a colour. A match colours the
  // whole row, not only the cell compared.
  conditions.append({0, QStringLiteral("r1c0"), QColor(Qt::red)});
  conditions.append({1, QStringLiteral("r1c1"), QColor(Qt::blue)});
  conditions.append({2, QStringLiteral("r2c2"), QColor(Qt::green)});
  conditions.append({0, QStringLiteral("R2C0"), QColor(Qt::yellow)});  // case counts: no match
  FillTree(tree, 3);
  const QImage img = GrabViewport(tree);
  auto sample = [&](int row) {
    PVirtualNode n = tree.GetFirst();
    for (int i = 0; i < row; ++i) n = tree.GetNext(n);
    const QRect cell = tree.GetDisplayRect(n, 0, false);
    return img.pixelColor(cell.right() - 3, cell.top() + 3);
  };
  EXPECT_EQ(sample(0), tree.palette().color(QPalette::Base));
  // Row 1 meets the red and the blue condition, and blue comes later in the list. The sample is
  // from column 0 although blue matched on column 1.
  EXPECT_EQ(sample(1), QColor(Qt::blue));
  EXPECT_EQ(sample(2), QColor(Qt::green));
}

TEST(ZuStringTreeLook, DropMarkIsPaintedBelowTheTargetRow) {
  TZuStringTree tree;
  FillTree(tree, 3);
  PVirtualNode r1 = tree.GetNext(tree.GetFirst());
  tree.SetDropTarget(r1, TVTDropMode::dmBelow);
  const QRect row = tree.GetDisplayRect(r1, 0, false);
  const QImage img = GrabViewport(tree);
  // The mark lies on the lowest pixel line of the target row; the point 40 pixels right of the
  // cell's centre keeps clear of the short text.
  EXPECT_EQ(img.pixelColor(row.center().x() + 40, row.bottom()), tree.DropMarkColor);
  tree.DeleteNode(r1);
  // The drop target is one more node pointer that deletion has to clear.
  EXPECT_EQ(tree.DropTargetNode(), nullptr);
}

TEST(ZuStringTreeViewer, DoubleClickOpensTheCellTextWhenSwitchedOn) {
  TZuStringTree tree;
  FillTree(tree, 3);
  PVirtualNode r2 = tree.GetLast();
  QString shown;
  int opened = 0;
  // Registered once for both double clicks. The first opens no window, so the action is still
  // waiting when the second one does.
  qntest::WhenModalOf<TfrmZuModalTextEditor>([&](TfrmZuModalTextEditor* f) {
    ++opened;
    shown = f->memText->toPlainText();
    qntest::PressKey(f->memText, Qt::Key_Escape);
  });
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, CellCenter(tree, r2, 1));
  // Lets pending events run, so that an editor opened with a delay would be noticed before the
  // count is checked.
  QApplication::processEvents();
  EXPECT_EQ(opened, 0);  // switched off
  tree.ShowCellTextOnDblClick = true;
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, CellCenter(tree, r2, 1));
  EXPECT_TRUE(qntest::WaitUntil([&] { return opened == 1; }));
  EXPECT_EQ(shown, QStringLiteral("r2c1"));
}

TEST(ZuStringTreeWalks, PreOrderVisitAndLevelLimitedExpandPerBranch) {
  TZuStringTree tree;
  // A(A0(A00), A1(A10)) B(B0(B00)): two levels of children below the top.
  tree.OnInitNode = [](TVirtualStringTree* t, PVirtualNode parent, PVirtualNode, TVirtualNodeInitStates& s) {
    // Top-level nodes and their children pass this test and get children of their own; nodes whose
    // parent is at level 1 do not, which ends the tree at level 2.
    if (t->GetNodeLevel(parent) < 1) s |= ivsHasChildren;
  };
  tree.OnInitChildren = [](TVirtualStringTree* t, PVirtualNode node, int& count) {
    // Only A gets two children; every other parent gets one.
    count = t->GetNodeLevel(node) == 0 && node->Index == 0 ? 2 : 1;
  };
  FillTree(tree, 2);
  QStringList order;
  tree.VisitChildNodes(nullptr, [&](TZuStringTree* t, PVirtualNode n) {
    order << QStringLiteral("%1.%2").arg(t->GetNodeLevel(n)).arg(n->Index);
  }, true);
  // Each entry is level.index, and a node comes before its children: A, A0, A00, A1, A10, then B,
  // B0, B00. Nothing has been expanded yet, so the walk also reaches nodes that are not showing.
  EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("0.0 1.0 2.0 1.1 2.0 0.1 1.0 2.0"));

  PVirtualNode a = tree.GetFirst();
  PVirtualNode b = tree.GetNextSibling(a);
  PVirtualNode a0 = tree.GetFirstChild(a);
  PVirtualNode b0 = tree.GetFirstChild(b);
  // The limit is the deepest level that is expanded: 0 opens A and B only, 1 opens their children
  // too, and -1 sets no limit.
  tree.ExpandChildNodesUpToLevel(nullptr, 0);
  EXPECT_TRUE(tree.Expanded(a));
  EXPECT_TRUE(tree.Expanded(b));  // the later branch gets the same depth
  EXPECT_FALSE(tree.Expanded(a0));
  EXPECT_FALSE(tree.Expanded(b0));
  tree.ExpandChildNodesUpToLevel(nullptr, 1);
  EXPECT_TRUE(tree.Expanded(a0));
  EXPECT_TRUE(tree.Expanded(b0));
  // Everything is closed again, so what is open afterwards comes from the call without a limit.
  tree.FullCollapse();
  tree.ExpandChildNodesUpToLevel(nullptr, -1);
  EXPECT_TRUE(tree.Expanded(b0));
  EXPECT_TRUE(tree.AllParentAreExpanded(tree.GetFirstChild(b0)));
}

TEST(ZuStringTreeHot, LeavingClearsTheHotRowUnlessAskedToKeepIt) {
  TZuStringTree tree;
  FillTree(tree, 3);
  PVirtualNode r0 = tree.GetFirst();
  qntest::MoveMouse(tree, CellCenter(tree, r0, 0));
  ASSERT_EQ(tree.HotNode(), r0);
  // Moves the real pointer off the tree first, so that its position agrees with the leave event
  // sent by hand.
  QCursor::setPos(tree.mapToGlobal(QPoint(-50, -50)));
  tree.KeepHotNodeWhenLostFocus = true;
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&tree, &leave);
  EXPECT_EQ(tree.HotNode(), r0);
  tree.KeepHotNodeWhenLostFocus = false;
  // The same event is sent again with only the switch changed, so the switch alone decides whether
  // the hot row is kept.
  QApplication::sendEvent(&tree, &leave);
  EXPECT_EQ(tree.HotNode(), nullptr);
  // SelectHotNode with no hot node clears the selection and answers false.
  tree.SetSelected(r0, true);
  EXPECT_FALSE(tree.SelectHotNode(false));
  EXPECT_EQ(tree.SelectedCount(), 0);
  qntest::MoveMouse(tree, CellCenter(tree, tree.GetLast(), 0));
  EXPECT_TRUE(tree.SelectHotNode(true));
  EXPECT_EQ(tree.GetFirstSelected(), tree.GetLast());
}
