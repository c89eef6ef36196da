#include "ZuHclHtmlRendererForGr32U.h"

#include "ZuGr32Utils.h"

#include <QPainter>

void TZuHclHtmlRendererForGr32::DrawParsedHtml(QImage& aBmp32, const QRect& aRect) {
  const QRect target = aRect.intersected(aBmp32.rect());
  if (target.isEmpty()) return;
  // 1-2. A bitmap of the rectangle holding the target's pixels there: the
  // background the HTML lies on.
  QImage tmp = aBmp32.copy(target).convertToFormat(QImage::Format_ARGB32);
  // 3. The HTML drawn on it.
  {
    QPainter p(&tmp);
    DrawParsedHtml(p, QRect(QPoint(0, 0), target.size()));
  }
  // 4. Nothing stays transparent.
  MakeTransparentPixelsOpaque(tmp);
  // 5. Blended back into the rectangle.
  QPainter p(&aBmp32);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.drawImage(target.topLeft(), tmp);
}
