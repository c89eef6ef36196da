/*
 * Shows a scaled, scrollable area with movable layers on it and passes mouse input to them.
 * Content coordinates are multiplied by the scale and then shifted by the scroll bar values to
 * give view coordinates; painting, hit testing and invalidation all rely on this one mapping. The
 * layer vector is the z-order: it is painted from front to back of the vector and hit-tested in
 * reverse, so the last layer is on top. A change to a layer invalidates its area, and the next
 * paint event redraws what was exposed. A press captures a layer, which then gets the mouse events
 * until no button is held.
 */
#include "ZuImgView32.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// The old place must be repainted as well as the new one, or a moved layer would leave its picture
// behind.
void TPositionedLayer::SetLocation(const QRectF& aLocation) {
  const QRectF old = FLocation;
  FLocation = aLocation;
  changed(old);
}

void TPositionedLayer::SetVisible(bool aVisible) {
  if (FVisible == aVisible) return;
  FVisible = aVisible;
  changed(FLocation);
}

// Out-of-range values are clamped, so 300 becomes 255. A layer at 0 is skipped in painting, but
// LayerAt still finds it, as that checks visibility only.
void TPositionedLayer::SetMasterAlpha(int aAlpha) {
  FMasterAlpha = std::clamp(aAlpha, 0, 255);
  changed(FLocation);
}

void TPositionedLayer::Paint(QPainter&, const QRectF&) {}

void TPositionedLayer::changed(const QRectF& aOld) {
  // Not yet added to a view, so there is nothing to repaint; AddLayer invalidates the location
  // later.
  if (!FView) return;
  FView->invalidateContent(aOld);
  FView->invalidateContent(FLocation);
}

TZuImgView32::TZuImgView32(QWidget* parent) : QAbstractScrollArea(parent) {
  viewport()->setMouseTracking(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

TZuImgView32::~TZuImgView32() = default;

void TZuImgView32::SetContentSize(const QSize& aSize) {
  FContentSize = aSize;
  updateScrollRanges();
  viewport()->update();
}

void TZuImgView32::SetScale(double aScale) {
  // ViewToContent divides by the scale, so zero and negative values are ignored and the old scale
  // stays.
  if (aScale <= 0) return;
  FScale = aScale;
  updateScrollRanges();
  viewport()->update();
}

void TZuImgView32::SetBackgroundPainter(TBackgroundPainter aPainter) {
  FBackground = std::move(aPainter);
  viewport()->update();
}

TPositionedLayer* TZuImgView32::AddLayer(std::unique_ptr<TPositionedLayer> aLayer) {
  aLayer->FView = this;
  FLayers.push_back(std::move(aLayer));
  // Read through back() because aLayer was moved from. The returned pointer stays valid while the
  // vector grows, until RemoveLayer or the view's end destroys the layer.
  invalidateContent(FLayers.back()->Location());
  return FLayers.back().get();
}

void TZuImgView32::RemoveLayer(TPositionedLayer* aLayer) {
  // Drops the capture so that later mouse events cannot reach a destroyed layer.
  if (FMouseLayer == aLayer) FMouseLayer = nullptr;
  const auto it = std::find_if(FLayers.begin(), FLayers.end(), [&](const auto& l) { return l.get() == aLayer; });
  if (it == FLayers.end()) return;
  // Must come before the erase, which destroys the layer and its location.
  invalidateContent(aLayer->Location());
  FLayers.erase(it);
}

void TZuImgView32::BringToFront(TPositionedLayer* aLayer) {
  const auto it = std::find_if(FLayers.begin(), FLayers.end(), [&](const auto& l) { return l.get() == aLayer; });
  if (it == FLayers.end()) return;
  // Moves one layer to the end and keeps the order of the rest: B in A, B, C, D gives A, C, D, B.
  std::rotate(it, it + 1, FLayers.end());
  invalidateContent(aLayer->Location());
}

TPositionedLayer* TZuImgView32::LayerAt(const QPoint& aViewPos) const {
  const QPointF content = ViewToContent(aViewPos);
  for (auto it = FLayers.rbegin(); it != FLayers.rend(); ++it)
    if ((*it)->Visible() && (*it)->HitTest(content)) return it->get();
  return nullptr;
}

QScrollBar* TZuImgView32::GetHScrollbar() const { return horizontalScrollBar(); }
QScrollBar* TZuImgView32::GetVScrollbar() const { return verticalScrollBar(); }
int TZuImgView32::GetHorzScrollbarIntPos() const { return horizontalScrollBar()->value(); }
int TZuImgView32::GetVertScrollbarIntPos() const { return verticalScrollBar()->value(); }

// With scale 2 and a scroll position of 100, view x 50 is content x (50 + 100) / 2 = 75;
// ContentToView turns it back into 75 * 2 - 100 = 50.
QPointF TZuImgView32::ViewToContent(const QPointF& aViewPos) const {
  return QPointF((aViewPos.x() + GetHorzScrollbarIntPos()) / FScale, (aViewPos.y() + GetVertScrollbarIntPos()) / FScale);
}

QRectF TZuImgView32::ContentToView(const QRectF& aContentRect) const {
  return QRectF(aContentRect.x() * FScale - GetHorzScrollbarIntPos(), aContentRect.y() * FScale - GetVertScrollbarIntPos(),
                aContentRect.width() * FScale, aContentRect.height() * FScale);
}

QRect TZuImgView32::GetLayerAdjustedIntLocation(const TPositionedLayer* aLayer) const {
  const QRectF r = ContentToView(aLayer->Location());
  // Edges are rounded, not the size, so layers sharing an edge still meet. Left 10.4 and right
  // 20.6 become 10 and 21, a width of 11.
  const int left = int(std::lround(r.left())), top = int(std::lround(r.top()));
  const int right = int(std::lround(r.right())), bottom = int(std::lround(r.bottom()));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));  // right and bottom exclusive
}

QRect TZuImgView32::ViewportRect() const { return viewport()->rect(); }

void TZuImgView32::ScrollBy(int aDx, int aDy) {
  if (aDx) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + aDx);
  if (aDy) verticalScrollBar()->setValue(verticalScrollBar()->value() + aDy);
}

namespace {
// How far an edge pair sticks out of [vLow, vHigh): negative to the low
// side, positive to the high side, 0 inside.
int overshoot(int low, int high, int vLow, int vHigh) {
  // The low side is tested first, so a layer larger than the viewport that sticks out on both
  // sides is aligned by its left or top.
  if (low < vLow) return low - vLow;
  if (high > vHigh) return high - vHigh;
  return 0;
}
// The margin extends a scroll in its own direction and never starts one: -5 with margin 10 gives
// -15, and 0 stays 0.
int widen(int d, int margin) { return d < 0 ? d - margin : d > 0 ? d + margin : 0; }
}  // namespace

void TZuImgView32::ScrollIntoView(const TPositionedLayer* aLayer, bool aConsiderWidth, bool aConsiderHeight,
                                  int aLayerXMargin, int aLayerYMargin) {
  if (!aLayer) return;
  const QRect r = GetLayerAdjustedIntLocation(aLayer);
  const QRect v = ViewportRect();
  // Right and bottom as exclusive edges on both sides.
  const int dx = aConsiderWidth ? overshoot(r.left(), r.right() + 1, v.left(), v.right() + 1) : 0;
  const int dy = aConsiderHeight ? overshoot(r.top(), r.bottom() + 1, v.top(), v.bottom() + 1) : 0;
  if (dx == 0 && dy == 0) return;
  // A layer ending 60 pixels past the right edge, with margin 10, scrolls by 70; the bars clamp
  // this at the ends of their range.
  ScrollBy(widen(dx, aLayerXMargin), widen(dy, aLayerYMargin));
}

void TZuImgView32::EnsureRectVisible(const QRect& aRect, bool aConsiderWidth, bool aConsiderHeight) {
  auto ensure = [](QScrollBar* bar, int low, int high, int clientSize) {
    const int p = bar->value();
    const int l = low - p;
    int r = high - p;
    if (l < 0) {
      // p + l equals low, so the start edge lands on the viewport's start.
      bar->setValue(p + l);
    } else if (r > clientSize) {
      // For low 300, high 1500, client size 800 and position 0, r becomes 1100 and the bar goes to
      // 1100 - 800 = 300, which is low.
      if (high - low > clientSize) r = clientSize + l;  // too wide: its start edge comes first
      bar->setValue(r + p - clientSize);
    }
  };
  // Right and bottom exclusive.
  if (aConsiderWidth) ensure(horizontalScrollBar(), aRect.left(), aRect.right() + 1, viewport()->width());
  if (aConsiderHeight) ensure(verticalScrollBar(), aRect.top(), aRect.bottom() + 1, viewport()->height());
}

// Has to run after each change of content size, scale or viewport size. Rounding up keeps the last
// partial pixel reachable: 1001 at scale 0.5 needs 501, so a 400-pixel viewport gets the range 0
// to 101.
void TZuImgView32::updateScrollRanges() {
  const QSize scaled(int(std::ceil(FContentSize.width() * FScale)), int(std::ceil(FContentSize.height() * FScale)));
  const QSize vp = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, scaled.width() - vp.width()));
  horizontalScrollBar()->setPageStep(vp.width());
  verticalScrollBar()->setRange(0, std::max(0, scaled.height() - vp.height()));
  verticalScrollBar()->setPageStep(vp.height());
}

void TZuImgView32::invalidateContent(const QRectF& aContentRect) {
  if (aContentRect.isEmpty()) return;
  // Rounded outwards, plus one pixel on each side, to cover drawing that spills slightly over the
  // edge.
  viewport()->update(ContentToView(aContentRect).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void TZuImgView32::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollRanges();
}

// The base class moves no pixels here, so without this update the old picture would stay after a
// scroll.
void TZuImgView32::scrollContentsBy(int, int) { viewport()->update(); }

void TZuImgView32::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  const QRect exposed = event->rect();
  p.setClipRect(exposed);
  // The background of the exposed part of the extent only.
  const QRectF exposedContent(ViewToContent(exposed.topLeft()), ViewToContent(exposed.bottomRight() + QPoint(1, 1)));
  if (FBackground) {
    p.save();
    // Translating before scaling keeps the scroll offset in view pixels, matching ContentToView;
    // the other order would scale the offset too.
    p.translate(-GetHorzScrollbarIntPos(), -GetVertScrollbarIntPos());
    p.scale(FScale, FScale);
    FBackground(p, exposedContent);
    p.restore();
  } else {
    p.fillRect(exposed, palette().base());
  }
  FLastPainted = 0;
  for (const auto& layer : FLayers) {
    if (!layer->Visible() || layer->MasterAlpha() == 0) continue;
    const QRectF target = ContentToView(layer->Location());
    if (!target.intersects(exposed)) continue;
    ++FLastPainted;
    // Saved and restored around each layer, so its opacity and painter changes do not carry over
    // to the next.
    p.save();
    p.setOpacity(layer->MasterAlpha() / 255.0);
    layer->Paint(p, target);
    p.restore();
  }
}

void TZuImgView32::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // A purely horizontal wheel movement is left to the base class.
  if (delta == 0) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  const bool down = delta < 0;
  bool handled = false;
  // The handler is optional; with none set, handled stays false and the view scrolls itself.
  if (const TWheelHandler& h = down ? OnMouseWheelDown : OnMouseWheelUp) h(handled);
  if (!handled) {
    const int step = 2 * verticalScrollBar()->singleStep();
    ScrollBy(0, down ? step : -step);
  }
  event->accept();
}

void TZuImgView32::mousePressEvent(QMouseEvent* event) {
  // A second button pressed during a drag goes to the layer already captured, even if the pointer
  // is over another one.
  if (!FMouseLayer) FMouseLayer = LayerAt(event->position().toPoint());
  if (FMouseLayer) FMouseLayer->MouseDown(ViewToContent(event->position()), event->button());
}

void TZuImgView32::mouseMoveEvent(QMouseEvent* event) {
  // Mouse tracking also delivers moves with no button held; without a captured layer they are
  // dropped here.
  if (FMouseLayer) FMouseLayer->MouseMove(ViewToContent(event->position()));
}

void TZuImgView32::mouseReleaseEvent(QMouseEvent* event) {
  if (!FMouseLayer) return;
  TPositionedLayer* layer = FMouseLayer;
  // Released only when the last button is up, and before MouseUp runs, so that call may remove the
  // layer or find no capture; the local pointer is not used after it.
  if (event->buttons() == Qt::NoButton) FMouseLayer = nullptr;
  layer->MouseUp(ViewToContent(event->position()), event->button());
}
