/*
 * Tests the bitmap helpers: making clear pixels opaque, loading PNG data, scaled and blended
 * drawing, the name-to-image dictionary and the shared card colour. PNG input is built in memory
 * by saving a QImage and reading the bytes back through a buffer, so no image files are needed.
 * Expected pixels are small enough to work out by hand.
 */
#include "ZuGr32Utils.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

QByteArray pngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "PNG"));
  return bytes;
}

// Wraps the bytes in a read-only buffer, since the loader reads from a device. Without a second
// argument it decodes into a null image.
QImage load(QByteArray bytes, QImage into = {}) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  LoadPngIntoBitmap32(into, buffer);
  return into;
}

}  // namespace

TEST(Gr32Utils, TransparentPixelsBecomeOpaqueWithTheirColourAndOthersStay) {
  QImage image(3, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(200, 10, 20, 0));
  image.setPixel(1, 0, qRgba(10, 200, 20, 128));
  image.setPixel(2, 0, qRgba(10, 20, 200, 255));
  MakeTransparentPixelsOpaque(image);
  // Only alpha 0 is raised to 255; the half-transparent pixel keeps its 128, so this is no general
  // flattening.
  EXPECT_EQ(image.pixel(0, 0), qRgba(200, 10, 20, 255));
  EXPECT_EQ(image.pixel(1, 0), qRgba(10, 200, 20, 128));
  EXPECT_EQ(image.pixel(2, 0), qRgba(10, 20, 200, 255));

  // An image without an alpha channel is converted to ARGB32 in place, and its colour survives.
  QImage rgb(1, 1, QImage::Format_RGB32);
  rgb.fill(Qt::red);
  MakeTransparentPixelsOpaque(rgb);
  EXPECT_EQ(rgb.format(), QImage::Format_ARGB32);
  EXPECT_EQ(rgb.pixel(0, 0), qRgba(255, 0, 0, 255));
}

TEST(Gr32Utils, APngAlphaChannelIsKept) {
  QImage source(2, 1, QImage::Format_ARGB32);
  source.setPixel(0, 0, qRgba(255, 0, 0, 255));
  source.setPixel(1, 0, qRgba(0, 0, 255, 100));
  const QImage bitmap = load(pngOf(source));
  EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32);
  EXPECT_EQ(bitmap.pixel(0, 0), qRgba(255, 0, 0, 255));
  EXPECT_EQ(qAlpha(bitmap.pixel(1, 0)), 100);
}

TEST(Gr32Utils, APngsSingleTransparentColourGetsAlphaZero) {
  QImage indexed(2, 1, QImage::Format_Indexed8);
  // Transparency belongs to a palette entry here, not to a pixel: entry 0 is clear green, entry 1
  // opaque black. The loader has to turn that into per-pixel alpha.
  indexed.setColorTable({qRgba(0, 255, 0, 0), qRgba(0, 0, 0, 255)});
  indexed.setPixel(0, 0, 0);
  indexed.setPixel(1, 0, 1);
  const QImage bitmap = load(pngOf(indexed));
  EXPECT_EQ(qAlpha(bitmap.pixel(0, 0)), 0);
  EXPECT_EQ(bitmap.pixel(1, 0), qRgba(0, 0, 0, 255));
}

TEST(Gr32Utils, DamagedPngDataRaisesAndLeavesTheBitmapAlone) {
  QImage bitmap(1, 1, QImage::Format_ARGB32);
  bitmap.fill(Qt::blue);
  QByteArray png = pngOf(bitmap);
  // Twenty bytes hold the 8-byte signature, the 8-byte start of the header chunk and the width, so
  // the header itself is incomplete.
  png.truncate(20);
  EXPECT_THROW(load(png, bitmap), EInvalidGraphic);
  EXPECT_EQ(bitmap.pixel(0, 0), qRgba(0, 0, 255, 255));
}

TEST(Gr32Utils, DrawingScalesToTheTargetWithTheChosenResamplerAndBlends) {
  QImage source(2, 1, QImage::Format_ARGB32);
  source.setPixel(0, 0, qRgba(0, 0, 0, 255));
  source.setPixel(1, 0, qRgba(255, 255, 255, 255));
  EXPECT_EQ(ResamplerOf(source), Qt::FastTransformation);
  QImage target(8, 2, QImage::Format_ARGB32);
  target.fill(Qt::red);
  DrawBitmap32ToBitmap(source, target);
  // Two columns stretched to eight give four target columns each: 0 to 3 are black and 4 to 7
  // white. Columns 3 and 4 test the exact border.
  EXPECT_EQ(target.pixel(0, 1), qRgba(0, 0, 0, 255));
  EXPECT_EQ(target.pixel(3, 0), qRgba(0, 0, 0, 255));
  EXPECT_EQ(target.pixel(4, 0), qRgba(255, 255, 255, 255));

  // Smooth scaling mixes the two colours near the middle.
  SetLanczosResampler(source);
  EXPECT_EQ(ResamplerOf(source), Qt::SmoothTransformation);
  DrawBitmap32ToBitmap(source, target);
  // Column 3 was pure black with the fast resampler, so any value in between proves that smoothing
  // took place.
  const int middle = qRed(target.pixel(3, 0));
  EXPECT_GT(middle, 0);
  EXPECT_LT(middle, 255);

  // A half-transparent image blends with what is there.
  QImage glass(1, 1, QImage::Format_ARGB32);
  glass.setPixel(0, 0, qRgba(0, 0, 255, 128));
  QImage white(1, 1, QImage::Format_ARGB32);
  white.fill(Qt::white);
  DrawBitmap32ToBitmap(glass, white);
  // Blue at alpha 128 over white leaves 255 * (255 - 128) / 255 = 127 of the red. Blue stays 255
  // because both colours have it in full.
  EXPECT_NEAR(qRed(white.pixel(0, 0)), 127, 2);
  EXPECT_EQ(qBlue(white.pixel(0, 0)), 255);
}

TEST(Gr32Utils, TheDictionaryFindsReplacesAndRemovesByName) {
  QImage a(1, 1, QImage::Format_ARGB32), b(2, 2, QImage::Format_ARGB32);
  // Both images live on the stack, so this dictionary must not own them.
  TBitmap32Dict borrowed(false, 4);
  EXPECT_FALSE(borrowed.OwnsObjects());
  borrowed.AddOrSetValue(QStringLiteral("pin"), &a);
  borrowed.AddOrSetValue(QStringLiteral("pin"), &b);
  QImage* found = nullptr;
  ASSERT_TRUE(borrowed.TryGetValue(QStringLiteral("pin"), found));
  EXPECT_EQ(found, &b);
  EXPECT_EQ(borrowed.Count(), 1);
  borrowed.Remove(QStringLiteral("pin"));
  EXPECT_FALSE(borrowed.TryGetValue(QStringLiteral("pin"), found));

  TBitmap32Dict owning(true);
  // The test deletes none of these images; that is left to the dictionary constructed with true.
  owning.AddOrSetValue(QStringLiteral("paper"), new QImage(4, 4, QImage::Format_ARGB32));
  owning.AddOrSetValue(QStringLiteral("paper"), new QImage(8, 8, QImage::Format_ARGB32));
  owning.AddOrSetValue(QStringLiteral("cork"), new QImage(2, 2, QImage::Format_ARGB32));
  ASSERT_TRUE(owning.TryGetValue(QStringLiteral("paper"), found));
  EXPECT_EQ(found->width(), 8);
  owning.Remove(QStringLiteral("cork"));
  EXPECT_EQ(owning.Count(), 1);
}

TEST(Gr32Utils, TheCardColourIsWhiteUntilChanged) {
  EXPECT_EQ(Gr32CardColor(), QColor(Qt::white));
  SetGr32CardColor(QColor(250, 240, 200));
  EXPECT_EQ(Gr32CardColor(), QColor(250, 240, 200));
  // The colour is shared by the whole process, so white is put back for whatever runs next.
  SetGr32CardColor(Qt::white);
}
