/*
 * Keeps the board's cards and everything that points at them. One vector owns the cards, while the
 * layout order, the painting order, the selection, the hot card and the mouse records hold plain
 * pointers, so a deletion clears all of these before the card is freed. Text, new data and vetoes
 * come from optional callbacks, and drawing and scrolling go to the view. Selecting a card also
 * brings it to the front of the painting order. Navigation by row and column relies on the slots
 * stored by the last layout pass.
 */
#include "CorkBoardModelU.h"

#include "clock/Clock.h"

#include <algorithm>

QPoint ScrollIntoViewDelta(const TCardRect& aRect, const TCardRect& aViewport, bool aConsiderWidth,
                           bool aConsiderHeight, int aXMargin, int aYMargin) {
  // When both edges stick out, the left or top one wins, since it is tested first.
  auto shift = [](int lo, int hi, int vlo, int vhi) {
    if (lo < vlo) return lo - vlo;
    if (hi > vhi) return hi - vhi;
    return 0;
  };
  int dx = aConsiderWidth ? shift(aRect.Left, aRect.Right, aViewport.Left, aViewport.Right) : 0;
  int dy = aConsiderHeight ? shift(aRect.Top, aRect.Bottom, aViewport.Top, aViewport.Bottom) : 0;
  // The margin is added only to a real scroll, so a card in full view causes none. With a viewport
  // from 0 to 500, a card from 450 to 710 and a margin of 10, the shift is 210 and the result 220.
  if (dx != 0) dx += dx < 0 ? -aXMargin : aXMargin;
  if (dy != 0) dy += dy < 0 ? -aYMargin : aYMargin;
  return QPoint(dx, dy);
}

// FNoView stands in for a missing view, so FView is never null and the calls on it need no test.
TCorkBoardModel::TCorkBoardModel(ICorkboardImageProvider* aImagesProvider, ICorkBoardView* aView)
    : ImagesProvider(aImagesProvider), FView(aView ? aView : &FNoView) {}

// The timer's callback captures this object and must not outlive it.
TCorkBoardModel::~TCorkBoardModel() { StopAnimation(); }

// ---- IBoard

void TCorkBoardModel::AskText(const std::function<void(TCardObject*, QString&)>& aEvent, TCardObject* aCard,
                              QString& aText) {
  // Without a handler or a card the text stays as the caller set it, so callers can pass in a
  // default.
  if (aEvent && aCard) aEvent(aCard, aText);
}

void TCorkBoardModel::GetCardText(TCardObject* aCard, QString& aText) { AskText(OnGetCardText, aCard, aText); }
void TCorkBoardModel::GetCardTitle(TCardObject* aCard, QString& aTitle) { AskText(OnGetCardTitle, aCard, aTitle); }
void TCorkBoardModel::GetCardBkImageName(TCardObject* aCard, QString& aName) {
  AskText(OnGetCardBkImageName, aCard, aName);
}
void TCorkBoardModel::GetFileExt(TCardObject* aCard, QString& aExt) { AskText(OnGetFileExt, aCard, aExt); }
void TCorkBoardModel::GetCardTitleAsHtml(TCardObject* aCard, QString& aHtml) {
  AskText(OnGetCardTitleAsHtml, aCard, aHtml);
}
void TCorkBoardModel::GetCardFooterAsHtml(TCardObject* aCard, QString& aHtml) {
  AskText(OnGetCardFooterAsHtml, aCard, aHtml);
}
void TCorkBoardModel::GetCardTextAsHtml(TCardObject* aCard, QString& aHtml) {
  AskText(OnGetCardTextAsHtml, aCard, aHtml);
}

bool TCorkBoardModel::IsCardStack(TCardObject* aCard) {
  bool stack = false;
  if (OnCheckIsCardStack && aCard) OnCheckIsCardStack(aCard, stack);
  return stack;
}

void TCorkBoardModel::GetCardStampText(TCardObject* aCard, QString& aText, QRgb& aColor) {
  if (OnGetCardStampTextEvent && aCard) OnGetCardStampTextEvent(aCard, aText, aColor);
}

void TCorkBoardModel::DrawHtml(const QString& aHtml, QPainter& aPainter, const TCardRect& aRect) {
  if (HtmlDrawer) HtmlDrawer(aHtml, aPainter, aRect);
}

void TCorkBoardModel::SetBoardScale(float Value) {
  if (Value != FBoardScale) {
    BeginUpdate();
    // Stored before the cards are told, so that a card asking for BoardScale from its own handler
    // gets the new value.
    FBoardScale = Value;
    for (const auto& c : FCards) c->BoardScaleChanged();
    EndUpdate();
  }
  ArrangeCards(false, false, true);
}

// ---- cards

TCardObject* TCorkBoardModel::AddCard(TCardDataObj aDataSrc, QPoint aPoint, bool aGenerateEvents,
                                      bool aScrollCardIntoView, bool aSelectCard, int aIdx) {
  // The vector may move its entries as it grows, but the cards stay at their addresses, so the
  // plain pointers in the other lists remain valid.
  FCards.push_back(std::make_unique<TCardObject>(ImagesProvider, this));
  TCardObject* card = FCards.back().get();
  card->DataSourceObj = aDataSrc;
  card->Position(aPoint);
  FCardList.Insert(aIdx, card);
  FZOrder.Add(card);
  FView->RepaintCard(card);
  // aGenerateEvents governs only the selection event here; AfterCardAdded is raised by
  // TryToAddNewBlankCard.
  if (aSelectCard) SelectACard(card, aScrollCardIntoView, aGenerateEvents);
  return card;
}

void TCorkBoardModel::ForgetCard(TCardObject* aCard) {
  // Dropped without raising AfterHotCardChanged, so listeners do not hear of the loss from here.
  if (FHotCard == aCard) FHotCard = nullptr;
  // The press and release records would otherwise keep a freed card.
  if (FLastMouseDownInfo.Card == aCard) FLastMouseDownInfo.Card = nullptr;
  if (FLastMouseUpInfo.Card == aCard) FLastMouseUpInfo.Card = nullptr;
  FView->UnbindEditors(aCard);
  FSelectedCards.Extract(aCard);
  FCardList.Extract(aCard);
  FZOrder.Extract(aCard);
}

bool TCorkBoardModel::DeleteACard(TCardObject* aCard, bool aRepaint, bool aGenEvent, bool aReArrangeBoard) {
  // Compares addresses without reading aCard, so a pointer the board does not own just gives
  // false.
  const auto rit = std::find_if(FCards.rbegin(), FCards.rend(), [&](const auto& c) { return c.get() == aCard; });
  if (!aCard || rit == FCards.rend()) return false;
  // The base of a reverse iterator lies one past its element, hence the extra step. For the last
  // of five cards, base alone is index 5 and after the step it is index 4.
  const auto it = std::next(rit).base();
  const bool wasInList = FCardList.CardInList(aCard);
  // Taken before the card is freed, because AfterCardDeleted reports the data object and not the
  // card.
  const TCardDataObj data = aCard->DataSourceObj;
  // Has to run before the erase, while the pointer still names a living card that the view can
  // unbind its editors from.
  ForgetCard(aCard);
  FCards.erase(it);
  if (aReArrangeBoard) ArrangeCards(false, false, true);
  if (aRepaint) FView->RepaintBoard();
  if (aGenEvent && AfterCardDeleted) AfterCardDeleted(data);
  return wasInList;
}

bool TCorkBoardModel::DeleteSelectedCard(bool aGenEvent) {
  if (FSelectedCards.IsEmpty()) return false;
  // A copy, since each deletion takes its card out of FSelectedCards during the loop.
  const std::vector<TCardObject*> selected = FSelectedCards.Items();
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    // A handler may have deleted this card already: ask the selection first.
    if (!FSelectedCards.CardInList(*it)) continue;
    bool accepted = true, clientDeleted = false;
    if (aGenEvent && BeforeDeleteCard) BeforeDeleteCard(*it, accepted, clientDeleted);
    // The selection is asked again because BeforeDeleteCard may have removed or deselected the
    // card without setting clientDeleted.
    if (accepted && !clientDeleted && FSelectedCards.CardInList(*it)) DeleteACard(*it, false, aGenEvent, false);
  }
  // True means that something was selected, even if the handler refused the deletion. The board is
  // neither arranged nor repainted here.
  return true;
}

bool TCorkBoardModel::ClearCards(bool aRepaint, bool aGenEvent) {
  ClearSelection(false);
  while (!FCardList.IsEmpty()) DeleteACard(FCardList.Last(), false, aGenEvent, false);
  if (aRepaint) FView->RepaintBoard();
  return FCardList.IsEmpty();
}

bool TCorkBoardModel::TryToAddNewBlankCard(int aIdx, bool aSelectCard) {
  if (!OnAddCard) return false;
  // An index outside the list means the end, which is how the -1 from HandleDblClickOnEmptyArea
  // appends a card.
  if (aIdx < 0 || aIdx >= FCardList.Count()) aIdx = FCardList.Count();
  TCardDataObj data = nullptr;
  bool editTitle = true;
  const QPoint pos(FLastMouseDownInfo.X, FLastMouseDownInfo.Y);
  OnAddCard(data, editTitle, pos, aIdx);
  // No data object, no card: a handler cancels the addition by leaving data null.
  if (!data) return false;
  TCardObject* card = AddCard(data, pos, true, false, aSelectCard, aIdx);
  ResizeBitmap();
  if (AfterCardAdded) AfterCardAdded(card);
  if (editTitle) {
    // In the animated grid the title editor waits until the cards settle.
    if (AlignToGrid && EnableAnimatedMove)
      FEditNewCardTitleAfterAnimation = true;
    else
      FView->PostBoardRequest(TBoardRequest::EditCardTitle, card);
  }
  return true;
}

// ---- selection and hot card

bool TCorkBoardModel::IsOnlySelectedCard(const TCardObject* aCard) const {
  return aCard && FSelectedCards.Count() == 1 && FSelectedCards.First() == aCard;
}

bool TCorkBoardModel::SelectACard(TCardObject* aCard, bool aScrollCardIntoView, bool aGenerateEvents) {
  if (!aCard) return false;
  if (aScrollCardIntoView) {
    // Scrolling comes before the test for an unchanged selection, so asking again for the selected
    // card still brings it into view.
    const QPoint d = ScrollIntoViewDelta(aCard->GetCardRect(false), FView->Viewport(), true, true, 10, 10);
    if (!d.isNull()) FView->ScrollBy(d.x(), d.y());
  }
  // Selecting the same card again raises no event and leaves the painting order alone.
  if (IsOnlySelectedCard(aCard)) return true;
  ClearSelection(false);
  // Taken out and added at the end, the card becomes the front-most in painting and in CardAt.
  FZOrder.Extract(aCard);
  FZOrder.Add(aCard);
  FSelectedCards.Add(aCard);
  FView->RepaintCard(aCard);
  if (aGenerateEvents && AfterCardsSelected) AfterCardsSelected(FSelectedCards);
  return true;
}

void TCorkBoardModel::ClearSelection(bool aRepaint) {
  const bool had = !FSelectedCards.IsEmpty();
  FSelectedCards.Clear();
  if (had && aRepaint) FView->RepaintBoard();
}

void TCorkBoardModel::ClearCardDesigners(bool aUpdateUI, bool aClearForHiddenCardsOnly) {
  if (!aClearForHiddenCardsOnly) return ClearSelection(aUpdateUI);
  bool freed = false;
  // Walks a copy because Extract shrinks the list. Extract stands before the "or", so it still
  // runs once freed is true.
  for (TCardObject* c : std::vector<TCardObject*>(FSelectedCards.Items()))
    if (!c->Visible()) freed = FSelectedCards.Extract(c) || freed;
  if (freed && aUpdateUI) FView->RepaintBoard();
}

void TCorkBoardModel::SetHotCard(TCardObject* aCard) {
  // MouseMove calls this on every move, so an unchanged card must cost no repaint and no event.
  if (aCard == FHotCard) return;
  TCardObject* old = FHotCard;
  // Set before the repaints, so that GetHotCard already gives the new answer when either card is
  // drawn.
  FHotCard = aCard;
  if (old) FView->RepaintCard(old);
  if (aCard) FView->RepaintCard(aCard);
  if (AfterHotCardChanged) AfterHotCardChanged(aCard);
}

void TCorkBoardModel::SelectHotCard(bool aGenerateEvents) {
  if (FHotCard && !IsOnlySelectedCard(FHotCard)) SelectACard(FHotCard, false, aGenerateEvents);
}

// ---- data objects

void TCorkBoardModel::ClearCardDataObjects() {
  // First step of refilling the board with existing cards: clear the data here, attach each object
  // to the next free card, then delete the cards left without one.
  for (TCardObject* c : FCardList) c->DataSourceObj = nullptr;
}

bool TCorkBoardModel::AttachDataObjectToFirstAvailableCard(TCardDataObj aDataObj, QPoint aPoint) {
  for (TCardObject* c : FCardList) {
    // Cards are taken in list order, so repeated calls fill them from the front. False means that
    // none is free and the caller needs a new card.
    if (c->DataSourceObj) continue;
    c->DataSourceObj = aDataObj;
    if (c->TopLeft() != aPoint) c->Position(aPoint);
    return true;
  }
  return false;
}

void TCorkBoardModel::DeleteCardsWithoutDataObjects() {
  // Walks a copy because deleting shrinks FCardList. No event is raised and nothing is arranged or
  // repainted, which is left to the caller.
  for (TCardObject* c : std::vector<TCardObject*>(FCardList.Items()))
    if (!c->DataSourceObj) DeleteACard(c, false, false, false);
}

TCardObject* TCorkBoardModel::GetCardByDataObject(TCardDataObj aDataSrc) const {
  // Without this test, null would match the first card that has no data object.
  if (!aDataSrc) return nullptr;
  for (TCardObject* c : FCardList)
    if (c->DataSourceObj == aDataSrc) return c;
  return nullptr;
}

bool TCorkBoardModel::DeleteCardByDataObject(TCardDataObj aDataSrc, bool aRepaint, bool aGenEvent,
                                             bool aReArrangeBoard) {
  TCardObject* c = GetCardByDataObject(aDataSrc);
  return c && DeleteACard(c, aRepaint, aGenEvent, aReArrangeBoard);
}

bool TCorkBoardModel::SelectACardByDataObject(TCardDataObj aDataSrc, bool aScrollCardIntoView,
                                              bool aGenerateEvents) {
  // An unknown data object yields a null card, which SelectACard turns into false.
  return SelectACard(GetCardByDataObject(aDataSrc), aScrollCardIntoView, aGenerateEvents);
}

void TCorkBoardModel::RepaintCardByDataObject(TCardDataObj aDataSrc) {
  if (TCardObject* c = GetCardByDataObject(aDataSrc)) FView->RepaintCard(c);
}

// ---- navigation

TCardObject* TCorkBoardModel::NextCard(TCardObject* aCard) const {
  if (!aCard) return GetFirstCard();
  // If IndexOf gives -1 for a card not in the list, i starts at 0 and the test i > 0 ends the
  // search instead of beginning at the front.
  for (int i = FCardList.IndexOf(aCard) + 1; i > 0 && i < FCardList.Count(); ++i)
    if (FCardList[i]->Visible()) return FCardList[i];
  return nullptr;
}

TCardObject* TCorkBoardModel::PreviousCard(TCardObject* aCard) const {
  if (!aCard) return GetLastCard();
  for (int i = FCardList.IndexOf(aCard) - 1; i >= 0; --i)
    if (FCardList[i]->Visible()) return FCardList[i];
  return nullptr;
}

TCardObject* TCorkBoardModel::GetAboveCard(TCardObject* aCard) const {
  if (!aCard) return GetLastCard();
  // Row 0 has nothing above it, and -1 marks a card that was hidden at the last layout.
  return aCard->Row <= 0 ? nullptr : GetCardByRowAndColumn(aCard->Row - 1, aCard->Column);
}

TCardObject* TCorkBoardModel::GetBelowCard(TCardObject* aCard) const {
  if (!aCard) return GetFirstCard();
  // Null also when the next row is shorter: with five cards in rows of three, the card in row 0,
  // column 2 has none below it.
  return aCard->Row < 0 ? nullptr : GetCardByRowAndColumn(aCard->Row + 1, aCard->Column);
}

TCardObject* TCorkBoardModel::GetCardByRowAndColumn(int aRow, int aColumn) const {
  // A card hidden since the last layout still carries its old slot, hence the test for visibility
  // as well.
  for (TCardObject* c : FCardList)
    if (c->Visible() && c->Row == aRow && c->Column == aColumn) return c;
  return nullptr;
}

int TCorkBoardModel::GetVisibleCardCount() const {
  return int(std::count_if(FCardList.begin(), FCardList.end(), [](TCardObject* c) { return c->Visible(); }));
}
