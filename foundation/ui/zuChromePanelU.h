// A panel with a gradient background and a thin frame on chosen edges: the
// light "chrome" look of the system's bars and client areas. It paints its
// own background (never the parent's) and holds other controls like any
// container.
#pragma once

#include <QColor>
#include <QWidget>

class TzuChromePanel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor color1 READ Color1 WRITE SetColor1)
  Q_PROPERTY(QColor color2 READ Color2 WRITE SetColor2)
  Q_PROPERTY(QColor color3 READ Color3 WRITE SetColor3)
  Q_PROPERTY(QColor color4 READ Color4 WRITE SetColor4)
  Q_PROPERTY(QColor frameColor READ FrameColor WRITE SetFrameColor)
public:
  // How the four colours fill the panel: simple is one vertical gradient
  // from colour 1 at the top to colour 2 at the bottom; split fills the top
  // half from colour 1 to 2 and the bottom half from colour 3 to 4.
  enum TGradientStyle { gsSimple, gsSplit };
  // The edges that carry the frame line.
  enum TFrameSide { fsNone = 0, fsLeft = 1, fsTop = 2, fsRight = 4, fsBottom = 8, fsAll = 15 };
  Q_DECLARE_FLAGS(TFrameSides, TFrameSide)

  explicit TzuChromePanel(QWidget* parent = nullptr);

  QColor Color1() const { return FColor1; }
  QColor Color2() const { return FColor2; }
  QColor Color3() const { return FColor3; }
  QColor Color4() const { return FColor4; }
  QColor FrameColor() const { return FFrameColor; }
  TFrameSides FrameSides() const { return FFrameSides; }
  TGradientStyle GradientStyle() const { return FGradientStyle; }
  void SetColor1(const QColor& c);
  void SetColor2(const QColor& c);
  void SetColor3(const QColor& c);
  void SetColor4(const QColor& c);
  void SetFrameColor(const QColor& c);
  void SetFrameSides(TFrameSides aSides);
  void SetGradientStyle(TGradientStyle aStyle);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void changed();

  QColor FColor1{255, 255, 255};
  QColor FColor2{242, 242, 242};
  QColor FColor3{0, 54, 108};
  QColor FColor4{255, 255, 255};
  QColor FFrameColor{192, 192, 192};
  TFrameSides FFrameSides = fsBottom;
  TGradientStyle FGradientStyle = gsSimple;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TzuChromePanel::TFrameSides)
