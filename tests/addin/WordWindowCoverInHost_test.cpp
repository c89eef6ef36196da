// The cover over Word's editing area in the host's own window: the project
// main window of a pane sitting in the host frame's left region lays its
// cover exactly over the document frame, hides what the document shows, and
// follows the frame's size.
#include "DocumentView.h"
#include "FrameWindow.h"
#include "HostDriver.h"
#include "RegionWidget.h"
#include "TaskPane.h"
#include "WordAddinPrjMainWindowU.h"
#include "WordApi.h"
#include "WordWindowCoverU.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QRect InFrame(const QWidget* aWidget, const QWidget* aFrame) {
  return QRect(aWidget->mapTo(aFrame, QPoint(0, 0)), aWidget->size());
}

// Pixels of the area (a grid, inside a margin) that are not white.
int NonWhitePixels(const QImage& aImage, const QRect& aArea) {
  int count = 0;
  for (int y = aArea.top() + 4; y < aArea.bottom() - 4; y += 3)
    for (int x = aArea.left() + 4; x < aArea.right() - 4; x += 3)
      if (aImage.pixelColor(x, y) != QColor(Qt::white)) ++count;
  return count;
}

TEST(WordWindowCoverInHost, TheCoverLiesOverTheEditingAreaAndFollowsIt) {
  host::HostDriver driver;  // the host alone: no add-in is registered in its root
  ASSERT_TRUE(driver.Start());
  const word::DocumentPtr doc = driver.ActiveDocument();
  host::FrameWindow* frame = driver.Frame(doc);
  ASSERT_NE(frame, nullptr);
  frame->resize(1000, 700);
  driver.TypeText(doc, QStringLiteral("Words the cover must hide\nand more of them"));
  const QRect editing = InFrame(frame->DocumentFrame(), frame);
  ASSERT_GT(NonWhitePixels(driver.Screenshot(doc), editing), 0);

  addin::TaskPane pane(frame->Region(addin::PanePosition::Left));
  TWordAddinProjectMainWindow win(driver.App());
  win.SetPrjMgrPane(&pane);
  win.ToggleWordWindowCover(true);
  driver.ProcessEvents();
  auto* cover = qobject_cast<TfrmWordWindowCover*>(win.GetWordWindowCover());
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->parentWidget(), frame->DocumentFrame());
  EXPECT_TRUE(cover->GetIsActive());
  EXPECT_EQ(InFrame(cover, frame), editing);
  EXPECT_TRUE(editing.contains(InFrame(frame->Editor(), frame)));
  EXPECT_EQ(win.GetMainWindowHandle(), frame->DocumentFrame());
  EXPECT_EQ(NonWhitePixels(driver.Screenshot(doc), editing), 0);

  // Word's window grows, the editing area with it, the cover on its next pass.
  frame->resize(1180, 760);
  driver.ProcessEvents();
  const QRect grown = InFrame(frame->DocumentFrame(), frame);
  ASSERT_NE(grown, editing);
  driver.Advance(150);
  EXPECT_EQ(InFrame(cover, frame), grown);

  win.ToggleWordWindowCover(false);
  EXPECT_FALSE(cover->isVisible());
  EXPECT_GT(NonWhitePixels(driver.Screenshot(doc), grown), 0);
}

}  // namespace
