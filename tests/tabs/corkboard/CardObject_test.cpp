/*
 * Tests one card's position, hit areas and ten-point move animation, the questions it passes on to
 * its board, and the plain card list. Cards are built on the stack with a board pointer, or by the
 * board's AddCard. For an animated move the corner and CalculatedPos are set first, then the steps
 * are computed, then the card is advanced until it reports that it is done.
 */
#include "CardObjectU.h"
#include "CorkBoardModelU.h"

#include <gtest/gtest.h>

namespace {

TEST(CardObject, FreshCardState) {
  // The board is declared first so that it outlives the card that points to it.
  TCorkBoardModel board;
  TCardObject card(nullptr, &board);
  EXPECT_EQ(card.DataSourceObj, nullptr);
  EXPECT_EQ(card.CalculatedPos, QPoint(-1, -1));
  EXPECT_EQ(card.Row, -1);
  EXPECT_EQ(card.Column, -1);
  EXPECT_EQ(card.AnimatedMoveCurrentStep, 0);
  EXPECT_EQ(card.Size(), QSize(260, 190));
}

TEST(CardObject, PositionClampsAtZeroAndTakesTheScaledSize) {
  TCorkBoardModel board;
  board.SetBoardScale(1.5f);
  TCardObject card(nullptr, &board);
  // Each coordinate is raised to 0 on its own, so (-5,40) below becomes (0,40) and keeps its y.
  card.Position(QPoint(-1, -1));
  EXPECT_EQ(card.TopLeft(), QPoint(0, 0));
  EXPECT_EQ(card.Size(), QSize(390, 285));
  card.Position(QPoint(-5, 40));
  EXPECT_EQ(card.TopLeft(), QPoint(0, 40));
  EXPECT_EQ(card.GetTitleHeight(), 39);
  EXPECT_EQ(card.GetFileTypeIconRect().Width(), 36);
  EXPECT_EQ(card.GetFileTypeIconRect().Height(), 36);
  // 9 x 1.5 = 13.5 is cut to 13.
  EXPECT_EQ(card.FontSize(), 13);
  EXPECT_EQ(card.TitleFontSize(), 15);
}

TEST(CardObject, HitTestIncludesTheShadow) {
  TCorkBoardModel board;
  TCardObject card(nullptr, &board);
  card.Position(QPoint(100, 100));
  EXPECT_TRUE(card.HitTest(QPoint(101, 101)));   // on the left shadow
  // The card covers x 100 to 360 and y 100 to 290, with the right and bottom edges excluded.
  EXPECT_TRUE(card.HitTest(QPoint(359, 289)));   // the last pixel
  EXPECT_FALSE(card.HitTest(QPoint(360, 150)));
  EXPECT_FALSE(card.HitTest(QPoint(99, 150)));
  EXPECT_TRUE(card.IsPointInTitleRect(QPoint(200, 110)));
  EXPECT_FALSE(card.IsPointInTitleRect(QPoint(120, 110)));  // the icon's part
  EXPECT_TRUE(card.IsPointInTextRect(QPoint(200, 200)));
}

TEST(CardObject, AnimationPathByIntegerMidpointsTowardZero) {
  TCorkBoardModel board;
  TCardObject card(nullptr, &board);
  card.Position(QPoint(0, 0));
  // A target left of and above the corner (as the layout never gives, but
  // the arithmetic must truncate toward zero, as C++ division does).
  card.CalculatedPos = QPoint(-15, -7);
  // Each point but the last is the middle of two known ones, so p3 comes first: -15/2 gives -7 and
  // -7/2 gives -3, where rounding down would give -8 and -4.
  card.CalcAnimatedMoveSteps();
  const auto& s = card.AnimatedMoveSteps();
  // p3 = (-7,-3); p1 = (-3,-1); p0 = (-1,0); p2 = (-5,-2); p5 = (-11,-5);
  // p4 = (-9,-4); p7 = (-13,-6); p6 = (-12,-5); p8 = (-14,-6); p9 = P.
  const QPoint expected[10] = {{-1, 0},  {-3, -1},  {-5, -2},  {-7, -3},  {-9, -4},
                               {-11, -5}, {-12, -5}, {-13, -6}, {-14, -6}, {-15, -7}};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(s[size_t(i)], expected[i]) << i;
}

// Walks a card from one corner to a target; the corners after each step.
std::vector<QPoint> Walk(QPoint aFrom, QPoint aTo, int aFirstStep = 0) {
  TCorkBoardModel board;
  TCardObject card(nullptr, &board);
  card.Position(aFrom);
  card.CalculatedPos = aTo;
  card.CalcAnimatedMoveSteps();
  card.AnimatedMoveCurrentStep = aFirstStep;
  // The call that moves onto the target still returns false, so a full walk has ten corners and
  // ends at the target; the call after it returns true.
  std::vector<QPoint> path;
  while (!card.MoveToNextAnimatedStep()) path.push_back(card.TopLeft());
  EXPECT_TRUE(card.MoveToNextAnimatedStep());  // stays finished
  return path;
}

TEST(CardObject, AnimationWalksTheTenPoints) {
  const std::vector<QPoint> path = Walk(QPoint(0, 0), QPoint(160, 80), -3);  // a negative step counts as 0
  ASSERT_EQ(path.size(), 10u);
  EXPECT_EQ(path.front(), QPoint(20, 10));  // 1/8 of the way
  EXPECT_EQ(path[3], QPoint(80, 40));       // half way
  EXPECT_EQ(path.back(), QPoint(160, 80));
}

TEST(CardObject, CardAtItsTargetTakesTenStepsWithoutMoving) {
  // All midpoints coincide, yet the walk is counted in steps rather than distance, so it still
  // takes ten.
  EXPECT_EQ(Walk(QPoint(30, 40), QPoint(30, 40)), std::vector<QPoint>(10, QPoint(30, 40)));
}

TEST(CardObject, BoardAnswersTextsAndHotCard) {
  TCorkBoardModel board;
  // The handler writes its answer into the reference; the card's Title() reaches it through the
  // board.
  board.OnGetCardTitle = [](TCardObject*, QString& t) { t = QStringLiteral("A title"); };
  board.OnGetCardText = [](TCardObject*, QString& t) { t = QStringLiteral("Some text"); };
  TCardObject* card = board.AddCard(nullptr, QPoint(0, 0), false, false, false, -1);
  EXPECT_EQ(card->Title(), QStringLiteral("A title"));
  EXPECT_EQ(card->Text(), QStringLiteral("Some text"));
  EXPECT_FALSE(card->IsHotCard());
  EXPECT_FALSE(card->IsCardStack());
  board.SetHotCard(card);
  EXPECT_TRUE(card->IsHotCard());
  board.OnCheckIsCardStack = [](TCardObject*, bool& s) { s = true; };
  EXPECT_TRUE(card->IsCardStack());
  // Without an image provider the editors' colour is white.
  EXPECT_EQ(card->GetCardBackgroundImageColor(), 0xFFFFFFu);
  EXPECT_EQ(TCardObject::FrameColorForSelectedCard, 0xC840A5FFu);
}

TEST(QnCardList, NeverOwnsAndWalksInOrder) {
  TCorkBoardModel board;
  // The cards live on the stack, so the list must not delete its entries.
  TCardObject a(nullptr, &board), b(nullptr, &board), c(nullptr, &board), d(nullptr, &board);
  TQnCardList list;
  EXPECT_TRUE(list.IsEmpty());
  list.Add(&a);
  list.Add(&c);
  list.Insert(1, &b);
  list.Insert(99, &d);  // past the end appends
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Next(&a), &b);
  EXPECT_EQ(list.Next(&b), &c);
  // Null has no successor in the list, unlike the board's NextCard, which answers null with the
  // first card.
  EXPECT_EQ(list.Next(nullptr), nullptr);
  EXPECT_TRUE(list.CardInList(&c));
  EXPECT_EQ(list.Extract(&c), &c);
  EXPECT_FALSE(list.CardInList(&c));
  EXPECT_EQ(list.Extract(&c), nullptr);
  EXPECT_EQ(list.Next(&b), &d);
  EXPECT_EQ(list.Next(list.Last()), nullptr);
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
