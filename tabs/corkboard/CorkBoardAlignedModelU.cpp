/*
 * Adds a grid layout, drag and drop with an insert indicator, and keyboard navigation to the base
 * board model. A press arms FDragging when cards are selected, each move lets FindInsertPoint
 * place or hide the indicator, and the release moves the selected cards behind InsertAfterCard.
 * The indicator's visibility doubles as the sign that there is a valid drop point, so it must be
 * read before it is hidden. Overrides run the base handler first where they depend on the
 * selection or cards it leaves behind.
 */
#include "CorkBoardAlignedModelU.h"

#include <algorithm>
#include <optional>

TCorkBoardAlignedModel::TCorkBoardAlignedModel(ICorkboardImageProvider* aImagesProvider, ICorkBoardView* aView)
    : TCorkBoardModel(aImagesProvider, aView), FInsertIndicator(this) {
  AlignToGrid = true;
}

bool TCorkBoardAlignedModel::DeleteACard(TCardObject* aCard, bool aRepaint, bool aGenEvent, bool aReArrangeBoard) {
  // Done before the base call, so that the indicator does not keep pointing at a card that is
  // going away.
  if (aCard && FInsertIndicator.InsertAfterCard == aCard) FInsertIndicator.InsertAfterCard = nullptr;
  return TCorkBoardModel::DeleteACard(aCard, aRepaint, aGenEvent, aReArrangeBoard);
}

bool TCorkBoardAlignedModel::DeleteSelectedCard(bool aGenEvent) {
  const bool result = TCorkBoardModel::DeleteSelectedCard(aGenEvent);
  if (result && AlignToGrid) ArrangeCards(false, false, true);
  return result;
}

bool TCorkBoardAlignedModel::TryToAddNewBlankCard(int aIdx, bool aSelectCard) {
  const bool result = TCorkBoardModel::TryToAddNewBlankCard(aIdx, aSelectCard);
  if (!AlignToGrid) return result;
  // Runs even when no card was added; the result still reports the base's answer.
  ArrangeCards(false, false, true);
  return result;
}

void TCorkBoardAlignedModel::SetControlSize(QSize aSize) {
  TCorkBoardModel::SetControlSize(aSize);
  if (!CardList().IsEmpty() && AlignToGrid) ArrangeCards(false, false, true);
}

bool TCorkBoardAlignedModel::MouseDown(Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, QPoint aPt) {
  const bool pass = TCorkBoardModel::MouseDown(aButton, aShift, aPt);
  if (AlignToGrid) {
    // Read after the base handler, which may have changed the selection. A plain click arms it
    // too, since no distance is checked.
    FDragging = !SelectedCards().IsEmpty();
    HideIndicator();
    FInsertIndicator.InsertAfterCard = nullptr;
  }
  return pass;
}

// Tries three places in order and takes the first hit. On false neither output has been written,
// so the caller must not use them.
bool TCorkBoardAlignedModel::FindInsertPoint(QPoint aBoardPt, TCardObject*& aInsertAfter,
                                             QPoint& aIndicatorPos) const {
  const int halfH = CardHorzSpacing / 2, halfV = CardVertSpacing / 2;
  const TCardObject* pressed = LastMouseDownInfo().Card;
  // 1. The empty place to the right of a full row's last card. The board's
  // size walks every card: taken once, and only when a row end is near.
  std::optional<TCardRect> bitmap;
  for (TCardObject* c : CardList()) {
    // Column counts from 0: with 4 cards in a row only column 3 passes. Selected cards are skipped
    // because they are the ones being moved.
    if (SelectedCards().CardInList(c) || c->Column + 1 != ActualHorzCardCount()) continue;
    const TCardRect r = c->GetCardRect(false);
    if (aBoardPt.y() < r.Top || aBoardPt.y() >= r.Bottom || aBoardPt.x() < r.Right) continue;
    if (!bitmap) bitmap = TCardRect{0, 0, BoardSize().width(), BoardSize().height()};
    // One card width to the right of the card, then clipped to the board; with no room left the
    // area is empty and contains no point.
    TCardRect area{r.Right, r.Top, r.Right + r.Width(), r.Bottom};
    area = {std::max(area.Left, bitmap->Left), std::max(area.Top, bitmap->Top),
            std::min(area.Right, bitmap->Right), std::min(area.Bottom, bitmap->Bottom)};
    if (area.Contains(aBoardPt)) {
      aInsertAfter = c;
      aIndicatorPos = QPoint(area.Left + halfH, area.Top);
      return true;
    }
  }
  // 2. On a card (or in the gap before it): the dropped cards go before it.
  const auto& list = CardList();
  for (int i = 0; i < list.Count(); ++i) {
    TCardObject* c = list[i];
    if (SelectedCards().CardInList(c)) continue;
    // The full spacing on the left covers the gap between two cards, while half of it above and
    // below splits the gap between rows.
    if (!c->GetCardRect(false).Inflated(CardHorzSpacing, halfV, 0, halfV).Contains(aBoardPt)) continue;
    // Null for the first card, which means the drop goes to the front.
    TCardObject* before = i > 0 ? list[i - 1] : nullptr;
    // Right after the pressed card nothing would move.
    if (pressed && before == pressed) return false;
    aInsertAfter = before;
    aIndicatorPos = QPoint(c->Left() - halfH, c->Top());
    return true;
  }
  // 3. The next free slot, after the last card.
  if (NextFreeSlot().Inflated(halfH, halfV, halfH, halfV).Contains(aBoardPt) && pressed != GetLastCard()) {
    aInsertAfter = GetLastCard();
    aIndicatorPos = QPoint(NextFreeSlot().Left - halfH, NextFreeSlot().Top);
    return true;
  }
  return false;
}

void TCorkBoardAlignedModel::MouseMove(Qt::KeyboardModifiers aShift, QPoint aPt) {
  TCorkBoardModel::MouseMove(aShift, aPt);
  if (!AlignToGrid || !FDragging || !AllCardsVisible()) return;
  TCardObject* after = nullptr;
  QPoint pos;
  if (FindInsertPoint(VclControlPosToCardPos(aPt), after, pos)) {
    FInsertIndicator.InsertAfterCard = after;
    FInsertIndicator.Position(pos);
    FInsertIndicator.SetVisible(true);
    View().RepaintBoard();
  } else {
    HideIndicator();
  }
}

void TCorkBoardAlignedModel::MouseUp(Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, QPoint aPt) {
  TCorkBoardModel::MouseUp(aButton, aShift, aPt);
  if (!AlignToGrid || !FDragging) return;
  // Both values are taken now because HideIndicator below clears the visibility, while the
  // callback still needs to know about the drop.
  const bool dropped = FInsertIndicator.Visible();
  TCardObject* after = FInsertIndicator.InsertAfterCard;
  if (dropped) {
    TQnCardList& list = MutableCardList();
    // All selected cards leave the list before the index is looked up, or it would be too high.
    // Moving B behind C in A B C D: the list becomes A C D, C has index 1, so B goes in at 2 and
    // gives A C B D.
    for (TCardObject* c : SelectedCards()) list.Extract(c);
    int at = after ? list.IndexOf(after) + 1 : 0;
    // Counting up keeps the dropped cards in selection order.
    for (TCardObject* c : SelectedCards()) list.Insert(at++, c);
  }
  // Also runs without a drop, so that cards go back to their grid places; the callback then sees
  // the list and layout already settled.
  ArrangeCards(false, false, true);
  if (dropped && AfterCardGridPosChanged) AfterCardGridPosChanged(SelectedCards(), after);
  HideIndicator();
  FDragging = false;
}

void TCorkBoardAlignedModel::HideIndicator() {
  // Leaving early saves a repaint on each move that finds no insert point.
  if (!FInsertIndicator.Visible()) return;
  FInsertIndicator.SetVisible(false);
  View().RepaintBoard();
}

// True means the key is a navigation key, even if aTarget is null; false leaves aTarget as it was.
bool TCorkBoardAlignedModel::NavigationTarget(int aKey, Qt::KeyboardModifiers aShift, TCardObject*& aTarget) const {
  TCardObject* sel = GetLastSelectedCard();
  const bool shift = aShift & Qt::ShiftModifier;
  const bool plain = !(aShift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  const bool shiftOnly = shift && !(aShift & (Qt::ControlModifier | Qt::AltModifier));
  // Qt usually reports Shift+Tab as Key_Backtab, so the backward branch below accepts both forms.
  if ((aKey == Qt::Key_Tab && plain) || (aKey == Qt::Key_Right && plain))
    aTarget = NextCard(sel);
  else if ((aKey == Qt::Key_Tab && shiftOnly) || (aKey == Qt::Key_Backtab && !(aShift & (Qt::ControlModifier | Qt::AltModifier))) ||
           (aKey == Qt::Key_Left && plain))
    aTarget = PreviousCard(sel);
  else if (aKey == Qt::Key_Up && plain)
    aTarget = GetAboveCard(sel);
  else if (aKey == Qt::Key_Down && plain)
    aTarget = GetBelowCard(sel);
  else if (aKey == Qt::Key_Home && plain)
    aTarget = GetFirstCard();
  else if (aKey == Qt::Key_End && plain)
    aTarget = GetLastCard();
  else
    return false;
  return true;
}

void TCorkBoardAlignedModel::KeyDown(int aKey, Qt::KeyboardModifiers aShift) {
  TCorkBoardModel::KeyDown(aKey, aShift);
  // Insert works with or without the grid, and returns before navigation is tried.
  if (aKey == Qt::Key_Insert && !(aShift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
    TryToAddNewBlankCard(-1, true);
    return;
  }
  TCardObject* target = nullptr;
  // A null target leaves the selection as it is.
  if (AlignToGrid && NavigationTarget(aKey, aShift, target) && target) SelectACard(target, true, true);
}
