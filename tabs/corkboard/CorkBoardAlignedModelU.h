// The grid board: while AlignToGrid is on it keeps the cards in the flowing
// grid after every change, moves the selection with the keyboard and
// reorders cards dropped on the insert indicator.
#pragma once

#include "CorkBoardModelU.h"

class TCorkBoardAlignedModel : public TCorkBoardModel {
public:
  TCorkBoardAlignedModel(ICorkboardImageProvider* aImagesProvider = nullptr, ICorkBoardView* aView = nullptr);

  // Raised after a drag reorder: the moved cards and the card they now
  // follow (nil: at the front).
  std::function<void(const TQnCardList& aChangedCards, TCardObject* aInsertAfter)> AfterCardGridPosChanged;

  TCardInsertPointObject& InsertIndicator() { return FInsertIndicator; }
  bool Dragging() const { return FDragging; }

  bool DeleteACard(TCardObject* aCard, bool aRepaint, bool aGenEvent, bool aReArrangeBoard) override;
  bool DeleteSelectedCard(bool aGenEvent) override;
  bool TryToAddNewBlankCard(int aIdx, bool aSelectCard) override;
  void SetControlSize(QSize aSize) override;

  bool MouseDown(Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, QPoint aPt) override;
  void MouseMove(Qt::KeyboardModifiers aShift, QPoint aPt) override;
  void MouseUp(Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, QPoint aPt) override;
  void KeyDown(int aKey, Qt::KeyboardModifiers aShift) override;

  // Where dropped cards would land for a pointer in board coordinates: true
  // with the card they would follow and the indicator's corner, false when
  // no drop applies there.
  bool FindInsertPoint(QPoint aBoardPt, TCardObject*& aInsertAfter, QPoint& aIndicatorPos) const;

private:
  // The target a navigation key selects; false for keys that navigate not.
  bool NavigationTarget(int aKey, Qt::KeyboardModifiers aShift, TCardObject*& aTarget) const;
  void HideIndicator();

  TCardInsertPointObject FInsertIndicator;
  bool FDragging = false;
};
