#include "ZuHclHtmlRendererForGr32U.h"

#include <QPainter>

void TZuHclHtmlRendererForGr32::DrawParsedHtml(QImage& aBmp32, const QRect& aRect) {
  const QRect target = aRect.intersected(aBmp32.rect());
  if (target.isEmpty()) return;
  // 1-2. A bitmap of the rectangle holding the target's pixels there: the
  // background the HTML lies on.
  const QImage background = aBmp32.copy(target).convertToFormat(QImage::Format_ARGB32);
  // 3. The HTML drawn on it; Qt paints text fastest on premultiplied pixels.
  QImage tmp = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&tmp);
    DrawParsedHtml(p, QRect(QPoint(0, 0), target.size()));
  }
  tmp.convertTo(QImage::Format_ARGB32);
  // 4. Nothing stays transparent: a pixel the text left at alpha 0 becomes
  // opaque in its own colour (premultiplying lost that colour, so it is
  // taken from the background copy).
  const int width = tmp.width(), height = tmp.height();
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(tmp.scanLine(y));
    const auto* under = reinterpret_cast<const QRgb*>(background.constScanLine(y));
    for (int x = 0; x < width; ++x)
      if (qAlpha(line[x]) == 0) line[x] = under[x] | 0xFF000000u;
  }
  // 5. Blended back into the rectangle.
  QPainter p(&aBmp32);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.drawImage(target.topLeft(), tmp);
}
