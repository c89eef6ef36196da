// What the host draws of an add-in: three regions per frame around the
// editor, the ribbon page or the menu by Word version, control states in
// every frame, region states and their clicks, and shortcuts from real key
// events.
#include "HostFixture.h"

#include "AddinModule.h"
#include "Control.h"
#include "DocumentView.h"
#include "KeyboardShortcut.h"
#include "RegionWidget.h"
#include "RibbonPage.h"
#include "TaskPane.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>

namespace hosttest {
namespace {

using addin::PanePosition;
using addin::RegionState;
using host::RegionWidget;

class DrawingTest : public HostFixture {
protected:
  // The test add-in is the first to be installed, so its interface stays at index 0 even when a
  // test installs another one.
  addin::AddinUi& Ui() const { return *Site().InstalledUis().at(0); }
  // Looks in the ribbon's tree or the menu's, whichever this Word version uses. It returns the
  // add-in's control, not a drawn widget, so a change to it should show in all frames.
  addin::Control& Ctl(const QString& id) const {
    addin::Control* root = Ui().useRibbon ? Ui().ribbon : Ui().menu;
    addin::Control* c = root->Find(id);
    EXPECT_NE(c, nullptr) << id.toStdString();
    return *c;
  }
  static host::RibbonPage* Page(host::FrameWindow* f, const QString& id) {
    return f->Ribbon()->findChild<host::RibbonPage*>(id);
  }
  // Widgets and actions carry the control's id as their object name, which is what these lookups
  // rely on.
  static QAction* ActionIn(QWidget* w, const QString& id) {
    for (QAction* a : w->findChildren<QAction*>(id)) return a;
    return nullptr;
  }
  // Null when the frame has no add-in page or the page has no such button.
  static QToolButton* Button(host::FrameWindow* f, const QString& id) {
    host::RibbonPage* page = Page(f, "QnTestTab");
    return page ? page->findChild<QToolButton*>(id) : nullptr;
  }
  // Shown on its ribbon page, with that page brought up as a user would.
  static bool Drawn(host::FrameWindow* f, const QString& id) {
    // A widget on a tab that is not current reports isVisible() as false, so the page has to come
    // up first for the answer to be about the button itself.
    f->Ribbon()->setCurrentWidget(Page(f, "QnTestTab"));
    Drain();
    return Button(f, id)->isVisible();
  }
  // Regions and the document frame may have different parents, so their positions are mapped to
  // the frame before they are compared.
  static QRect InFrame(QWidget* w, host::FrameWindow* f) { return QRect(w->mapTo(f, QPoint(0, 0)), w->size()); }
};

TEST_F(DrawingTest, ThreePanesAroundTheEditorAndA28PixelTopRegion) {
  Start();
  host::FrameWindow* f = Frame();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->property("windowClass").toString(), "OpusApp");
  EXPECT_EQ(f->DocumentFrame()->property("windowClass").toString(), "_WwF");
  EXPECT_EQ(f->Editor()->property("windowClass").toString(), "_WwG");
  EXPECT_EQ(f->windowTitle(), "Document1 - Word stand-in");
  RegionWidget* left = f->Region(PanePosition::Left);
  RegionWidget* right = f->Region(PanePosition::Right);
  RegionWidget* top = f->Region(PanePosition::Top);
  ASSERT_TRUE(left->Pane() && right->Pane() && top->Pane());
  EXPECT_EQ(left->Pane()->objectName(), "TTestLeft");
  EXPECT_EQ(right->Pane()->objectName(), "TTestRight");
  EXPECT_EQ(top->Pane()->objectName(), "TTestTop");
  // The left kind starts minimized (MinimizedByDefault); the others in full.
  EXPECT_EQ(left->DrawnAs(), RegionWidget::Drawn::Minimized);
  EXPECT_EQ(right->DrawnAs(), RegionWidget::Drawn::Normal);
  // A minimized region is only as wide as its bar, so the left pane is opened before the widths
  // are compared.
  left->Pane()->SetRegionState(RegionState::Normal);
  Drain();
  const QRect l = InFrame(left, f), e = InFrame(f->DocumentFrame(), f), r = InFrame(right, f), t = InFrame(top, f);
  // QRect::right() is the last column inside the rectangle, so neighbours that touch without
  // overlapping still satisfy the comparison.
  EXPECT_LE(l.right(), e.left());
  EXPECT_LE(e.right(), r.left());
  EXPECT_GT(l.width(), RegionWidget::kBarSize);
  EXPECT_EQ(t.height(), 28);
  EXPECT_LE(t.bottom(), e.top());
  EXPECT_TRUE(left->CloseButton()->isVisible());  // AlwaysShowHeader
  EXPECT_EQ(left->CaptionLabel()->text(), "TTestLeft");
  // No kind asks for a splitter: no region can be dragged wider.
  for (RegionWidget* region : {left, right, top})
    EXPECT_FALSE(region->findChild<QWidget*>("splitter")->isVisible());
}

TEST_F(DrawingTest, TheRibbonPageUnderWord16) {
  Start();
  host::FrameWindow* f = Frame();
  ASSERT_NE(f->Ribbon(), nullptr);
  EXPECT_EQ(f->Menus(), nullptr);
  ASSERT_EQ(f->Ribbon()->count(), 2);
  EXPECT_EQ(f->Ribbon()->tabText(0), "&Home");
  EXPECT_EQ(f->Ribbon()->tabText(1), "&Test");
  QToolButton* b = Button(f, "btnLeft");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->text(), "Toggle &Left Pane");  // the mnemonic stays
  host::RibbonPage* home = Page(f, "Home");
  ASSERT_NE(home, nullptr);
  QList<QAction*> drawn;
  // Collects the actions behind the buttons. Finding the host's own action among them proves that
  // button and command share one state, which a matching caption would not.
  for (QToolButton* button : home->findChildren<QToolButton*>()) drawn << button->defaultAction();
  for (const char* n : {"New", "Open", "Save", "SaveAs", "Close", "Bold", "Italic", "Underline"})
    EXPECT_TRUE(drawn.contains(f->HostAction(n))) << n;
  EXPECT_TRUE(home->isAncestorOf(f->StyleBox()));
  EXPECT_NE(f->StyleBox()->findText("Heading 1"), -1);
}

TEST_F(DrawingTest, TheMenuAfterHelpUnderWord11) {
  host::HostOptions o;
  o.wordVersion = "11.0";
  Start(o);
  host::FrameWindow* f = Frame();
  EXPECT_EQ(f->Ribbon(), nullptr);
  ASSERT_NE(f->Menus(), nullptr);
  QStringList titles;
  for (QAction* a : f->Menus()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Tools", "&Help", "&Test"}));
  QMenu* menu = f->Menus()->actions().last()->menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 1);
  // Qt draws the text after the tab as the shortcut column. Here it is only shown text; the keys
  // are handled elsewhere.
  EXPECT_EQ(menu->actions()[0]->text(), "&Say\tCtrl+Shift+PgDn");
  ClearTrace();
  menu->actions()[0]->trigger();
  EXPECT_EQ(AddinTrace(), QStringList{"click mnuSay"});
}

TEST_F(DrawingTest, StatesShowInEveryFrameHiddenControlsAreAbsentDisabledOnesDoNothing) {
  Start();
  // A second document brings a second frame, so the states below are checked in two places.
  App()->Documents()->Add();
  Drain();
  ASSERT_EQ(Site().Frames().size(), 2);
  // Set once on the control, and expected in the buttons of both frames.
  Ctl("btnSay").SetEnabled(false);
  for (host::FrameWindow* f : Site().Frames()) {
    QToolButton* b = Button(f, "btnSay");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isEnabled());
  }
  ClearTrace();
  QTest::mouseClick(Button(Frame(1), "btnSay"), Qt::LeftButton);
  // A disabled QAction ignores trigger(), so the command stays silent on this way in as well as on
  // the mouse click.
  ActionIn(Page(Frame(1), "QnTestTab"), "btnSay")->trigger();
  EXPECT_TRUE(AddinTrace().isEmpty());

  Ctl("btnSay").SetEnabled(true);
  QTest::mouseClick(Button(Frame(1), "btnSay"), Qt::LeftButton);
  EXPECT_EQ(AddinTrace(), QStringList{"click btnSay"});

  Ctl("btnSay").SetVisible(false);
  Drain();
  for (host::FrameWindow* f : Site().Frames()) EXPECT_FALSE(Drawn(f, "btnSay"));
  // Hiding the group takes btnLeft with it, although that button's own state is still visible.
  Ctl("grpPanes").SetVisible(false);
  Drain();
  for (host::FrameWindow* f : Site().Frames()) EXPECT_FALSE(Drawn(f, "btnLeft"));
  // Showing the group again must not override its members: btnLeft returns, while btnSay stays
  // away because it was hidden by itself.
  Ctl("grpPanes").SetVisible(true);
  Drain();
  for (host::FrameWindow* f : Site().Frames()) {
    EXPECT_TRUE(Drawn(f, "btnLeft"));
    EXPECT_FALSE(Drawn(f, "btnSay"));
  }
  Ui().ribbon->SetCaption("&Other");
  for (host::FrameWindow* f : Site().Frames()) EXPECT_EQ(f->Ribbon()->tabText(1), "&Other");
}

TEST_F(DrawingTest, RegionStatesAreDrawnAndRestoredByAClick) {
  Start();
  host::FrameWindow* f = Frame();
  // The OnActivate expected below depends on focus, which needs an active window.
  ASSERT_TRUE(ActivateFrame(f));
  RegionWidget* left = f->Region(PanePosition::Left);
  ASSERT_EQ(left->DrawnAs(), RegionWidget::Drawn::Minimized);
  EXPECT_EQ(left->width(), RegionWidget::kBarSize);
  ClearTrace();
  // The click on the bar does two things: it restores the region and it moves the activation into
  // the pane.
  QTest::mouseClick(left->Bar(), Qt::LeftButton);
  EXPECT_EQ(left->DrawnAs(), RegionWidget::Drawn::Normal);
  EXPECT_EQ(left->Pane()->GetRegionState(), RegionState::Normal);
  EXPECT_TRUE(AddinTrace().contains("OnActivate TTestLeft Document1"));

  RegionWidget* right = f->Region(PanePosition::Right);
  right->Pane()->SetRegionState(RegionState::Hidden);
  EXPECT_EQ(right->DrawnAs(), RegionWidget::Drawn::Strip);
  // Hidden is not the same as closed. The region keeps a narrow strip that can be clicked to bring
  // the pane back.
  EXPECT_EQ(right->width(), RegionWidget::kStripSize);
  QTest::mouseClick(right->Strip(), Qt::LeftButton);
  EXPECT_EQ(right->DrawnAs(), RegionWidget::Drawn::Normal);

  // The header's minimize button.
  QTest::mouseClick(right->MinimizeButton(), Qt::LeftButton);
  EXPECT_EQ(right->DrawnAs(), RegionWidget::Drawn::Minimized);

  // A pane that is not visible takes no space.
  right->Pane()->Hide();
  EXPECT_EQ(right->DrawnAs(), RegionWidget::Drawn::Nothing);
  EXPECT_FALSE(right->isVisible());
}

TEST_F(DrawingTest, TheCloseButtonHidesAndAVetoKeepsThePane) {
  Start();
  host::FrameWindow* f = Frame();
  RegionWidget* right = f->Region(PanePosition::Right);
  // The test add-in refuses the close while this is set, so the same click has no effect now and
  // hides the pane further down.
  SetSwitch("VetoClose", 1);
  QTest::mouseClick(right->CloseButton(), Qt::LeftButton);
  EXPECT_TRUE(right->Pane()->Visible());
  EXPECT_EQ(right->DrawnAs(), RegionWidget::Drawn::Normal);
  SetSwitch("VetoClose", 0);
  QTest::mouseClick(right->CloseButton(), Qt::LeftButton);
  EXPECT_FALSE(right->Pane()->Visible());
  EXPECT_EQ(right->DrawnAs(), RegionWidget::Drawn::Nothing);
  // The ribbon's toggle shows the left pane again after it was closed.
  RegionWidget* left = f->Region(PanePosition::Left);
  // The left pane starts minimized, so it is opened to make its header's close button available.
  left->Pane()->SetRegionState(RegionState::Normal);
  QTest::mouseClick(left->CloseButton(), Qt::LeftButton);
  EXPECT_EQ(left->DrawnAs(), RegionWidget::Drawn::Nothing);
  QTest::mouseClick(Button(f, "btnLeft"), Qt::LeftButton);
  EXPECT_EQ(left->DrawnAs(), RegionWidget::Drawn::Normal);
}

TEST_F(DrawingTest, AHighlightFlashesThreeTimesIn600Ms) {
  Start();
  RegionWidget* right = Frame()->Region(PanePosition::Right);
  right->Pane()->Highlight();
  // The clock is moved by hand, so the limits are exact: at 599 ms the third flash is still due,
  // at 600 ms it is counted, and a further 1000 ms add none.
  timers.Advance(599);
  EXPECT_LT(right->Flashes(), 3);
  timers.Advance(1);
  EXPECT_EQ(right->Flashes(), 3);
  timers.Advance(1000);
  EXPECT_EQ(right->Flashes(), 3);
}

TEST_F(DrawingTest, AShortcutFiresFromKeysInsideAPane) {
  Start();
  host::FrameWindow* f = Frame();
  ASSERT_TRUE(ActivateFrame(f));
  addin::TaskPane* pane = f->Region(PanePosition::Right)->Pane();
  // The pane owns the field, so focus in the field makes the pane active. The keys are sent to the
  // field, and the shortcut has to be found from there.
  auto* edit = new QLineEdit(pane);
  edit->show();
  edit->setFocus();
  ASSERT_TRUE(pane->Active());
  ClearTrace();
  QTest::keyClick(edit, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(AddinTrace(), QStringList{"shortcut Ctrl+Shift+PgDn"});
}

TEST_F(DrawingTest, AHostBindingYieldsToAnAddinShortcutWithTheSameKeys) {
  Start();
  host::FrameWindow* f = Frame();
  ASSERT_TRUE(ActivateFrame(f));
  int fired = 0;
  addin::KeyboardShortcut save;
  save.Keys = "Ctrl+S";
  save.Sequence = addin::ParseOfficeKeys(save.Keys);
  save.Handler = [&] { ++fired; };
  addin::AddinUi ui;
  ui.shortcuts << &save;
  ui.useRibbon = true;
  Site().Install(&ui);
  // Qt fires neither of two actions that share a key sequence in one window but reports them as
  // ambiguous, so the host's binding is emptied while the add-in's is installed.
  EXPECT_TRUE(f->HostAction("Save")->shortcut().isEmpty());
  f->Editor()->setFocus();
  ClearTrace();
  QTest::keyClick(f->Editor(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(AddinTrace().isEmpty());  // no DocumentBeforeSave: the host's Save did not run
  // The site works with the addresses of ui and save, both locals, so they are taken out before
  // the test returns. That also gives Ctrl+S back to the host.
  Site().Uninstall(&ui);
  EXPECT_EQ(f->HostAction("Save")->shortcut(), QKeySequence("Ctrl+S"));
}

}  // namespace
}  // namespace hosttest
