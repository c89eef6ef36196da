// The ribbon tab or the menu the module declares, the pane toggles
// following whether the active window shows a project, and the commands
// behind the buttons and items.
#include "InkharborTestSupport.h"

#include "Control.h"
#include "DesktopAlertU.h"
#include "GlobalModule.h"
#include "InkharborControlIdsU.h"
#include "OpenPrjForm.h"
#include "OpenPrjFrame.h"
#include "QnAppU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"
#include "UiTestHelpers.h"
#include "WordHelperU.h"
#include "ZuNotificationWindow.h"
#include "shell/Clipboard.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

#include <QFileDialog>
#include <QTemporaryDir>

using namespace addintest;

namespace {
// Lists the direct children only, in their order. A child without a caption gives an empty string,
// which is how the third group of the tab appears in the ribbon test below.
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
  // The two toggles are looked up here by their captions, as tab, group and button joined with
  // slashes, where the other lookups use the id constants.
  EXPECT_FALSE(tab.Find(QStringLiteral("Quillnest/Panes/Toggle Right Pane"))->Enabled());
  EXPECT_TRUE(tab.Find(QString(inkharbor::ids::BtnOpenProject))->Enabled());
}

TEST_F(InkharborTest, Word2003GetsTheMenuAfterWordsOwn) {
  ASSERT_EQ(Connect(QStringLiteral("11.0")), com::S_OK);
  EXPECT_TRUE(site->Log().contains(QStringLiteral("install menu"))) << site->Log().join('\n').toStdString();
  addin::CommandBarPopup& menu = *Module().Menu();
  EXPECT_EQ(menu.Caption(), QStringLiteral("&Quillnest"));
  // The order matters beyond this check: the tests below click and inspect menu items by their
  // index here, such as 1 for Open Project, 4 for Toggle Right Pane and 8 for Check for Updates. A
  // new item in the middle shifts those indexes too.
  EXPECT_EQ(Captions(menu), (QStringList{"Create &New Project", "&Open Project", "&Close Project", "Toggle &Left Pane",
                                         "Toggle &Right Pane", "Open the Manual", "&About Quillnest", "Tools",
                                         "Check for Updates"}));
  const auto& items = menu.Children();
  EXPECT_EQ(items[3]->ShortcutText(), QStringLiteral("Shift+F12"));
  EXPECT_EQ(items[4]->ShortcutText(), QStringLiteral("Shift+F11"));
  // Items 3 and 5 start new groups, which sets the pane toggles apart from the project items above
  // and from the manual and what follows below.
  EXPECT_TRUE(items[3]->BeginGroup());
  EXPECT_TRUE(items[5]->BeginGroup());
  // This loop and the next cover all nine items between them, so a new item has to be added to one
  // of the two.
  for (int i : {0, 1, 3, 4}) EXPECT_TRUE(items[i]->Temporary()) << i;
  for (int i : {2, 5, 6, 7, 8}) EXPECT_FALSE(items[i]->Temporary()) << i;
  EXPECT_EQ(Captions(*items[7]), QStringList{"&Copy System Info"});
  // Close Project and Toggle Left Pane wait for a project; Toggle Right Pane does not.
  EXPECT_FALSE(items[2]->Enabled());
  EXPECT_FALSE(items[3]->Enabled());
  EXPECT_TRUE(items[4]->Enabled());
}

// Switches between a window with a project and one without, and checks that both CurrentProject()
// and the toggle follow the active window and not the project opened last.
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
  // The refresh is asked for by hand, because activating an ordinary document's window leaves the
  // toggles as they are. Without this call the button would still be enabled from the project's
  // window.
  Module().UpdateMenuState();
  EXPECT_EQ(Module().CurrentProject(), nullptr);
  EXPECT_FALSE(left->Enabled());
}

// ---------------------------------------------------------------- Open Project, Create New Project

namespace {
// The open-project dialog, once it shows: cancelled, or the file chosen
// from disk.
void AnswerOpenProjectDialog(const QString& aFile, int* aShown) {
  // Has to be set up before the click that opens the dialog, since the tests look at the count as
  // soon as Click() returns. An empty aFile means cancel. The file name is copied into the
  // handler, but aShown is a plain pointer and must still be valid when the dialog shows.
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
  // Shows that the dialog really came up; without it the empty lists below would also hold for a
  // button that does nothing.
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(launcher->Calls().empty());
  EXPECT_TRUE(boxes->Shown().isEmpty());
  EXPECT_TRUE(reports.empty());
}

TEST_F(InkharborTest, AProjectChosenInTheDialogIsOpenedOnce) {
  ASSERT_EQ(Connect(), com::S_OK);
  QTemporaryDir dir;
  const QString file = dir.filePath("Novel.qnprj");
  // The project is really made on disk first, so that the dialog is given an existing file.
  ASSERT_TRUE(QnApp()->GetProjectOperator().CreateAndSaveNewProject(file));
  int shown = 0;
  AnswerOpenProjectDialog(file, &shown);
  Module().Ribbon()->Find(QString(inkharbor::ids::BtnOpenProject))->Click();
  EXPECT_EQ(shown, 1);
  const auto calls = launcher->Calls();
  // An ASSERT and not an EXPECT, because calls[0] below must not be read from an empty list.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Kind, QStringLiteral("open"));
  // Word is given the project's working document and not the project file itself: Novel.qnprj
  // leads to Novel_QNTempWorking.docx in the same folder.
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
  // The name is noted before the dialog is rejected. If no file dialog shows, dialogName stays
  // empty and the comparison after the click fails.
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

// ---------------------------------------------------------------- the other commands

namespace {
// The info alert last shown, or empty.
QString LastInfoAlert() {
  // Without a global module, or before an info alert was shown, the result is an empty string, so
  // a test can also use it to prove that nothing was said.
  TDesktopAlertForm* alert = dmGlobal() ? dmGlobal()->AlertOf(TDesktopAlertKind::Info).LastShown() : nullptr;
  return alert ? alert->MessageText() : QString();
}
}  // namespace

TEST_F(InkharborTest, UnderWord2003TheProjectItemsFollowTheActiveWindowsProject) {
  ASSERT_EQ(Connect(QStringLiteral("11.0")), com::S_OK);
  const word::DocumentPtr project = app->Documents()->Add();
  ShowProjectIn(project, QStringLiteral("/tmp/Book.qnprj"));
  project->Activate();
  Module().UpdateMenuState();
  const auto& items = Module().Menu()->Children();
  // Items 2 and 3 are the ones that were disabled without a project. Item 4, Toggle Right Pane, is
  // enabled either way and must stay so.
  for (int i : {2, 3, 4}) EXPECT_TRUE(items[i]->Enabled()) << i;
}

TEST_F(InkharborTest, CloseProjectWithoutAProjectSaysSo) {
  ASSERT_EQ(Connect(), com::S_OK);
  // A window is open but shows no project, so the message is about the project and not about a
  // missing window.
  app->Documents()->Add();
  Module().Ribbon()->Find(QString(inkharbor::ids::BtnCloseProject))->Click();
  EXPECT_EQ(LastInfoAlert(), QStringLiteral("Current window has no Quillnest project open"));
  EXPECT_TRUE(reports.empty());
}

// Runs the same close with and without a tabs pane in the window. With one, the project manager
// pane is closed once. Without one the command does nothing, and does so quietly: no alert and no
// report in either case.
TEST_F(InkharborTest, CloseProjectClosesTheWindowsProjectOnlyWithItsTabsPane) {
  struct TCase {
    bool withTabsPane;
    int closes;
  };
  for (const TCase& c : {TCase{true, 1}, TCase{false, 0}}) {
    SCOPED_TRACE(c.withTabsPane);
    ASSERT_EQ(Connect(), com::S_OK);
    // Set before the document is added, so that it is in place when the window's panes are made.
    // Only the tabs pane is held back, and only in the second case; the project manager pane is
    // needed in both, as it counts the closes. The case is captured by value, so the handler does
    // not depend on the loop variable.
    Module().TaskPanes().OnBeforeInstanceCreate = [c](int aKind, const word::WindowPtr&, bool& aCancel) {
      aCancel = aKind == pkTabs && !c.withTabsPane;
    };
    const word::DocumentPtr doc = app->Documents()->Add();
    ShowProjectIn(doc, QStringLiteral("/tmp/Book.qnprj"));
    doc->Activate();
    Module().Ribbon()->Find(QString(inkharbor::ids::BtnCloseProject))->Click();
    EXPECT_EQ(PrjMgrPaneOf(doc)->Closes, c.closes);
    EXPECT_TRUE(LastInfoAlert().isEmpty());
    EXPECT_TRUE(reports.empty());
    // Each round ends with the document closed and the add-in disconnected and released, so that
    // the next Connect() starts from a new module without the hook of this one.
    doc->Close();
    Disconnect();
    Release();
  }
}

TEST_F(InkharborTest, ToggleLeftPaneShowsTheHiddenPaneWithItsOutlineFocused) {
  ASSERT_EQ(Connect(), com::S_OK);
  const word::DocumentPtr doc = app->Documents()->Add();
  ShowProjectIn(doc, QStringLiteral("/tmp/Book.qnprj"));
  doc->Activate();
  TFakePrjMgrPane* pane = PrjMgrPaneOf(doc);
  // The cast is unchecked and relies on the test pane's form being a TFakePrjMgrForm, which counts
  // how often its tree was given the focus.
  auto* form = static_cast<TFakePrjMgrForm*>(pane->Form);
  // The pane is hidden before the click, since the toggle goes by the pane's present state: from
  // hidden it must come back as normal and visible.
  pane->SetRegionState(addin::RegionState::Hidden);
  addin::Control* toggle = Module().Ribbon()->Find(QString(inkharbor::ids::BtnToggleLeftPane));
  Module().UpdateMenuState();
  toggle->Click();
  EXPECT_EQ(pane->GetRegionState(), addin::RegionState::Normal);
  EXPECT_TRUE(pane->Visible());
  EXPECT_EQ(form->TreeFocused, 1);
  // The recording site draws no window, so no pane takes the focus here:
  // hiding the active pane is shown end to end.
  EXPECT_TRUE(reports.empty());
}

TEST_F(InkharborTest, OpenTheManualOpensTheUsersCopyAsAProject) {
  ASSERT_EQ(Connect(), com::S_OK);
  const QString manual = QnApp()->GetUserManualFileName();
  // Makes the user's copy of the manual at the place where the command looks for it. It is an
  // ordinary project file, so the command can open it like one.
  ASSERT_TRUE(QnApp()->GetProjectOperator().CreateAndSaveNewProject(manual));
  Module().Ribbon()->Find(QString(inkharbor::ids::BtnOpenManual))->Click();
  const auto calls = launcher->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Kind, QStringLiteral("open"));
  // The working document's name comes from the manual's file name, so this also fixes that name as
  // "Quillnest Manual".
  EXPECT_EQ(calls[0].Args, QStringList{QFileInfo(manual).absolutePath() + "/Quillnest Manual_QNTempWorking.docx"});
  EXPECT_TRUE(reports.empty());
}

TEST_F(InkharborTest, CopySystemInfoPutsThreePartsOnTheClipboardAndSaysSo) {
  auto clipboard = std::make_shared<qn::TRecordingClipboard>();
  // The clipboard is replaced for the whole program, not just for this module, so the previous one
  // is kept to be put back after the click.
  const auto previous = qn::SetClipboard(clipboard);
  ASSERT_EQ(Connect(), com::S_OK);
  Module().Ribbon()->Find(QString(inkharbor::ids::BtnCopySystemInfo))->Click();
  // Put back before the checks of the text, since a failing ASSERT there leaves the test at once
  // and would skip a later restore.
  qn::SetClipboard(previous);
  const QStringList lines = clipboard->Text().split(QStringLiteral("\r\n"));
  // Exactly five also means that there is no line break at the end, which split() would turn into
  // a sixth, empty entry. The ASSERT protects the indexed reads below.
  ASSERT_EQ(lines.size(), 5) << clipboard->Text().toStdString();
  EXPECT_EQ(lines[0], "Quillnest: " + QnApp()->GetAppVerString());
  EXPECT_EQ(lines[1], "Word: " + TMSWordHelper::GetWordAppInfo());
  EXPECT_TRUE(lines[2].startsWith("OS: ")) << lines[2].toStdString();
  EXPECT_TRUE(lines[3].startsWith("Windows Account: ")) << lines[3].toStdString();
  EXPECT_TRUE(lines[4].startsWith("PreferredUILanguages: ")) << lines[4].toStdString();
  TZuNotificationWindow* toast = nullptr;
  // Notification windows that are already closed can still be among the top-level widgets, so they
  // are passed over. Among several open ones the last found is taken.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* n = qobject_cast<TZuNotificationWindow*>(w); n && !n->Closed()) toast = n;
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->MsgLabel()->text(), QStringLiteral("System and Word info copied to the clipboard"));
  EXPECT_EQ(toast->CloseTimeout(), 5000);
  EXPECT_TRUE(reports.empty());
}

// Clicks the same button first with no dialog installed and then with one. The first click only
// raises the counter, the second only calls the dialog.
TEST_F(InkharborTest, CheckForUpdatesCallsTheInstalledDialogElseOnlyCounts) {
  ASSERT_EQ(Connect(), com::S_OK);
  const word::DocumentPtr doc = app->Documents()->Add();
  doc->Activate();
  addin::Control* check = Module().Ribbon()->Find(QString(inkharbor::ids::BtnCheckForUpdates));
  // Read before the first click and compared as a difference, so that runs counted by earlier
  // tests do not matter.
  const int counted = inkharbor::VersionCheckDialogRunsWithoutDialog();
  check->Click();
  EXPECT_EQ(inkharbor::VersionCheckDialogRunsWithoutDialog(), counted + 1);

  struct TCall {
    QString version;
    QWidget* parent;
    bool keepOnTop;
  };
  std::vector<TCall> calls;
  inkharbor::SetVersionCheckDialog([&calls](const QString& aVersion, QWidget* aParent, bool aKeepOnTop) {
    calls.push_back({aVersion, aParent, aKeepOnTop});
  });
  check->Click();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].version, QnApp()->GetAppVerString());
  // The dialog's parent is the project manager pane of the active document's window, even though
  // that window shows no project.
  EXPECT_EQ(calls[0].parent, PrjMgrPaneOf(doc));
  // The comparison above would also hold if both sides were null, so the parent is checked on its
  // own.
  EXPECT_NE(calls[0].parent, nullptr);
  EXPECT_TRUE(calls[0].keepOnTop);
  EXPECT_EQ(inkharbor::VersionCheckDialogRunsWithoutDialog(), counted + 1);
}

TEST_F(InkharborTest, AnExceptionInACommandIsReportedOnceAndTheNextClickRuns) {
  ASSERT_EQ(Connect(), com::S_OK);
  int runs = 0;
  inkharbor::SetVersionCheckDialog([&runs](const QString&, QWidget*, bool) {
    // Throws on the first run only, so that the second click shows whether the command still works
    // after a failure.
    if (++runs == 1) throw std::runtime_error("no network");
  });
  addin::Control* check = Module().Ribbon()->Find(QString(inkharbor::ids::BtnCheckForUpdates));
  check->Click();
  // The exception must not get out of Click(): it ends up as one entry in the reports, and the
  // test goes on.
  ASSERT_EQ(reports.size(), 1u);
  check->Click();
  EXPECT_EQ(runs, 2);
  // Still one: the second run went through and added no report.
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(InkharborTest, TheMenusOtherItemsActAsTheRibbonsButtons) {
  ASSERT_EQ(Connect(QStringLiteral("11.0")), com::S_OK);
  app->Documents()->Add();
  int runs = 0;
  // Replaces the dialog with a counter, so that the click on item 8 has an effect that can be
  // checked without a window.
  inkharbor::SetVersionCheckDialog([&runs](const QString&, QWidget*, bool) { ++runs; });
  const auto& items = Module().Menu()->Children();
  items[8]->Click();
  EXPECT_EQ(runs, 1);
  items[4]->Click();  // Toggle Right Pane: enabled without a project
  EXPECT_TRUE(reports.empty());
  // Items 0 and 1 are left out because an earlier test clicks them, and item 7 because it is a
  // submenu, whose command sits on its child.
  for (int i : {2, 3, 4, 5, 6, 8}) EXPECT_TRUE(items[i]->OnClick) << i;
  EXPECT_TRUE(items[7]->Children()[0]->OnClick);
  for (QLatin1String id : {inkharbor::ids::BtnCloseProject, inkharbor::ids::BtnToggleLeftPane,
                           inkharbor::ids::BtnToggleRightPane, inkharbor::ids::BtnOpenManual, inkharbor::ids::BtnAbout,
                           inkharbor::ids::BtnCopySystemInfo, inkharbor::ids::BtnScaleFontSize})
    EXPECT_TRUE(Module().Ribbon()->Find(QString(id))->OnClick) << id.data();
}
