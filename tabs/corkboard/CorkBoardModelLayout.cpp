// The flowing grid, its animated move and the board's size.
#include "CorkBoardModelU.h"

#include <algorithm>

// With s(n) equal to n, cards 260 wide and a control 600 wide, the limit is 597. Cards at x 20 and
// 290 end at 280 and 550 and fit; one at 560 would end at 820 and wraps.
bool TCorkBoardModel::NeedsWrap(int x) const { return x + s(FCardWidth) > FControlSize.width() - s(3); }

// Stores each target in CalculatedPos without moving a card. The result tells whether a visible
// card stands off its target or changes row or column.
bool TCorkBoardModel::CalcCardPositions() {
  const int w = s(FCardWidth), h = s(FCardHeight);
  int x = s(HorzMargin), y = s(VertMargin), row = 0, column = 0, firstRowCount = 0;
  FActualHorzCardCount = 0;
  bool changed = false;
  // A row only wraps once it holds a card: a narrow board with a hidden
  // first card must not begin with an empty row.
  auto wrapIfNeeded = [&] {
    if (column == 0 || !NeedsWrap(x)) return;
    x = s(HorzMargin);
    y += h + CardVertSpacing;
    ++row;
    // Set at the first wrap only, so it stays 0 while the first row still has room.
    if (FActualHorzCardCount == 0) FActualHorzCardCount = firstRowCount;
    column = 0;
  };
  for (TCardObject* c : FCardList) {
    if (!c->Visible()) {
      // No lookup by row and column finds -1, and GetAboveCard and GetBelowCard turn such a card
      // away.
      c->Row = c->Column = -1;
      continue;
    }
    wrapIfNeeded();
    const QPoint target(x, y);
    c->CalculatedPos = target;
    // Must come before Row and Column are overwritten, or a changed slot would go unnoticed.
    if (c->TopLeft() != target || c->Row != row || c->Column != column) changed = true;
    c->Row = row;
    c->Column = column;
    if (row == 0) ++firstRowCount;
    x += w + CardHorzSpacing;
    ++column;
  }
  // One more wrap test, so that the free slot is where another card would really land, at the
  // start of a new row if this one is full.
  wrapIfNeeded();
  FNextFreeSlot = {x, y, x + w, y + h};
  return changed;
}

bool TCorkBoardModel::ArrangeCards(bool aCalcOnly, bool aForceDisableAnimation, bool aGenerateCardArrangedEvent) {
  if (FCardList.IsEmpty()) return false;
  const bool changed = CalcCardPositions();
  // Even a calculation alone has by now updated rows, columns and the free slot.
  if (aCalcOnly || !changed) return changed;
  if (!EnableAnimatedMove || aForceDisableAnimation) {
    // A timer left running would go on stepping the cards that are put in place here.
    StopAnimation();
    for (TCardObject* c : FCardList)
      if (c->TopLeft() != c->CalculatedPos) c->Position(c->CalculatedPos);
    ResizeBitmap();
    FView->RepaintBoard();
    if (aGenerateCardArrangedEvent && AfterCardsArranged) AfterCardsArranged();
    return changed;
  }
  // The animated path does not consult aGenerateCardArrangedEvent; AnimationTick raises the event
  // on its last step.
  for (TCardObject* c : FCardList) {
    c->CalcAnimatedMoveSteps();
    c->AnimatedMoveCurrentStep = 0;
  }
  // A running timer is kept and picks up the new steps. Starting another would overwrite the only
  // id by which StopAnimation can reach the first.
  if (!IsAnimating())
    FAnimationTimer = qn::TimerService()->Start(nullptr, AnimationIntervalMs, false, [this] { AnimationTick(); });
  return changed;
}

bool TCorkBoardModel::IsAnimating() const {
  return FAnimationTimer != 0 && qn::TimerService()->IsActive(FAnimationTimer);
}

void TCorkBoardModel::StopAnimation() {
  if (FAnimationTimer) qn::TimerService()->Stop(FAnimationTimer);
  FAnimationTimer = 0;
}

void TCorkBoardModel::AnimationTick() {
  bool finished = false;
  BeginUpdate();
  try {
    // All cards advance together, so the first to finish means all have.
    for (TCardObject* c : FCardList)
      if ((finished = c->MoveToNextAnimatedStep())) break;
  } catch (...) {
    // The count must come down on a throw too, or IsUpdating would stay true.
    EndUpdate();
    throw;
  }
  EndUpdate();
  FView->RepaintBoard();
  if (!finished) return;
  // Stopped before the event, so that a handler which arranges the cards again can start a fresh
  // timer.
  StopAnimation();
  ResizeBitmap();
  if (!FCardList.IsEmpty() && AfterCardsArranged) AfterCardsArranged();
  if (FEditNewCardTitleAfterAnimation && GetLastSelectedCard()) {
    FEditNewCardTitleAfterAnimation = false;
    FView->PostBoardRequest(TBoardRequest::EditCardTitle, GetLastSelectedCard());
  }
}

int TCorkBoardModel::GetMinBoardPixWidth() const {
  TCardRect all;
  for (TCardObject* c : FCardList) all = all.United(c->GetCardRect(false));
  return std::max(s(FCardWidth) + 2 * s(CardHorzSpacing), all.Right + s(CardHorzSpacing));
}

int TCorkBoardModel::GetMinBoardPixHeight() const {
  TCardRect all;
  for (TCardObject* c : FCardList) all = all.United(c->GetCardRect(false));
  return std::max(FCardHeight + 2 * CardVertSpacing, all.Bottom + CardVertSpacing);
}

// With HorzCardCount 3, default sizes and s(n) equal to n, the width is 40 + 3 x 270 = 850,
// however wide the control is.
QSize TCorkBoardModel::BoardSize() const {
  // A fixed count of columns or rows sizes the board for that many cards.
  const int w = HorzCardCount > 0 ? 2 * s(HorzMargin) + HorzCardCount * (s(FCardWidth) + CardHorzSpacing)
                                  : std::max(GetMinBoardPixWidth(), FControlSize.width());
  const int h = VertCardCount > 0 ? 2 * s(VertMargin) + VertCardCount * (s(FCardHeight) + CardVertSpacing)
                                  : std::max(GetMinBoardPixHeight(), FControlSize.height());
  return QSize(w, h);
}

void TCorkBoardModel::ResizeBitmap() {
  FBitmapSize = BoardSize();
  FView->BoardSizeChanged(FBitmapSize);
}

void TCorkBoardModel::SetControlSize(QSize aSize) {
  FControlSize = aSize;
  // Only the board's size is brought up to date here; the cards keep their places until
  // ArrangeCards runs.
  if (BoardSize() != FBitmapSize) ResizeBitmap();
}

void TCorkBoardModel::SetBoardSize(int aWidth, int aHeight) {
  if (aWidth == HorzCardCount && aHeight == VertCardCount && aWidth >= 0 && aHeight >= 0) return;
  // Negative counts become 0, which makes BoardSize follow the cards and the control instead.
  HorzCardCount = std::max(aWidth, 0);
  VertCardCount = std::max(aHeight, 0);
  ResizeBitmap();
}
