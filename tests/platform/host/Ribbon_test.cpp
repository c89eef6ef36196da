// The ribbon drawn as a ribbon: a tab laid out as the Quillnest add-in's
// (buttons with and without icons, an unnamed group, a menu, hidden
// buttons) shows every group in a 1100 pixel frame, each group's name below
// its buttons and a line between groups; a narrower page draws smaller
// buttons before it collapses any group, collapsing from the last group
// on; a button that drops a menu down draws its arrow beside its caption;
// the panes start right below the ribbon.
#include "HostFixture.h"

#include "Control.h"
#include "ControlDrawing.h"
#include "HostStyle.h"
#include "RegionWidget.h"
#include "RibbonPage.h"
#include "TaskPane.h"
#include "UiTestHelpers.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace hosttest {
namespace {

using addin::Control;
using host::RibbonGroup;
using host::RibbonPage;

// The Quillnest tab's layout, with icons of 24 pixels as its image list's.
struct QuillnestLikeTab {
  Control tab{Control::Kind::Tab, "QnRibbonTab", "&Quillnest", nullptr};
  addin::AddinUi ui;
  QuillnestLikeTab() {
    Control& projects = tab.AddGroup("grpProjects", "Projects");
    projects.AddButton("btnOpenProject", "&Open Project", "Images24", 2);
    projects.AddButton("btnNewProject", "Create &New Project", "Images24", 3);
    projects.AddButton("btnCloseProject", "&Close Project", "Images24", 11);
    Control& panes = tab.AddGroup("grpPanes", "Panes");
    panes.AddButton("btnLeft", "Toggle &Left Pane");
    panes.AddButton("btnRight", "Toggle &Right Pane");
    Control& help = tab.AddGroup("grpHelp", "");
    help.AddButton("btnManual", "Open the Manual", "Images24", 5);
    help.AddButton("btnAbout", "&About...", "Images24", 4);
    help.AddButton("btnDebug", "DEBUG").SetVisible(false);
    Control& more = tab.AddGroup("grpMore", "More");
    more.AddMenu("mnuTools", "Tools").AddButton("btnSystemInfo", "Copy &System Info");
    more.AddButton("btnScale", "Scale Font Size", "Images24", 15).SetVisible(false);
    more.AddButton("btnUpdates", "Check for Updates", "Images24", 21);
    ui.ribbon = &tab;
    ui.useRibbon = true;
    ui.images = [](const QString&, int index) {
      QPixmap p(24, 24);
      p.fill(QColor::fromHsv(index * 37 % 360, 180, 200));
      return QIcon(p);
    };
  }
};

QRect In(QWidget* w, QWidget* ancestor) { return QRect(w->mapTo(ancestor, QPoint(0, 0)), w->size()); }

QVector<QToolButton*> ShownButtons(RibbonGroup* group) {
  QVector<QToolButton*> out;
  for (QToolButton* b : group->findChildren<QToolButton*>())
    if (b->isVisibleTo(group)) out << b;
  return out;
}

class RibbonTest : public HostFixture {
protected:
  void TearDown() override {
    if (FInstalled) Site().Uninstall(&quillnest.ui);
    HostFixture::TearDown();
  }
  // The tab installed in the frames and brought up in the first one.
  RibbonPage* ShowTab() {
    Site().Install(&quillnest.ui);
    FInstalled = true;
    auto* page = Frame()->Ribbon()->findChild<RibbonPage*>("QnRibbonTab");
    if (page) Frame()->Ribbon()->setCurrentWidget(page);
    Drain();
    return page;
  }
  QuillnestLikeTab quillnest;

private:
  bool FInstalled = false;
};

TEST_F(RibbonTest, EveryGroupFitsA1100PixelFrameWithItsNameBelowItsButtons) {
  Start();
  host::FrameWindow* f = Frame();
  ASSERT_EQ(f->width(), 1100);
  RibbonPage* page = ShowTab();
  ASSERT_NE(page, nullptr);
  QTabWidget* ribbon = f->Ribbon();
  const QStringList names = {"Projects", "Panes", "", "More"};
  const QVector<RibbonGroup*> groups = page->Groups();
  ASSERT_EQ(groups.size(), names.size());
  for (int k = 0; k < groups.size(); ++k) {
    RibbonGroup* g = groups[k];
    SCOPED_TRACE(g->objectName().toStdString());
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->CurrentSize(), RibbonGroup::Size::Large);
    EXPECT_FALSE(g->CollapsedButton()->isVisible());
    const QRect box = In(g, ribbon);
    EXPECT_TRUE(ribbon->rect().contains(box)) << box.x() << "+" << box.width();
    EXPECT_EQ(g->CaptionLabel()->text(), names[k]);
    EXPECT_TRUE(g->CaptionLabel()->isVisible());
    const QRect caption = In(g->CaptionLabel(), ribbon);
    const QVector<QToolButton*> buttons = ShownButtons(g);
    EXPECT_FALSE(buttons.isEmpty());
    for (int i = 0; i < buttons.size(); ++i) {
      const QRect b = In(buttons[i], ribbon);
      EXPECT_LT(b.bottom(), caption.top()) << buttons[i]->objectName().toStdString();
      EXPECT_TRUE(box.contains(b)) << buttons[i]->objectName().toStdString();
      for (int j = 0; j < i; ++j) EXPECT_FALSE(b.intersects(In(buttons[j], ribbon)));
    }
    // A line between this group and the one before.
    if (k > 0) {
      QFrame* line = page->SeparatorBefore(g);
      ASSERT_NE(line, nullptr);
      EXPECT_TRUE(line->isVisible());
      EXPECT_GE(In(line, ribbon).left(), In(groups[k - 1], ribbon).right());
      EXPECT_LE(In(line, ribbon).right(), box.left());
    }
  }
  // Buttons with icons are large: the icon over the caption.
  auto* open = page->findChild<QToolButton*>("btnOpenProject");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_EQ(open->text(), "&Open Project");
  // Hidden controls are not drawn; there is no overflow to hide the rest.
  EXPECT_FALSE(page->findChild<QToolButton*>("btnDebug")->isVisibleTo(page));
  EXPECT_FALSE(page->findChild<QToolButton*>("btnScale")->isVisibleTo(page));
  EXPECT_TRUE(ribbon->findChildren<QToolBar*>().isEmpty());
}

TEST_F(RibbonTest, ANarrowerPageDrawsSmallerButtonsBeforeItCollapsesGroupsFromTheLastOn) {
  Start();
  RibbonPage* page = host::DrawRibbonTab(&quillnest.tab, quillnest.ui, nullptr);
  std::unique_ptr<RibbonPage> owner(page);
  page->show();
  const int full = page->sizeHint().width();
  bool sawSmall = false, sawCollapsed = false;
  for (int width = full + 20; width >= 120; width -= 10) {
    SCOPED_TRACE(width);
    page->resize(width, page->sizeHint().height());
    page->Fit();
    const QVector<RibbonGroup*> groups = page->Groups();
    int firstCollapsed = int(groups.size());
    bool anyLarge = false;
    int right = 0;
    for (int k = 0; k < groups.size(); ++k) {
      const RibbonGroup::Size size = groups[k]->CurrentSize();
      if (size == RibbonGroup::Size::Collapsed) {
        firstCollapsed = std::min(firstCollapsed, k);
      } else {
        EXPECT_EQ(firstCollapsed, int(groups.size())) << "a group collapsed before a later one";
      }
      anyLarge = anyLarge || size == RibbonGroup::Size::Large;
      sawSmall = sawSmall || size == RibbonGroup::Size::Small;
      right = std::max(right, In(groups[k], page).right());
    }
    const bool collapsed = firstCollapsed < int(groups.size());
    sawCollapsed = sawCollapsed || collapsed;
    if (collapsed) {
      EXPECT_FALSE(anyLarge) << "collapsed while a group still had large buttons";
    }
    if (width >= full) {
      EXPECT_FALSE(collapsed || sawSmall);
    }
    // While anything can still be made smaller, everything fits.
    if (firstCollapsed > 0) {
      EXPECT_LT(right, width);
    }
  }
  EXPECT_TRUE(sawSmall);
  EXPECT_TRUE(sawCollapsed);
  // A collapsed group drops its shown commands down.
  RibbonGroup* more = page->Groups().last();
  ASSERT_EQ(more->CurrentSize(), RibbonGroup::Size::Collapsed);
  QStringList items;
  for (QAction* a : more->CollapsedButton()->menu()->actions()) items << a->objectName();
  EXPECT_EQ(items, (QStringList{"mnuTools", "btnUpdates"}));
  EXPECT_EQ(more->CollapsedButton()->text(), "More");
}

// The caption of a button that drops a menu down is never under its arrow:
// the button is wide enough for both, side by side.
void ExpectArrowBesideCaption(QToolButton* b) {
  SCOPED_TRACE(b->objectName().toStdString());
  ASSERT_TRUE(b->isVisible());
  const QRect caption = host::HostStyle::CaptionRect(b->rect(), b);
  const QRect arrow = host::HostStyle::ArrowRect(b->rect(), b);
  EXPECT_FALSE(caption.intersects(arrow));
  EXPECT_TRUE(b->rect().contains(arrow));
  int needed = b->fontMetrics().horizontalAdvance(addin::StripMnemonic(b->text()));
  if (b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !b->icon().isNull()) needed += b->iconSize().width() + 4;
  EXPECT_LE(needed, caption.width());
  // As drawn: the last dark pixels are the arrow's, in its column, and a
  // clear gap wider than the space between two letters parts them from the
  // caption's.
  const qntest::TTrailingInk ink = qntest::TrailingInk(*b);
  EXPECT_TRUE(arrow.left() <= ink.left && ink.right <= arrow.right()) << ink.left << ".." << ink.right;
  EXPECT_GE(ink.gapBefore, 4) << "the arrow touches the caption";
}

TEST_F(RibbonTest, AButtonThatDropsAMenuDownDrawsItsArrowBesideItsCaption) {
  Start();
  RibbonPage* page = ShowTab();
  ASSERT_NE(page, nullptr);
  auto* tools = page->findChild<QToolButton*>("mnuTools");
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->popupMode(), QToolButton::InstantPopup);
  ExpectArrowBesideCaption(tools);

  // A pane's own "Menu" button, as the project manager's.
  addin::TaskPane* pane = Frame()->Region(addin::PanePosition::Right)->Pane();
  auto* menu = new QToolButton(pane);
  menu->setObjectName("btnMenu");
  menu->setText("Menu");
  menu->setPopupMode(QToolButton::InstantPopup);
  menu->setMenu(new QMenu(menu));
  menu->adjustSize();
  menu->show();
  Drain();
  ExpectArrowBesideCaption(menu);
}

TEST_F(RibbonTest, ThePanesStartRightBelowTheRibbon) {
  Start();
  host::FrameWindow* f = Frame();
  host::RegionWidget* top = f->Region(addin::PanePosition::Top);
  host::RegionWidget* left = f->Region(addin::PanePosition::Left);
  left->Pane()->SetRegionState(addin::RegionState::Normal);
  Drain();
  const int ribbonBottom = In(f->Ribbon(), f).bottom() + 1;
  // With a top pane: it sits on the ribbon, the side panes on it.
  ASSERT_TRUE(top->isVisible());
  EXPECT_EQ(In(top, f).top(), ribbonBottom);
  EXPECT_EQ(In(left, f).top(), In(top, f).bottom() + 1);
  // Without one: the side panes sit on the ribbon, no band between.
  top->Pane()->Hide();
  Drain();
  EXPECT_FALSE(top->isVisible());
  EXPECT_EQ(In(left, f).top(), ribbonBottom);
  EXPECT_EQ(In(f->DocumentFrame(), f).top(), ribbonBottom);
}

}  // namespace
}  // namespace hosttest
