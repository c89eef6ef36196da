// 32-bit images with an alpha channel (QImage in Format_ARGB32, not
// premultiplied, so a fully transparent pixel keeps its colour): loading
// PNGs, making transparent pixels opaque, drawing one image scaled onto
// another, a name -> image cache, and the card colour.
#pragma once

#include "SysUtilsU.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

class QIODevice;

QN_DECLARE_EXCEPTION(EInvalidGraphic, Exception)

// Every pixel with alpha 0 gets alpha 255 and keeps its colour. The image is
// converted to Format_ARGB32 first when it is in another format.
void MakeTransparentPixelsOpaque(QImage& aBitmap);

// Reads a PNG from the stream and assigns it with AssignPngToBitmap32.
// EInvalidGraphic when the data is no readable PNG; aBitmap is then unchanged.
void LoadPngIntoBitmap32(QImage& aBitmap, QIODevice& aStream);
// aBitmap becomes the PNG in Format_ARGB32: a PNG's single transparent
// colour gives alpha 0 on the pixels of that colour, an alpha channel is
// kept, every other pixel is opaque.
void AssignPngToBitmap32(QImage& aBitmap, const QImage& aPng);

// Scaling quality when the image is drawn resized: smooth (a windowed-sinc
// filter's role) after SetLanczosResampler, else nearest pixel.
void SetLanczosResampler(QImage& aBitmap);
Qt::TransformationMode ResamplerOf(const QImage& aBitmap);

// Draws aBitmap32 scaled to the target's size (with its resampler) over the
// target, blending by alpha.
void DrawBitmap32ToBitmap(const QImage& aBitmap32, QImage& aBitmap);

// Name -> image. An owning dictionary deletes its images when they are
// removed, replaced or the dictionary dies.
class TBitmap32Dict {
public:
  explicit TBitmap32Dict(bool aOwnsObjects, int aCapacity = 0);
  ~TBitmap32Dict();
  TBitmap32Dict(const TBitmap32Dict&) = delete;
  TBitmap32Dict& operator=(const TBitmap32Dict&) = delete;

  bool OwnsObjects() const { return FOwnsObjects; }
  // Adds or replaces.
  void AddOrSetValue(const QString& aName, QImage* aBitmap);
  bool TryGetValue(const QString& aName, QImage*& aBitmap) const;
  bool ContainsKey(const QString& aName) const { return FItems.contains(aName); }
  void Remove(const QString& aName);
  void Clear();
  int Count() const { return int(FItems.size()); }

private:
  void release(QImage* aBitmap);

  bool FOwnsObjects;
  QHash<QString, QImage*> FItems;
};

// The colour the corkboard's cards are drawn on (white until changed).
QColor Gr32CardColor();
void SetGr32CardColor(const QColor& aColor);
