// The corkboard as a model: the ordered cards, the selection of at most one
// card, the hot card, the flowing grid layout with its animated move, and
// the decisions taken on mouse presses, releases and keys. The widget feeds
// it events and draws what it holds (ICorkBoardView).
#pragma once

#include "CardObjectU.h"
#include "CorkBoardViewIntfU.h"

#include "clock/TimerService.h"

#include <QRgb>

#include <functional>
#include <memory>
#include <set>
#include <vector>

enum TQnCardDisplayOption { doShowStampText, doShowPinIcon, doShowTextLines };
enum TQnCardOperation { coAdd, coDelete, coEdit };

// A press or a release as the board recorded it.
struct TMouseInfo {
  Qt::MouseButton Button = Qt::NoButton;
  Qt::KeyboardModifiers Shift;
  int X = 0, Y = 0;
  TCardObject* Card = nullptr;
  TCardArea CardArea = caUnknown;
  qint64 Tick = 0;
};

class TCorkBoardModel : public IBoard {
public:
  static constexpr int AnimationIntervalMs = 25;
  static constexpr qint64 SlowSecondClickMs = 500;

  TCorkBoardModel(ICorkboardImageProvider* aImagesProvider = nullptr, ICorkBoardView* aView = nullptr);
  ~TCorkBoardModel() override;
  TCorkBoardModel(const TCorkBoardModel&) = delete;
  TCorkBoardModel& operator=(const TCorkBoardModel&) = delete;

  void SetView(ICorkBoardView* aView) { FView = aView ? aView : &FNoView; }

  // ---- settings (design pixels)
  int VertCardCount = 0, HorzCardCount = 0;
  int CardHorzSpacing = 10, CardVertSpacing = 10;
  bool EnableAnimatedMove = true;
  std::set<TQnCardOperation> EndUserAllowedOperations{coAdd, coDelete, coEdit};
  int VertMargin = 20, HorzMargin = 20;
  bool AlignToGrid = false;
  std::set<TQnCardDisplayOption> CardDisplayOptions{doShowStampText, doShowPinIcon, doShowTextLines};
  QRgb BoardBgColor = 0xFFBFBFBF;
  ICorkboardImageProvider* ImagesProvider = nullptr;

  int ActualHorzCardCount() const { return FActualHorzCardCount; }
  int BoardFontSize() const { return TCardGeometry::Scaled(9, FBoardScale); }
  int s(int n) const { return TCardGeometry::Scaled(n, FBoardScale); }

  // ---- events
  std::function<void(TCardObject*)> AfterHotCardChanged;
  std::function<void(TCardObject*, TCardArea)> AfterHotCardAreaChanged;
  std::function<void(TCardObject*)> AfterCardAdded;
  std::function<void(TCardDataObj)> AfterCardDeleted;
  std::function<void()> AfterCardsArranged;
  std::function<void(const TQnCardList&)> AfterCardsSelected;
  std::function<void(TCardObject*, bool& Accepted, bool& aClientDeletedTheCard)> BeforeDeleteCard;
  std::function<void(TCardDataObj& aDataObj, bool& aEditTitleImmediately, QPoint aPos, int aCardIndex)> OnAddCard;
  std::function<void(TCardObject*, QString&)> OnGetCardText, OnGetCardTitle, OnGetCardBkImageName, OnGetFileExt,
      OnGetCardTitleAsHtml, OnGetCardFooterAsHtml, OnGetCardTextAsHtml;
  std::function<void(TCardObject*, bool&)> OnCheckIsCardStack;
  std::function<void(TCardObject*, QString&, QRgb&)> OnGetCardStampTextEvent;
  // Draws markup into a rectangle; set by the widget, which owns the renderer.
  std::function<void(const QString&, QPainter&, const TCardRect&)> HtmlDrawer;

  // ---- IBoard
  void GetCardText(TCardObject* aCard, QString& aText) override;
  void GetCardTitle(TCardObject* aCard, QString& aTitle) override;
  bool IsCardStack(TCardObject* aCard) override;
  void GetCardStampText(TCardObject* aCard, QString& aText, QRgb& aColor) override;
  int CardHeight() const override { return FCardHeight; }
  void SetCardHeight(int Value) override { FCardHeight = Value; }
  int CardWidth() const override { return FCardWidth; }
  void SetCardWidth(int Value) override { FCardWidth = Value; }
  float BoardScale() const override { return FBoardScale; }
  // A new value rescales every card; the cards are arranged again in any case.
  void SetBoardScale(float Value) override;
  void DrawHtml(const QString& aHtml, QPainter& aPainter, const TCardRect& aRect) override;
  void GetCardBkImageName(TCardObject* aCard, QString& aName) override;
  void GetFileExt(TCardObject* aCard, QString& aExt) override;
  int GetScaledCardHeight() const override { return s(FCardHeight); }
  int GetScaledCardWidth() const override { return s(FCardWidth); }
  TCardObject* GetHotCard() const override { return FHotCard; }
  void GetCardTitleAsHtml(TCardObject* aCard, QString& aHtml) override;
  void GetCardFooterAsHtml(TCardObject* aCard, QString& aHtml) override;
  void GetCardTextAsHtml(TCardObject* aCard, QString& aHtml) override;

  // ---- cards
  const TQnCardList& CardList() const { return FCardList; }
  const TQnCardList& SelectedCards() const { return FSelectedCards; }
  // Every card in painting order, the front-most last.
  const TQnCardList& ZOrder() const { return FZOrder; }
  TCardObject* AddCard(TCardDataObj aDataSrc, QPoint aPoint, bool aGenerateEvents, bool aScrollCardIntoView,
                       bool aSelectCard, int aIdx);
  virtual bool DeleteACard(TCardObject* aCard, bool aRepaint, bool aGenEvent, bool aReArrangeBoard);
  virtual bool DeleteSelectedCard(bool aGenEvent);
  bool ClearCards(bool aRepaint, bool aGenEvent);
  virtual bool TryToAddNewBlankCard(int aIdx, bool aSelectCard);

  // ---- selection and hot card
  bool SelectACard(TCardObject* aCard, bool aScrollCardIntoView, bool aGenerateEvents);
  void ClearSelection(bool aRepaint);
  void ClearCardDesigners(bool aUpdateUI, bool aClearForHiddenCardsOnly);
  bool IsOnlySelectedCard(const TCardObject* aCard) const;
  TCardObject* GetLastSelectedCard() const { return FSelectedCards.Last(); }
  void SetHotCard(TCardObject* aCard);
  TCardArea CurrentCardArea() const { return FCurrentCardArea; }
  void SelectHotCard(bool aGenerateEvents);

  // ---- data objects
  void ClearCardDataObjects();
  bool AttachDataObjectToFirstAvailableCard(TCardDataObj aDataObj, QPoint aPoint);
  void DeleteCardsWithoutDataObjects();
  TCardObject* GetCardByDataObject(TCardDataObj aDataSrc) const;
  bool DeleteCardByDataObject(TCardDataObj aDataSrc, bool aRepaint, bool aGenEvent, bool aReArrangeBoard);
  bool SelectACardByDataObject(TCardDataObj aDataSrc, bool aScrollCardIntoView, bool aGenerateEvents);
  void RepaintCardByDataObject(TCardDataObj aDataSrc);

  // ---- navigation (visible cards)
  TCardObject* GetFirstCard() const { return FCardList.First(); }
  TCardObject* GetLastCard() const { return FCardList.Last(); }
  TCardObject* NextCard(TCardObject* aCard) const;
  TCardObject* PreviousCard(TCardObject* aCard) const;
  TCardObject* GetAboveCard(TCardObject* aCard) const;
  TCardObject* GetBelowCard(TCardObject* aCard) const;
  TCardObject* GetCardByRowAndColumn(int aRow, int aColumn) const;
  int GetVisibleCardCount() const;
  bool AllCardsVisible() const { return GetVisibleCardCount() == FCardList.Count(); }

  // ---- layout
  bool CalcCardPositions();
  bool ArrangeCards(bool aCalcOnly, bool aForceDisableAnimation, bool aGenerateCardArrangedEvent);
  bool IsAnimating() const;
  TCardRect NextFreeSlot() const { return FNextFreeSlot; }
  int GetMinBoardPixWidth() const;
  int GetMinBoardPixHeight() const;
  QSize BoardSize() const;
  QSize ControlSize() const { return FControlSize; }
  // The control was resized.
  virtual void SetControlSize(QSize aSize);
  void SetBoardSize(int aWidth, int aHeight);
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate() { --FUpdateCount; }
  bool IsUpdating() const { return FUpdateCount > 0; }

  // ---- coordinates
  QPoint VclControlPosToCardPos(QPoint aPt) const { return aPt - FView->ScrollOffset(); }
  QPoint CardPosToControlPos(QPoint aPt) const { return aPt + FView->ScrollOffset(); }
  // The card under a board point (the front-most); aOnDesigner tells
  // whether the point fell on the selected card's frame layer.
  TCardObject* CardAt(QPoint aBoardPt, bool* aOnDesigner = nullptr) const;

  // ---- input, in control coordinates. MouseDown's result tells whether
  // the press goes on to the new selection's frame layer (a drag starts).
  virtual bool MouseDown(Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, QPoint aPt);
  virtual void MouseMove(Qt::KeyboardModifiers aShift, QPoint aPt);
  virtual void MouseUp(Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, QPoint aPt);
  void DoubleClick() { FDblClickPending = true; }
  // The selected card's frame layer moved it during the current press.
  void CardMovedByDesigner() { FCardMovedByDesigner = true; }
  virtual void KeyDown(int aKey, Qt::KeyboardModifiers aShift);
  // What WM_USER + 3 runs.
  void HandleDblClickOnEmptyArea() { TryToAddNewBlankCard(-1, true); }
  const TMouseInfo& LastMouseDownInfo() const { return FLastMouseDownInfo; }
  const TMouseInfo& LastMouseUpInfo() const { return FLastMouseUpInfo; }
  bool EditTitleAfterAnimation() const { return FEditNewCardTitleAfterAnimation; }

protected:
  ICorkBoardView& View() const { return *FView; }
  TQnCardList& MutableCardList() { return FCardList; }
  void StopAnimation();
  void AnimationTick();
  TMouseInfo RecordMouse(Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, QPoint aPt, QPoint aBoardPt,
                         TCardObject* aCard) const;
  void HandleDblClick();
  void RunSlowSecondClick(Qt::MouseButton aButton, Qt::KeyboardModifiers aShift, QPoint aBoardPt);
  void ResizeBitmap();
  // The wrap test of the layout: whether the next card goes to a new row.
  bool NeedsWrap(int x) const;

  bool FEditNewCardTitleAfterAnimation = false;

private:
  void ForgetCard(TCardObject* aCard);
  void AskText(const std::function<void(TCardObject*, QString&)>& aEvent, TCardObject* aCard, QString& aText);

  ICorkBoardView FNoView;
  ICorkBoardView* FView;
  std::vector<std::unique_ptr<TCardObject>> FCards;  // owns them
  TQnCardList FCardList, FSelectedCards, FZOrder;
  int FCardWidth = 260, FCardHeight = 190;
  float FBoardScale = 1.0f;
  int FActualHorzCardCount = 0;
  TCardRect FNextFreeSlot;
  QSize FControlSize, FBitmapSize;
  TCardObject* FHotCard = nullptr;
  TCardArea FCurrentCardArea = caUnknown;
  TMouseInfo FLastMouseDownInfo, FLastMouseUpInfo;
  bool FDblClickPending = false;
  bool FCardMovedByDesigner = false;
  int FUpdateCount = 0;
  qn::TTimerId FAnimationTimer = 0;
};
