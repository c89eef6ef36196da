// Where the parts of a card lie. Every measure is a design-pixel value scaled
// by the board scale b: s(n) = Trunc(n x b) for whole measures, sf(x) = x x b
// for fractional ones. All rectangles are half-open (Right and Bottom lie
// just outside), as the drawing layer treats them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>

// The parts of a card a point can fall on.
enum TCardArea { caUnknown, caCarFileTypeIcon, caCardTitle, caCardText };

struct TCardRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(QPoint aPt) const {
    return aPt.x() >= Left && aPt.x() < Right && aPt.y() >= Top && aPt.y() < Bottom;
  }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  TCardRect Translated(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  // Grown by the given amounts on each side (negative values shrink).
  TCardRect Inflated(int l, int t, int r, int b) const { return {Left - l, Top - t, Right + r, Bottom + b}; }
  TCardRect United(const TCardRect& o) const;
  QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
  bool operator==(const TCardRect&) const = default;
};

struct TCardRectF {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;

  // Each side rounded on its own to the nearest integer, halves to even (the
  // drawing layer's rounding), so neighbouring rectangles keep a shared edge.
  TCardRect Rounded() const;
  QRectF ToQRectF() const { return QRectF(Left, Top, Right - Left, Bottom - Top); }
  bool operator==(const TCardRectF&) const = default;
};

// The two ends of the title's underline and its pen width.
struct TCardLine {
  QPoint From, To;
  int PenWidth = 0;
};

// The geometry of one card: its top-left corner, the board's card size in
// design pixels and the board scale.
class TCardGeometry {
public:
  TCardGeometry(QPoint aTopLeft, int aCardWidth, int aCardHeight, float aScale);

  // s(n) and sf(x) at a scale.
  static int Scaled(int n, float aScale);
  static double ScaledF(double x, float aScale);
  int s(int n) const { return Scaled(n, FScale); }
  double sf(double x) const { return ScaledF(x, FScale); }

  int ScaledWidth() const { return s(FCardWidth); }
  int ScaledHeight() const { return s(FCardHeight); }

  TCardRect CardRect(bool aExcludeShadow) const;
  TCardRectF CardRectF(bool aExcludeShadow) const;
  TCardRectF FileTypeIconRectF() const;
  TCardRect FileTypeIconRect() const { return FileTypeIconRectF().Rounded(); }
  int TitleHeight() const { return s(26); }
  TCardRectF TitleRectF(bool aExcludeFileTypeIconRect) const;
  TCardRect TitleRect(bool aExcludeFileTypeIconRect) const { return TitleRectF(aExcludeFileTypeIconRect).Rounded(); }
  TCardRectF TextRectF() const;
  TCardRect TextRect() const { return TextRectF().Rounded(); }
  // Where the text's markup is drawn: the text rect one s(1) wider.
  TCardRect TextDrawRect() const;
  TCardRectF FooterRectF() const;
  TCardRect FooterRect() const { return FooterRectF().Rounded(); }
  // Below the whole title (icon part included), pen s(2).
  TCardLine TitleUnderline() const;
  // The box the slanted stamp text starts from (its bottom-left corner).
  TCardRect StampTextRect() const;
  // The selection frame around the card, shadow included: the outer
  // outline and the one a pixel inside it. Fixed pixels, not scaled.
  TCardRect DesignerFrameOuter() const;
  TCardRect DesignerFrameInner() const;
  // Where the in-place editors go: the title rect without the icon part,
  // and the text rect starting 8 pixels further left.
  TCardRect TitleEditorRect() const;
  TCardRect TextEditorRect() const;

  // The area under a point: icon first, then the whole title, then the text.
  TCardArea AreaAt(QPoint aPt) const;

private:
  QPoint FTopLeft;
  int FCardWidth, FCardHeight;
  float FScale;
};

// The insert indicator's bar: 5 pixels wide, as high as the unscaled card
// less 8.
TCardRect InsertIndicatorRect(QPoint aPt, int aCardHeight);
