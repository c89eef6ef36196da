// What a press, a release, a double click and a key decide on the board.
#include "CorkBoardModelU.h"

#include "clock/Clock.h"

namespace {
// Meta or keypad flags are not in this mask, so a press carrying only those still counts as a
// plain click.
constexpr Qt::KeyboardModifiers ShiftCtrlAlt = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
}

TCardObject* TCorkBoardModel::CardAt(QPoint aBoardPt, bool* aOnDesigner) const {
  if (aOnDesigner) *aOnDesigner = false;
  // The selected card's frame lies above every card and reaches beyond it.
  if (TCardObject* sel = GetLastSelectedCard(); sel && sel->Visible() &&
                                                sel->Geometry().DesignerFrameOuter().Contains(aBoardPt)) {
    if (aOnDesigner) *aOnDesigner = true;
    return sel;
  }
  // FZOrder holds the front-most card last, so the walk runs backwards and its first hit is the
  // card seen on top.
  const auto& z = FZOrder.Items();
  for (auto it = z.rbegin(); it != z.rend(); ++it)
    if ((*it)->Visible() && (*it)->HitTest(aBoardPt)) return *it;
  return nullptr;
}

TMouseInfo TCorkBoardModel::RecordMouse(Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, QPoint aPt,
                                        QPoint aBoardPt, TCardObject* aCard) const {
  // X and Y keep the space the caller passes, which is control coordinates from MouseDown and
  // board coordinates from MouseUp. The area always comes from aBoardPt.
  TMouseInfo m;
  m.Button = aButton;
  m.Shift = aShift;
  m.X = aPt.x();
  m.Y = aPt.y();
  m.Card = aCard;
  m.CardArea = aCard ? aCard->GetCardAreaByPosition(aBoardPt.x(), aBoardPt.y()) : caUnknown;
  m.Tick = qn::Clock().MonotonicMs();
  return m;
}

bool TCorkBoardModel::MouseDown(Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, QPoint aPt) {
  const QPoint boardPt = VclControlPosToCardPos(aPt);
  bool onDesigner = false;
  TCardObject* card = CardAt(boardPt, &onDesigner);
  // Reset at each press, so that MouseUp judges only a move made during this press.
  FCardMovedByDesigner = false;
  bool passToDesigner = false;
  // With Shift, Ctrl or Alt held, the press is recorded below but leaves the selection and the
  // editors as they are.
  if (!(aShift & ShiftCtrlAlt)) {
    const bool left = aButton == Qt::LeftButton, right = aButton == Qt::RightButton;
    if ((left || right) && !card) {
      FView->EndAllTextEditors();
      ClearSelection(true);
    } else if (left && card && !onDesigner && card != GetLastSelectedCard()) {
      FView->EndAllTextEditors();
      SelectACard(card, false, true);
      passToDesigner = true;  // the drag starts with this very press
    } else if (right && card) {
      FView->EndAllTextEditors();
      SelectACard(card, false, true);
    } else if (left && onDesigner && FView->AnyTextEditorVisible()) {
      FView->EndAllTextEditors();
    }
  }
  FLastMouseDownInfo = RecordMouse(aButton, aShift, aPt, boardPt, card);
  return passToDesigner;
}

void TCorkBoardModel::MouseMove(Qt::KeyboardModifiers, QPoint aPt) {
  const QPoint boardPt = VclControlPosToCardPos(aPt);
  SetHotCard(CardAt(boardPt));
  if (!FHotCard) return;
  const TCardArea area = FHotCard->GetCardAreaByPosition(boardPt.x(), boardPt.y());
  if (area == FCurrentCardArea) return;
  FCurrentCardArea = area;
  if (AfterHotCardAreaChanged) AfterHotCardAreaChanged(FHotCard, area);
}

void TCorkBoardModel::MouseUp(Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, QPoint aPt) {
  const QPoint boardPt = VclControlPosToCardPos(aPt);
  // DoubleClick only sets this flag and the work waits for the release. Dropping the flag first
  // leaves the next release an ordinary one.
  if (FDblClickPending) {
    FDblClickPending = false;
    HandleDblClick();
  } else if (!FCardMovedByDesigner) {
    RunSlowSecondClick(aButton, aShift, boardPt);
  }
  // Written last because RunSlowSecondClick compares against the previous release. Stored earlier,
  // the elapsed time would be about 0 and never reach SlowSecondClickMs.
  FLastMouseUpInfo = RecordMouse(aButton, aShift, boardPt, boardPt, GetLastSelectedCard());
}

void TCorkBoardModel::RunSlowSecondClick(Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, QPoint aBoardPt) {
  // A second, slow click on the title or text of the selected card edits it;
  // a quick one is left to the double click.
  if (aButton != Qt::LeftButton || (aShift & ShiftCtrlAlt)) return;
  TCardObject* card = GetLastSelectedCard();
  // The click that first selects a card does not edit it, as the previous release then recorded
  // another card or none.
  if (!card || card != FLastMouseUpInfo.Card) return;
  // Each release restarts the wait. With releases at 1000, 1300 and 1900 ms, the second is 300 ms
  // after the first and does nothing, while the third is 600 ms after the second and may edit.
  if (qn::Clock().MonotonicMs() - FLastMouseUpInfo.Tick < SlowSecondClickMs) return;
  const TCardArea area = card->GetCardAreaByPosition(aBoardPt.x(), aBoardPt.y());
  if (area != FLastMouseUpInfo.CardArea) return;
  if (area == caCardTitle) FView->StartEditCardTitle(card);
  if (area == caCardText) FView->StartEditCardText(card);
}

void TCorkBoardModel::HandleDblClick() {
  // The press record is in control coordinates, so it is converted again here with the current
  // scroll offset.
  const QPoint boardPt = VclControlPosToCardPos(QPoint(FLastMouseDownInfo.X, FLastMouseDownInfo.Y));
  if (TCardObject* card = FLastMouseDownInfo.Card) {
    if (card->IsPointInTitleRect(boardPt))
      FView->PostBoardRequest(TBoardRequest::EditCardTitle, card);
    else if (card->IsPointInTextRect(boardPt))
      FView->PostBoardRequest(TBoardRequest::EditCardText, card);
    // A double click on a card outside its title and text ends here, so that it does not count as
    // one on the empty board and ask for a new card.
    return;
  }
  FView->PostBoardRequest(TBoardRequest::AddCard, nullptr);
}

void TCorkBoardModel::KeyDown(int aKey, Qt::KeyboardModifiers) {
  switch (aKey) {
    case Qt::Key_Delete: DeleteSelectedCard(true); break;
    case Qt::Key_F2:
      if (GetLastSelectedCard()) FView->StartEditCardTitle(GetLastSelectedCard());
      break;
    case Qt::Key_Space:
      if (GetLastSelectedCard()) FView->StartEditCardText(GetLastSelectedCard());
      break;
    default: break;
  }
}
