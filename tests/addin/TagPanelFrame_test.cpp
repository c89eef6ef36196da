/*
 * Covers a panel that lays tag chips out in lines, keeps one selected tag and passes chip events
 * on to its owner. Tests fill it through AddTag or UpdateTags, then compare chip positions with
 * computed points or send mouse events and look at selection, hover and the recorded calls.
 * UpdateTags reuses chips and hides the surplus, so Tags() can hold more chips than are shown. The
 * last test uses another fixture and compares a chip's close image with the common image list.
 */
#include "AddinTestSupport.h"
#include "ImagesModuleU.h"
#include "TagPanelFrame.h"
#include "TagTestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace tagtest;

namespace {

struct TagPanelFixture : ::testing::Test {
  TfraTagPanel Panel;
  QList<Call> Clicked, Deleted;

  void SetUp() override {
    Panel.OnTagClicked = [this](QObject*, qint32 id, const QString& name) { Clicked << Call{id, name}; };
    Panel.OnTagDeleted = [this](QObject*, qint32 id, const QString& name) { Deleted << Call{id, name}; };
    Panel.resize(300, 100);
    Panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Panel));
  }
  QList<TQnTagControl*> shown() const {
    QList<TQnTagControl*> result;
    // isHidden asks for the chip's own state, so the result does not depend on whether the panel
    // is on the screen.
    for (TQnTagControl* c : Panel.Tags())
      if (!c->isHidden()) result << c;
    return result;
  }
};

}  // namespace

TEST_F(TagPanelFixture, ChipsAreLaidOutInLinesAtTheFramesWidth) {
  struct Row {
    const char* What;
    int FrameWidth;
    QList<QSize> Chips;
    QList<QPoint> Expected;
  };
  // Margins and gaps are 5. At width 150 the second chip starts at 5 + 60 + 5 = 70; a third would
  // start at 135 and end at 195, so it wraps to y = 5 + 20 + 5 = 30. At width 135 the second ends
  // at 130 and the right margin makes exactly 135, which still fits. After a chip 30 high the next
  // line starts at 5 + 30 + 5 = 40.
  const Row rows[] = {
      {"two share a line, the third wraps", 150, {{60, 20}, {60, 20}, {60, 20}}, {{5, 5}, {70, 5}, {5, 30}}},
      {"an exact fit stays on the line", 135, {{60, 20}, {60, 20}}, {{5, 5}, {70, 5}}},
      {"a chip wider than the frame is alone", 100, {{30, 20}, {200, 20}, {30, 20}}, {{5, 5}, {5, 30}, {5, 55}}},
      {"the first chip never wraps", 100, {{200, 20}, {30, 20}}, {{5, 5}, {5, 30}}},
      {"the line below the previous chip", 150, {{60, 20}, {60, 30}, {60, 20}}, {{5, 5}, {70, 5}, {5, 40}}},
  };
  for (const Row& r : rows) {
    Panel.ClearTags();
    Panel.resize(r.FrameWidth, 200);
    for (int i = 0; i < r.Chips.size(); ++i) {
      Panel.AddTag(i + 1, QStringLiteral("t%1").arg(i), false);
      // A chip takes its size from its caption, so the row's size is set after AddTag and the
      // layout is run once all chips have theirs.
      Panel.Tags().last()->resize(r.Chips[i]);
    }
    Panel.ArrangeTags();
    for (int i = 0; i < r.Chips.size(); ++i) EXPECT_EQ(Panel.Tags()[i]->pos(), r.Expected[i]) << r.What << " chip " << i;
  }
}

TEST_F(TagPanelFixture, ResizingTheFrameLaysTheChipsOutAgain) {
  Panel.resize(150, 100);
  for (int i = 0; i < 3; ++i) {
    Panel.AddTag(i, "x", false);
    Panel.Tags().last()->resize(60, 20);
  }
  Panel.ArrangeTags();
  EXPECT_EQ(Panel.Tags()[2]->pos(), QPoint(5, 30));
  Panel.resize(300, 100);
  // At width 300 the third chip fits on the first line, at 5 + 60 + 5 + 60 + 5 = 135, without a
  // call to ArrangeTags.
  EXPECT_EQ(Panel.Tags()[2]->pos(), QPoint(135, 5));
}

TEST_F(TagPanelFixture, MarginsAreFivePixels) {
  EXPECT_EQ(Panel.HorzMargin(), 5);
  EXPECT_EQ(Panel.VertMargin(), 5);
  EXPECT_EQ(Panel.palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(TagPanelFixture, UpdatingToFewerTagsHidesAndKeepsTheChips) {
  Panel.UpdateTags(tags({{1, "Red"}, {2, "Green"}, {3, "Blue"}}), true);
  const QList<TQnTagControl*> chips = Panel.Tags();
  ASSERT_EQ(chips.size(), 3);
  Panel.UpdateTags(tags({{4, "Plot"}}), true);
  // The lists hold pointers, so equality means that the very same widgets are still there.
  EXPECT_EQ(Panel.Tags(), chips);
  ASSERT_EQ(shown().size(), 1);
  EXPECT_EQ(shown()[0], chips[0]);
  EXPECT_EQ(chips[0]->TagId(), 4);
  EXPECT_EQ(chips[0]->TagName(), "Plot");
  EXPECT_TRUE(chips[1]->isHidden());
  EXPECT_TRUE(chips[2]->isHidden());

  // Four tags for three chips: the existing ones are refilled in order and shown again, and one
  // new chip is added.
  Panel.UpdateTags(tags({{4, "Plot"}, {5, "Scene"}, {6, "Draft"}, {7, "Late"}}), true);
  ASSERT_EQ(Panel.Tags().size(), 4);
  EXPECT_EQ(Panel.Tags().mid(0, 3), chips);
  EXPECT_EQ(shown().size(), 4);
  EXPECT_EQ(chips[2]->TagName(), "Draft");
}

TEST_F(TagPanelFixture, AHiddenSelectedChipClearsTheSelection) {
  Panel.UpdateTags(tags({{1, "Red"}, {2, "Green"}, {3, "Blue"}}), true);
  QTest::mouseClick(Panel.Tags()[2], Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(Clicked, (QList<Call>{Call{3, "Blue"}}));
  EXPECT_EQ(Panel.SelectedTagId(), 3);
  EXPECT_TRUE(Panel.Tags()[2]->IsSelected());

  // The selection belongs to the tag id, not to the chip: tag 3 moves from the third chip to the
  // second and takes the mark with it.
  Panel.UpdateTags(tags({{1, "Red"}, {3, "Blue"}}), true);  // still shown, on another chip
  EXPECT_EQ(Panel.SelectedTagId(), 3);
  EXPECT_TRUE(Panel.Tags()[1]->IsSelected());
  EXPECT_FALSE(Panel.Tags()[2]->IsSelected());

  // Tag 3 is gone, so there is no selected id and no chip may keep its mark, hidden ones included.
  Panel.UpdateTags(tags({{1, "Red"}}), true);
  EXPECT_EQ(Panel.SelectedTagId(), -1);
  for (TQnTagControl* c : Panel.Tags()) EXPECT_FALSE(c->IsSelected());
}

TEST_F(TagPanelFixture, TheFrameClearsSelectionAndHover) {
  Panel.UpdateTags(tags({{1, "Red"}, {2, "Green"}}), true);
  QTest::mouseClick(Panel.Tags()[0], Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_EQ(Panel.SelectedTagId(), 1);
  Panel.Tags()[1]->SetIsHovering(true);
  Panel.Tags()[1]->SetIsHoveringCloseButton(true);

  sendMove(&Panel);
  EXPECT_FALSE(Panel.Tags()[1]->IsHovering());
  EXPECT_FALSE(Panel.Tags()[1]->IsHoveringCloseButton());

  // The press resets the selected id at once, but the chip's own mark goes only with the release,
  // so the two differ in between.
  QTest::mousePress(&Panel, Qt::LeftButton, {}, QPoint(250, 90));
  EXPECT_EQ(Panel.SelectedTagId(), -1);
  EXPECT_TRUE(Panel.Tags()[0]->IsSelected());  // until the click is over
  QTest::mouseRelease(&Panel, Qt::LeftButton, {}, QPoint(250, 90));
  EXPECT_FALSE(Panel.Tags()[0]->IsSelected());
}

TEST_F(TagPanelFixture, ACloseButtonReportsTheTagToTheOwner) {
  Panel.UpdateTags(tags({{1, "Red"}, {2, "Green"}}), true);
  QTest::mouseClick(Panel.Tags()[1]->CloseButton(), Qt::LeftButton, {}, QPoint(7, 5));
  EXPECT_EQ(Deleted, (QList<Call>{Call{2, "Green"}}));
  EXPECT_TRUE(Clicked.isEmpty());
}

TEST_F(TagPanelFixture, ClearingFreesTheChipsEvenFromTheirOwnEvent) {
  Panel.OnTagDeleted = [this](QObject*, qint32, const QString&) { Panel.ClearTags(); };
  Panel.UpdateTags(tags({{1, "Red"}, {2, "Green"}}), true);
  // Selects a tag first, so that the -1 below shows that clearing also resets the selection.
  QTest::mouseClick(Panel.Tags()[0], Qt::LeftButton, {}, QPoint(3, 3));
  QPointer<TQnTagControl> first = Panel.Tags()[0];
  // The handler clears the panel while the clicked chip is still handling its event. Destroying
  // that chip at once would leave the running code on a dead object, so deletion has to be
  // deferred.
  QTest::mouseClick(Panel.Tags()[1]->CloseButton(), Qt::LeftButton, {}, QPoint(7, 5));
  EXPECT_TRUE(Panel.Tags().isEmpty());
  EXPECT_EQ(Panel.SelectedTagId(), -1);
  // Deferred deletions normally wait for the event loop; here they are carried out by hand, and
  // the QPointer then turns null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
}

using TagChipImageTest = addintest::AddinTest;

TEST_F(TagChipImageTest, ChipsShowTheCommonCloseImage) {
  TfraTagPanel panel;
  panel.AddTag(1, "Red", true);
  const QPixmap shown = panel.Tags()[0]->CloseButton()->pixmap();
  // Compared as images, since QPixmap has no equality operator.
  EXPECT_EQ(shown.toImage(), dmImages()->lstCommon.Pixmap(TfraTagPanel::CloseImageIndex).toImage());
}
