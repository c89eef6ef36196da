// The manager's window offscreen: its look, its first show and its buttons.

#include "BaseForm.h"
#include "ManagerTestSupport.h"
#include "RegistryFile.h"
#include "zuChromePanelU.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

using namespace qntest;

// Expected sizes pass through the form's own scaling, so the tests hold on screens with another
// scale factor. The worked numbers in these comments assume a factor of 1.
int S(int aDesignPixels) { return TfrmBase::ScaleControlSize(aDesignPixels); }

// Each test builds its window with MakeWindow, which leaves it hidden, and finds the controls by
// object name. FWord plays the part of Word and is read only when the window asks.
class AddinMgrManForm : public TManagerTest {
protected:
  template <class W>
  static W* Child(QWidget& frm, const char* aName) {
    // The search covers the whole widget tree. A missing control is reported by its name, but the
    // null pointer still goes back to the caller.
    W* w = frm.findChild<W*>(QString::fromLatin1(aName));
    EXPECT_NE(w, nullptr) << aName;
    return w;
  }
  static QString Status(QWidget& frm) { return Child<QLabel>(frm, "lblWordStatus")->text(); }
  // The widget's top-left corner in the window.
  static QPoint At(QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)); }
};

TEST_F(AddinMgrManForm, LooksAsDesigned) {
  auto frm = MakeWindow();
  EXPECT_EQ(frm->windowTitle(), "Quillnest Word Add-in Manager");
  EXPECT_EQ(frm->size(), QSize(S(739), S(350)));
  EXPECT_EQ(frm->font().family(), "Segoe UI");
  EXPECT_EQ(frm->font().pixelSize(), S(20));

  auto* heading = Child<QLabel>(*frm, "lblWordStatusLabel");
  EXPECT_EQ(heading->text(), "Word Status:");
  EXPECT_TRUE(heading->font().bold());
  // The window has not been shown yet, so the label still has its initial text.
  EXPECT_EQ(Status(*frm), "Checking...");

  struct Button {
    const char* Name;
    QString Caption;
    QString Hint;
    QSize Size;
    bool HasIcon;
  };
  const Button buttons[] = {
      {"btnEnable", "&Enable Add-in", "Enable Quillnest add-in so that it'll be auto-loaded by Word", {200, 39}, true},
      {"btnDisable", "&Disable Add-in", "Disable Quillnest add-in so that it'll won't be auto-loaded by Word",
       {209, 39}, true},
      {"btnClose", "&Close", "", {151, 36}, false},  // 36: the bar's height less its bottom margin
  };
  for (const Button& b : buttons) {
    auto* button = Child<QPushButton>(*frm, b.Name);
    EXPECT_EQ(button->text(), b.Caption) << b.Name;
    EXPECT_EQ(button->toolTip(), b.Hint) << b.Name;
    // The Close button fills the bar less its margin, 56 - 20 = 36. Scaling the two numbers
    // separately can round differently from scaling 36, so the expected height is computed the
    // same way and not taken from the table.
    const int height = b.Caption == "&Close" ? S(56) - S(20) : S(b.Size.height());
    EXPECT_EQ(button->size(), QSize(S(b.Size.width()), height)) << b.Name;
    EXPECT_EQ(!button->icon().isNull(), b.HasIcon) << b.Name;
  }
  EXPECT_EQ(frm->focusWidget(), Child<QPushButton>(*frm, "btnEnable"));
}

TEST_F(AddinMgrManForm, ControlsSitWhereTheLayoutPutsThem) {
  auto frm = MakeWindow();
  // Positions are read only after the show, once the layouts have placed the controls.
  frm->show();
  auto* client = Child<TzuChromePanel>(*frm, "pnlClient");
  auto* bottom = Child<TzuChromePanel>(*frm, "pnlBottom");
  EXPECT_EQ(bottom->height(), S(56));
  EXPECT_EQ(At(bottom).y() + bottom->height(), frm->height());
  // The bottom bar and the client area share the height without a gap: 350 - 56 leaves 294.
  EXPECT_EQ(client->height(), frm->height() - S(56));

  auto* heading = Child<QWidget>(*frm, "pnlWordStatusLabel");
  EXPECT_EQ(At(heading), QPoint(S(40), S(40)));
  EXPECT_EQ(heading->height(), S(32));
  EXPECT_EQ(At(Child<QWidget>(*frm, "pnlWordStatus")).y(), S(40) + S(32));
  auto* enable = Child<QPushButton>(*frm, "btnEnable");
  auto* disable = Child<QPushButton>(*frm, "btnDisable");
  // The top margin, the heading row and the status row, then a gap: 40 + 2 * 32 + 60 = 164.
  const int rowTop = S(40) + 2 * S(32) + S(60);
  EXPECT_EQ(At(Child<QWidget>(*frm, "pnlButtons")).y(), rowTop);
  EXPECT_EQ(At(enable).x(), S(40) + S(100));
  // Enable starts at 40 + 100 = 140 and is 200 wide; with a gap of 60, Disable starts at 400.
  EXPECT_EQ(At(disable).x(), At(enable).x() + enable->width() + S(60));

  auto* close = Child<QPushButton>(*frm, "btnClose");
  // Close is anchored to the lower right: its right edge is at 739 - 40 = 699 and its bottom at
  // 350 - 20 = 330.
  EXPECT_EQ(At(close).x() + close->width(), frm->width() - S(40));
  EXPECT_EQ(At(close).y() + close->height(), frm->height() - S(20));

  const QPoint centre = QGuiApplication::primaryScreen()->virtualGeometry().center();
  // Halving odd sizes can shift a centre by a pixel in each direction, hence the tolerance of 2.
  EXPECT_LE((frm->frameGeometry().center() - centre).manhattanLength(), 2) << "centred on the desktop";
}

TEST_F(AddinMgrManForm, TheFirstShowTellsWhetherWordRuns) {
  struct Case {
    bool Running;
    QString Text;
  };
  const Case cases[] = {{false, "Word is not running, we can proceed"},
                        {true, "Word is running, you must close all Word windows first!"}};
  for (const Case& c : cases) {
    // Also resets the check counter, so the count of 0 below holds for the second row too.
    StartAfresh();
    FWord->Running = c.Running;
    auto frm = MakeWindow();
    EXPECT_EQ(FWord->Checks, 0) << "nothing is looked at before the window shows";
    frm->show();
    EXPECT_EQ(Status(*frm), c.Text);
    // The fake notes the cursor while it is being asked, which is the only moment the wait cursor
    // can be seen; by the next line it must be gone.
    EXPECT_TRUE(FWord->BusyCursorAtLastCheck);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(frm->GetWordStatusText(), c.Text);
  }
}

TEST_F(AddinMgrManForm, TheStatusIsReadOnceAndNotRefreshedByTheButtons) {
  auto frm = MakeWindow();
  frm->show();
  EXPECT_EQ(FWord->Checks, 1);
  frm->hide();
  // Word starts while the window is hidden. If the second show looked again, the counter would be
  // 2 and the text would change.
  FWord->Running = true;
  frm->show();
  EXPECT_EQ(FWord->Checks, 1);
  EXPECT_EQ(Status(*frm), "Word is not running, we can proceed");
  // Set back so that the click on Disable is not refused; the registry value at the end proves
  // that it went through.
  FWord->Running = false;
  QTest::mouseClick(Child<QPushButton>(*frm, "btnDisable"), Qt::LeftButton);
  EXPECT_EQ(Status(*frm), "Word is not running, we can proceed");
  EXPECT_EQ(RegistryFileValues(kAddinKey), QStringList{"LoadBehavior=REG_DWORD:0"});
}

TEST_F(AddinMgrManForm, WordStartedAfterTheFirstShowMakesBothButtonsRefuse) {
  auto frm = MakeWindow();
  frm->show();
  const QByteArray before = RegistryFileBytes();
  FWord->Running = true;
  QTest::mouseClick(Child<QPushButton>(*frm, "btnEnable"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(*frm, "btnDisable"), Qt::LeftButton);

  // The label keeps what the first show found, although each click has since made its own check
  // and found Word running.
  EXPECT_EQ(Status(*frm), "Word is not running, we can proceed");
  ASSERT_EQ(Boxes().size(), 2);
  for (const TScriptedMsgBox& box : Boxes()) {
    EXPECT_EQ(box.Request.Options, MB_ICONWARNING | MB_OK);
    EXPECT_TRUE(box.Request.Message.startsWith("Word is running, you must close it first!"));
  }
  // Comparing the whole file also catches a write to a key this test does not name.
  EXPECT_EQ(RegistryFileBytes(), before);
  EXPECT_TRUE(SuccessToasts().isEmpty());
}

TEST_F(AddinMgrManForm, AProcessListThatCannotBeReadIsShownAndTheCursorComesBack) {
  // Makes the fake throw instead of answering, both at the first show and at the later click.
  FWord->Error = QStringLiteral("Cannot read /proc");
  auto frm = MakeWindow();
  frm->show();
  EXPECT_TRUE(FWord->BusyCursorAtLastCheck);
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_EQ(Boxes()[0].Request.Options & MB_ICONMASK, MB_ICONERROR);
  EXPECT_TRUE(Boxes()[0].Request.Message.contains("Cannot read /proc"));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The check gave no answer, so the initial text was never replaced.
  EXPECT_EQ(Status(*frm), "Checking...");

  // A click meets the same error: shown in the error box, the window stays.
  QTest::mouseClick(Child<QPushButton>(*frm, "btnEnable"), Qt::LeftButton);
  // The list of boxes grows over the whole test: the first is from the show, the second from the
  // click.
  ASSERT_EQ(Boxes().size(), 2);
  EXPECT_EQ(Boxes()[1].Request.Message, "Failed enabling Quillnest Word add-in!\n\nCannot read /proc");
  EXPECT_TRUE(frm->isVisible());
}

TEST_F(AddinMgrManForm, CloseClosesTheWindowAndEscapeDoesNot) {
  auto frm = MakeWindow();
  frm->show();
  // Escape would close an ordinary dialog, so the window must still be visible before Close is
  // tried.
  QTest::keyClick(frm.get(), Qt::Key_Escape);
  ASSERT_TRUE(frm->isVisible());
  QTest::mouseClick(Child<QPushButton>(*frm, "btnClose"), Qt::LeftButton);
  EXPECT_FALSE(frm->isVisible());
}

}  // namespace
