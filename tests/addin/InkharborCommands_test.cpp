// The ribbon tab or the menu the module declares, the pane toggles
// following whether the active window shows a project, and the two project
// commands.
#include "InkharborTestSupport.h"

#include "Control.h"
#include "InkharborControlIdsU.h"
#include "OpenPrjForm.h"
#include "OpenPrjFrame.h"
#include "QnAppU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"
#include "UiTestHelpers.h"

#include <QFileDialog>
#include <QTemporaryDir>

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

// ---------------------------------------------------------------- Open Project, Create New Project

namespace {
// The open-project dialog, once it shows: cancelled, or the file chosen
// from disk.
void AnswerOpenProjectDialog(const QString& aFile, int* aShown) {
  qntest::WhenModalOf<TfrmOpenPrj>([aFile, aShown](TfrmOpenPrj* form) {
    ++*aShown;
    if (aFile.isEmpty()) form->reject();
    else form->Frame()->ChooseFileFromDisk(aFile);
  });
}
}  // namespace

TEST_F(InkharborTest, OpenProjectCancelledDoesNothing) {
  ASSERT_EQ(Connect(), com::S_OK);
  int shown = 0;
  AnswerOpenProjectDialog({}, &shown);
  Module().Ribbon()->Find(QString(inkharbor::ids::BtnOpenProject))->Click();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(launcher->Calls().empty());
  EXPECT_TRUE(boxes->Shown().isEmpty());
  EXPECT_TRUE(reports.empty());
}

TEST_F(InkharborTest, AProjectChosenInTheDialogIsOpenedOnce) {
  ASSERT_EQ(Connect(), com::S_OK);
  QTemporaryDir dir;
  const QString file = dir.filePath("Novel.qnprj");
  ASSERT_TRUE(QnApp()->GetProjectOperator().CreateAndSaveNewProject(file));
  int shown = 0;
  AnswerOpenProjectDialog(file, &shown);
  Module().Ribbon()->Find(QString(inkharbor::ids::BtnOpenProject))->Click();
  EXPECT_EQ(shown, 1);
  const auto calls = launcher->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Kind, QStringLiteral("open"));
  EXPECT_EQ(calls[0].Args, QStringList{dir.filePath("Novel_QNTempWorking.docx")});
  EXPECT_TRUE(reports.empty());
}

TEST_F(InkharborTest, TheMenusProjectItemsActAsTheRibbonsButtons) {
  ASSERT_EQ(Connect(QStringLiteral("11.0")), com::S_OK);
  const auto& items = Module().Menu()->Children();
  // Open Project (item 1): the open-project dialog.
  int shown = 0;
  AnswerOpenProjectDialog({}, &shown);
  items[1]->Click();
  EXPECT_EQ(shown, 1);
  // Create New Project (item 0): the new project's save dialog, here
  // cancelled; nothing is made or opened.
  QString dialogName;
  qntest::WhenModalOf<QFileDialog>([&dialogName](QFileDialog* d) {
    dialogName = d->objectName();
    d->reject();
  });
  items[0]->Click();
  EXPECT_EQ(dialogName, QStringLiteral("dlgSavePrj"));
  EXPECT_TRUE(launcher->Calls().empty());
  EXPECT_TRUE(reports.empty());
  // Both are offered on the ribbon too.
  for (QLatin1String id : {inkharbor::ids::BtnOpenProject, inkharbor::ids::BtnNewProject})
    EXPECT_TRUE(Module().Ribbon()->Find(QString(id))->OnClick) << id.data();
}
