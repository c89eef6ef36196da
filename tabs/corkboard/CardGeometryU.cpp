/*
 * Works out where the parts of a card lie from its corner, unscaled size and scale. CardRect is
 * the root: its shadowless form gives the icon, title, text and footer their sides, and the text
 * also hangs from the title's bottom edge. The parts stay fractional until they are rounded at the
 * end, and AreaAt tests the rounded ones. Worked numbers below take a 260 x 190 card at (0, 0),
 * scale 1.
 */
#include "CardGeometryU.h"

#include "ZuUIScaleHelperU.h"

#include <algorithm>
#include <cmath>

TCardRect TCardRect::United(const TCardRect& o) const {
  // An empty side is skipped, so a default rectangle at 0, 0 does not stretch the union to the
  // origin.
  if (IsEmpty()) return o;
  if (o.IsEmpty()) return *this;
  return {std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right), std::max(Bottom, o.Bottom)};
}

TCardRect TCardRectF::Rounded() const {
  return {RoundHalfEven(Left), RoundHalfEven(Top), RoundHalfEven(Right), RoundHalfEven(Bottom)};
}

TCardGeometry::TCardGeometry(QPoint aTopLeft, int aCardWidth, int aCardHeight, float aScale)
    : FTopLeft(aTopLeft), FCardWidth(aCardWidth), FCardHeight(aCardHeight), FScale(aScale) {}

int TCardGeometry::Scaled(int n, float aScale) {
  // The product in double precision of the single-precision scale, so that
  // 26 x 1.5 gives 39 and 26 x 1.1 gives 28.
  return int(std::trunc(double(n) * double(aScale)));
}

double TCardGeometry::ScaledF(double x, float aScale) { return x * double(aScale); }

// With the shadow taken off, the example card becomes {8, 0, 257, 181}.
TCardRect TCardGeometry::CardRect(bool aExcludeShadow) const {
  const int L = FTopLeft.x(), T = FTopLeft.y();
  TCardRect r{L, T, L + ScaledWidth(), T + ScaledHeight()};
  // The paper's shadow lies on its left, right and bottom edges.
  if (aExcludeShadow) r = {r.Left + s(8), r.Top, r.Right - s(3), r.Bottom - s(9)};
  return r;
}

TCardRectF TCardGeometry::CardRectF(bool aExcludeShadow) const {
  const TCardRect r = CardRect(aExcludeShadow);
  return {double(r.Left), double(r.Top), double(r.Right), double(r.Bottom)};
}

TCardRectF TCardGeometry::FileTypeIconRectF() const {
  const TCardRect c = CardRect(true);
  // 8 - 3 + 2 puts the icon's left at 7, so it ends at 31.
  const double left = c.Left - s(3) + s(2), top = FTopLeft.y() + s(2);
  return {left, top, left + s(24), top + s(24)};
}

TCardRectF TCardGeometry::TitleRectF(bool aExcludeFileTypeIconRect) const {
  const TCardRectF c = CardRectF(true);
  TCardRectF r{c.Left + sf(2), c.Top + sf(2), c.Right - sf(2), 0};
  r.Bottom = r.Top + TitleHeight();
  // The title then starts at 31 + 2 = 33 instead of 10.
  if (aExcludeFileTypeIconRect) r.Left = FileTypeIconRectF().Right + sf(2);
  return r;
}

TCardRectF TCardGeometry::TextRectF() const {
  const TCardRectF c = CardRectF(true);
  // Gives {10, 32, 249, 155}: the top is the title's bottom, 28, plus 4.
  return {c.Left + sf(2), TitleRectF(false).Bottom + sf(4), c.Right - sf(8), c.Bottom - s(26)};
}

TCardRect TCardGeometry::TextDrawRect() const { return TextRect().Inflated(0, 0, s(1), 0); }

TCardRectF TCardGeometry::FooterRectF() const {
  TCardRectF r = CardRectF(true);
  r.Bottom -= sf(2);
  r.Top = r.Bottom - s(26);
  return r;
}

TCardLine TCardGeometry::TitleUnderline() const {
  const TCardRect t = TitleRect(false);
  const int y = t.Bottom + s(1);
  return {QPoint(t.Left, y), QPoint(t.Right - s(3), y), s(2)};
}

TCardRect TCardGeometry::StampTextRect() const {
  const int d = s(3);
  // Shrinks by 3 all round, then shifts right 6 and up 1: {19, 34, 252, 151}.
  return TextRect().Inflated(-d, -d, -d, -d).Translated(s(6), -s(1));
}

TCardRect TCardGeometry::DesignerFrameOuter() const { return CardRect(false).Inflated(6, 6, 3, 3); }

TCardRect TCardGeometry::DesignerFrameInner() const { return DesignerFrameOuter().Inflated(-1, -1, -1, -1); }

TCardRect TCardGeometry::TitleEditorRect() const { return TitleRect(true); }

TCardRect TCardGeometry::TextEditorRect() const { return TextRect().Inflated(8, 0, 0, 0); }

TCardArea TCardGeometry::AreaAt(QPoint aPt) const {
  // The icon overlaps the title: (20, 10) lies in both, so the icon must be tested first.
  if (FileTypeIconRect().Contains(aPt)) return caCarFileTypeIcon;
  if (TitleRect(false).Contains(aPt)) return caCardTitle;
  if (TextRect().Contains(aPt)) return caCardText;
  return caUnknown;
}

TCardRect InsertIndicatorRect(QPoint aPt, int aCardHeight) {
  return {aPt.x(), aPt.y(), aPt.x() + 5, aPt.y() + aCardHeight - 8};
}
