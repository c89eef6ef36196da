/*
 * Tests the panel's default colours and what it really paints. The painting tests render the
 * widget to an image and compare single pixels, exactly for frames and with a tolerance where a
 * gradient has already moved on from its end colour.
 */
#include "UiTestHelpers.h"
#include "zuChromePanelU.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

TEST(ChromePanel, StartsWithTheChromeColoursAndAFrameOnTheBottomOnly) {
  TzuChromePanel panel;
  EXPECT_EQ(panel.Color1(), QColor(255, 255, 255));
  EXPECT_EQ(panel.Color2(), QColor(242, 242, 242));
  EXPECT_EQ(panel.Color3(), QColor(0, 54, 108));
  EXPECT_EQ(panel.Color4(), QColor(255, 255, 255));
  EXPECT_EQ(panel.FrameColor(), QColor(192, 192, 192));
  EXPECT_EQ(panel.FrameSides(), TzuChromePanel::TFrameSides(TzuChromePanel::fsBottom));
  EXPECT_EQ(panel.GradientStyle(), TzuChromePanel::gsSimple);
  EXPECT_TRUE(panel.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(ChromePanel, PaintsAVerticalGradientOverItsOwnBackgroundAndTheBottomFrame) {
  QWidget parent;
  // A style sheet passes down to child widgets, so red would show wherever the panel left its
  // background to Qt.
  parent.setStyleSheet(QStringLiteral("background: red"));
  TzuChromePanel panel(&parent);
  panel.resize(120, 60);
  const QImage image = qntest::RenderWidget(panel);
  const int mid = panel.width() / 2;
  EXPECT_EQ(QColor(image.pixel(mid, 0)), QColor(255, 255, 255));
  // The row above the frame is almost colour 2; nothing red from the parent.
  const QColor nearBottom(image.pixel(mid, panel.height() - 2));
  EXPECT_NEAR(nearBottom.red(), 242, 2);
  EXPECT_EQ(nearBottom.red(), nearBottom.green());
  EXPECT_EQ(QColor(image.pixel(mid, panel.height() - 1)), QColor(192, 192, 192));
  // Row 59 is left out because the bottom frame spans the full width and its corners would look
  // like side frames.
  for (int y : {1, panel.height() / 2}) {
    EXPECT_NE(QColor(image.pixel(0, y)), QColor(192, 192, 192)) << "no left frame at " << y;
    EXPECT_NE(QColor(image.pixel(panel.width() - 1, y)), QColor(192, 192, 192)) << "no right frame at " << y;
  }
}

TEST(ChromePanel, FrameSidesAndTheSplitStyleChangeThePainting) {
  TzuChromePanel panel;
  panel.resize(40, 40);
  panel.SetFrameSides(TzuChromePanel::fsLeft | TzuChromePanel::fsTop);
  panel.SetGradientStyle(TzuChromePanel::gsSplit);
  const QImage image = qntest::RenderWidget(panel);
  // The frame colour is still the default, as only the sides were changed.
  EXPECT_EQ(QColor(image.pixel(0, 20)), QColor(192, 192, 192));
  EXPECT_EQ(QColor(image.pixel(20, 0)), QColor(192, 192, 192));
  EXPECT_NE(QColor(image.pixel(20, 39)), QColor(192, 192, 192));
  // The lower half starts from colour 3.
  const QColor lower(image.pixel(20, 20));
  // Row 20 is the first of the lower 20 rows, so it is still close to red 0 and blue 108.
  EXPECT_NEAR(lower.red(), 0, 12);
  EXPECT_NEAR(lower.blue(), 108, 12);
}

TEST(ChromePanel, HoldsChildControls) {
  TzuChromePanel panel;
  auto* label = new QLabel(QStringLiteral("Word Status:"), &panel);
  EXPECT_EQ(label->parentWidget(), &panel);
}
