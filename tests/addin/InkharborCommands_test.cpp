// The ribbon tab or the menu the module declares, and the pane toggles
// following whether the active window shows a project.
#include "InkharborTestSupport.h"

#include "Control.h"
#include "InkharborControlIdsU.h"
#include "QnProjectU.h"

using namespace addintest;

namespace {
QStringList Captions(const addin::Control& c) {
  QStringList out;
  for (const addin::Control* child : c.Children()) out << child->Caption();
  return out;
}
}  // namespace

TEST_F(InkharborTest, Word2016GetsTheRibbonTab) {
  ASSERT_EQ(Connect(QStringLiteral("16.0")), com::S_OK);
  EXPECT_TRUE(site->Log().contains(QStringLiteral("install ribbon"))) << site->Log().join('\n').toStdString();
  addin::RibbonTab& tab = *Module().Ribbon();
  EXPECT_EQ(tab.Caption(), QStringLiteral("Quillnest"));
  EXPECT_EQ(Captions(tab), (QStringList{"Projects", "Panes", "", "More"}));
  EXPECT_EQ(Captions(*tab.Children()[0]), (QStringList{"&Open Project", "Create &New Project", "&Close Project"}));
  EXPECT_EQ(tab.Find(QString(inkharbor::ids::BtnOpenProject))->ImageIndex(), 2);
  EXPECT_EQ(tab.Find(QString(inkharbor::ids::BtnCloseProject))->ImageList(), QStringLiteral("lstCommon24"));
  EXPECT_FALSE(tab.Find(QString(inkharbor::ids::BtnDebug))->Visible());
  EXPECT_FALSE(tab.Find(QString(inkharbor::ids::BtnScaleFontSize))->Visible());
  EXPECT_TRUE(tab.Find(QString(inkharbor::ids::BtnCheckForUpdates))->Visible());
  // No project in any window: the two toggles are off, the rest on.
  EXPECT_FALSE(tab.Find(QStringLiteral("Quillnest/Panes/Toggle Left Pane"))->Enabled());
  EXPECT_FALSE(tab.Find(QStringLiteral("Quillnest/Panes/Toggle Right Pane"))->Enabled());
  EXPECT_TRUE(tab.Find(QString(inkharbor::ids::BtnOpenProject))->Enabled());
}

TEST_F(InkharborTest, Word2003GetsTheMenuAfterWordsOwn) {
  ASSERT_EQ(Connect(QStringLiteral("11.0")), com::S_OK);
  EXPECT_TRUE(site->Log().contains(QStringLiteral("install menu"))) << site->Log().join('\n').toStdString();
  addin::CommandBarPopup& menu = *Module().Menu();
  EXPECT_EQ(menu.Caption(), QStringLiteral("&Quillnest"));
  EXPECT_EQ(Captions(menu), (QStringList{"Create &New Project", "&Open Project", "&Close Project", "Toggle &Left Pane",
                                         "Toggle &Right Pane", "Open the Manual", "&About Quillnest", "Tools",
                                         "Check for Updates"}));
  const auto& items = menu.Children();
  EXPECT_EQ(items[3]->ShortcutText(), QStringLiteral("Shift+F12"));
  EXPECT_EQ(items[4]->ShortcutText(), QStringLiteral("Shift+F11"));
  EXPECT_TRUE(items[3]->BeginGroup());
  EXPECT_TRUE(items[5]->BeginGroup());
  for (int i : {0, 1, 3, 4}) EXPECT_TRUE(items[i]->Temporary()) << i;
  for (int i : {2, 5, 6, 7, 8}) EXPECT_FALSE(items[i]->Temporary()) << i;
  EXPECT_EQ(Captions(*items[7]), QStringList{"&Copy System Info"});
  // Close Project and Toggle Left Pane wait for a project; Toggle Right Pane does not.
  EXPECT_FALSE(items[2]->Enabled());
  EXPECT_FALSE(items[3]->Enabled());
  EXPECT_TRUE(items[4]->Enabled());
}

TEST_F(InkharborTest, TheTogglesFollowTheActiveWindowsProject) {
  ASSERT_EQ(Connect(), com::S_OK);
  const word::DocumentPtr plain = app->Documents()->Add();
  const word::DocumentPtr project = app->Documents()->Add();
  TQnProject* prj = ShowProjectIn(project, QStringLiteral("/tmp/Book.qnprj"));
  addin::Control* left = Module().Ribbon()->Find(QString(inkharbor::ids::BtnToggleLeftPane));

  project->Activate();
  Module().UpdateMenuState();
  EXPECT_EQ(Module().CurrentProject(), prj);
  EXPECT_TRUE(left->Enabled());

  plain->Activate();
  Module().UpdateMenuState();
  EXPECT_EQ(Module().CurrentProject(), nullptr);
  EXPECT_FALSE(left->Enabled());
}
