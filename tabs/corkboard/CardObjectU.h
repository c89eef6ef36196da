// One card of the corkboard as state: where it stands, where the layout
// wants it, its grid cell and its move animation. Drawing is the view's.
#pragma once

#include "CorkboardIntfU.h"

#include <QPoint>
#include <QSize>

#include <array>
#include <vector>

// The opaque object a card shows (a project document); never owned.
using TCardDataObj = void*;

class TCardObject {
public:
  static constexpr int AnimationStepCount = 10;
  // The selection frame's colour, $FFA540 at alpha 200.
  static constexpr QRgb FrameColorForSelectedCard = 0xC840A5FF;

  TCardObject(ICorkboardImageProvider* aImagesProvider, IBoard* aBoard);

  TCardDataObj DataSourceObj = nullptr;
  QPoint CalculatedPos{-1, -1};
  int Row = -1, Column = -1;
  int AnimatedMoveCurrentStep = 0;

  IBoard* Board() const { return FBoard; }
  ICorkboardImageProvider* ImagesProvider() const { return FImagesProvider; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool aVisible) { FVisible = aVisible; }

  int Left() const { return FTopLeft.x(); }
  int Top() const { return FTopLeft.y(); }
  QPoint TopLeft() const { return FTopLeft; }
  // The layer's size (W x H of the board after Position or a scale change).
  QSize Size() const { return FSize; }
  QString Title() const;
  QString Text() const;

  float Scale() const;
  TCardGeometry Geometry() const;  // at the current corner
  TCardRect GetCardRect(bool aExcludeShadow) const { return Geometry().CardRect(aExcludeShadow); }
  TCardRect GetTitleRect(bool aExcludeFileTypeIconRect) const { return Geometry().TitleRect(aExcludeFileTypeIconRect); }
  TCardRect GetTextRect() const { return Geometry().TextRect(); }
  TCardRect GetFooterRect() const { return Geometry().FooterRect(); }
  TCardRect GetFileTypeIconRect() const { return Geometry().FileTypeIconRect(); }
  TCardRect GetCardCalculatedRect() const;
  int GetTitleHeight() const { return Geometry().TitleHeight(); }
  // Font sizes of the card and of every card's title.
  int FontSize() const { return Geometry().s(9); }
  int TitleFontSize() const { return Geometry().s(10); }

  // Moves the corner to the point (never left of or above 0) and takes the
  // board's scaled card size.
  void Position(QPoint aPt);
  void UpdateBitmapSizeToCardSize();
  void BoardScaleChanged() { UpdateBitmapSizeToCardSize(); }

  // A point in board coordinates on the card, shadow included.
  bool HitTest(QPoint aPt) const { return GetCardRect(false).Contains(aPt); }
  bool IsPointInTitleRect(QPoint aPt) const { return GetTitleRect(true).Contains(aPt); }
  bool IsPointInTextRect(QPoint aPt) const { return GetTextRect().Contains(aPt); }
  TCardArea GetCardAreaByPosition(int X, int Y) const { return Geometry().AreaAt(QPoint(X, Y)); }

  bool IsCardStack() const;
  bool IsHotCard() const;
  // The colour of the background's centre pixel (white without one), which
  // the in-place editors take.
  QRgb GetCardBackgroundImageColor() const;

  // The path to CalculatedPos by integer midpoints.
  void CalcAnimatedMoveSteps();
  const std::array<QPoint, AnimationStepCount>& AnimatedMoveSteps() const { return FSteps; }
  // Takes the next step; true once the path has been walked.
  bool MoveToNextAnimatedStep();

private:
  ICorkboardImageProvider* FImagesProvider;
  IBoard* FBoard;
  QPoint FTopLeft;
  QSize FSize;
  bool FVisible = true;
  std::array<QPoint, AnimationStepCount> FSteps{};
};

// An ordered list of cards that never owns them.
class TQnCardList {
public:
  int Count() const { return int(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  TCardObject* GetItems(int aIdx) const { return FItems.at(size_t(aIdx)); }
  void SetItems(int aIdx, TCardObject* aCard) { FItems.at(size_t(aIdx)) = aCard; }
  TCardObject* operator[](int aIdx) const { return GetItems(aIdx); }
  int IndexOf(const TCardObject* aCard) const;
  bool CardInList(const TCardObject* aCard) const { return IndexOf(aCard) >= 0; }
  void Add(TCardObject* aCard) { FItems.push_back(aCard); }
  // An index outside 0..Count appends.
  void Insert(int aIdx, TCardObject* aCard);
  // Takes the card out; the card, or nullptr when it was not in the list.
  TCardObject* Extract(TCardObject* aCard);
  void Clear() { FItems.clear(); }
  // The following card; nullptr for the last card, for nil or for a
  // card not in the list.
  TCardObject* Next(const TCardObject* aCard) const;
  TCardObject* First() const { return FItems.empty() ? nullptr : FItems.front(); }
  TCardObject* Last() const { return FItems.empty() ? nullptr : FItems.back(); }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  const std::vector<TCardObject*>& Items() const { return FItems; }

private:
  std::vector<TCardObject*> FItems;
};

// The red bar that shows where dragged cards will land; hidden at first.
class TCardInsertPointObject {
public:
  explicit TCardInsertPointObject(IBoard* aBoard) : FBoard(aBoard) {}

  // The card after which the dragged cards go; nil: at the front.
  TCardObject* InsertAfterCard = nullptr;
  bool Visible() const { return FVisible; }
  void SetVisible(bool aVisible) { FVisible = aVisible; }
  void Position(QPoint aPt) { FRect = InsertIndicatorRect(aPt, FBoard->CardHeight()); }
  TCardRect Rect() const { return FRect; }
  int Left() const { return FRect.Left; }
  int Top() const { return FRect.Top; }
  int Bottom() const { return FRect.Bottom; }
  QPoint TopLeft() const { return QPoint(FRect.Left, FRect.Top); }
  static constexpr QRgb Color = 0xFFFF0000;

private:
  IBoard* FBoard;
  TCardRect FRect;
  bool FVisible = false;
};
