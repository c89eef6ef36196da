/*
 * A timer advances the frame number every 90 ms, and painting derives each point's brightness from
 * its distance behind that frame.
 */
#include "ZuActivityIndicatorU.h"

#include <QPainter>
#include <QtMath>

TZuActivityIndicator::TZuActivityIndicator(QWidget* parent) : QWidget(parent) {
  FTimer.setInterval(90);
  connect(&FTimer, &QTimer::timeout, this, [this] { SetFrame(FFrame + 1); });
}

void TZuActivityIndicator::SetActive(bool aActive) {
  if (aActive == Active()) return;
  if (aActive)
    FTimer.start();
  else
    FTimer.stop();
  update();
}

void TZuActivityIndicator::SetFrame(int aFrame) {
  // Wraps both ways: 8 becomes 0, and -1 becomes 7.
  FFrame = ((aFrame % PointCount) + PointCount) % PointCount;
  update();
}

void TZuActivityIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const qreal side = qMin(width(), height());
  const qreal dot = side / 7;
  // Keeps the ring inside the widget: a side of 70 gives dots of 10 on a radius of 25, reaching 31
  // of 35 with the bright point's extra pixel.
  const qreal radius = side / 2 - dot;
  const QPointF centre = QRectF(rect()).center();
  QColor colour = palette().color(QPalette::Highlight);
  for (int i = 0; i < PointCount; ++i) {
    // The bright point, then fading behind it; all dim while inactive.
    const int behind = (FFrame - i + PointCount) % PointCount;
    colour.setAlphaF(Active() ? 1.0 - behind * 0.11 : 0.25);
    p.setBrush(colour);
    // Point 0 sits at the top, and as y grows downwards the points run clockwise.
    const qreal angle = 2 * M_PI * i / PointCount - M_PI / 2;
    const QPointF at = centre + QPointF(qCos(angle), qSin(angle)) * radius;
    p.drawEllipse(at, dot / 2 + (behind == 0 && Active() ? 1 : 0), dot / 2 + (behind == 0 && Active() ? 1 : 0));
  }
}
