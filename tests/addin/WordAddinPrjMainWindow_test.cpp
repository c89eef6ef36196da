// The project main window: what it hands to the project manager form, the
// tab strip and the metadata form, the observers it registers, the panes'
// focus events, the registry making it, and the cover over Word's editing
// area.
#include "MainWindowTestSupport.h"

#include "AdxPaneInstanceMgrU.h"
#include "QnProjectU.h"
#include "SysUtilsU.h"
#include "WordAddinPrjMainWindowU.h"
#include "WordApi.h"
#include "WordWindowCoverU.h"
#include "clock/TimerService.h"

#include <functional>

using namespace addintest;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    form.Project = &project;
    prjMgrPane.Form = &form;
    tabsPane.Strip = &strip;
    metaPane.Form = &metaForm;
    win.SetPrjMgrPane(&prjMgrPane);
    win.SetTabsPane(&tabsPane);
    win.SetMetaDataPane(&metaPane);
  }

  TCallLog log;
  TQnProject project{QStringLiteral("/tmp/Book.qnprj"), QString(), nullptr};
  TRecordingPrjMgrForm form{log};
  TRecordingPrjMgrPane prjMgrPane;
  TRecordingTabStrip strip{log};
  TRecordingTabsPane tabsPane;
  TRecordingMetaDataForm metaForm{log};
  TRecordingMetaDataPane metaPane;
  TWordAddinProjectMainWindow win{word::Application::Create()};
};

// One row of the forwarding table. Answers are turned into text so that operations returning a
// bool, a number, a pointer or nothing fit the same row; the lambda of a void operation returns an
// empty string, which equals the row's {} answer.
struct TForwardCase {
  const char* name;
  std::function<QString(TWordAddinProjectMainWindow&)> call;  // what it answered
  QString logged;
  QString answer;
};

QString Str(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
// Tells only null from non-null, so "widget" in a row doesn't say which widget came back.
QString Ptr(const void* p) { return p ? QStringLiteral("widget") : QStringLiteral("nil"); }

}  // namespace

TEST_F(MainWindowTest, OperationsReachTheFormAndTheStrip) {
  QWidget tab;
  // The strip needs a widget to hand back, because rows 13, 14 and 28 expect a non-null pointer.
  strip.Made = &tab;
  // The first word of a logged line names the receiver, form or strip, and flags appear as 1 or 0:
  // CloseTabWindow(4, true, false) must log "strip CloseTabWindow 4 1 0". The two flags differ, so
  // swapping them would show.
  const std::vector<TForwardCase> cases{
      {"1", [](auto& w) { w.ShowProjectBackupForm(nullptr, true, QStringLiteral("before")); return QString(); },
       QStringLiteral("form ShowProjectBackupForm 1 before"), {}},
      {"3", [](auto& w) { w.SetSearchBoxText(QStringLiteral("abc"), true, false); return QString(); },
       QStringLiteral("form SetSearchBoxText abc 1 0"), {}},
      {"4", [](auto& w) { w.FocusSearchBox(); return QString(); }, QStringLiteral("form FocusSearchBox"), {}},
      {"12", [](auto& w) { return Str(w.ActivateDocumentTabWindow(nullptr)); },
       QStringLiteral("strip ActivateDocumentTabWindow"), QStringLiteral("true")},
      {"13", [](auto& w) { return Ptr(w.AddDocumentTab(nullptr)); }, QStringLiteral("strip AddDocumentTab"),
       QStringLiteral("widget")},
      {"14", [](auto& w) { return Ptr(w.AddCorkboardViewTab(nullptr)); }, QStringLiteral("strip AddCorkboardViewTab"),
       QStringLiteral("widget")},
      {"15", [](auto& w) { w.FocusActiveTabWindow(); return QString(); }, QStringLiteral("strip FocusActiveTabWindow"),
       {}},
      {"16", [](auto& w) { return QString::number(w.GetTabIndxByTabWindow(nullptr)); },
       QStringLiteral("strip GetTabIndxByTabWindow"), QStringLiteral("3")},
      {"17", [](auto& w) { w.SetTabCaption(2, QStringLiteral("Ch 1")); return QString(); },
       QStringLiteral("strip SetTabCaption 2 Ch 1"), {}},
      {"18", [](auto& w) { w.SetTabIcon(2, 7); return QString(); }, QStringLiteral("strip SetTabIcon 2 7"), {}},
      {"19", [](auto& w) { return Str(w.IsTabWindowActive(nullptr)); }, QStringLiteral("strip IsTabWindowActive"),
       QStringLiteral("true")},
      {"20", [](auto& w) { return Str(w.CloseTabWindow(4, true, false)); },
       QStringLiteral("strip CloseTabWindow 4 1 0"), QStringLiteral("true")},
      {"21", [](auto& w) { w.ReplaceActiveTabWindowWithCorkboard(nullptr, nullptr); return QString(); },
       QStringLiteral("strip ReplaceActiveTabWindowWithCorkboard"), {}},
      {"22", [](auto& w) { return Str(w.IsDocumentOpened(nullptr)); }, QStringLiteral("strip IsDocumentOpened"),
       QStringLiteral("true")},
      {"23", [](auto& w) { w.ShowStartPageTab(); return QString(); }, QStringLiteral("strip ShowStartPageTab"), {}},
      {"28", [](auto& w) { return Ptr(w.GetTabWindowByDoc(nullptr)); }, QStringLiteral("strip GetTabWindowByDoc"),
       QStringLiteral("widget")},
  };
  for (const TForwardCase& c : cases) {
    // Without this the lines of earlier rows would stay in the log and the comparison with a
    // one-entry list would fail from the second row on. That comparison also rejects a call
    // forwarded twice or to both receivers.
    log.clear();
    EXPECT_EQ(c.call(win), c.answer) << c.name;
    EXPECT_EQ(log, QStringList{c.logged}) << c.name;
  }
  // What is answered without a call of its own.
  EXPECT_EQ(win.GetSearchString(), QStringLiteral("needle"));
  EXPECT_EQ(win.GetProject(), &project);
  EXPECT_EQ(win.GetPrjMgrForm(), &form);
  EXPECT_EQ(win.GetTabsForm(), &strip);
  strip.Active = &tab;
  EXPECT_EQ(win.GetActiveTabWindow(), &tab);
  win.SetPaneTitle(QStringLiteral("Book"));
  EXPECT_EQ(prjMgrPane.Caption(), QStringLiteral("Book"));
  // Hidden first, so that the check below depends on the call and not on the pane's starting
  // state.
  metaPane.Hide();
  win.EnsureDocMetaDataPaneVisible();
  EXPECT_TRUE(metaPane.Visible());
}

// Works on a second window that was given no panes. The fixture's own window is wired but not
// called, so an empty log at the end shows that no recorder was reached. The empty answer depends
// on the type: null, an empty string, false, or -1 for a tab index, as 0 can be an index.
TEST_F(MainWindowTest, WithoutPanesNothingIsReachedAndTheAnswersAreEmpty) {
  TWordAddinProjectMainWindow bare(word::Application::Create());
  EXPECT_EQ(bare.GetProject(), nullptr);
  EXPECT_EQ(bare.GetSearchString(), QString());
  EXPECT_EQ(bare.GetTabIndxByTabWindow(nullptr), -1);
  EXPECT_FALSE(bare.ActivateDocumentTabWindow(nullptr));
  EXPECT_FALSE(bare.CloseTabWindow(0, false, false));
  EXPECT_EQ(bare.AddDocumentTab(nullptr), nullptr);
  EXPECT_EQ(bare.GetActiveTabWindow(), nullptr);
  EXPECT_EQ(bare.GetMainWindowHandle(), nullptr);
  bare.FocusSearchBox();
  bare.ShowStartPageTab();
  bare.EndAllVclTextEditorsInMiddleWindow();
  bare.RegisterPanesAsProjectObservers(&project);
  EXPECT_TRUE(project.Observers().empty());
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(MainWindowTest, ThePanesRegisterAsObserversPaneStripMetadataForm) {
  win.RegisterPanesAsProjectObservers(&project);
  win.RegisterPanesAsProjectObservers(&project);  // nobody twice
  QStringList names;
  for (const auto& o : project.Observers())
    names << dynamic_cast<IQnProjectObserver*>(o.get())->GetProjectObserverName();
  EXPECT_EQ(names, (QStringList{"TPanPrjMgr", "TfrmTabs", "TfrmDocMetaData"}));
  // The observer walk visits each of them once, both ways, and ends.
  for (bool backwards : {false, true}) {
    // The loop below stops at ten names, so a walk that didn't end would fail the size check
    // instead of hanging the test. Only the count is compared; the names are printed on failure.
    TQnPrjObserverIterator it(&project);
    it.Reset(backwards);
    QStringList walked;
    while ((backwards ? it.Prev() : it.Next()) && walked.size() < 10) walked << it.CurrentItem()->GetProjectObserverName();
    EXPECT_EQ(walked.size(), 3) << walked.join(' ').toStdString();
  }
  // Held without ownership and by identity: each can take itself out.
  project.UnregisterObserver(&strip.Observer);
  EXPECT_EQ(project.Observers().size(), 2u);
}

// Four signals give five log lines: entering the project manager pane logs two, the tab's editors
// ending before the form is told, and the other three signals log one each. Entering the metadata
// pane ends the editors but logs nothing from the metadata form.
TEST_F(MainWindowTest, EnteringAPaneEndsTheActiveTabsEditorsFirst) {
  TRecordingTabWindow tab(log);
  strip.Active = &tab;
  emit prjMgrPane.entered();
  emit prjMgrPane.exited();
  emit metaPane.entered();
  emit metaPane.exited();
  EXPECT_EQ(log, (QStringList{"tab EndAllVclTextEditors", "form HandlePaneEnter", "form HandlePaneExit",
                              "tab EndAllVclTextEditors", "metadata HandlePaneExit"}));
  // A pane replaced is no longer heard.
  TRecordingPrjMgrPane other;
  win.SetPrjMgrPane(&other);
  // Drops the five lines from above, so that anything logged now must come from the old pane's
  // signal.
  log.clear();
  emit prjMgrPane.entered();
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(MainWindowTest, ShowingTheCoverWithoutAProjectManagerPaneFails) {
  TWordAddinProjectMainWindow bare(word::Application::Create());
  try {
    bare.ToggleWordWindowCover(true);
    // Reached only if nothing was thrown; FAIL() also returns from the test, so the hiding check
    // further down is skipped then.
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("PrjMgrAdxPane is nil so cannot ToggleWordWindowCover!"));
  }
  bare.ToggleWordWindowCover(false);  // hiding needs nothing
  EXPECT_EQ(bare.GetWordWindowCover(), nullptr);
}

TEST(PaneRegistry, EachEntryGetsAMainWindowThatTheLaterPanesFill) {
  TAdxPaneInstanceMgr* registry = TAdxPaneInstanceMgr::GetInstance();
  const word::ApplicationPtr app = word::Application::Create();
  const word::DocumentPtr doc = app->Documents()->Add();
  TRecordingTabsPane tabs;
  TRecordingPrjMgrPane prjMgr;
  // The first pane registered for this application and document creates the entry and its main
  // window. The project manager pane registered below for the same pair must get the same entry
  // back, and its address must land in that same window.
  TWordDocInfo* info = registry->RegisterTabsPane(app, doc, &tabs);
  ASSERT_NE(info, nullptr);
  auto* win = dynamic_cast<TWordAddinProjectMainWindow*>(info->ProjectMainWin.get());
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->TabsPane(), &tabs);
  EXPECT_EQ(registry->RegisterPrjMgrPane(app, doc, &prjMgr), info);
  EXPECT_EQ(win->PrjMgrPane(), &prjMgr);
  // The registry is shared by the whole process and its window holds the addresses of two local
  // panes, so it is freed before they go out of scope. The registry pointer must not be used after
  // this.
  TAdxPaneInstanceMgr::FreeInstance();
}

namespace {

// A Word window as the host shows it: a frame holding the project manager
// pane and a document frame tagged "_WwF".
class CoverTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Installed before any cover exists, so that the cover's passes run on a clock the test moves
    // by hand. The service that was active is kept for TearDown.
    prevTimers = qn::SetTimerService(timers);
    frame.resize(800, 600);
    prjMgrPane.setParent(&frame);
    prjMgrPane.setGeometry(0, 0, 150, 600);
    // Owned by frame through Qt's parent link; the member is only a way to reach it.
    docFrame = new QWidget(&frame);
    docFrame->setProperty("windowClass", QStringLiteral("_WwF"));
    docFrame->setGeometry(160, 40, 500, 400);
    frame.show();
  }
  void TearDown() override {
    // A QWidget deletes its children, and frame, a member of the derived class, is destroyed
    // before the base fixture's members. Left as a child, the pane would be deleted there although
    // it is itself a fixture member, and then destroyed a second time.
    prjMgrPane.setParent(nullptr);
    qn::SetTimerService(prevTimers);
  }
  TfrmWordWindowCover* Cover() { return static_cast<TfrmWordWindowCover*>(win.GetWordWindowCover()); }

  std::shared_ptr<qn::TManualTimers> timers = std::make_shared<qn::TManualTimers>();
  std::shared_ptr<qn::ITimerService> prevTimers;
  QWidget frame;
  QWidget* docFrame = nullptr;
};

}  // namespace

TEST_F(CoverTest, TheCoverTakesTheEditingAreaAndFollowsIt) {
  win.ToggleWordWindowCover(true);
  TfrmWordWindowCover* cover = Cover();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->parentWidget(), docFrame);
  EXPECT_TRUE(cover->isVisible());
  // Geometry is relative to the parent, so the expected value is (0, 0, 500, 400), without the
  // document frame's own offset of 160, 40.
  EXPECT_EQ(cover->geometry(), docFrame->rect());
  EXPECT_TRUE(cover->GetIsActive());
  EXPECT_EQ(cover->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(win.GetMainWindowHandle(), docFrame);

  // Word resizes its editing area and puts a window over the cover: on the
  // next pass the cover is on top again, at the new size.
  docFrame->resize(420, 300);
  // Created after the cover, so it sits above it and last in the parent's child list.
  auto* over = new QWidget(docFrame);
  over->show();
  timers->Advance(150);
  EXPECT_EQ(cover->geometry(), QRect(0, 0, 420, 300));
  // Qt moves a raised widget to the end of its parent's child list, so being last means being on
  // top.
  EXPECT_EQ(docFrame->children().last(), cover);

  win.ToggleWordWindowCover(false);
  EXPECT_FALSE(cover->isVisible());
  EXPECT_FALSE(cover->GetIsActive());
  win.ToggleWordWindowCover(true);
  EXPECT_EQ(Cover(), cover);  // the same editing window keeps its cover
  EXPECT_TRUE(cover->GetIsActive());
}

TEST_F(CoverTest, AWindowWithoutEditingAreaGetsNoCover) {
  // Deleting a child also removes it from its parent, so frame won't delete it again. With no
  // editing area left, showing the cover makes none and throws nothing, and the window handle
  // falls back to the frame.
  delete docFrame;
  win.ToggleWordWindowCover(true);
  EXPECT_EQ(win.GetWordWindowCover(), nullptr);
  EXPECT_EQ(win.GetMainWindowHandle(), &frame);
}
