/*
 * Paints three small pictures with vector calls, so no image files are loaded. Each glyph function
 * hands a lambda to Draw, which makes a transparent pixmap, sets up the coordinates and runs the
 * lambda while the painter is still open on it. Nothing is cached: each call paints a new pixmap.
 */
#include "BackupIconsU.h"

#include "BaseForm.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace backupui {

namespace {

// A transparent square of aDesignSize design pixels, painted by aDraw in a
// 24-unit coordinate system, antialiased.
QPixmap Draw(int aDesignSize, const std::function<void(QPainter&)>& aDraw) {
  const int size = TfrmBase::ScaleControlSize(aDesignSize);
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Pen widths scale along with the points: if size is 16 the factor is 2/3, and a pen of 3 units
  // comes out 2 pixels wide. Dividing by 24 as an integer would give 0 for sizes below 24.
  p.scale(size / 24.0, size / 24.0);
  aDraw(p);
  return pixmap;
}

}  // namespace

QPixmap ClearSearchGlyph() {
  return Draw(16, [](QPainter& p) {
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
  });
}

QPixmap RevertGlyph() {
  return Draw(24, [](QPainter& p) {
    const QColor blue(0x1E, 0x6F, 0xC8);
    // An arc turning back to the left, ending in an arrow head.
    QPainterPath arc;
    arc.moveTo(7, 9);
    arc.lineTo(14, 9);
    arc.cubicTo(18.5, 9, 21, 12, 21, 15);
    arc.cubicTo(21, 18.5, 18, 21, 14, 21);
    arc.lineTo(9, 21);
    p.setPen(QPen(blue, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    QPainterPath head;
    head.moveTo(2, 9);
    head.lineTo(9, 3.5);
    head.lineTo(9, 14.5);
    head.closeSubpath();
    // The head is filled without an outline, which would make it larger; its back edge at x = 9
    // covers the start of the shaft at x = 7.
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPath(head);
  });
}

QPixmap WarningGlyph() {
  return Draw(24, [](QPainter& p) {
    QPainterPath triangle;
    triangle.moveTo(12, 2);
    triangle.lineTo(23, 21.5);
    triangle.lineTo(1, 21.5);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(0xB0, 0x00, 0x00), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xE8, 0x1C, 0x1C));
    p.drawPath(triangle);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 8.5), QPointF(12, 14.5));
    // With a round cap a point becomes a dot as wide as the pen, 2.6 units.
    p.drawPoint(QPointF(12, 18.3));
  });
}

}  // namespace backupui
