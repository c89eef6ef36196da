/*
 * Tests the board model apart from the grid's keys and drops: adding, selecting, deleting, data
 * objects, navigation and scale. FillBoard supplies cards numbered from 1, and the resulting order
 * is read back as a string of those numbers. Flags on the calls decide whether the board scrolls
 * or raises events, so the tests set handlers that count or collect what was reported. Deleting a
 * card must also clear the board's own references to it, such as the hot card, the pressed card
 * and the selection.
 */
#include "CorkboardTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(CorkBoardCards, AddCardIndexRules) {
  TCorkBoardModel board;
  FillBoard(board, 2, false);
  board.AddCard(Obj(3), QPoint(0, 0), false, false, false, 0);
  board.AddCard(Obj(4), QPoint(0, 0), false, false, false, 99);
  board.AddCard(Obj(5), QPoint(0, 0), false, false, false, -7);
  // Before this call the order is 3,1,2,4,5: index 0 inserts at the front, while 99 and -7 both
  // append. Index 2 then lands in front of card 2.
  board.AddCard(Obj(6), QPoint(0, 0), false, false, false, 2);
  EXPECT_EQ(Order(board.CardList()), QStringLiteral("3,1,6,2,4,5"));
}

TEST(CorkBoardCards, SelectionHoldsOneCardAndRaisesOnlyOnChange) {
  TRecordingView view;
  TCorkBoardModel board(nullptr, &view);
  FillBoard(board, 3);
  int events = 0;
  board.AfterCardsSelected = [&](const TQnCardList& sel) {
    ++events;
    // Stays in force until the end of the test, so clearing the selection must not raise this
    // event with an empty list.
    EXPECT_EQ(sel.Count(), 1);
  };
  TCardObject* a = board.CardList()[0];
  TCardObject* b = board.CardList()[1];
  EXPECT_FALSE(board.SelectACard(nullptr, false, true));
  EXPECT_TRUE(board.SelectACard(a, false, true));
  EXPECT_TRUE(board.SelectACard(a, false, true));  // already the only one: no event
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(board.SelectACard(b, false, false));
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(board.IsOnlySelectedCard(b));
  EXPECT_EQ(board.ZOrder().Last(), b);  // a selected card comes to the front
  board.ClearSelection(true);
  EXPECT_TRUE(board.SelectedCards().IsEmpty());
}

TEST(CorkBoardCards, SelectingScrollsTheCardIntoSightWithMargins) {
  TRecordingView view;
  view.ViewportRect = {0, 0, 600, 300};
  TCorkBoardModel board(nullptr, &view);
  FillBoard(board, 4);
  board.SelectACard(board.CardList()[3], true, false);  // at (14, 210)..(274, 400)
  // 400 - 300 + 10 = 110; the card already fits across, so x does not scroll.
  EXPECT_EQ(view.Scrolled, QPoint(0, 110));
}

TEST(CorkBoardCards, DataObjectsAttachRecycleAndDelete) {
  TCorkBoardModel board;
  FillBoard(board, 3);
  EXPECT_EQ(board.GetCardByDataObject(Obj(2)), board.CardList()[1]);
  // The cards stay on the board without data, ready to be attached again from the first one on.
  board.ClearCardDataObjects();
  EXPECT_EQ(board.CardList().Count(), 3);
  EXPECT_EQ(board.GetCardByDataObject(Obj(2)), nullptr);
  EXPECT_TRUE(board.AttachDataObjectToFirstAvailableCard(Obj(7), QPoint(14, 10)));
  EXPECT_TRUE(board.AttachDataObjectToFirstAvailableCard(Obj(8), QPoint(500, 400)));
  EXPECT_EQ(board.CardList()[0]->DataSourceObj, Obj(7));
  EXPECT_EQ(board.CardList()[1]->TopLeft(), QPoint(500, 400));
  std::vector<TCardDataObj> deleted;
  board.AfterCardDeleted = [&](TCardDataObj o) { deleted.push_back(o); };
  // Card 3 is the one left without data; the handler is already set, so an event would be noticed.
  board.DeleteCardsWithoutDataObjects();  // no events
  EXPECT_EQ(Order(board.CardList()), QStringLiteral("7,8"));
  EXPECT_TRUE(deleted.empty());
  EXPECT_FALSE(board.AttachDataObjectToFirstAvailableCard(Obj(9), QPoint(0, 0)));
  EXPECT_TRUE(board.SelectACardByDataObject(Obj(8), false, false));
  EXPECT_TRUE(board.DeleteCardByDataObject(Obj(8), true, true, false));
  EXPECT_EQ(deleted, std::vector<TCardDataObj>{Obj(8)});
  EXPECT_TRUE(board.SelectedCards().IsEmpty());
  EXPECT_FALSE(board.DeleteCardByDataObject(Obj(8), true, true, false));
}

TEST(CorkBoardCards, DeletingACardForgetsItEverywhere) {
  TRecordingView view;
  TCorkBoardModel board(nullptr, &view);
  FillBoard(board, 2);
  TCardObject* a = board.CardList()[0];
  board.SetHotCard(a);
  board.MouseDown(Qt::LeftButton, {}, Centre(a));
  ASSERT_EQ(board.LastMouseDownInfo().Card, a);
  EXPECT_TRUE(board.DeleteACard(a, false, false, false));
  EXPECT_EQ(board.GetHotCard(), nullptr);
  EXPECT_EQ(board.LastMouseDownInfo().Card, nullptr);
  EXPECT_TRUE(board.SelectedCards().IsEmpty());
  // The pointer is compared only as an address here, since the card behind it has been deleted.
  EXPECT_EQ(view.Unbound, std::vector<TCardObject*>{a});
  EXPECT_FALSE(board.DeleteACard(nullptr, false, false, false));
}

TEST(CorkBoardCards, DeleteSelectedCardAsksFirst) {
  TCorkBoardModel board;
  FillBoard(board, 3);
  EXPECT_FALSE(board.DeleteSelectedCard(true));  // nothing selected

  // A handler that refuses keeps the card.
  board.SelectACard(board.CardList()[0], false, false);
  board.BeforeDeleteCard = [](TCardObject*, bool& accepted, bool&) { accepted = false; };
  // True says that a card was selected, not that it was deleted.
  EXPECT_TRUE(board.DeleteSelectedCard(true));
  EXPECT_EQ(board.CardList().Count(), 3);

  // A handler that deletes the card itself: the board deletes nothing more.
  std::vector<TCardDataObj> deleted;
  board.AfterCardDeleted = [&](TCardDataObj o) { deleted.push_back(o); };
  board.BeforeDeleteCard = [&](TCardObject* c, bool&, bool& clientDeleted) {
    // Raises the deletion event itself, and clientDeleted tells the board to leave the card alone,
    // so deleted ends up with one entry, not two.
    board.DeleteACard(c, false, true, false);
    clientDeleted = true;
  };
  EXPECT_TRUE(board.DeleteSelectedCard(true));
  EXPECT_EQ(Order(board.CardList()), QStringLiteral("2,3"));
  EXPECT_EQ(deleted.size(), 1u);

  // Accepted: the board deletes it and reports it.
  board.BeforeDeleteCard = nullptr;
  // The list is 2,3 by now, so index 1 is card 3.
  board.SelectACard(board.CardList()[1], false, false);
  EXPECT_TRUE(board.DeleteSelectedCard(true));
  EXPECT_EQ(Order(board.CardList()), QStringLiteral("2"));
  EXPECT_EQ(deleted.back(), Obj(3));
}

TEST(CorkBoardCards, ClearCardsEmptiesTheBoard) {
  TCorkBoardModel board;
  FillBoard(board, 3);
  board.SelectACard(board.CardList()[2], false, false);
  int deleted = 0;
  board.AfterCardDeleted = [&](TCardDataObj) { ++deleted; };
  EXPECT_TRUE(board.ClearCards(true, true));
  EXPECT_EQ(deleted, 3);
  EXPECT_TRUE(board.ZOrder().IsEmpty());
  EXPECT_TRUE(board.ClearCards(false, false));
}

TEST(CorkBoardCards, NavigationOverVisibleCards) {
  TCorkBoardModel board;
  FillBoard(board, 5);  // rows: 1 2 3 / 4 5
  const auto& l = board.CardList();
  // Null stands for no starting card: forward begins at the first card, backward at the last.
  // Neither direction wraps around at the ends.
  EXPECT_EQ(board.NextCard(nullptr), l[0]);
  EXPECT_EQ(board.PreviousCard(nullptr), l[4]);
  EXPECT_EQ(board.NextCard(l[0]), l[1]);
  EXPECT_EQ(board.NextCard(l[4]), nullptr);
  EXPECT_EQ(board.PreviousCard(l[0]), nullptr);
  EXPECT_EQ(board.GetBelowCard(l[1]), l[4]);
  // The second row has no third card, and a neighbouring column is not taken instead.
  EXPECT_EQ(board.GetBelowCard(l[2]), nullptr);
  EXPECT_EQ(board.GetAboveCard(l[3]), l[0]);
  EXPECT_EQ(board.GetAboveCard(l[0]), nullptr);
  EXPECT_EQ(board.GetAboveCard(nullptr), l[4]);
  EXPECT_EQ(board.GetBelowCard(nullptr), l[0]);
  EXPECT_EQ(board.GetCardByRowAndColumn(1, 1), l[4]);
  l[1]->SetVisible(false);
  // Hiding keeps the card in the list, so l[2] is still card 3; the positions are worked out again
  // before navigating past the hidden one.
  board.CalcCardPositions();
  EXPECT_EQ(board.NextCard(l[0]), l[2]);
  EXPECT_EQ(board.PreviousCard(l[2]), l[0]);
  EXPECT_EQ(board.GetVisibleCardCount(), 4);
}

TEST(CorkBoardCards, ScaleChangeRescalesEveryCard) {
  TCorkBoardModel board;
  FillBoard(board, 1);
  board.SetBoardScale(2.0f);
  // The card was added at scale 1.0, so the scale change itself must resize it; nothing here
  // positions it again.
  EXPECT_EQ(board.CardList()[0]->Size(), QSize(520, 380));
  EXPECT_EQ(board.GetScaledCardWidth(), 520);
  EXPECT_EQ(board.BoardFontSize(), 18);
}

}  // namespace
