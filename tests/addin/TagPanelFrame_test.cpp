#include "AddinTestSupport.h"
#include "ImagesModuleU.h"
#include "QnTagControlU.h"
#include "TagPanelFrame.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Call {
  qint32 TagId;
  QString TagName;
  bool operator==(const Call&) const = default;
};

TQnTagArray tags(std::initializer_list<std::pair<qint32, const char*>> aTags) {
  TQnTagArray result;
  for (const auto& [id, name] : aTags) result << TQnTag{id, QString::fromUtf8(name)};
  return result;
}

void sendMove(QWidget* w) {
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

void sendEnter(QWidget* w) {
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(w, &enter);
}

void sendLeave(QWidget* w) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(w, &leave);
}

struct TagChipFixture : ::testing::Test {
  QWidget Owner;
  QList<Call> Clicks, Closes;
  TQnTagControl* Chip = new TQnTagControl(
      &Owner, [this](QObject*, qint32 id, const QString& name) { Clicks << Call{id, name}; },
      [this](QObject*, qint32 id, const QString& name) { Closes << Call{id, name}; }, 30, nullptr,
      QStringLiteral("Plot"), 7);

  void SetUp() override {
    Owner.resize(300, 100);
    Owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Owner));
  }
};

}  // namespace

TEST_F(TagChipFixture, ItsSizeFollowsTheCaption) {
  const QFontMetrics fm(Chip->font());
  EXPECT_EQ(Chip->size(), QSize(fm.horizontalAdvance("Plot") + 15 + 4, fm.height() + 4));
  Chip->resize(10, 10);
  Chip->SetTagName("Plot");  // the same name leaves the size alone
  EXPECT_EQ(Chip->size(), QSize(10, 10));
  Chip->SetTagName("A much longer tag");
  EXPECT_EQ(Chip->width(), fm.horizontalAdvance("A much longer tag") + 19);
  EXPECT_EQ(Chip->TagName(), "A much longer tag");
}

TEST_F(TagChipFixture, TheCaptionFitsAChipOfItsSizeAndIsCutInANarrowerOne) {
  Chip->SetTagName("Chapter end");
  EXPECT_EQ(Chip->CaptionRect(), QRect(4, -2, Chip->width() - 15, Chip->height()));
  EXPECT_EQ(Chip->ShownCaption(), "Chapter end");
  Chip->resize(Chip->width() - 20, Chip->height());
  EXPECT_TRUE(Chip->ShownCaption().endsWith(QChar(0x2026))) << Chip->ShownCaption().toStdString();
}

TEST_F(TagChipFixture, TheCloseButtonSitsAtTheRightWithItsHint) {
  QLabel* close = Chip->CloseButton();
  EXPECT_EQ(close->geometry(), QRect(Chip->width() - 15, 0, 15, Chip->height()));
  EXPECT_EQ(close->toolTip(), "Click to remove tag");
  EXPECT_EQ(close->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Chip->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(TagChipFixture, ClicksOnTheBodyAndTheCloseButtonRaiseTheirOwnEvent) {
  QTest::mouseClick(Chip, Qt::LeftButton, {}, QPoint(3, Chip->height() / 2));
  EXPECT_EQ(Clicks, (QList<Call>{Call{7, "Plot"}}));
  EXPECT_TRUE(Closes.isEmpty());
  QTest::mouseClick(Chip->CloseButton(), Qt::LeftButton, {}, QPoint(7, 5));
  EXPECT_EQ(Closes, (QList<Call>{Call{7, "Plot"}}));
  EXPECT_EQ(Clicks.size(), 1);
}

TEST_F(TagChipFixture, HoverStatesFollowTheMouse) {
  struct Step {
    const char* What;
    std::function<void(TagChipFixture&)> Do;
    bool Hovering, HoveringClose;
  };
  const Step steps[] = {
      {"enter the chip", [](TagChipFixture& f) { sendEnter(f.Chip); }, true, false},
      {"move onto the close button", [](TagChipFixture& f) { sendMove(f.Chip->CloseButton()); }, false, true},
      {"move back onto the body", [](TagChipFixture& f) { sendMove(f.Chip); }, true, false},
      {"onto the button again", [](TagChipFixture& f) { sendMove(f.Chip->CloseButton()); }, false, true},
      {"leave the chip", [](TagChipFixture& f) { sendLeave(f.Chip); }, false, false},
  };
  for (const Step& s : steps) {
    s.Do(*this);
    EXPECT_EQ(Chip->IsHovering(), s.Hovering) << s.What;
    EXPECT_EQ(Chip->IsHoveringCloseButton(), s.HoveringClose) << s.What;
    EXPECT_EQ(Chip->CurrentFillColor(), s.Hovering ? QColor("#3E6D8E") : QColor("#63A2E7")) << s.What;
    EXPECT_EQ(Chip->CurrentBorderColor(), s.Hovering ? QColor("#37607D") : QColor("#123E6D")) << s.What;
    EXPECT_EQ(Chip->CloseButton()->palette().color(QPalette::Window),
              s.HoveringClose ? QColor("#3E6D8E") : QColor("#63A2E7"))
        << s.What;
  }
}

TEST_F(TagChipFixture, ItPaintsItsFillAndAWhiteCaption) {
  Chip->SetIsHovering(false);  // wherever the window system put the mouse
  QImage normal = Chip->grab().toImage();
  EXPECT_EQ(normal.pixelColor(1, 1), QColor("#63A2E7"));
  bool white = false;
  for (int x = 4; x < Chip->width() - 15 && !white; ++x)
    for (int y = 0; y < Chip->height() && !white; ++y) white = normal.pixelColor(x, y).lightness() > 200;
  EXPECT_TRUE(white) << "no caption pixel";
  Chip->SetIsHovering(true);
  EXPECT_EQ(Chip->grab().toImage().pixelColor(1, 1), QColor("#3E6D8E"));
}

TEST_F(TagChipFixture, ASelectedChipLooksLikeAnyOther) {
  Chip->SetIsHovering(false);
  const QImage before = Chip->grab().toImage();
  Chip->SetIsSelected(true);
  EXPECT_EQ(Chip->grab().toImage(), before);
}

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
  EXPECT_EQ(Panel.Tags(), chips);
  ASSERT_EQ(shown().size(), 1);
  EXPECT_EQ(shown()[0], chips[0]);
  EXPECT_EQ(chips[0]->TagId(), 4);
  EXPECT_EQ(chips[0]->TagName(), "Plot");
  EXPECT_TRUE(chips[1]->isHidden());
  EXPECT_TRUE(chips[2]->isHidden());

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

  Panel.UpdateTags(tags({{1, "Red"}, {3, "Blue"}}), true);  // still shown, on another chip
  EXPECT_EQ(Panel.SelectedTagId(), 3);
  EXPECT_TRUE(Panel.Tags()[1]->IsSelected());
  EXPECT_FALSE(Panel.Tags()[2]->IsSelected());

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
  QTest::mouseClick(Panel.Tags()[0], Qt::LeftButton, {}, QPoint(3, 3));
  QPointer<TQnTagControl> first = Panel.Tags()[0];
  QTest::mouseClick(Panel.Tags()[1]->CloseButton(), Qt::LeftButton, {}, QPoint(7, 5));
  EXPECT_TRUE(Panel.Tags().isEmpty());
  EXPECT_EQ(Panel.SelectedTagId(), -1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
}

using TagChipImageTest = addintest::AddinTest;

TEST_F(TagChipImageTest, ChipsShowTheCommonCloseImage) {
  TfraTagPanel panel;
  panel.AddTag(1, "Red", true);
  const QPixmap shown = panel.Tags()[0]->CloseButton()->pixmap();
  EXPECT_EQ(shown.toImage(), dmImages()->lstCommon.Pixmap(TfraTagPanel::CloseImageIndex).toImage());
}
