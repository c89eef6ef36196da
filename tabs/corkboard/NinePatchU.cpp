/*
 * Checks the one-pixel frame of a nine-patch picture and cuts it off. Loading and decoding fail
 * with the same exception, so the caller gets either a picture or an error naming the resource.
 */
#include "NinePatchU.h"

#include "SysUtilsU.h"

namespace {

[[noreturn]] void RaiseLoadError(const QString& aName) {
  throw Exception(QStringLiteral("Error loading nine-patch PNG from resource: ") + aName);
}

enum class TMarker { Clear, Black, Invalid };

TMarker Classify(QRgb aPixel) {
  if (qAlpha(aPixel) == 0) return TMarker::Clear;
  if (aPixel == 0xFF000000) return TMarker::Black;
  return TMarker::Invalid;
}

}  // namespace

QImage DecodeNinePatch(const QImage& aImage, const QString& aName) {
  // A picture needs 3 by 3 pixels to have anything inside its frame; that smallest one decodes to
  // 1 by 1.
  if (aImage.isNull() || aImage.width() < 3 || aImage.height() < 3) RaiseLoadError(aName);
  const QImage img = aImage.convertToFormat(QImage::Format_ARGB32);
  const int w = img.width(), h = img.height();
  bool topRun = false, leftRun = false;
  for (int x = 0; x < w; ++x) {
    for (int y : {0, h - 1}) {
      const TMarker m = Classify(img.pixel(x, y));
      if (m == TMarker::Invalid) RaiseLoadError(aName);
      // A corner belongs to a row and a column at once, so a black corner is accepted but does not
      // count as a run.
      if (y == 0 && m == TMarker::Black && x > 0 && x < w - 1) topRun = true;
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x : {0, w - 1}) {
      const TMarker m = Classify(img.pixel(x, y));
      if (m == TMarker::Invalid) RaiseLoadError(aName);
      if (x == 0 && m == TMarker::Black && y > 0 && y < h - 1) leftRun = true;
    }
  }
  if (!topRun || !leftRun) RaiseLoadError(aName);
  return img.copy(1, 1, w - 2, h - 2).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage LoadNinePatch(const QString& aPath, const QString& aName) {
  const QImage img(aPath, "PNG");
  if (img.isNull()) RaiseLoadError(aName);
  return DecodeNinePatch(img, aName);
}
