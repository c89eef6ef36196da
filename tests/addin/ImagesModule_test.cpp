/*
 * Checks the image module against fixed expectations: the names and ids of the default document
 * statuses and labels, the size and item count of its image lists, and the pictures its getters
 * hand out. Each test builds its own TdmImages on the stack, so that none depends on what another
 * left behind. The last test needs this as well, since dmImages() must be null before its module
 * exists and again once it is gone. The expected values are literals, so adding or reordering an
 * item in a list fails here until both sides agree.
 */
#include "ImagesModuleU.h"

#include "QnUserDataU.h"

#include <gtest/gtest.h>

namespace {

// Fills the names and the ids in one pass, so both keep the order of the list. The ids are
// appended: aIds must not be null and should come in empty.
QStringList StatusNames(const TQnDocStatusList& aList, QList<int>* aIds) {
  QStringList names;
  for (const auto& s : aList) names << s->StatusName, *aIds << s->StatusId;
  return names;
}

}  // namespace

TEST(ImagesModuleTest, DefaultStatusesAreTheStatusListItemsInOrder) {
  TdmImages images;
  TQnDocStatusList statuses;
  images.GetDefaultDocStatusList(statuses);
  QList<int> ids;
  EXPECT_EQ(StatusNames(statuses, &ids),
            QStringList({"N/A", "Done", "Important", "Approved", "In Progress", "Needs Review", "Waiting On", "TO DO",
                         "Status 1", "Status 2"}));
  // The StatusNames call above filled the ids, so this comparison has to follow it.
  EXPECT_EQ(ids, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ImagesModuleTest, DefaultLabelsAreTheLabelListItemsInOrder) {
  TdmImages images;
  TQnDocLabelList labels;
  images.GetDefaultDocLabelList(labels);
  QStringList names;
  QList<int> ids;
  for (const auto& l : labels) names << l->LabelName, ids << l->LabelId;
  EXPECT_EQ(names, QStringList({"N/A", "Concept", "Scene", "Character", "Place", "Event", "Label 1", "Label 2",
                                "Label 3"}));
  EXPECT_EQ(ids, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(images.GetAllLabelNames(), names.join('\n'));
}

TEST(ImagesModuleTest, ListsHaveTheirSizesCountsAndNamedItems) {
  TdmImages images;
  struct Row {
    const TImageList* List;
    // The size expected of each picture, which the list's name need not tell: lst10px holds
    // pictures of 24 by 24.
    int W, H, Count;
  };
  const Row rows[] = {{&images.lstCommon, 16, 16, 66},     {&images.lstCommon24, 24, 24, 24},
                      {&images.lstProjectTree, 16, 16, 10}, {&images.lstStatus, 16, 16, 10},
                      {&images.lstLabels, 16, 16, 9},       {&images.lstStatus24, 24, 24, 9},
                      {&images.lstLabels24, 24, 24, 9},     {&images.lst10px, 24, 24, 3},
                      {&images.lstArrows, 156, 156, 2},     {&images.pngUpArrow, 73, 144, 1},
                      {&images.ImgLst64, 64, 64, 4},        {&images.ImgLst48, 48, 48, 4}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.List->Name().toStdString());
    EXPECT_EQ(r.List->Count(), r.Count);
    for (int i = 0; i < r.List->Count(); ++i) {
      const QImage img = r.List->Pixmap(i).toImage();
      ASSERT_EQ(img.size(), QSize(r.W, r.H)) << i;
      bool drawn = false;
      // One pixel with some alpha is enough to tell a picture from a blank, so both loops stop at
      // the first.
      for (int y = 0; y < img.height() && !drawn; ++y)
        for (int x = 0; x < img.width() && !drawn; ++x) drawn = qAlpha(img.pixel(x, y)) > 0;
      EXPECT_TRUE(drawn) << "picture " << i << " is blank";
    }
  }
  EXPECT_EQ(images.lstStatus24.ItemName(0), "Flag NA - 24");
  EXPECT_EQ(images.lst10px.ItemNames(), QStringList({"angle-double-down", "angle-double-up", "close"}));
  EXPECT_EQ(images.lstStatus.IndexOf("TO DO"), 7);
  // With 66 pictures the valid indexes run from 0 to 65. One past the end and -1 give a null
  // result.
  EXPECT_TRUE(images.lstCommon.Pixmap(66).isNull());
  EXPECT_TRUE(images.lstCommon.Icon(-1).isNull());
}

TEST(ImagesModuleTest, StatusAndLabelMenusUseThe24PixelListsAtAnyWidth) {
  TdmImages images;
  for (int width : {640, 1920, 7680}) {
    EXPECT_EQ(&images.GetStatus_ImageList(width), &images.lstStatus24);
    EXPECT_EQ(&images.GetLabels_ImageList(width), &images.lstLabels24);
  }
}

TEST(ImagesModuleTest, CommonIconWithoutTransparentColourIsOpaque) {
  TdmImages images;
  for (const QImage& img : {images.GetCommonIconBmp16(3), images.GetCommonIconBmp24(2)}) {
    // A null image has no pixels, so without this check the loops below would pass with nothing
    // compared.
    ASSERT_FALSE(img.isNull());
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) ASSERT_EQ(qAlpha(img.pixel(x, y)), 255) << x << "," << y;
  }
  EXPECT_EQ(images.GetCommonIconBmp16(0).size(), QSize(16, 16));
  EXPECT_EQ(images.GetCommonIconBmp24(0).size(), QSize(24, 24));
  EXPECT_TRUE(images.GetCommonIconBmp16(66).isNull());
}

TEST(ImagesModuleTest, CommonIconWithTransparentColourIsClearExactlyThere) {
  TdmImages images;
  const QColor magenta(255, 0, 255);
  const QImage img = images.GetCommonIconBmp16(3, magenta);
  // The list's own picture decides what each pixel must be: alpha 0 has to come out clear and
  // alpha 255 opaque. Partly transparent pixels are not checked.
  const QImage icon = images.lstCommon.Pixmap(3).toImage();
  int clear = 0, opaque = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (qAlpha(icon.pixel(x, y)) == 0) {
        EXPECT_EQ(qAlpha(img.pixel(x, y)), 0) << "the ground is the transparent colour at " << x << "," << y;
        ++clear;
      }
      if (qAlpha(icon.pixel(x, y)) == 255) {
        EXPECT_EQ(qAlpha(img.pixel(x, y)), 255) << x << "," << y;
        ++opaque;
      }
    }
  // Guards against a picture with no clear or no opaque pixel, for which the loop would have
  // compared nothing.
  EXPECT_GT(clear, 0);
  EXPECT_GT(opaque, 0);
}

TEST(ImagesModuleTest, FlipPanelGlyphsAreTheToggleImages) {
  TdmImages images;
  // Expand takes picture 1, "angle-double-up", and Collapse picture 0, "angle-double-down".
  EXPECT_EQ(images.GetFlipPanelBtnGlyph_Expand(), images.lst10px.Pixmap(1).toImage());
  EXPECT_EQ(images.GetFlipPanelBtnGlyph_Collapse(), images.lst10px.Pixmap(0).toImage());
  EXPECT_TRUE(images.GetFlipPanelBtnGlyph_Expand().hasAlphaChannel());
}

TEST(ImagesModuleTest, TheModuleIsReachableWhileItLives) {
  EXPECT_EQ(dmImages(), nullptr);
  {
    TdmImages images;
    EXPECT_EQ(dmImages(), &images);
  }
  EXPECT_EQ(dmImages(), nullptr);
}
