/*
 * Checks the pictures of the corkboard: decoding nine-patch papers, looking up papers and file
 * type icons, and converting icons to 32 bits with the right alpha. Small images built in code
 * cover the decoder and the alpha rules, while the default module supplies the shipped pictures.
 * Papers are loaded when the module is constructed, icons only at the first lookup, so a bad
 * picture shows up at different moments. Many checks compare pointers, which proves that two names
 * lead to the same stored image and not just to equal ones.
 */
#include "CorkboardGraphicsU.h"
#include "NinePatchU.h"

#include "SysUtilsU.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A w x h nine-patch: a grey picture in a clear frame with black runs on
// the top and left rows unless told otherwise.
QImage NinePatch(int w, int h, bool topRun = true, bool leftRun = true) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  // Leaves the outermost pixels clear; these form the frame that the decoder checks and then cuts
  // off.
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) img.setPixel(x, y, qRgba(200, 100, 50, 255));
  if (topRun) img.setPixel(w / 2, 0, qRgba(0, 0, 0, 255));
  if (leftRun) img.setPixel(0, h / 2, qRgba(0, 0, 0, 255));
  return img;
}

// Gives an empty string when decoding succeeds, so a broken frame that is wrongly accepted fails
// the comparison with the expected message.
QString ErrorOf(const QImage& img, const QString& name) {
  try {
    DecodeNinePatch(img, name);
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

TEST(NinePatch, ValidPictureLosesItsFrame) {
  const QImage out = DecodeNinePatch(NinePatch(12, 9), "X");
  // One pixel goes on each side: 12 x 9 becomes 10 x 7. The two corners read below show that no
  // frame pixel is left and no paper pixel is lost.
  EXPECT_EQ(out.size(), QSize(10, 7));
  EXPECT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(out.pixel(0, 0), qRgba(200, 100, 50, 255));
  EXPECT_EQ(out.pixel(9, 6), qRgba(200, 100, 50, 255));
}

TEST(NinePatch, BrokenFramesNameTheResource) {
  const QString msg = QStringLiteral("Error loading nine-patch PNG from resource: LIGHT_BLUE_CARD_BG");
  EXPECT_EQ(ErrorOf(NinePatch(12, 9, false, true), "LIGHT_BLUE_CARD_BG"), msg);
  EXPECT_EQ(ErrorOf(NinePatch(12, 9, true, false), "LIGHT_BLUE_CARD_BG"), msg);
  QImage grey = NinePatch(12, 9);
  grey.setPixel(3, 8, qRgba(128, 128, 128, 255));  // a grey pixel on the bottom row
  EXPECT_EQ(ErrorOf(grey, "LIGHT_BLUE_CARD_BG"), msg);
  QImage halfBlack = NinePatch(12, 9);
  // Column 11 is the right edge of the frame. Black at half alpha counts as neither clear nor a
  // black run, so it breaks the frame too.
  halfBlack.setPixel(11, 4, qRgba(0, 0, 0, 128));
  EXPECT_EQ(ErrorOf(halfBlack, "LIGHT_BLUE_CARD_BG"), msg);
  EXPECT_EQ(ErrorOf(QImage(), "LIGHT_BLUE_CARD_BG"), msg);
  // At a width of 2 the frame uses up everything and no picture remains.
  EXPECT_EQ(ErrorOf(NinePatch(2, 9), "LIGHT_BLUE_CARD_BG"), msg);
}

TEST(CorkboardGraphics, ShippedPapersAndThumbnails) {
  TdmCorkboardGraphics g;
  EXPECT_EQ(g.GetCardBackgroundCount(), 4);
  const QStringList names = {"LIGHT_PINK_CARD_BG", "LIGHT_GREEN_CARD_BG", "LIGHT_BLUE_CARD_BG", "LIGHT_YELLOW_CARD_BG"};
  const QStringList shown = {"Pink", "Green", "Blue", "Yellow"};
  for (int i = 0; i < 4; ++i) {
    QString name;
    g.GetCardBackgroundName(i, name);
    EXPECT_EQ(name, names[i]);
    EXPECT_EQ(TdmCorkboardGraphics::GetCardBackgroundDisplayName(name), shown[i]);
    const QImage* bmp = g.GetCardBackground(name);
    ASSERT_NE(bmp, nullptr);
    // The same 260 x 190 as an unscaled card in the layout tests.
    EXPECT_EQ(bmp->size(), QSize(260, 190));
    // The shadow is translucent, the paper opaque.
    EXPECT_LT(qAlpha(bmp->pixel(2, 100)), 255);
    EXPECT_LT(qAlpha(bmp->pixel(258, 100)), 255);
    EXPECT_LT(qAlpha(bmp->pixel(130, 186)), 255);
    EXPECT_EQ(qAlpha(bmp->pixel(130, 95)), 255);
    EXPECT_EQ(g.GetCardBackgroundImageList()[i].size(), QSize(100, 96));
  }
  EXPECT_EQ(g.GetDefaultCardBackgroundName(), "LIGHT_PINK_CARD_BG");
  // Starts non-empty to prove that an index out of range clears the name and doesn't just leave it
  // alone. Both ends are tried, 4 and -1.
  QString outside = "x";
  g.GetCardBackgroundName(4, outside);
  EXPECT_TRUE(outside.isEmpty());
  g.GetCardBackgroundName(-1, outside);
  EXPECT_TRUE(outside.isEmpty());
}

TEST(CorkboardGraphics, EmptyOrUnknownBackgroundIsPink) {
  TdmCorkboardGraphics g;
  const QImage* pink = g.GetCardBackground("LIGHT_PINK_CARD_BG");
  EXPECT_EQ(g.GetCardBackground(""), pink);
  EXPECT_EQ(g.GetCardBackground("NO_SUCH_PAPER"), pink);
  EXPECT_NE(g.GetCardBackground("LIGHT_GREEN_CARD_BG"), pink);
}

TEST(CorkboardGraphics, IconTable) {
  TdmCorkboardGraphics g;
  const QImage* unknown = g.GetFileTypeIcon(".UnknownFile");
  const QImage* folder = g.GetFileTypeIcon("folder");
  ASSERT_NE(unknown, nullptr);
  ASSERT_NE(folder, nullptr);
  EXPECT_NE(unknown, folder);
  EXPECT_EQ(unknown->size(), QSize(96, 96));
  // An extension without a picture gets the very image of the unknown type, and so does an empty
  // one. Lookups ignore case, as the folder line shows.
  EXPECT_EQ(g.GetFileTypeIcon(".PDF"), unknown);
  EXPECT_EQ(g.GetFileTypeIcon(""), unknown);
  EXPECT_EQ(g.GetFileTypeIcon("FOLDER"), folder);
  // An alias adds no picture: it leads one key to the image of another, again without regard to
  // case.
  g.RegisterFileExtensionAlias(".Dir", "Folder");
  EXPECT_EQ(g.GetFileTypeIcon(".dir"), folder);
  QImage red(16, 16, QImage::Format_RGB32);
  red.fill(Qt::red);
  g.AddFileTypeIconPng(".PDF", red);
  const QImage* pdf = g.GetFileTypeIcon(".pdf");
  ASSERT_NE(pdf, nullptr);
  // The source has no alpha channel, so the stored icon must come out fully opaque.
  EXPECT_EQ(pdf->pixel(0, 0), qRgba(255, 0, 0, 255));
  g.RegisterFileExtensionAlias(".Dir", ".pdf");  // replaces the earlier alias
  EXPECT_EQ(g.GetFileTypeIcon(".DIR"), pdf);
  // Emptied, the cache fills itself with the two defaults again.
  g.ClearFileTypeIconCache();
  // Both icons are fetched anew, so the check doesn't depend on pointers taken before the cache
  // was cleared. The added picture is gone and the extension falls back to unknown.
  EXPECT_EQ(g.GetFileTypeIcon(".pdf"), g.GetFileTypeIcon(".UnknownFile"));
}

// Three kinds of source: an alpha channel is kept as it is, a picture without one becomes opaque,
// and a palette picture takes the alpha of its colour entries.
TEST(CorkboardGraphics, IconAlphaRules) {
  QImage withAlpha(2, 1, QImage::Format_ARGB32);
  withAlpha.setPixel(0, 0, qRgba(0, 0, 255, 0));
  withAlpha.setPixel(1, 0, qRgba(0, 0, 255, 128));
  const QImage a = TdmCorkboardGraphics::PngToBitmap32(withAlpha);
  EXPECT_EQ(qAlpha(a.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(a.pixel(1, 0)), 128);
  QImage opaque(1, 1, QImage::Format_RGB888);
  opaque.fill(Qt::green);
  EXPECT_EQ(qAlpha(TdmCorkboardGraphics::PngToBitmap32(opaque).pixel(0, 0)), 255);
  // A palette picture whose transparent colour comes out clear.
  QImage indexed(2, 1, QImage::Format_Indexed8);
  indexed.setColorTable({qRgba(0, 0, 0, 0), qRgb(10, 20, 30)});
  indexed.setPixel(0, 0, 0);
  indexed.setPixel(1, 0, 1);
  const QImage p = TdmCorkboardGraphics::PngToBitmap32(indexed);
  EXPECT_EQ(qAlpha(p.pixel(0, 0)), 0);
  EXPECT_EQ(p.pixel(1, 0), qRgb(10, 20, 30));
}

TEST(CorkboardGraphics, ABrokenPaperFailsTheModule) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"LIGHT_PINK_CARD_BG", "LIGHT_GREEN_CARD_BG", "LIGHT_BLUE_CARD_BG", "LIGHT_YELLOW_CARD_BG"})
    ASSERT_TRUE(NinePatch(20, 20).save(dir.filePath(QString(name) + ".png"), "PNG"));
  // The temporary module exists until the end of this statement, so the image is measured while
  // its module is still there.
  EXPECT_EQ(TdmCorkboardGraphics(dir.path()).GetCardBackground("LIGHT_BLUE_CARD_BG")->size(), QSize(18, 18));
  // Overwrites one of the four papers with a picture that lacks the top run. That alone must make
  // the constructor throw, with the name of this paper in the message.
  ASSERT_TRUE(NinePatch(20, 20, false).save(dir.filePath("LIGHT_BLUE_CARD_BG.png"), "PNG"));
  try {
    TdmCorkboardGraphics broken(dir.path());
    FAIL() << "a broken paper must fail the module";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Error loading nine-patch PNG from resource: LIGHT_BLUE_CARD_BG");
  }
  // Without the icon pictures the icons fail when first needed.
  ASSERT_TRUE(NinePatch(20, 20).save(dir.filePath("LIGHT_BLUE_CARD_BG.png"), "PNG"));
  // The papers are whole again, so construction succeeds although the folder holds no icon
  // pictures.
  TdmCorkboardGraphics noIcons(dir.path());
  EXPECT_THROW(noIcons.GetFileTypeIcon(".txt"), Exception);
}

TEST(CorkboardGraphics, OneInstancePerProcess) {
  TdmCorkboardGraphics& a = TdmCorkboardGraphics::GetInstance();
  EXPECT_EQ(&a, &TdmCorkboardGraphics::GetInstance());
  // Wrapped in a string so that the text is compared and not a pointer.
  EXPECT_EQ(std::string(ICorkboardImageProvider::IID), "{D907BE2D-5FDE-426E-9624-17BD5AD6B9BB}");
  // Comes last because the reference taken above must not be used once the instance is freed.
  TdmCorkboardGraphics::FreeInstance();
}

}  // namespace
