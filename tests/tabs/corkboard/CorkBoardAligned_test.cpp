/*
 * Drives the grid-aligned board through keys, mouse events, deletions and resizing, and checks the
 * resulting selection, order, positions and insert indicator. A test fills the board with numbered
 * cards, which sit 270 pixels apart across and 200 down, starting at (14, 10). A drag is a press
 * on a card followed by a move, which sets the indicator; the release then reorders the list and
 * reports it. Without animation the cards land at once; the last test turns it on and advances
 * manual timers by hand.
 */
#include "CorkboardTestSupport.h"

#include "clock/TimerService.h"

#include <gtest/gtest.h>

namespace {

class CorkBoardAligned : public ::testing::Test {
protected:
  void Fill(int n) { FillBoard(board, n); }
  TCardObject* Card(int i) const { return board.CardList()[i]; }
  void Key(int key, Qt::KeyboardModifiers mods = {}) { board.KeyDown(key, mods); }
  TCardObject* Selected() const { return board.GetLastSelectedCard(); }
  // Presses card i and moves the pointer to a board point.
  void DragTo(int i, QPoint pt) {
    board.MouseDown(Qt::LeftButton, {}, Centre(Card(i)));
    // Leaves the button down, so the caller can look at the indicator before it sends MouseUp.
    board.MouseMove({}, pt);
  }

  // Declared before the board, which is given a pointer to it, so that it is destroyed after the
  // board.
  TRecordingView view;
  TCorkBoardAlignedModel board{nullptr, &view};
};

TEST_F(CorkBoardAligned, KeyTable) {
  Fill(5);  // rows: 1 2 3 / 4 5
  struct {
    int from;  // -1: nothing selected
    int key;
    Qt::KeyboardModifiers mods;
    int to;  // -1: the selection stays as it was
  } cases[] = {
      {0, Qt::Key_Tab, {}, 1},         {0, Qt::Key_Right, {}, 1},         {1, Qt::Key_Tab, Qt::ShiftModifier, 0},
      {1, Qt::Key_Backtab, Qt::ShiftModifier, 0}, {1, Qt::Key_Left, {}, 0}, {1, Qt::Key_Down, {}, 4},
      {4, Qt::Key_Up, {}, 1},          {3, Qt::Key_Home, {}, 0},          {0, Qt::Key_End, {}, 4},
      {3, Qt::Key_Down, {}, -1},       {0, Qt::Key_Up, {}, -1},           {4, Qt::Key_Right, {}, -1},
      {-1, Qt::Key_Tab, {}, 0},        {-1, Qt::Key_Right, {}, 0},        {-1, Qt::Key_Down, {}, 0},
      {-1, Qt::Key_Tab, Qt::ShiftModifier, 4}, {-1, Qt::Key_Left, {}, 4}, {-1, Qt::Key_Up, {}, 4},
  };
  for (const auto& c : cases) {
    board.ClearSelection(false);
    if (c.from >= 0) board.SelectACard(Card(c.from), false, false);
    TCardObject* before = Selected();
    Key(c.key, c.mods);
    // Down keeps the column, so index 1 goes to 4 and index 3 has nowhere to go; without a
    // selection the forward keys pick the first card and the backward keys the last.
    EXPECT_EQ(Selected(), c.to >= 0 ? Card(c.to) : before) << "from " << c.from << " key " << c.key;
  }
}

TEST_F(CorkBoardAligned, KeysNavigateOnlyInTheGridButInsertAlwaysAdds) {
  Fill(3);
  int added = 0;
  board.OnAddCard = [&](TCardDataObj& o, bool& editTitle, QPoint, int) {
    o = Obj(quintptr(10 + added++));
    editTitle = false;
  };
  board.AlignToGrid = false;
  board.SelectACard(Card(0), false, false);
  Key(Qt::Key_Right);
  EXPECT_EQ(Selected(), Card(0));
  Key(Qt::Key_Insert);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(board.CardList().Count(), 4);
}

TEST_F(CorkBoardAligned, NavigationSelectsWithEventsAndScrolling) {
  Fill(5);
  view.ViewportRect = {0, 0, 1000, 250};
  int events = 0;
  board.AfterCardsSelected = [&](const TQnCardList&) { ++events; };
  // Selects without raising the event, so the one counted below comes from the key.
  board.SelectACard(Card(1), false, false);
  Key(Qt::Key_Down);
  EXPECT_EQ(events, 1);
  // Card 5 spans y 210 to 400 and must end 10 pixels above the viewport's lower edge.
  EXPECT_EQ(view.Scrolled, QPoint(0, 160));  // 400 - 250 + 10
}

TEST_F(CorkBoardAligned, DropOnTheFirstCardInsertsAtTheFront) {
  Fill(3);
  TQnCardList moved;
  // Starts as a real card, so that the null checked below can come only from the handler.
  TCardObject* reportedAfter = Card(0);
  int reports = 0;
  board.AfterCardGridPosChanged = [&](const TQnCardList& cards, TCardObject* after) {
    ++reports;
    moved = cards;
    reportedAfter = after;
  };
  DragTo(2, Centre(Card(0)));
  ASSERT_TRUE(board.InsertIndicator().Visible());
  // Null means the front of the list: a drop on a card goes before it, and the first card has none
  // before it.
  EXPECT_EQ(board.InsertIndicator().InsertAfterCard, nullptr);
  EXPECT_EQ(board.InsertIndicator().Rect(), (TCardRect{9, 10, 14, 192}));  // 14 - 10/2
  board.MouseUp(Qt::LeftButton, {}, Centre(Card(0)));
  EXPECT_EQ(Order(board.CardList()), QStringLiteral("3,1,2"));
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(reportedAfter, nullptr);
  EXPECT_EQ(Order(moved), QStringLiteral("3"));
  EXPECT_FALSE(board.InsertIndicator().Visible());
  EXPECT_FALSE(board.Dragging());
  EXPECT_EQ(board.CardList()[0]->TopLeft(), QPoint(14, 10));  // arranged (no animation)
}

TEST_F(CorkBoardAligned, DroppingRightAfterItselfShowsNoIndicator) {
  Fill(3);
  int reports = 0;
  board.AfterCardGridPosChanged = [&](const TQnCardList&, TCardObject*) { ++reports; };
  DragTo(0, Centre(Card(1)));  // card 2 directly follows the pressed card 1
  // Inserting before card 2 would put card 1 where it already is, so the release reorders and
  // reports nothing.
  EXPECT_FALSE(board.InsertIndicator().Visible());
  board.MouseUp(Qt::LeftButton, {}, Centre(Card(1)));
  EXPECT_EQ(Order(board.CardList()), QStringLiteral("1,2,3"));
  EXPECT_EQ(reports, 0);
}

TEST_F(CorkBoardAligned, OneRowWithRoomUsesTheFreeSlotNotTheRowEnd) {
  Fill(2);  // one row, ActualHorzCardCount 0
  ASSERT_EQ(board.ActualHorzCardCount(), 0);
  TCardObject* after = nullptr;
  QPoint pos;
  // Just right of the last card lies the free slot (554, 10).
  DragTo(0, QPoint(600, 100));
  ASSERT_TRUE(board.InsertIndicator().Visible());
  EXPECT_EQ(board.InsertIndicator().InsertAfterCard, Card(1));
  EXPECT_EQ(board.InsertIndicator().TopLeft(), QPoint(549, 10));
  // The pressed card being the last one, the free slot does not apply.
  board.MouseUp(Qt::LeftButton, {}, QPoint(600, 100));
  EXPECT_EQ(Order(board.CardList()), QStringLiteral("2,1"));
  // After the drop Card(1) is the dragged card 1 itself, now last, so moving it to the end would
  // change nothing.
  board.MouseDown(Qt::LeftButton, {}, Centre(Card(1)));
  EXPECT_FALSE(board.FindInsertPoint(QPoint(600, 100), after, pos));
}

TEST_F(CorkBoardAligned, DropTable) {
  struct {
    int cards, pressed;
    QPoint pointer;
    int after;  // index before the drop; -1: at the front
    QPoint indicator;
    QString order;
  } cases[] = {
      // Rows 1 2 3 / 4 5 (ActualHorzCardCount 3): right of card 3, which ends at 814.
      {5, 0, {850, 100}, 2, {819, 10}, "2,3,1,4,5"},
      // In the 10 pixels left of card 2 (starts at 284).
      {3, 2, {276, 100}, 0, {279, 10}, "1,3,2"},
      // Half the vertical spacing above card 4 (row 2 starts at 210).
      {5, 0, {100, 206}, 2, {9, 210}, "2,3,1,4,5"},
      // The free slot after card 5 (at 554, 210).
      {5, 0, {600, 300}, 4, {549, 210}, "2,3,4,5,1"},
  };
  for (const auto& c : cases) {
    board.ClearCards(false, false);
    Fill(c.cards);
    TCardObject* after = c.after >= 0 ? Card(c.after) : nullptr;
    DragTo(c.pressed, c.pointer);
    ASSERT_TRUE(board.InsertIndicator().Visible()) << c.order.toStdString();
    EXPECT_EQ(board.InsertIndicator().InsertAfterCard, after);
    // The bar stands half the 10-pixel spacing away from a card: 814 + 5 = 819 after card 3, 284 -
    // 5 = 279 before card 2.
    EXPECT_EQ(board.InsertIndicator().TopLeft(), c.indicator);
    board.MouseUp(Qt::LeftButton, {}, c.pointer);
    EXPECT_EQ(Order(board.CardList()), c.order);
  }
}

TEST_F(CorkBoardAligned, HiddenCardsStopTheIndicator) {
  Fill(3);
  Card(1)->SetVisible(false);
  board.ArrangeCards(false, true, false);
  DragTo(2, Centre(Card(0)));
  // The hidden card is still in the list, so a position between visible cards would be ambiguous;
  // no indicator means the release leaves the order alone.
  EXPECT_FALSE(board.InsertIndicator().Visible());
  board.MouseUp(Qt::LeftButton, {}, Centre(Card(0)));
  EXPECT_EQ(Order(board.CardList()), QStringLiteral("1,2,3"));
}

TEST_F(CorkBoardAligned, NoDragWithoutASelectionOrOffTheGrid) {
  Fill(3);
  board.MouseDown(Qt::LeftButton, {}, QPoint(900, 600));
  EXPECT_FALSE(board.Dragging());
  board.AlignToGrid = false;
  DragTo(2, Centre(Card(0)));
  EXPECT_FALSE(board.InsertIndicator().Visible());
}

TEST_F(CorkBoardAligned, DeletingTheInsertAfterCardClearsIt) {
  Fill(3);
  DragTo(2, Centre(Card(1)));
  ASSERT_EQ(board.InsertIndicator().InsertAfterCard, Card(0));
  // The indicator refers to card 1 by pointer; left in place it would point at a deleted card.
  board.DeleteACard(Card(0), false, false, false);
  EXPECT_EQ(board.InsertIndicator().InsertAfterCard, nullptr);
}

TEST_F(CorkBoardAligned, DeleteSelectedCardReflowsTheGrid) {
  Fill(3);
  board.SelectACard(Card(0), false, false);
  EXPECT_TRUE(board.DeleteSelectedCard(true));
  // Card(0) is now the former second card, moved from x 284 into the freed slot.
  EXPECT_EQ(Card(0)->TopLeft(), QPoint(14, 10));
  EXPECT_EQ(Card(1)->TopLeft(), QPoint(284, 10));
}

TEST_F(CorkBoardAligned, ResizingReflows) {
  Fill(3);
  board.SetControlSize(QSize(600, 700));
  EXPECT_EQ(Card(2)->TopLeft(), QPoint(14, 210));  // 554 + 260 > 597: wraps
  EXPECT_EQ(Card(2)->Row, 1);
  // The first row is full now, so it has a count; two cards in a single row with room left gave 0.
  EXPECT_EQ(board.ActualHorzCardCount(), 2);
}

TEST(CorkBoardAlignedAnimation, NewCardTitleWaitsForTheCardsToSettle) {
  qn::TScopedManualTimers timers;
  TRecordingView view;
  TCorkBoardAlignedModel board(nullptr, &view);
  FillBoard(board, 2);
  board.EnableAnimatedMove = true;
  board.OnAddCard = [](TCardDataObj& o, bool&, QPoint, int) { o = Obj(3); };
  board.MouseDown(Qt::LeftButton, {}, QPoint(900, 600));
  EXPECT_TRUE(board.TryToAddNewBlankCard(-1, true));
  EXPECT_TRUE(view.Posted.empty());
  timers.Advance(250);
  EXPECT_TRUE(view.Posted.empty());
  // The request comes after 250 ms and by 275 ms, when the new card already stands in its slot.
  timers.Advance(25);
  ASSERT_EQ(view.Posted.size(), 1u);
  EXPECT_EQ(view.Posted[0].Request, TBoardRequest::EditCardTitle);
  EXPECT_EQ(view.Posted[0].Card, board.CardList()[2]);
  EXPECT_EQ(board.CardList()[2]->TopLeft(), QPoint(554, 10));
}

}  // namespace
