// The control model: states set before and after installation reach what
// was installed, a click obeys the current state, Find by id or caption
// path, and shortcut key names.
#include "AddinFixture.h"
#include "KeyboardShortcut.h"

using namespace addintest;

namespace {

class ControlsTest : public AddinFixture {};

TEST_F(ControlsTest, StatesSetBeforeAndAfterInstallingReachTheInstalledModel) {
  Create();
  Module().Ribbon()->Find(u"btnSay")->SetEnabled(false);  // before installation
  ASSERT_EQ(Connect(), com::S_OK);
  // The method value gives null for an empty list, which the next line can catch; operator[] would
  // not allow that.
  addin::AddinUi* ui = site->Installed().value(0);
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->ribbon->Find(u"btnSay")->Enabled());
  EXPECT_TRUE(ui->ribbon->Find(u"btnSay")->Visible());

  addin::Control* left = ui->ribbon->Find(u"btnLeft");
  int changes = 0;
  QObject::connect(left, &addin::Control::changed, [&] { ++changes; });
  EXPECT_TRUE(left->Enabled());
  Module().Ribbon()->Find(u"btnLeft")->SetEnabled(false);  // after installation
  left->SetVisible(false);
  left->SetEnabled(false);  // no change, no signal
  left->SetCaption("Toggle &Left Pane");  // the same caption: no signal
  // Of the four calls, disabling through the module and hiding through the installed model each
  // signal once, the repeated disabling and the equal caption not at all: 1 + 1 + 0 + 0 = 2. That
  // the first one counts shows that the module and the installed model share the control.
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(ui->ribbon->Find(u"btnLeft")->Enabled());
  EXPECT_FALSE(ui->ribbon->Find(u"btnLeft")->Visible());
}

TEST_F(ControlsTest, AStateSetInInitialisationHoldsWhenTheHostDraws) {
  // The site records the model itself, so what the host draws later is the
  // state of that moment: set one now, before any window exists.
  ASSERT_EQ(Connect(), com::S_OK);
  Module().Menu()->Find(u"mnuSay")->SetEnabled(false);
  NewDocument();
  // The item was disabled by its id and is looked up here by its caption path; both must lead to
  // the same state.
  EXPECT_FALSE(site->Installed()[0]->menu->Find(u"&Test/&Say")->Enabled());
}

// Four clicks, two of which run: the first and the last. The control is enabled again before it is
// hidden, so the third click is stopped by visibility alone.
TEST_F(ControlsTest, AClickRunsOnlyWhenEnabledAndVisible) {
  ASSERT_EQ(Connect(), com::S_OK);
  addin::Control* say = Module().Ribbon()->Find(u"btnSay");
  say->Click();
  say->SetEnabled(false);
  say->Click();
  say->SetEnabled(true);
  say->SetVisible(false);
  say->Click();
  say->SetVisible(true);
  say->Click();
  EXPECT_EQ(AddinTrace().filter("click btnSay").size(), 2);
}

// A caption path may start at the tab or at a group inside it, but may not skip a level:
// "Test/Toggle Left Pane" leaves out the group Panes and finds nothing. An unknown id and an empty
// string give null too.
TEST_F(ControlsTest, FindByIdOrByCaptionPathWithOrWithoutMnemonics) {
  ASSERT_EQ(Connect(), com::S_OK);
  addin::RibbonTab* tab = Module().Ribbon();
  addin::Control* left = tab->Find(u"btnLeft");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(tab->Find(u"Test/Panes/Toggle Left Pane"), left);
  EXPECT_EQ(tab->Find(u"&Test/Panes/Toggle &Left Pane"), left);
  EXPECT_EQ(tab->Find(u"Panes/Toggle Left Pane"), left);
  EXPECT_EQ(tab->Find(u"Test/Panes"), tab->Find(u"grpPanes"));
  EXPECT_EQ(tab->Find(u"Test/Toggle Left Pane"), nullptr);
  EXPECT_EQ(tab->Find(u"nothing"), nullptr);
  EXPECT_EQ(tab->Find(u""), nullptr);
  EXPECT_EQ(left->kind(), addin::Control::Kind::Button);
  EXPECT_EQ(left->ImageList(), "Images");
  EXPECT_EQ(left->ImageIndex(), 0);
  // A doubled ampersand stands for a literal one and a single one is dropped, so "Save && &Close"
  // becomes "Save & Close".
  EXPECT_EQ(addin::StripMnemonic(u"Save && &Close"), "Save & Close");
}

TEST_F(ControlsTest, ThePopupKeepsItsBarAndPlaceAndItsItemsTheirShortcutText) {
  // Version 11.0 makes the module install its menu instead of the ribbon.
  ASSERT_EQ(Connect("11.0"), com::S_OK);
  addin::CommandBarPopup* menu = site->Installed()[0]->menu;
  EXPECT_FALSE(site->Installed()[0]->useRibbon);
  EXPECT_EQ(menu->kind(), addin::Control::Kind::Popup);
  EXPECT_EQ(menu->BarName, "Menu Bar");
  EXPECT_EQ(menu->PlaceAfterOfficeIds, QVector<int>{30010});
  addin::Control* item = menu->Find(u"mnuSay");
  EXPECT_EQ(item->kind(), addin::Control::Kind::MenuItem);
  EXPECT_EQ(item->ShortcutText(), "Ctrl+Shift+PgDn");
  item->Click();
  EXPECT_EQ(AddinTrace().filter("click mnuSay").size(), 1);
}

// Key names are matched without regard to case, and an unknown name empties the whole sequence:
// "Ctrl+Nonsense" does not become a bare Ctrl.
TEST_F(ControlsTest, ShortcutsMapOfficeKeyNames) {
  struct Case { const char* office; QKeySequence expected; };
  const Case cases[] = {
      {"Ctrl+Shift+PgDn", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown)},
      {"Ctrl+Shift+PgUp", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp)},
      {"Alt+F1", QKeySequence(Qt::ALT | Qt::Key_F1)},
      {"Ctrl+Delete", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
      {"ctrl+shift+pgdn", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown)},
      {"Ctrl+Nonsense", QKeySequence()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.office);
    EXPECT_EQ(addin::ParseOfficeKeys(QString::fromLatin1(c.office)), c.expected);
  }
}

TEST_F(ControlsTest, AShortcutFiresItsHandler) {
  ASSERT_EQ(Connect(), com::S_OK);
  const addin::KeyboardShortcut* s = site->Installed()[0]->shortcuts[0];
  EXPECT_EQ(s->Sequence, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_PageDown));
  s->Fire();
  // Comparing the filtered list, not just its size, shows that the handler ran exactly once and
  // for this shortcut.
  EXPECT_EQ(AddinTrace().filter("shortcut"), QStringList{"shortcut Ctrl+Shift+PgDn"});
}

TEST_F(ControlsTest, TheLeftPaneButtonTogglesTheCurrentLeftPane) {
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  // The pointer is taken once and used after both clicks, so hiding the pane must not delete it.
  // The pane starts visible, which is why the first click hides it.
  addin::TaskPane* left = Panes().CurrentTaskPaneInstance(testaddin::kLeft);
  addin::Control* button = Module().Ribbon()->Find(u"btnLeft");
  button->Click();
  EXPECT_FALSE(left->Visible());
  button->Click();
  EXPECT_TRUE(left->Visible());
}

}  // namespace
