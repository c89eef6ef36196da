/*
 * Checks a single tag chip on a shown owner widget: its size, its caption, its close button, its
 * two callbacks and its colours. The callbacks append id and name to separate lists, so a test can
 * tell a click on the body from one on the close button. Hover is driven by events sent straight
 * to the widgets or by the setters, and painting is checked on grabbed images.
 */
#include "QnTagControlU.h"
#include "TagTestSupport.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace tagtest;

namespace {

struct TagChipFixture : ::testing::Test {
  // Declared before Chip, as are the lists, because the chip's initializer takes the owner's
  // address.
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
  // The 15 is the width of the close button; with the 4 it makes the 19 used below.
  EXPECT_EQ(Chip->size(), QSize(fm.horizontalAdvance("Plot") + 15 + 4, fm.height() + 4));
  // A size that no caption would give shows whether setting the same name recalculates it.
  Chip->resize(10, 10);
  Chip->SetTagName("Plot");  // the same name leaves the size alone
  EXPECT_EQ(Chip->size(), QSize(10, 10));
  Chip->SetTagName("A much longer tag");
  EXPECT_EQ(Chip->width(), fm.horizontalAdvance("A much longer tag") + 19);
  EXPECT_EQ(Chip->TagName(), "A much longer tag");
}

TEST_F(TagChipFixture, TheCaptionFitsAChipOfItsSizeAndIsCutInANarrowerOne) {
  Chip->SetTagName("Chapter end");
  // For a caption t pixels wide the chip is t + 19 wide and this rectangle t + 4, so the caption
  // fits.
  EXPECT_EQ(Chip->CaptionRect(), QRect(4, -2, Chip->width() - 15, Chip->height()));
  EXPECT_EQ(Chip->ShownCaption(), "Chapter end");
  // Twenty pixels less leave t - 16 for the caption, so it is cut and ends in an ellipsis.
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
  // A click on the close button does not count as a click on the body as well.
  EXPECT_EQ(Clicks.size(), 1);
}

TEST_F(TagChipFixture, HoverStatesFollowTheMouse) {
  struct Step {
    const char* What;
    std::function<void(TagChipFixture&)> Do;
    bool Hovering, HoveringClose;
  };
  // The order matters: each step starts from the hover state that the one before it left.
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
    // Over the close button the chip itself goes back to its normal colours and only the button
    // takes the hover fill.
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
  // The search stops short of the close button. The fill has a lightness of (231 + 99) / 2 = 165,
  // so it cannot pass the limit of 200.
  for (int x = 4; x < Chip->width() - 15 && !white; ++x)
    for (int y = 0; y < Chip->height() && !white; ++y) white = normal.pixelColor(x, y).lightness() > 200;
  EXPECT_TRUE(white) << "no caption pixel";
  Chip->SetIsHovering(true);
  EXPECT_EQ(Chip->grab().toImage().pixelColor(1, 1), QColor("#3E6D8E"));
}

TEST_F(TagChipFixture, ASelectedChipLooksLikeAnyOther) {
  // Hover is fixed first, so that the selection is the only difference between the two images.
  Chip->SetIsHovering(false);
  const QImage before = Chip->grab().toImage();
  Chip->SetIsSelected(true);
  EXPECT_EQ(Chip->grab().toImage(), before);
}

