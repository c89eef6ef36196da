/*
 * Paints a widget with one or two vertical gradients and then draws the chosen frame edges over
 * them. The setters store a value and go through changed, which schedules a repaint, so several
 * settings in a row can share one paintEvent.
 */
#include "zuChromePanelU.h"

#include <QLinearGradient>
#include <QPainter>

TzuChromePanel::TzuChromePanel(QWidget* parent) : QWidget(parent) {
  // The panel paints every pixel itself; nothing of the parent shows through.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
}

void TzuChromePanel::SetColor1(const QColor& c) { FColor1 = c; changed(); }
void TzuChromePanel::SetColor2(const QColor& c) { FColor2 = c; changed(); }
void TzuChromePanel::SetColor3(const QColor& c) { FColor3 = c; changed(); }
void TzuChromePanel::SetColor4(const QColor& c) { FColor4 = c; changed(); }
void TzuChromePanel::SetFrameColor(const QColor& c) { FFrameColor = c; changed(); }
void TzuChromePanel::SetFrameSides(TFrameSides aSides) { FFrameSides = aSides; changed(); }
void TzuChromePanel::SetGradientStyle(TGradientStyle aStyle) { FGradientStyle = aStyle; changed(); }

void TzuChromePanel::changed() { update(); }

namespace {

void fillVertical(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom) {
  // The top half is empty when a split panel is only one pixel high.
  if (r.isEmpty()) return;
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillRect(r, g);
}

}  // namespace

void TzuChromePanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  if (FGradientStyle == gsSimple) {
    fillVertical(p, r, FColor1, FColor2);
  } else {
    // The bottom part takes the odd row: height 25 gives 12 and 13. A gap would show stale pixels,
    // since the widget is declared opaque.
    const int half = r.height() / 2;
    fillVertical(p, QRect(r.left(), r.top(), r.width(), half), FColor1, FColor2);
    fillVertical(p, QRect(r.left(), r.top() + half, r.width(), r.height() - half), FColor3, FColor4);
  }
  // QRect's corners are inclusive, so the lines fall on the outermost pixels inside the panel.
  p.setPen(FFrameColor);
  if (FFrameSides & fsLeft) p.drawLine(r.topLeft(), r.bottomLeft());
  if (FFrameSides & fsTop) p.drawLine(r.topLeft(), r.topRight());
  if (FFrameSides & fsRight) p.drawLine(r.topRight(), r.bottomRight());
  if (FFrameSides & fsBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
}
