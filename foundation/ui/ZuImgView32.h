// A scrollable view over a content extent with positioned layers: the base
// of the corkboard's board. The extent is only a scroll range; its
// background is painted on demand for the exposed area (a pixel buffer of a
// large board would take hundreds of megabytes). Layers have a location in
// content coordinates, a z-order (their order in the view), visibility and
// a master alpha; only layers meeting the exposed area are drawn. One layer
// takes the mouse while a button is held on it.
#pragma once

#include <QAbstractScrollArea>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

class QScrollBar;
class TZuImgView32;

class TPositionedLayer {
public:
  virtual ~TPositionedLayer() = default;
  QRectF Location() const { return FLocation; }
  void SetLocation(const QRectF& aLocation);
  bool Visible() const { return FVisible; }
  void SetVisible(bool aVisible);
  int MasterAlpha() const { return FMasterAlpha; }
  void SetMasterAlpha(int aAlpha);
  TZuImgView32* View() const { return FView; }

  // Draws the layer into aTarget (its location in view coordinates) with
  // the view's scale already applied to the painter's size of things.
  virtual void Paint(QPainter& aPainter, const QRectF& aTarget);
  // The content point hits the layer (by default: inside its location).
  virtual bool HitTest(const QPointF& aContentPos) const { return FLocation.contains(aContentPos); }
  virtual void MouseDown(const QPointF& /*aContentPos*/, Qt::MouseButton /*aButton*/) {}
  virtual void MouseMove(const QPointF& /*aContentPos*/) {}
  virtual void MouseUp(const QPointF& /*aContentPos*/, Qt::MouseButton /*aButton*/) {}

private:
  friend class TZuImgView32;
  void changed(const QRectF& aOld);
  TZuImgView32* FView = nullptr;
  QRectF FLocation;
  bool FVisible = true;
  int FMasterAlpha = 255;
};

class TZuImgView32 : public QAbstractScrollArea {
public:
  using TWheelHandler = std::function<void(bool& aHandled)>;
  using TBackgroundPainter = std::function<void(QPainter& aPainter, const QRectF& aContentRect)>;

  explicit TZuImgView32(QWidget* parent = nullptr);
  ~TZuImgView32() override;

  // The size of what can be scrolled over, in content pixels.
  void SetContentSize(const QSize& aSize);
  QSize ContentSize() const { return FContentSize; }
  // Content pixels per view pixel times; 1 by default.
  void SetScale(double aScale);
  double Scale() const { return FScale; }
  // Paints the background of a content rectangle (default: the palette's
  // base colour).
  void SetBackgroundPainter(TBackgroundPainter aPainter);

  // Layers: the view owns them; the later the higher.
  TPositionedLayer* AddLayer(std::unique_ptr<TPositionedLayer> aLayer);
  void RemoveLayer(TPositionedLayer* aLayer);
  void BringToFront(TPositionedLayer* aLayer);
  const std::vector<std::unique_ptr<TPositionedLayer>>& Layers() const { return FLayers; }
  // The topmost visible layer hit at a view point; nullptr when none.
  TPositionedLayer* LayerAt(const QPoint& aViewPos) const;
  TPositionedLayer* MouseLayer() const { return FMouseLayer; }

  QScrollBar* GetHScrollbar() const;
  QScrollBar* GetVScrollbar() const;
  int GetHorzScrollbarIntPos() const;
  int GetVertScrollbarIntPos() const;
  // The layer's location in view coordinates, rounded.
  QRect GetLayerAdjustedIntLocation(const TPositionedLayer* aLayer) const;
  QRect ViewportRect() const;
  QPointF ViewToContent(const QPointF& aViewPos) const;
  QRectF ContentToView(const QRectF& aContentRect) const;
  void ScrollBy(int aDx, int aDy);

  // Scrolls so the layer is inside the viewport; a scroll that is needed
  // goes further by the margin.
  void ScrollIntoView(const TPositionedLayer* aLayer, bool aConsiderWidth, bool aConsiderHeight,
                      int aLayerXMargin, int aLayerYMargin);
  // Scrolls so the content rectangle is visible.
  void EnsureRectVisible(const QRect& aRect, bool aConsiderWidth, bool aConsiderHeight);

  // Asked first on a wheel step; setting Handled stops the view's own
  // scrolling (twice the vertical bar's step).
  TWheelHandler OnMouseWheelDown;
  TWheelHandler OnMouseWheelUp;

  // The layers drawn by the last paint (the others lay outside it).
  int LastPaintedLayerCount() const { return FLastPainted; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  friend class TPositionedLayer;
  void updateScrollRanges();
  void invalidateContent(const QRectF& aContentRect);

  QSize FContentSize;
  double FScale = 1.0;
  TBackgroundPainter FBackground;
  std::vector<std::unique_ptr<TPositionedLayer>> FLayers;
  TPositionedLayer* FMouseLayer = nullptr;
  int FLastPainted = 0;
};
