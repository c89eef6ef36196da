// The project manager pane over RecordingSite with manual timers and a fake
// form maker: the readiness test's log, the pane hidden for an ordinary
// document, the close button, closing the project (message 1029), and a
// project that cannot be loaded reported once per document, not every
// quarter second.
#include "InkharborTestSupport.h"

#include "AppContextU.h"
#include "AppEvents.h"
#include "DocMetaDataPane.h"
#include "DocsDbU.h"
#include "GlobalModule.h"
#include "LocalizedConstU.h"
#include "PaneClassRegistry.h"
#include "PrjMgrFormFactoryU.h"
#include "PrjMgrPane.h"
#include "QnAppU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectInfoU.h"
#include "QnUserDataU.h"
#include "WindowMessages.h"
#include "clock/TimerService.h"
#include "shell/Clipboard.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace addintest;

namespace {

// What the fake forms were asked, and how they answer.
struct TFormScript {
  // The defaults describe a form that opens without a real project and agrees to close. A test
  // changes them before the pane's first poll, since the form is made and asked during that poll.
  bool OpenResult = true;
  bool CanClose = true;
  bool OpenRealProject = false;
  QStringList Calls;
  QStringList LogAtCreation;  // the pane's loading log when the form was made
  // Made and Freed are counted apart so a test can tell a form that was kept (1 and 0) from one
  // that was made and thrown away again (1 and 1).
  int Made = 0;
  int Freed = 0;
};

// A project manager form: a widget in the pane, optionally a real project
// opened from the file with the form and the window's panes as observers.
class TFakeFormHandle : public TPrjMgrFormHandle, public TQnIgnoringProjectObserver {
public:
  TFakeFormHandle(QWidget* aParent, IProjectMainWindow* aMainWin, TFormScript& aScript)
      : TQnIgnoringProjectObserver(QStringLiteral("TfrmPrjMgr")), MainWin(aMainWin), Script(aScript),
        W(new QWidget(aParent)) {}
  // The project goes first, while the database it was built on is still open, then the database is
  // closed. The widget is a child of the pane, so the pane may have deleted it already. W is then
  // null and the delete does nothing.
  ~TFakeFormHandle() override {
    Prj.reset();
    if (Db) Db->CloseDatabase();
    delete W.data();
    ++Script.Freed;
  }

  IPrjMgrForm* Form() override { return &Intf; }
  QWidget* Widget() override { return W; }
  // Notes the call before answering, so a refused open is counted as well. With the default script
  // it returns true without creating a project. With OpenRealProject set, a failure part way
  // returns false and leaves what was built to the destructor.
  bool OpenProject(const QString& aPrjFile, const QString& aWorkingFile, bool aIsReopening) override {
    // The flag is written as a number, so a first opening ends in 0 and a reopening in 1.
    Script.Calls << QStringLiteral("OpenProject %1 %2 %3").arg(aPrjFile, aWorkingFile).arg(aIsReopening);
    if (!Script.OpenResult) return false;
    if (!Script.OpenRealProject) return true;
    Db = std::make_shared<TDocsDb>();
    if (!Db->OpenDatabase(aPrjFile, false, true)) return false;
    Prj = std::make_unique<TQnProject>(aPrjFile, aWorkingFile, Db);
    // The project wants a shared pointer, but this handle is owned by whoever asked the form maker
    // for it. The empty deleter keeps the project from deleting the handle when it lets go of its
    // observers.
    Prj->RegisterObserver(std::shared_ptr<IQnProjectObserver>(this, [](IQnProjectObserver*) {}));
    // The form and the panes are registered before the load, so they are already observers while
    // the operator loads the project.
    MainWin->RegisterPanesAsProjectObservers(Prj.get());
    QString err;
    if (!QnApp()->GetProjectOperator().LoadProjectFromDb(this, Prj.get(), err)) return false;
    // Set only once the load has succeeded, so a project that failed to load is not handed out
    // through the form.
    Intf.Project = Prj.get();
    return true;
  }
  bool CheckIfCanCloseProject() override {
    Script.Calls << QStringLiteral("CheckIfCanCloseProject");
    return Script.CanClose;
  }
  IQnProjectObserver* ProjectObserver() override { return this; }
  QString Caption() override { return QStringLiteral("Novel"); }
  void AfterProjectClosed(TQnProject*, bool aIsReopening) override {
    Script.Calls << QStringLiteral("form AfterProjectClosed %1").arg(aIsReopening);
  }

  IProjectMainWindow* MainWin;
  // The script belongs to the fixture and must outlive the handle, whose destructor still counts
  // itself in it.
  TFormScript& Script;
  QPointer<QWidget> W;
  TFakePrjMgrForm Intf;
  std::shared_ptr<TDocsDb> Db;
  std::unique_ptr<TQnProject> Prj;
};

// A tab strip without tabs that records the close it is told of.
class TClosingTabStrip : public QObject, public ITabStripForm, public TQnIgnoringProjectObserver {
public:
  explicit TClosingTabStrip(QStringList& aCalls) : TQnIgnoringProjectObserver(QStringLiteral("TfrmTabs")), Calls(aCalls) {}
  // Held by reference, so a test can pass the list the fake form writes to and read the calls of
  // both in one order.
  QStringList& Calls;
  void AfterProjectClosed(TQnProject*, bool aIsReopening) override {
    Calls << QStringLiteral("strip AfterProjectClosed %1").arg(aIsReopening);
  }
  IQnProjectObserver* ProjectObserver() override { return this; }
  // The strip answers as one that has no tabs: false, null or -1 wherever a tab or a document is
  // looked for.
  bool ActivateDocumentTabWindow(TQnDoc*) override { return false; }
  QWidget* AddDocumentTab(TQnDoc*) override { return nullptr; }
  QWidget* AddCorkboardViewTab(TQnDoc*) override { return nullptr; }
  void FocusActiveTabWindow() override {}
  int GetTabIndxByTabWindow(QWidget*) override { return -1; }
  void SetTabCaption(int, const QString&) override {}
  void SetTabIcon(int, int) override {}
  bool IsTabWindowActive(QWidget*) override { return false; }
  // Agrees to close, unlike the other yes-or-no questions here, which are answered with false.
  bool CloseTabWindow(int, bool, bool) override { return true; }
  void ReplaceActiveTabWindowWithCorkboard(TQnProject*, TQnDoc*) override {}
  bool IsDocumentOpened(TQnDoc*) override { return false; }
  void ShowStartPageTab() override {}
  QWidget* GetActiveTabWindow() override { return nullptr; }
  QWidget* GetTabWindowByDoc(TQnDoc*) override { return nullptr; }
};

// Each list is one round of the readiness test: a heading, a separator and one result. The tabs
// pane is tested before the metadata pane, so when both are missing only the tabs pane is named.
const QStringList cNotReadyTabs{"Checking if it's ready to load project", "===", "Tabs pane is not ready"};
const QStringList cNotReadyMetaData{"Checking if it's ready to load project", "===", "Metadata pane is not ready"};
const QStringList cReady{"Checking if it's ready to load project", "===", "Ready to create PrjMgr form"};

// Puts the real pane class, the fake form maker and a recording clipboard in place for each test,
// and puts the earlier maker and clipboard back afterwards. The helpers open a working document
// and find the pane that belongs to it.
class PrjMgrPaneTest : public InkharborTest {
protected:
  void SetUp() override {
    InkharborTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    // The temporary folder may be reached through a symbolic link. The resolved path is used for
    // the documents and for the expected project paths alike, so the two compare equal as text.
    folder = QFileInfo(dir.path()).canonicalFilePath();
    // The address of tag marks the registrations of this fixture, so TearDown can withdraw them in
    // one call, including the one a test adds for the metadata pane.
    addin::PaneClassRegistry::Register(inkharbor::kPrjMgrPaneClass, [] { return new TPanPrjMgr; }, &tag);
    FPrevMaker = SetPrjMgrFormMaker([this](QWidget* aParent, IProjectMainWindow* aMainWin) {
      ++script.Made;
      // The log is copied at the moment the form is made, because the pane gives up its loading
      // panel once the project is open.
      if (auto* pane = qobject_cast<TPanPrjMgr*>(aParent)) script.LogAtCreation = pane->LoadingLog().split('\n');
      return std::make_unique<TFakeFormHandle>(aParent, aMainWin, script);
    });
    FPrevClipboard = qn::SetClipboard(clipboard);
  }
  // The base tears down first, while the pane class, the form maker and the clipboard set here are
  // still in place. The maker captures this fixture and so must not stay installed after it.
  void TearDown() override {
    InkharborTest::TearDown();
    addin::PaneClassRegistry::UnregisterAll(&tag);
    SetPrjMgrFormMaker(FPrevMaker);
    qn::SetClipboard(FPrevClipboard);
  }

  // Connected; without the sibling kinds the test registers them itself.
  void ConnectModule(bool aWithSiblingPanes = true) {
    ASSERT_EQ(Connect(), com::S_OK);
    if (!aWithSiblingPanes) {
      // Switched off before a document is opened, so the document gets no sibling panes and the
      // readiness test stays unmet until the test registers its own.
      Module().TaskPanes().SetEnabled(pkMetaData, false);
      Module().TaskPanes().SetEnabled(pkTabs, false);
    }
  }

  QString WriteDocFile(const QString& aName) { return WriteDocFileIn(folder, aName); }
  QString PrjFile(const QString& aTitle) const { return folder + QLatin1Char('/') + aTitle + QStringLiteral(".qnprj"); }
  // The project file made by the operator, its working document opened.
  word::DocumentPtr OpenProjectDoc(const QString& aTitle, bool aWithPrjFile = true) {
    // The project file comes first, because opening the document is what sets the pane looking for
    // it.
    if (aWithPrjFile) {
      EXPECT_TRUE(QnApp()->GetProjectOperator().CreateAndSaveNewProject(PrjFile(aTitle)));
    }
    return app->Documents()->Open({WriteDocFile(aTitle + QStringLiteral("_QNTempWorking.docx"))});
  }

  // Each document has a pane of its own, so the pane is found through the document of its window.
  // Returns null when no pane matches; an entry may itself be null or have no window.
  TPanPrjMgr* PaneOf(const word::DocumentPtr& aDoc) const {
    for (const auto& p : Module().TaskPanes().TaskPaneInstances(pkPrjMgr))
      if (p && p->WindowObj() && p->WindowObj()->Document() == aDoc) return qobject_cast<TPanPrjMgr*>(p.data());
    return nullptr;
  }
  static void DeliverPosted() {
    // A delivered message may post another, so several passes are made. The manual timers do not
    // move here.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  QStringList BoxTexts() const {
    QStringList texts;
    for (const auto& b : boxes->Shown()) texts << b.Request.Message;
    return texts;
  }
  // A project opened in the pane of its working document.
  TPanPrjMgr* LoadedPane(word::DocumentPtr& aDoc) {
    ConnectModule();
    aDoc = OpenProjectDoc(QStringLiteral("Novel"));
    timers.Advance(250);
    TPanPrjMgr* pane = PaneOf(aDoc);
    // EXPECT is used because ASSERT works only in functions that return void. The caller tests the
    // returned pane for null itself.
    EXPECT_NE(pane, nullptr);
    if (pane) {
      EXPECT_NE(pane->FormHandle(), nullptr);
    }
    return pane;
  }

  // Only its address matters, as the owner of the pane class registrations.
  int tag = 0;
  // Time stands still until a test calls Advance, so a poll happens exactly where the test asks
  // for it.
  qn::TScopedManualTimers timers;
  QTemporaryDir dir;
  QString folder;
  TFormScript script;
  std::shared_ptr<qn::TRecordingClipboard> clipboard = std::make_shared<qn::TRecordingClipboard>();

private:
  TPrjMgrFormMaker FPrevMaker;
  std::shared_ptr<qn::IClipboard> FPrevClipboard;
};

// ---------------------------------------------------------------- readiness and loading

TEST_F(PrjMgrPaneTest, WaitsForTheSiblingPanesLoggingEachStepThenOpensTheProject) {
  ConnectModule(false);
  const word::DocumentPtr doc = OpenProjectDoc(QStringLiteral("Novel"));
  TPanPrjMgr* pane = PaneOf(doc);
  ASSERT_NE(pane, nullptr);
  EXPECT_FALSE(pane->Visible());
  EXPECT_EQ(pane->Caption(), QStringLiteral("Project Manager"));
  EXPECT_TRUE(pane->TimerEnabled());  // the document's open event

  timers.Advance(250);
  EXPECT_EQ(pane->LoadingLog().split('\n'), cNotReadyTabs);
  // The steps are the log's; the pane says only that the project loads.
  EXPECT_EQ(pane->LoadingStatus(), QStringLiteral("Loading the project..."));
  EXPECT_TRUE(pane->findChildren<QPlainTextEdit*>().isEmpty());
  for (QLabel* label : pane->findChildren<QLabel*>()) EXPECT_FALSE(label->text().contains(QStringLiteral("===")));
  // A second poll adds its round to the log and does not replace the first.
  timers.Advance(250);
  EXPECT_EQ(pane->LoadingLog().split('\n'), cNotReadyTabs + cNotReadyTabs);

  // With the tabs pane registered the test gets one step further and stops at the metadata pane.
  // No form may be made yet.
  TFakeTabsPane tabs;
  TAdxPaneInstanceMgr::GetInstance()->RegisterTabsPane(app, doc, &tabs);
  timers.Advance(250);
  EXPECT_EQ(pane->LoadingLog().split('\n'), cNotReadyTabs + cNotReadyTabs + cNotReadyMetaData);
  EXPECT_EQ(script.Made, 0);

  // A plain pane will do here, since it is the registration that the readiness test is waiting
  // for.
  addin::TaskPane metaData;
  TAdxPaneInstanceMgr::GetInstance()->RegisterMetaDataPane(app, doc, &metaData);
  timers.Advance(250);
  // The test runs once more before the form is made.
  EXPECT_EQ(script.LogAtCreation, cNotReadyTabs + cNotReadyTabs + cNotReadyMetaData + cReady + cReady);
  EXPECT_EQ(script.Made, 1);
  EXPECT_EQ(script.Calls, QStringList{QStringLiteral("OpenProject %1 %2 0").arg(PrjFile("Novel"), doc->FullName())});
  EXPECT_TRUE(pane->Visible());
  EXPECT_FALSE(pane->HasLoadingPanel());
  EXPECT_EQ(pane->Caption(), QStringLiteral("Novel"));
  EXPECT_FALSE(pane->TimerEnabled());
  EXPECT_EQ(TAdxPaneInstanceMgr::GetInstance()->GetPrjMgrPaneByWordDoc(doc), pane);
  EXPECT_EQ(pane->GetPrjMgrForm(), pane->FormHandle()->Form());
  EXPECT_EQ(pane->FormHandle()->Widget()->parentWidget(), pane);
  EXPECT_TRUE(reports.empty());

  // Later events find the form and make no second one.
  GetAppContext()->AppEventBus()->Post(new TOnWordDocumentOpen(nullptr, doc));
  // Long enough for four polls, so a timer started again by the event would show as a second form.
  timers.Advance(1000);
  EXPECT_EQ(script.Made, 1);
  EXPECT_FALSE(pane->TimerEnabled());
  // The registry was given the addresses of the local tabs and metaData, so they are withdrawn
  // before these go out of scope.
  TAdxPaneInstanceMgr::GetInstance()->UnregisterTaskPanes(doc);
}

TEST_F(PrjMgrPaneTest, AnOrdinaryDocumentKeepsThePaneHiddenAndPolling) {
  ConnectModule();
  // The name lacks the ending of a working document. The panes are ready, as the log says, yet
  // there is no project to open and the pane goes on polling without a word to the user.
  const word::DocumentPtr doc = app->Documents()->Open({WriteDocFile(QStringLiteral("Letter.docx"))});
  TPanPrjMgr* pane = PaneOf(doc);
  ASSERT_NE(pane, nullptr);
  timers.Advance(250);
  EXPECT_EQ(pane->LoadingLog().split('\n'), cReady);
  timers.Advance(5000);
  EXPECT_FALSE(pane->Visible());
  EXPECT_TRUE(pane->TimerEnabled());
  EXPECT_TRUE(pane->HasLoadingPanel());
  // 250 ms and then 5000 ms make 5250 ms, which is 21 polls of 250 ms, and each writes the line
  // once.
  EXPECT_EQ(pane->LoadingLog().count(QStringLiteral("Ready to create PrjMgr form")), 21);
  EXPECT_EQ(script.Made, 0);
  EXPECT_TRUE(boxes->Shown().isEmpty());
  EXPECT_TRUE(reports.empty());
}

TEST_F(PrjMgrPaneTest, TheLoadingLogIsCopiedToTheClipboard) {
  ConnectModule(false);
  const word::DocumentPtr doc = OpenProjectDoc(QStringLiteral("Novel"));
  TPanPrjMgr* pane = PaneOf(doc);
  ASSERT_NE(pane, nullptr);
  timers.Advance(250);
  pane->CopyLoadingLogs();
  // Exactly one poll has run, so the clipboard must hold a single round with its lines joined by
  // line breaks.
  EXPECT_EQ(clipboard->Text(), cNotReadyTabs.join('\n'));
  ASSERT_NE(dmGlobal()->InfoAlert.LastShown(), nullptr);
  EXPECT_EQ(dmGlobal()->InfoAlert.LastShown()->MessageText(),
            QStringLiteral("Copied to clipboard, please send it to the developer"));
}

// ---------------------------------------------------------------- failures reported once

TEST_F(PrjMgrPaneTest, AMissingProjectFileIsReportedOncePerDocumentUntilTheNextEvent) {
  ConnectModule();
  const word::DocumentPtr doc = OpenProjectDoc(QStringLiteral("Gone"), false);
  TPanPrjMgr* pane = PaneOf(doc);
  ASSERT_NE(pane, nullptr);
  // Time for twenty polls. A single box shows that the first failure stopped the timer.
  timers.Advance(5000);
  const QString msg = QStringLiteral("Quillnest project file not found: ") + PrjFile("Gone");
  EXPECT_EQ(BoxTexts(), QStringList{msg});
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(pane->TimerEnabled());
  EXPECT_TRUE(pane->Visible());
  EXPECT_TRUE(pane->LoadingLog().endsWith(msg));
  EXPECT_EQ(pane->LoadingStatus(), msg);  // what stopped it, shown
  EXPECT_EQ(script.Made, 0);
  // The pane showed itself: that is not an event that tries again.
  DeliverPosted();
  timers.Advance(5000);
  EXPECT_EQ(BoxTexts(), QStringList{msg});

  // The next activation tries once more.
  GetAppContext()->AppEventBus()->Post(new TOnWordDocumentWindowActivate(nullptr, doc, doc->ActiveWindow()));
  EXPECT_TRUE(pane->TimerEnabled());
  timers.Advance(5000);
  // One more attempt gives one more box with the same text, and then the timer is off again.
  EXPECT_EQ(BoxTexts(), (QStringList{msg, msg}));
  EXPECT_FALSE(pane->TimerEnabled());
}

TEST_F(PrjMgrPaneTest, AProjectTheFormCouldNotOpenIsNotTriedAgainUntilTheNextEvent) {
  script.OpenResult = false;
  ConnectModule();
  const word::DocumentPtr doc = OpenProjectDoc(QStringLiteral("Novel"));
  TPanPrjMgr* pane = PaneOf(doc);
  ASSERT_NE(pane, nullptr);
  timers.Advance(5000);
  EXPECT_EQ(script.Calls.size(), 1);
  EXPECT_EQ(script.Made, 1);
  // The form that refused the project is thrown away at once, so the pane is back to its loading
  // panel and its own caption.
  EXPECT_EQ(script.Freed, 1);
  EXPECT_EQ(pane->FormHandle(), nullptr);
  EXPECT_TRUE(pane->HasLoadingPanel());
  EXPECT_FALSE(pane->TimerEnabled());
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(pane->Caption(), QStringLiteral("Project Manager"));

  pane->Show();  // hidden and shown again: the after-show event re-arms
  pane->Hide();
  pane->Show();
  DeliverPosted();
  EXPECT_TRUE(pane->TimerEnabled());
  timers.Advance(5000);
  // One call for each time the timer was started: the first opening and the showing again.
  EXPECT_EQ(script.Calls.size(), 2);
}

TEST_F(PrjMgrPaneTest, WithoutAFormMakerTheFailureIsReportedOnce) {
  // An empty maker replaces the one from SetUp. This failure goes to the error reports and not to
  // a message box, as the missing project file does.
  SetPrjMgrFormMaker({});
  ConnectModule();
  const word::DocumentPtr doc = OpenProjectDoc(QStringLiteral("Novel"));
  timers.Advance(5000);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Message, QStringLiteral("No project manager form can be made"));
  EXPECT_FALSE(PaneOf(doc)->TimerEnabled());
}

// ---------------------------------------------------------------- the close button

struct TCloseButtonCase {
  const char* name;
  bool addInEnabled;
};
// Found by the test library through the argument's type, so a failure shows the case's name and
// not the bytes of the struct.
void PrintTo(const TCloseButtonCase& aCase, std::ostream* aOut) { *aOut << aCase.name; }

class PrjMgrPaneCloseButtonTest : public PrjMgrPaneTest, public ::testing::WithParamInterface<TCloseButtonCase> {};

TEST_P(PrjMgrPaneCloseButtonTest, OnlyHidesTheRegionAndHintsWhileTheAddInIsEnabled) {
  Create();
  // The option is stored after Create, which makes the user data available, and before LoadedPane
  // connects the module. The assertion on AddInEnabled below confirms that the module took it up.
  QnApp()->GetUserData()->SaveBoolOption(QStringLiteral("QNAddinEnabled"), GetParam().addInEnabled);
  word::DocumentPtr doc;
  TPanPrjMgr* pane = LoadedPane(doc);
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(Module().AddInEnabled, GetParam().addInEnabled);
  // Loading may have shown an alert already, so the last one is remembered. Comparing the pointers
  // tells whether the click brought a new one.
  TDesktopAlertForm* before = dmGlobal()->InfoAlert.LastShown();

  // The click only posts the hiding: the region is still normal when the call returns and hidden
  // once the messages are delivered. The pane itself stays visible and keeps its form, so the
  // project remains open.
  pane->UserClickedClose();
  EXPECT_TRUE(pane->Visible());
  EXPECT_EQ(pane->GetRegionState(), addin::RegionState::Normal);  // after the click has returned
  DeliverPosted();
  EXPECT_TRUE(pane->Visible());
  EXPECT_EQ(pane->GetRegionState(), addin::RegionState::Hidden);
  EXPECT_NE(pane->FormHandle(), nullptr);
  TDesktopAlertForm* alert = dmGlobal()->InfoAlert.LastShown();
  if (GetParam().addInEnabled) {
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert, before);
    EXPECT_EQ(alert->MessageText(), GetLocalizedConst(QStringLiteral("hintRestoreQNPane")));
    EXPECT_EQ(pane->HighlightCount(), 1);
  } else {
    EXPECT_EQ(alert, before);
    EXPECT_EQ(pane->HighlightCount(), 0);
  }
  TAdxPaneInstanceMgr::GetInstance()->UnregisterTaskPanes(doc);
}

INSTANTIATE_TEST_SUITE_P(AddInEnabled, PrjMgrPaneCloseButtonTest,
                         ::testing::Values(TCloseButtonCase{"On", true}, TCloseButtonCase{"Off", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrjMgrPaneTest, TheHintTextIsTheProductsOwn) {
  // The close button test compares the alert with the same lookup, so a changed wording would pass
  // there. This one holds the words themselves.
  EXPECT_EQ(GetLocalizedConst(QStringLiteral("hintRestoreQNPane")),
            QStringLiteral("To restore the Quillnest pane, click the tiny vertical bar on the left-most side of the "
                           "Word Window."));
}

// ---------------------------------------------------------------- closing the project

TEST_F(PrjMgrPaneTest, ARefusedCloseLeavesEverythingAsItWas) {
  script.CanClose = false;
  // A real project is needed, because the test compares the project before and after the refused
  // close.
  script.OpenRealProject = true;
  word::DocumentPtr doc;
  TPanPrjMgr* pane = LoadedPane(doc);
  ASSERT_NE(pane, nullptr);
  TQnProject* prj = pane->GetPrjMgrForm()->GetProject();
  ASSERT_NE(prj, nullptr);

  // A list of its own, so that an empty list proves the strip heard nothing.
  QStringList stripCalls;
  TClosingTabStrip strip(stripCalls);
  // The message carries a bare pointer to the strip, so it has to be delivered while the strip
  // still exists.
  addin::PostWindowMessage(pane, cWM_PRJMGR_CLOSE_PROJECT, 0, addin::MessageArg{0, &strip});
  DeliverPosted();
  // Being the last entry, the question was followed by no notice of a close to the form.
  EXPECT_EQ(script.Calls.last(), QStringLiteral("CheckIfCanCloseProject"));
  EXPECT_TRUE(stripCalls.isEmpty());
  EXPECT_TRUE(pane->Visible());
  EXPECT_TRUE(pane->HasOpenProject());
  EXPECT_EQ(pane->GetPrjMgrForm()->GetProject(), prj);
  EXPECT_NE(TAdxPaneInstanceMgr::GetInstance()->GetWordDocInfo(doc), nullptr);
  EXPECT_EQ(script.Freed, 0);
  // The refused close left the document registered, so the test withdraws it. After a close that
  // goes through this is done already.
  TAdxPaneInstanceMgr::GetInstance()->UnregisterTaskPanes(doc);
}

TEST_F(PrjMgrPaneTest, Message1029ClosesTheProjectWithTheGivenTabStripThenUnregistersAndHides) {
  script.OpenRealProject = true;
  word::DocumentPtr doc;
  TPanPrjMgr* pane = LoadedPane(doc);
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(pane->HasOpenProject());

  TClosingTabStrip strip(script.Calls);
  addin::PostWindowMessage(pane, cWM_PRJMGR_CLOSE_PROJECT, 0, addin::MessageArg{0, &strip});
  DeliverPosted();
  // The strip hears of the close before the form, the form last.
  const qsizetype check = script.Calls.indexOf(QStringLiteral("CheckIfCanCloseProject"));
  ASSERT_GE(check, 0);
  // Everything from the question onwards is compared, so an extra call fails as well. The entry
  // for opening the project lies before it and is cut off. The 0 says that the project is not
  // being reopened.
  EXPECT_EQ(script.Calls.mid(check), (QStringList{"CheckIfCanCloseProject", "strip AfterProjectClosed 0",
                                                  "form AfterProjectClosed 0"}));
  EXPECT_EQ(TAdxPaneInstanceMgr::GetInstance()->GetWordDocInfo(doc), nullptr);
  EXPECT_FALSE(pane->Visible());
  EXPECT_EQ(pane->FormHandle(), nullptr);
  EXPECT_EQ(script.Freed, 1);
  EXPECT_FALSE(pane->HasOpenProject());
  // Recorded among the recent projects: the close went through the operator.
  TQnProjectInfoList& recent = QnApp()->GetUserData()->RecentProjects();
  recent.ReadFromDb(TQnProjectInfoSortType{}, true);
  EXPECT_NE(recent.GetProjectInfoByFileName(PrjFile("Novel")), nullptr);
  EXPECT_TRUE(reports.empty());
}

// ---------------------------------------------------------------- the other two panes

TEST_F(PrjMgrPaneTest, TheSiblingPanesShowAndRegisterOnlyForAWorkingDocument) {
  // Registered before the module connects, so the documents opened below get the real metadata
  // pane.
  addin::PaneClassRegistry::Register(inkharbor::kMetaDataPaneClass, [] { return new TPanDocMetaData; }, &tag);
  ConnectModule();
  const word::DocumentPtr letter = app->Documents()->Open({WriteDocFile(QStringLiteral("Letter.docx"))});
  auto* registry = TAdxPaneInstanceMgr::GetInstance();
  const auto paneOf = [&](int aKind, const word::DocumentPtr& aDoc) -> addin::TaskPane* {
    for (const auto& p : Module().TaskPanes().TaskPaneInstances(aKind))
      if (p && p->WindowObj() && p->WindowObj()->Document() == aDoc) return p.data();
    return nullptr;
  };
  EXPECT_FALSE(paneOf(pkMetaData, letter)->Visible());

  const word::DocumentPtr doc = OpenProjectDoc(QStringLiteral("Novel"));
  auto* metaData = qobject_cast<TPanDocMetaData*>(paneOf(pkMetaData, doc));
  ASSERT_NE(metaData, nullptr);
  EXPECT_EQ(metaData->Caption(), QStringLiteral("Document Metadata"));
  EXPECT_TRUE(metaData->Visible());
  EXPECT_EQ(registry->GetMetaDataPane(doc), metaData);
  // No time has passed on the timers, so the project is not loaded. The pane shows and registers
  // on the opening of the document alone.
  EXPECT_EQ(metaData->GetDocMetaDataForm(), nullptr);

  // Its close button only hides the metadata pane's region.
  metaData->UserClickedClose();
  DeliverPosted();
  EXPECT_TRUE(metaData->Visible());
  EXPECT_EQ(metaData->GetRegionState(), addin::RegionState::Hidden);
  registry->UnregisterTaskPanes(doc);
}

}  // namespace
