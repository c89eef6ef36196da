/*
 * Drives the corkboard model with synthetic presses, releases, moves and keys, and checks how it
 * reacts without a real widget. The fixture lays three cards in one row, records the model's calls
 * in a view and replaces the clock with a fake one, so the gap between two clicks is exact.
 * Results are read from the model's state, its callbacks and the view's lists. DoubleClick takes
 * no position and TryToAddNewBlankCard takes only an index and a flag, so both depend on the press
 * that went before.
 */
#include "CorkboardTestSupport.h"

#include "clock/Clock.h"
#include "clock/TimerService.h"

#include <gtest/gtest.h>

namespace {

class CorkBoardInput : public ::testing::Test {
protected:
  void SetUp() override {
    // Three cards fill the first row, from x 14 to 814 and y 10 to 200. The point (900, 600) used
    // below is therefore on the empty board.
    FillBoard(board, 3);
    a = board.CardList()[0];
    b = board.CardList()[1];
  }
  // Points on the first card, in board (and control) coordinates.
  QPoint TitleOf(TCardObject* c) const { return QPoint(c->Left() + 100, c->Top() + 10); }
  // 60 pixels down lands in the text area, while the 10 pixels of TitleOf land in the title. Tests
  // that depend on the area need both offsets to stay inside their parts of the card.
  QPoint TextOf(TCardObject* c) const { return QPoint(c->Left() + 100, c->Top() + 60); }
  // The clock is not advanced between press and release, so the only time that passes between two
  // clicks is what a test adds with Advance.
  void Click(QPoint pt, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
    board.MouseDown(button, mods, pt);
    board.MouseUp(button, mods, pt);
  }

  // Order matters here: members are destroyed in reverse, so the board goes before the view it
  // points to, and the scoped clock before this handle on it.
  std::shared_ptr<qn::TFakeClock> clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped{clock};
  TRecordingView view;
  TCorkBoardModel board{nullptr, &view};
  TCardObject *a = nullptr, *b = nullptr;
};

// One sequence of presses in which each step starts from the selection the previous one left, so
// the steps can't be reordered. The return value tells whether a drag may start.
TEST_F(CorkBoardInput, PressTable) {
  // Left on a card that is not selected: select it and start the drag.
  EXPECT_TRUE(board.MouseDown(Qt::LeftButton, {}, Centre(a)));
  EXPECT_TRUE(board.IsOnlySelectedCard(a));
  EXPECT_EQ(view.EndEditorsCalls, 1);
  // Left on the selected card (its frame layer) with no editor open: nothing.
  EXPECT_FALSE(board.MouseDown(Qt::LeftButton, {}, Centre(a)));
  EXPECT_EQ(view.EndEditorsCalls, 1);
  view.EditorVisible = true;
  board.MouseDown(Qt::LeftButton, {}, Centre(a));
  // The same press as before, but with an editor reported visible it now closes the editors,
  // taking the count from 1 to 2.
  EXPECT_EQ(view.EndEditorsCalls, 2);
  // Right on another card selects it, no drag.
  EXPECT_FALSE(board.MouseDown(Qt::RightButton, {}, Centre(b)));
  EXPECT_TRUE(board.IsOnlySelectedCard(b));
  // With Ctrl held the press changes nothing.
  board.MouseDown(Qt::LeftButton, Qt::ControlModifier, Centre(a));
  EXPECT_TRUE(board.IsOnlySelectedCard(b));
  // Right on the empty board clears the selection.
  board.MouseDown(Qt::RightButton, {}, QPoint(900, 600));
  EXPECT_TRUE(board.SelectedCards().IsEmpty());
  EXPECT_EQ(board.LastMouseDownInfo().Card, nullptr);
  EXPECT_EQ(board.LastMouseDownInfo().X, 900);
}

TEST_F(CorkBoardInput, PressRecordsCardAreaAndTick) {
  board.MouseDown(Qt::LeftButton, {}, TitleOf(a));
  const TMouseInfo& m = board.LastMouseDownInfo();
  EXPECT_EQ(m.Card, a);
  EXPECT_EQ(m.CardArea, caCardTitle);
  EXPECT_EQ(m.Tick, clock->MonotonicMs());
}

TEST_F(CorkBoardInput, PressInTheFrameJustOutsideTheCardHitsTheSelection) {
  board.SelectACard(a, false, false);
  // 4 pixels left of the card: on the selection frame (grown by 6).
  EXPECT_FALSE(board.MouseDown(Qt::LeftButton, {}, QPoint(a->Left() - 4, a->Top() + 50)));
  EXPECT_TRUE(board.IsOnlySelectedCard(a));
}

// Each wait is checked against the 500 ms limit: 499 is too short, 500 is enough. The area must
// also match that of the previous release, so moving from title to text takes one click that does
// nothing before the next one edits the text.
TEST_F(CorkBoardInput, SlowSecondClickEditsAfter500ms) {
  Click(TitleOf(a));  // selects
  clock->Advance(499);
  Click(TitleOf(a));
  EXPECT_TRUE(view.TitleEdits.empty());
  clock->Advance(500);
  Click(TitleOf(a));
  EXPECT_EQ(view.TitleEdits, std::vector<TCardObject*>{a});
  clock->Advance(500);
  Click(TextOf(a));  // another area than the last release: nothing
  EXPECT_TRUE(view.TextEdits.empty());
  clock->Advance(500);
  Click(TextOf(a));
  EXPECT_EQ(view.TextEdits, std::vector<TCardObject*>{a});
}

// The waits of 600 ms are over the limit, so time can't be what prevents the edit. The Shift key
// does it in the first case, and a card move reported between press and release in the second.
TEST_F(CorkBoardInput, SlowSecondClickNeedsThePlainLeftButtonAndNoDrag) {
  Click(TitleOf(a));
  clock->Advance(600);
  Click(TitleOf(a), Qt::LeftButton, Qt::ShiftModifier);
  clock->Advance(600);
  board.MouseDown(Qt::LeftButton, {}, TitleOf(a));
  board.CardMovedByDesigner();
  board.MouseUp(Qt::LeftButton, {}, TitleOf(a));
  EXPECT_TRUE(view.TitleEdits.empty());
}

TEST_F(CorkBoardInput, DoubleClickDispatch) {
  board.MouseDown(Qt::LeftButton, {}, TitleOf(a));
  // The double click arrives between press and release and takes its card and area from that
  // press. Its request is posted to the view instead of calling StartEditCardTitle directly.
  board.DoubleClick();
  board.MouseUp(Qt::LeftButton, {}, TitleOf(a));
  board.MouseDown(Qt::LeftButton, {}, TextOf(b));
  board.DoubleClick();
  board.MouseUp(Qt::LeftButton, {}, TextOf(b));
  board.MouseDown(Qt::LeftButton, {}, QPoint(900, 600));
  board.DoubleClick();
  board.MouseUp(Qt::LeftButton, {}, QPoint(900, 600));
  ASSERT_EQ(view.Posted.size(), 3u);
  EXPECT_EQ(view.Posted[0].Request, TBoardRequest::EditCardTitle);
  EXPECT_EQ(view.Posted[0].Card, a);
  EXPECT_EQ(view.Posted[1].Request, TBoardRequest::EditCardText);
  EXPECT_EQ(view.Posted[1].Card, b);
  EXPECT_EQ(view.Posted[2].Request, TBoardRequest::AddCard);
}

TEST_F(CorkBoardInput, HotCardAndAreaFollowTheMouse) {
  std::vector<TCardObject*> hot;
  std::vector<TCardArea> areas;
  board.AfterHotCardChanged = [&](TCardObject* c) { hot.push_back(c); };
  board.AfterHotCardAreaChanged = [&](TCardObject*, TCardArea ar) { areas.push_back(ar); };
  board.MouseMove({}, TitleOf(a));
  board.MouseMove({}, TitleOf(a) + QPoint(5, 0));
  board.MouseMove({}, TextOf(a));
  board.MouseMove({}, QPoint(900, 600));
  // Four moves give two card changes: the step of 5 pixels within the title reports nothing.
  // Leaving the card reports a null card but no new area, so CurrentCardArea still holds the text
  // area afterwards.
  EXPECT_EQ(hot, (std::vector<TCardObject*>{a, nullptr}));
  EXPECT_EQ(areas, (std::vector<TCardArea>{caCardTitle, caCardText}));
  EXPECT_EQ(board.CurrentCardArea(), caCardText);
}

TEST_F(CorkBoardInput, KeysOfTheBoard) {
  board.KeyDown(Qt::Key_F2, {});  // nothing selected: nothing
  EXPECT_TRUE(view.TitleEdits.empty());
  board.SelectACard(b, false, false);
  board.KeyDown(Qt::Key_F2, {});
  board.KeyDown(Qt::Key_Space, {});
  EXPECT_EQ(view.TitleEdits, std::vector<TCardObject*>{b});
  EXPECT_EQ(view.TextEdits, std::vector<TCardObject*>{b});
  board.KeyDown(Qt::Key_Delete, {});
  EXPECT_EQ(Order(board.CardList()), QStringLiteral("1,3"));
}

TEST_F(CorkBoardInput, NewBlankCardWithoutHandlerOrObject) {
  EXPECT_FALSE(board.TryToAddNewBlankCard(-1, true));
  // This handler leaves the data object unset, which cancels the addition just as having no
  // handler does.
  board.OnAddCard = [](TCardDataObj&, bool&, QPoint, int) {};
  EXPECT_FALSE(board.TryToAddNewBlankCard(-1, true));
  EXPECT_EQ(board.CardList().Count(), 3);
}

TEST_F(CorkBoardInput, NewBlankCardAppendsAtThePressAndEditsItsTitle) {
  // Starts at -2, which is neither a valid index nor the -1 passed elsewhere, so a handler that
  // was not called would show.
  int askedIndex = -2;
  QPoint askedPos;
  board.OnAddCard = [&](TCardDataObj& o, bool&, QPoint pos, int idx) {
    o = Obj(9);
    askedPos = pos;
    askedIndex = idx;
  };
  TCardObject* added = nullptr;
  board.AfterCardAdded = [&](TCardObject* c) { added = c; };
  board.MouseDown(Qt::LeftButton, {}, QPoint(700, 500));
  EXPECT_TRUE(board.TryToAddNewBlankCard(17, true));
  // Index 17 lies past the three cards and is brought down to 3, the end of the list, before the
  // handler sees it.
  EXPECT_EQ(askedIndex, 3);
  EXPECT_EQ(askedPos, QPoint(700, 500));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->TopLeft(), QPoint(700, 500));
  EXPECT_TRUE(board.IsOnlySelectedCard(added));
  // Free-form: the title editor is asked for at once.
  ASSERT_EQ(view.Posted.size(), 1u);
  EXPECT_EQ(view.Posted[0].Request, TBoardRequest::EditCardTitle);
  EXPECT_EQ(view.Posted[0].Card, added);
}

TEST_F(CorkBoardInput, NewBlankCardWithoutTitleEdit) {
  board.OnAddCard = [](TCardDataObj& o, bool& editTitle, QPoint, int) {
    o = Obj(9);
    editTitle = false;
  };
  EXPECT_TRUE(board.TryToAddNewBlankCard(1, false));
  // Index 1 puts the new card before the one that held that place, and clearing editTitle in the
  // handler keeps the editor request from being posted.
  EXPECT_EQ(Order(board.CardList()), QStringLiteral("1,9,2,3"));
  EXPECT_TRUE(view.Posted.empty());
}

TEST_F(CorkBoardInput, ControlPointsFollowTheScrollOffset) {
  struct TScrolledView : TRecordingView {
    QPoint ScrollOffset() const override { return QPoint(0, -100); }
  } scrolled;
  board.SetView(&scrolled);
  // Board position is control position minus scroll offset: 10 - (-100) = 110. MouseDown takes
  // control coordinates and converts them the same way.
  EXPECT_EQ(board.VclControlPosToCardPos(QPoint(10, 10)), QPoint(10, 110));
  EXPECT_EQ(board.CardPosToControlPos(QPoint(10, 110)), QPoint(10, 10));
  board.MouseDown(Qt::LeftButton, {}, QPoint(100, 110));  // board y 210: below the only row
  EXPECT_EQ(board.LastMouseDownInfo().Card, nullptr);
  board.MouseDown(Qt::LeftButton, {}, QPoint(100, 0));  // board y 100: the first card
  EXPECT_EQ(board.LastMouseDownInfo().Card, a);
  // The scrolled view is a local and dies before the fixture's board, so the board must let go of
  // it here.
  board.SetView(nullptr);
}

}  // namespace
