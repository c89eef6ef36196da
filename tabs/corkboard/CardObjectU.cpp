/*
 * Keeps a card's corner, size and move animation, and the ordered list that cards stand in. Texts,
 * scale and card size are asked from the board when needed, while FSize is a copy that Position or
 * a scale change must refresh. For a move, CalculatedPos is set first, CalcAnimatedMoveSteps fills
 * the path from the current corner, and MoveToNextAnimatedStep walks it until it returns true.
 */
#include "CardObjectU.h"

#include <algorithm>

TCardObject::TCardObject(ICorkboardImageProvider* aImagesProvider, IBoard* aBoard)
    : FImagesProvider(aImagesProvider), FBoard(aBoard) {
  // Calls into the board, so a board passed here must already answer for its card size and scale.
  UpdateBitmapSizeToCardSize();
}

QString TCardObject::Title() const {
  QString s;
  if (FBoard) FBoard->GetCardTitle(const_cast<TCardObject*>(this), s);
  return s;
}

QString TCardObject::Text() const {
  QString s;
  if (FBoard) FBoard->GetCardText(const_cast<TCardObject*>(this), s);
  return s;
}

float TCardObject::Scale() const { return FBoard ? FBoard->BoardScale() : 1.0f; }

TCardGeometry TCardObject::Geometry() const {
  // Without a board a card has the board's defaults at scale 1.
  const int w = FBoard ? FBoard->CardWidth() : 260, h = FBoard ? FBoard->CardHeight() : 190;
  return TCardGeometry(FTopLeft, w, h, Scale());
}

TCardRect TCardObject::GetCardCalculatedRect() const {
  const TCardGeometry g = Geometry();
  return {CalculatedPos.x(), CalculatedPos.y(), CalculatedPos.x() + g.ScaledWidth(),
          CalculatedPos.y() + g.ScaledHeight()};
}

void TCardObject::Position(QPoint aPt) {
  FTopLeft = QPoint(std::max(aPt.x(), 0), std::max(aPt.y(), 0));
  UpdateBitmapSizeToCardSize();
}

void TCardObject::UpdateBitmapSizeToCardSize() {
  const TCardGeometry g = Geometry();
  FSize = QSize(g.ScaledWidth(), g.ScaledHeight());
}

bool TCardObject::IsCardStack() const { return FBoard && FBoard->IsCardStack(const_cast<TCardObject*>(this)); }

bool TCardObject::IsHotCard() const { return FBoard && FBoard->GetHotCard() == this; }

QRgb TCardObject::GetCardBackgroundImageColor() const {
  if (!FBoard || !FImagesProvider) return 0xFFFFFF;
  QString name;
  FBoard->GetCardBkImageName(const_cast<TCardObject*>(this), name);
  const QImage* bmp = FImagesProvider->GetCardBackground(name);
  if (!bmp || bmp->isNull()) return 0xFFFFFF;
  // The mask drops the alpha byte, so the result has the same form as the 0xFFFFFF fallback.
  return qUnpremultiply(bmp->pixel(bmp->width() / 2, bmp->height() / 2)) & 0xFFFFFF;
}

namespace {
// Integer midpoint of each coordinate; / truncates toward zero.
QPoint Mid(QPoint a, QPoint b) { return QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2); }
}  // namespace

// Halves the way, then the halves, with finer steps near the end: x from 0 to 1600 gives 200, 400,
// 600, 800, 1000, 1200, 1300, 1400, 1500, 1600. Each midpoint needs ones assigned before it, and
// the last step is the exact target, so truncation does not add up. The step counter is not reset
// here.
void TCardObject::CalcAnimatedMoveSteps() {
  const QPoint c = FTopLeft, p = CalculatedPos;
  auto& s = FSteps;
  s[3] = Mid(c, p);
  s[1] = Mid(c, s[3]);
  s[0] = Mid(c, s[1]);
  s[2] = Mid(s[1], s[3]);
  s[5] = Mid(s[3], p);
  s[4] = Mid(s[3], s[5]);
  s[7] = Mid(s[5], p);
  s[6] = Mid(s[5], s[7]);
  s[8] = Mid(s[7], p);
  s[9] = p;
}

bool TCardObject::MoveToNextAnimatedStep() {
  if (AnimatedMoveCurrentStep < 0) AnimatedMoveCurrentStep = 0;
  // True comes on the call after the tenth step, not with it.
  if (AnimatedMoveCurrentStep >= AnimationStepCount) return true;
  const QPoint pt = FSteps[size_t(AnimatedMoveCurrentStep)];
  ++AnimatedMoveCurrentStep;
  if (pt != FTopLeft) Position(pt);
  return false;
}

int TQnCardList::IndexOf(const TCardObject* aCard) const {
  if (!aCard) return -1;
  // A card stands in a list once; from the back, so that taking the cards
  // out from the last to the first stays linear.
  const auto it = std::find(FItems.rbegin(), FItems.rend(), aCard);
  // The distance to rend is the index plus one: the last of 5 cards gives 5 - 1 = 4.
  return it == FItems.rend() ? -1 : int(FItems.rend() - it) - 1;
}

void TQnCardList::Insert(int aIdx, TCardObject* aCard) {
  if (aIdx < 0 || aIdx > Count()) aIdx = Count();
  FItems.insert(FItems.begin() + aIdx, aCard);
}

TCardObject* TQnCardList::Extract(TCardObject* aCard) {
  const int i = IndexOf(aCard);
  if (i < 0) return nullptr;
  FItems.erase(FItems.begin() + i);
  return aCard;
}

TCardObject* TQnCardList::Next(const TCardObject* aCard) const {
  const int i = IndexOf(aCard);
  return (i < 0 || i + 1 >= Count()) ? nullptr : FItems[size_t(i + 1)];
}
