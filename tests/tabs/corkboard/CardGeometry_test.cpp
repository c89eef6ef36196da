/*
 * Pins down the rectangles a card is divided into and how they follow the scale. A TCardGeometry
 * is built from a corner, an unscaled width and height and a scale, and the tests read rectangles
 * from it. The parameterised table compares whole layouts at two scales; the later tests take
 * single rules such as truncation, rounding, fixed frame widths and the order of hit areas.
 */
#include "CardGeometryU.h"

#include <gtest/gtest.h>

namespace {

struct TGeomCase {
  float scale;
  TCardRect card, noShadow, icon, title, titleNoIcon, text, textDraw, footer;
  int titleHeight;
};

class CardGeometryTable : public ::testing::TestWithParam<TGeomCase> {};

TEST_P(CardGeometryTable, RectanglesAtTheScale) {
  const TGeomCase& c = GetParam();
  const TCardGeometry g(QPoint(100, 50), 260, 190, c.scale);
  EXPECT_EQ(g.CardRect(false), c.card);
  EXPECT_EQ(g.CardRect(true), c.noShadow);
  EXPECT_EQ(g.FileTypeIconRect(), c.icon);
  EXPECT_EQ(g.TitleRect(false), c.title);
  // Passing true moves the left edge past the icon: at 1.0 from 110 to 133, two pixels right of
  // the icon's edge at 131.
  EXPECT_EQ(g.TitleRect(true), c.titleNoIcon);
  EXPECT_EQ(g.TextRect(), c.text);
  EXPECT_EQ(g.TextDrawRect(), c.textDraw);
  EXPECT_EQ(g.FooterRect(), c.footer);
  EXPECT_EQ(g.TitleHeight(), c.titleHeight);
}

// At 1.0: no-shadow (108,50,357,231); icon at 108-3+2=107, 52, 24 square;
// title 110..355 from 52, 26 high; text from title bottom + 4 to 231-26.
// At 1.5: card 390 x 285; s(8)=12, s(3)=4, s(9)=13, s(24)=36, s(26)=39.
INSTANTIATE_TEST_SUITE_P(
    Scales, CardGeometryTable,
    ::testing::Values(
        TGeomCase{1.0f, {100, 50, 360, 240}, {108, 50, 357, 231}, {107, 52, 131, 76}, {110, 52, 355, 78},
                  {133, 52, 355, 78}, {110, 82, 349, 205}, {110, 82, 350, 205}, {108, 203, 357, 229}, 26},
        TGeomCase{1.5f, {100, 50, 490, 335}, {112, 50, 486, 322}, {111, 53, 147, 89}, {115, 53, 483, 92},
                  {150, 53, 483, 92}, {115, 98, 474, 283}, {115, 98, 475, 283}, {112, 280, 486, 319}, 39}));

TEST(CardGeometry, ScalingTruncatesWholeMeasures) {
  EXPECT_EQ(TCardGeometry::Scaled(26, 1.5f), 39);
  EXPECT_EQ(TCardGeometry::Scaled(24, 1.5f), 36);
  // 26 x 1.1 is 28.6 and 9 x 0.75 is 6.75; both lose their fraction instead of rounding up.
  EXPECT_EQ(TCardGeometry::Scaled(26, 1.1f), 28);
  EXPECT_EQ(TCardGeometry::Scaled(9, 0.75f), 6);
  EXPECT_DOUBLE_EQ(TCardGeometry::ScaledF(2, 1.25f), 2.5);
}

TEST(CardGeometry, FractionalSidesRoundOnTheirOwnHalvesToEven) {
  // Ties go to the even neighbour: 0.5 gives 0 but 1.5 gives 2, so a half can move either way.
  EXPECT_EQ((TCardRectF{0.5, 1.5, 2.4, 2.6}.Rounded()), (TCardRect{0, 2, 2, 3}));
  EXPECT_EQ((TCardRectF{-0.5, -1.5, 10.5, 11.5}.Rounded()), (TCardRect{0, -2, 10, 12}));
  // At 1.25 the title's left edge is 10 + 2.5: it rounds to 12, not 13.
  const TCardGeometry g(QPoint(0, 0), 260, 190, 1.25f);
  EXPECT_DOUBLE_EQ(g.TitleRectF(false).Left, 12.5);
  EXPECT_EQ(g.TitleRect(false).Left, 12);
}

TEST(CardGeometry, UnderlineStampAndEditors) {
  const TCardGeometry g(QPoint(0, 0), 260, 190, 1.0f);
  const TCardLine u = g.TitleUnderline();
  // The title spans y 2 to 28 here, so the line lies one pixel below it and ends 3 pixels short of
  // its right edge at 255.
  EXPECT_EQ(u.From, QPoint(10, 29));
  EXPECT_EQ(u.To, QPoint(252, 29));
  EXPECT_EQ(u.PenWidth, 2);
  // Text (10,32,249,155) shrunk by 3, moved right 6 and up 1.
  EXPECT_EQ(g.StampTextRect(), (TCardRect{19, 34, 252, 151}));
  EXPECT_EQ(g.TitleEditorRect(), g.TitleRect(true));
  EXPECT_EQ(g.TextEditorRect(), (TCardRect{2, 32, 249, 155}));
}

TEST(CardGeometry, DesignerFrameGrowsByFixedPixels) {
  for (float scale : {1.0f, 2.0f}) {
    const TCardGeometry g(QPoint(20, 30), 260, 190, scale);
    const TCardRect c = g.CardRect(false);
    // The offsets stay the same at scale 2, where the card itself doubles to 520 x 380; the frame
    // reaches 6 pixels out at the left and top but 3 at the right and bottom.
    EXPECT_EQ(g.DesignerFrameOuter(), (TCardRect{c.Left - 6, c.Top - 6, c.Right + 3, c.Bottom + 3}));
    EXPECT_EQ(g.DesignerFrameInner(), (TCardRect{c.Left - 5, c.Top - 5, c.Right + 2, c.Bottom + 2}));
  }
}

TEST(CardGeometry, AreaOrderIconThenTitleThenText) {
  const TCardGeometry g(QPoint(0, 0), 260, 190, 1.0f);
  struct {
    QPoint pt;
    TCardArea area;
  } cases[] = {
      {{20, 10}, caCarFileTypeIcon},  // inside both icon and title: the icon wins
      {{8, 10}, caCarFileTypeIcon},   // left of the title, still the icon
      {{100, 10}, caCardTitle},
      {{100, 60}, caCardText},
      {{3, 100}, caUnknown},     // on the shadow
      {{100, 170}, caUnknown},   // on the footer
      {{100, 30}, caUnknown},    // between title and text
  };
  // The icon spans x 7 to 31 and the title starts at 10, so their overlap makes the order of the
  // checks matter.
  for (const auto& c : cases) EXPECT_EQ(g.AreaAt(c.pt), c.area) << c.pt.x() << "," << c.pt.y();
}

TEST(CardGeometry, InsertIndicatorUsesTheUnscaledHeight) {
  // 190 - 8 = 182 pixels down from y 20 gives 202; the bar is 5 wide.
  EXPECT_EQ(InsertIndicatorRect(QPoint(10, 20), 190), (TCardRect{10, 20, 15, 202}));
}

TEST(CardGeometry, RectsAreHalfOpen) {
  const TCardRect r{0, 0, 10, 10};
  EXPECT_TRUE(r.Contains(QPoint(0, 0)));
  EXPECT_TRUE(r.Contains(QPoint(9, 9)));
  EXPECT_FALSE(r.Contains(QPoint(10, 5)));
  EXPECT_FALSE(r.Contains(QPoint(5, 10)));
  EXPECT_EQ(r.ToQRect(), QRect(0, 0, 10, 10));
}

}  // namespace
