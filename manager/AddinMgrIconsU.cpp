#include "AddinMgrIconsU.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// One image at the sizes a 32-pixel image list is drawn at on common screens,
// so it never has to be scaled up: a disc of aColor with aMark drawn in white
// over a 0..1 square.
QIcon DiscIcon(const QColor& aColor, const std::function<void(QPainter&)>& aMark) {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size, size);
    p.setPen(Qt::NoPen);
    p.setBrush(aColor.darker(125));
    p.drawEllipse(QRectF(0.03, 0.03, 0.94, 0.94));
    p.setBrush(aColor);
    p.drawEllipse(QRectF(0.08, 0.08, 0.84, 0.84));
    QPen mark(Qt::white, 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(mark);
    p.setBrush(Qt::NoBrush);
    aMark(p);
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace

QIcon AddinEnableIcon() {
  return DiscIcon(QColor(46, 160, 67), [](QPainter& p) {
    QPainterPath check;
    check.moveTo(0.28, 0.52);
    check.lineTo(0.44, 0.68);
    check.lineTo(0.73, 0.35);
    p.drawPath(check);
  });
}

QIcon AddinDisableIcon() {
  return DiscIcon(QColor(204, 51, 51), [](QPainter& p) { p.drawLine(QPointF(0.28, 0.5), QPointF(0.72, 0.5)); });
}
