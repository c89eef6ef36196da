/*
 * Loads, fills, scales and caches 32-bit images, and keeps one shared card colour. The pixel code
 * first brings an image to Format_ARGB32, so that a scan line can be read as an array of QRgb. The
 * scaling choice travels inside the image as a text entry, written by SetLanczosResampler and read
 * back by ResamplerOf when DrawBitmap32ToBitmap scales.
 */
#include "ZuGr32Utils.h"

#include <QImageReader>
#include <QPainter>

#include <atomic>

namespace {

const char* const kResamplerKey = "qnResampler";
const QString kLanczos = QStringLiteral("Lanczos");

void toArgb32(QImage& aBitmap) {
  if (aBitmap.format() != QImage::Format_ARGB32) aBitmap = aBitmap.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

void MakeTransparentPixelsOpaque(QImage& aBitmap) {
  toArgb32(aBitmap);
  const int width = aBitmap.width(), height = aBitmap.height();
  for (int y = 0; y < height; ++y) {
    // scanLine detaches shared pixel data, so other QImage copies of this picture keep their
    // transparent pixels.
    auto* line = reinterpret_cast<QRgb*>(aBitmap.scanLine(y));
    for (int x = 0; x < width; ++x)
      if (qAlpha(line[x]) == 0) line[x] |= 0xFF000000u;
  }
}

void LoadPngIntoBitmap32(QImage& aBitmap, QIODevice& aStream) {
  QImageReader reader(&aStream, "png");
  const QImage png = reader.read();
  if (png.isNull()) throw EInvalidGraphic(QStringLiteral("The image is no valid PNG: %1").arg(reader.errorString()));
  AssignPngToBitmap32(aBitmap, png);
}

void AssignPngToBitmap32(QImage& aBitmap, const QImage& aPng) {
  // Qt's PNG reader already turns a transparent colour into alpha 0 and
  // keeps an alpha channel; the conversion keeps the colour of every pixel.
  QImage result = aPng;
  toArgb32(result);
  // The text entry belongs to the image being replaced, so it is read before the assignment and
  // carried over; otherwise the target would lose its scaling choice.
  const QString resampler = aBitmap.text(QString::fromLatin1(kResamplerKey));
  if (!resampler.isEmpty()) result.setText(QString::fromLatin1(kResamplerKey), resampler);
  aBitmap = result;
}

void SetLanczosResampler(QImage& aBitmap) { aBitmap.setText(QString::fromLatin1(kResamplerKey), kLanczos); }

Qt::TransformationMode ResamplerOf(const QImage& aBitmap) {
  // An image without the entry yields an empty text, which differs from kLanczos and so means fast
  // scaling.
  return aBitmap.text(QString::fromLatin1(kResamplerKey)) == kLanczos ? Qt::SmoothTransformation
                                                                       : Qt::FastTransformation;
}

void DrawBitmap32ToBitmap(const QImage& aBitmap32, QImage& aBitmap) {
  if (aBitmap32.isNull() || aBitmap.isNull()) return;
  const QImage scaled = aBitmap32.scaled(aBitmap.size(), Qt::IgnoreAspectRatio, ResamplerOf(aBitmap32));
  QPainter p(&aBitmap);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.drawImage(0, 0, scaled);
}

TBitmap32Dict::TBitmap32Dict(bool aOwnsObjects, int aCapacity) : FOwnsObjects(aOwnsObjects) {
  if (aCapacity > 0) FItems.reserve(aCapacity);
}

TBitmap32Dict::~TBitmap32Dict() { Clear(); }

void TBitmap32Dict::release(QImage* aBitmap) {
  if (FOwnsObjects) delete aBitmap;
}

void TBitmap32Dict::AddOrSetValue(const QString& aName, QImage* aBitmap) {
  auto it = FItems.find(aName);
  if (it == FItems.end()) {
    FItems.insert(aName, aBitmap);
    return;
  }
  // Storing the pointer already held must not delete it, or the entry would dangle.
  if (it.value() != aBitmap) release(it.value());
  it.value() = aBitmap;
}

bool TBitmap32Dict::TryGetValue(const QString& aName, QImage*& aBitmap) const {
  auto it = FItems.constFind(aName);
  // On a miss aBitmap keeps the caller's value, so only the result tells whether it was set.
  if (it == FItems.constEnd()) return false;
  aBitmap = it.value();
  return true;
}

void TBitmap32Dict::Remove(const QString& aName) {
  auto it = FItems.find(aName);
  if (it == FItems.end()) return;
  release(it.value());
  FItems.erase(it);
}

void TBitmap32Dict::Clear() {
  for (QImage* b : std::as_const(FItems)) release(b);
  FItems.clear();
}

namespace {
std::atomic<QRgb> gCardColor{qRgb(255, 255, 255)};
}  // namespace

QColor Gr32CardColor() { return QColor::fromRgb(gCardColor.load()); }
// rgb() drops the alpha, so the card colour reads back opaque.
void SetGr32CardColor(const QColor& aColor) { gCardColor = aColor.rgb(); }
