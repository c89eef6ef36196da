/*
 * Checks where the corkboard model places its cards and which sizes it derives from them.
 * FillBoard supplies a 1000 x 700 board with margins of 14 and 10, on which a 260 x 190 card plus
 * 10 of spacing gives steps of 270 across and 200 down. Arranging first calculates a target for
 * each card and then moves the cards there, at once or by timer ticks. The tests look at both
 * stages, and at the event raised when cards have arrived.
 */
#include "CorkboardTestSupport.h"

#include "clock/TimerService.h"

#include <gtest/gtest.h>

namespace {

TEST(CorkBoardLayout, FlowsAndWrapsAsTheTabsBoard) {
  TCorkBoardModel board;
  FillBoard(board, 4);
  const auto& l = board.CardList();
  EXPECT_EQ(l[0]->TopLeft(), QPoint(14, 10));
  EXPECT_EQ(l[1]->TopLeft(), QPoint(284, 10));
  EXPECT_EQ(l[2]->TopLeft(), QPoint(554, 10));
  // 824 + 260 = 1084 > 1000 - 3: the fourth card wraps.
  EXPECT_EQ(l[3]->TopLeft(), QPoint(14, 210));
  EXPECT_EQ(board.ActualHorzCardCount(), 3);
  EXPECT_EQ(l[3]->Row, 1);
  EXPECT_EQ(l[3]->Column, 0);
  EXPECT_EQ(l[2]->Column, 2);
  // The free slot is the place after the last card: x 14 + 270 = 284 in the second row, with the
  // size of a card.
  EXPECT_EQ(board.NextFreeSlot(), (TCardRect{284, 210, 544, 400}));
}

// A third card would still fit at x 554, so the row is not full and its card count stays 0, not 2.
TEST(CorkBoardLayout, TwoCardsLeaveTheRowCountAtZero) {
  TCorkBoardModel board;
  FillBoard(board, 2);
  EXPECT_EQ(board.ActualHorzCardCount(), 0);
  EXPECT_EQ(board.NextFreeSlot(), (TCardRect{554, 10, 814, 200}));
}

TEST(CorkBoardLayout, AFullFirstRowCountsAfterTheLastCard) {
  TCorkBoardModel board;
  FillBoard(board, 3);
  EXPECT_EQ(board.ActualHorzCardCount(), 3);
  EXPECT_EQ(board.NextFreeSlot(), (TCardRect{14, 210, 274, 400}));
}

TEST(CorkBoardLayout, HiddenCardsTakeNoPlace) {
  TCorkBoardModel board;
  FillBoard(board, 4);
  board.CardList()[1]->SetVisible(false);
  EXPECT_TRUE(board.CalcCardPositions());
  const auto& l = board.CardList();
  EXPECT_EQ(l[1]->Row, -1);
  EXPECT_EQ(l[1]->Column, -1);
  // CalcCardPositions fills in targets, hence the check on CalculatedPos and not on TopLeft. The
  // third card moves up into the hidden card's place.
  EXPECT_EQ(l[2]->CalculatedPos, QPoint(284, 10));
  EXPECT_EQ(l[3]->CalculatedPos, QPoint(554, 10));
  EXPECT_EQ(board.GetVisibleCardCount(), 3);
}

TEST(CorkBoardLayout, AHiddenFirstCardLeavesNoEmptyRow) {
  TCorkBoardModel board;
  FillBoard(board, 2);
  board.SetControlSize(QSize(200, 600));  // narrower than a card
  board.CardList()[0]->SetVisible(false);
  board.CalcCardPositions();
  // A card of 260 doesn't fit a width of 200, yet the first visible card must not wrap, or row 0
  // would stay empty.
  EXPECT_EQ(board.CardList()[1]->CalculatedPos, QPoint(14, 10));
  EXPECT_EQ(board.CardList()[1]->Row, 0);
}

TEST(CorkBoardLayout, ScaledCardsAndMarginsUnscaledSpacing) {
  TCorkBoardModel board;
  FillBoard(board, 2, false);
  board.SetControlSize(QSize(2000, 700));
  board.SetBoardScale(1.5f);  // arranges at once: animation is off
  // Margins 21/15, card 390 wide, spacing 10.
  EXPECT_EQ(board.CardList()[0]->TopLeft(), QPoint(21, 15));
  // 21 + 390 + 10 = 421; with the spacing scaled as well it would be 426.
  EXPECT_EQ(board.CardList()[1]->TopLeft(), QPoint(421, 15));
}

TEST(CorkBoardLayout, NothingToMoveReportsNoChangeAndNoEvent) {
  TCorkBoardModel board;
  FillBoard(board, 3);
  int arranged = 0;
  board.AfterCardsArranged = [&] { ++arranged; };
  EXPECT_FALSE(board.ArrangeCards(false, false, true));
  EXPECT_EQ(arranged, 0);
  TCorkBoardModel empty;
  EXPECT_FALSE(empty.ArrangeCards(false, false, true));
}

TEST(CorkBoardLayout, ImmediateArrangementMovesAndReports) {
  TCorkBoardModel board;
  FillBoard(board, 2, false);
  int arranged = 0;
  board.AfterCardsArranged = [&] { ++arranged; };
  EXPECT_TRUE(board.ArrangeCards(true, false, true));  // calculation only
  EXPECT_EQ(board.CardList()[1]->TopLeft(), QPoint(0, 0));
  EXPECT_TRUE(board.ArrangeCards(false, false, true));
  EXPECT_EQ(board.CardList()[1]->TopLeft(), QPoint(284, 10));
  // One event for two calls: the run that only calculated reported a change but raised nothing.
  EXPECT_EQ(arranged, 1);
}

TEST(CorkBoardLayout, AnimatedArrangementSettlesAfterTenTicks) {
  // Declared before the board so that the manual timers outlive it.
  qn::TScopedManualTimers timers;
  TCorkBoardModel board;
  FillBoard(board, 2, false);
  board.EnableAnimatedMove = true;
  int arranged = 0;
  board.AfterCardsArranged = [&] { ++arranged; };
  EXPECT_TRUE(board.ArrangeCards(false, false, true));
  EXPECT_TRUE(board.IsAnimating());
  timers.Advance(25);
  // 284 / 8 = 35.5 and 10 / 8 = 1.25, both cut to whole pixels.
  EXPECT_EQ(board.CardList()[1]->TopLeft(), QPoint(35, 1));  // 1/8 of (284, 10)
  timers.Advance(9 * 25);
  EXPECT_EQ(board.CardList()[1]->TopLeft(), QPoint(284, 10));
  EXPECT_EQ(arranged, 0);  // the arrival is seen on the next tick
  timers.Advance(25);
  EXPECT_EQ(arranged, 1);
  EXPECT_FALSE(board.IsAnimating());
  // Forcing no animation moves at once.
  board.CardList()[0]->Position(QPoint(500, 500));
  // The second argument overrides EnableAnimatedMove, which is still on, so no tick is needed.
  EXPECT_TRUE(board.ArrangeCards(false, true, true));
  EXPECT_EQ(board.CardList()[0]->TopLeft(), QPoint(14, 10));
  EXPECT_FALSE(board.IsAnimating());
}

TEST(CorkBoardLayout, BoardSizeIsTheLargerOfCardsAndControl) {
  TCorkBoardModel board;
  FillBoard(board, 4);
  // The widest row ends at 554 + 260 = 814, the lowest at 210 + 190 = 400.
  EXPECT_EQ(board.GetMinBoardPixWidth(), 824);
  EXPECT_EQ(board.GetMinBoardPixHeight(), 410);
  EXPECT_EQ(board.BoardSize(), QSize(1000, 700));
  board.SetControlSize(QSize(300, 200));
  // Shrinking the control does not rearrange the cards, so their extent of 824 x 410 now decides.
  EXPECT_EQ(board.BoardSize(), QSize(824, 410));
  TCorkBoardModel empty;
  // This board never went through FillBoard. Without cards it still asks for one card plus 20 each
  // way.
  EXPECT_EQ(empty.GetMinBoardPixWidth(), 280);
  EXPECT_EQ(empty.GetMinBoardPixHeight(), 210);
}

TEST(CorkBoardLayout, ScrollIntoViewWidensByTheMargins) {
  const TCardRect view{0, 0, 500, 400};
  EXPECT_EQ(ScrollIntoViewDelta({10, 10, 100, 100}, view, true, true, 10, 10), QPoint(0, 0));
  // The right edge 550 plus margin 10 passes 500 by 60. In the next case left -30 - 10 gives -40
  // and top -20 - 5 gives -25.
  EXPECT_EQ(ScrollIntoViewDelta({450, 10, 550, 100}, view, true, true, 10, 10), QPoint(60, 0));
  EXPECT_EQ(ScrollIntoViewDelta({-30, -20, 50, 100}, view, true, true, 10, 5), QPoint(-40, -25));
  // The bottom, 450 + 10, would need a scroll of 60, but the false flag switches vertical
  // scrolling off.
  EXPECT_EQ(ScrollIntoViewDelta({10, 350, 100, 450}, view, true, false, 10, 10), QPoint(0, 0));
}

}  // namespace
