// The add-in module and Word's application events over RecordingSite: the
// listeners in order with their arguments, a working document's close turned
// into message 1029 for its own project window, its Save As refused, its
// selection remembered, the bus events, and the one version check five
// seconds after the first document (manual timers).
#include "InkharborTestSupport.h"

#include "AppContextU.h"
#include "InkharborControlIdsU.h"
#include "LocalizedConstU.h"
#include "PaneClassRegistry.h"
#include "QnGlobalU.h"
#include "WindowMessages.h"
#include "ZuMsgBoxU.h"
#include "ZuOneTimeExec.h"
#include "clock/TimerService.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace addintest;

namespace {

// Writes each event it hears, with its arguments, to the shared log.
class TRecordingListener : public IMSWordEventObserver {
public:
  // The name goes in front of each line, so that one log shows both who was called and in what
  // order.
  TRecordingListener(QString aName, QStringList& aLog) : Name(std::move(aName)), Log(aLog) {}
  QString Name;
  // Held by reference and shared between listeners, which is what makes the order of their calls
  // visible. The log must outlive the listener.
  QStringList& Log;
  bool CancelClose = false;

  void OnBeforeWordDocumentClose(const word::DocumentPtr& aDoc, bool aIsActiveDoc, bool& aCancel) override {
    Log << QStringLiteral("%1 close %2 %3").arg(Name, aDoc->Name(), aIsActiveDoc ? "active" : "inactive");
    // Only sets the flag and never clears it, so a cancel that is already standing is not undone
    // by this listener. The line is logged either way.
    if (CancelClose) aCancel = true;
  }
  void OnWordDocumentOpened(const word::DocumentPtr& aDoc) override {
    Log << QStringLiteral("%1 opened %2").arg(Name, aDoc->Name());
  }
  void OnWordQuit() override { Log << QStringLiteral("%1 quit").arg(Name); }
  void OnWordWindowActivated(const word::DocumentPtr& aDoc, const word::WindowPtr& aWindow) override {
    // The second name is read through the window, so the log shows that the window handed over
    // belongs to the document: "A activated Letter.docx Letter.docx".
    Log << QStringLiteral("%1 activated %2 %3").arg(Name, aDoc->Name(), aWindow->Document()->Name());
  }
  void OnBeforeWordDocumentSave(const word::DocumentPtr& aDoc, bool aSaveAsUI) override {
    Log << QStringLiteral("%1 save %2 %3").arg(Name, aDoc->Name(), aSaveAsUI ? "saveas" : "plain");
  }
  void OnWordSelectionChanged(const word::SelectionPtr& aSelection) override {
    // A selection from 2 to 4 in Letter.docx is logged by listener A as "A selection Letter.docx
    // 2-4".
    Log << QStringLiteral("%1 selection %2 %3-%4")
               .arg(Name, aSelection->Document()->Name())
               .arg(aSelection->Start())
               .arg(aSelection->End());
  }
};

// One message as the pane received it, kept so that a test can check it after the event loop has
// run.
struct TReceivedMessage {
  uint32_t Msg = 0;
  intptr_t WParam = 0;
  QObject* Object = nullptr;
};

// A project manager pane that records the window messages posted to it.
class TMessagePrjMgrPane : public TFakePrjMgrPane {
public:
  std::vector<TReceivedMessage> Received;
  bool WindowMessage(uint32_t aMsg, intptr_t aWParam, const addin::MessageArg& aLParam) override {
    Received.push_back({aMsg, aWParam, aLParam.object.data()});
    return true;
  }
};

// A tabs pane with a strip form object of its own.
class TFormTabsPane : public TFakeTabsPane {
public:
  // Each pane has its own object, so its address tells from which window's tabs pane a message
  // took its strip.
  QObject Form;
  QObject* GetTabsFormObject() override { return &Form; }
};

// Swaps in panes that record messages, replaces the timers by manual ones and keeps two listeners,
// A and B, that share a log. A test connects through ConnectWithListeners(), opens its documents,
// clears the log of what that caused and only then does what it is about.
class InkharborEventsTest : public InkharborTest {
protected:
  void SetUp() override {
    InkharborTest::SetUp();
    // Registered before a test connects, so that the windows opened later get these panes. The
    // address of tag only marks whose registrations they are, and TearDown() uses it to remove
    // them together.
    addin::PaneClassRegistry::Register(inkharbor::kPrjMgrPaneClass, [] { return new TMessagePrjMgrPane; }, &tag);
    addin::PaneClassRegistry::Register(inkharbor::kTabsPaneClass, [] { return new TFormTabsPane; }, &tag);
    ASSERT_TRUE(dir.isValid());
    // A temporary folder can be reached through a symbolic link. The paths in these tests are
    // compared as text, so they all start from the resolved path.
    folder = QFileInfo(dir.path()).canonicalFilePath();
    // Both counts live outside the fixture and may not start at zero, so the tests compare against
    // the values found here.
    runsBefore = inkharbor::VersionCheckRunsWithoutCheck();
    pendingBefore = RunOncePendingCount();
  }
  void TearDown() override {
    // The base goes first, so that the pane classes are still registered while it takes down its
    // part.
    InkharborTest::TearDown();
    addin::PaneClassRegistry::UnregisterAll(&tag);
    // A check installed by a test can refer to that test's local variables, which are gone by now,
    // so it must not stay installed.
    inkharbor::SetBackgroundVersionCheck({});
  }

  // A is added before B, and the expected logs rely on that order. A failing ASSERT in here leaves
  // only this helper and not the test that called it.
  void ConnectWithListeners(const QString& version = QStringLiteral("16.0")) {
    ASSERT_EQ(Connect(version), com::S_OK);
    Module().AddWordEventListener(a);
    Module().AddWordEventListener(b);
  }

  // A Word document file written by a Word of its own, so that this one
  // hears nothing of it.
  QString WriteDocFile(const QString& aName) { return WriteDocFileIn(folder, aName); }

  // The project's working document opened in Word, its window's project
  // manager pane showing the project.
  word::DocumentPtr OpenWorkingDoc(const QString& aTitle, TQnProject** aPrj = nullptr) {
    // The title "Book" gives Book_QNTempWorking.docx for Word and Book.qnprj for the project, both
    // in the test's folder. The document is opened first and tied to the project afterwards, so
    // the events of the opening itself still see an ordinary document.
    const word::DocumentPtr doc =
        app->Documents()->Open({WriteDocFile(aTitle + QStringLiteral("_QNTempWorking.docx"))});
    TQnProject* prj = ShowProjectIn(doc, folder + QLatin1Char('/') + aTitle + QStringLiteral(".qnprj"));
    // The name is taken from the opened document, so that it is the same path by which Word knows
    // it. This is what turns the document into the project's working document.
    if (prj) prj->SetWorkingDocFileName(doc->FullName());
    // May hand out null when no project could be shown, so callers check the pointer before they
    // use it.
    if (aPrj) *aPrj = prj;
    return doc;
  }

  addin::TaskPane* PaneOf(int aKind, const word::DocumentPtr& aDoc) const {
    // Looks for the pane of this kind whose window shows the document. Empty entries and panes
    // without a window are passed over, and with no match the result is null.
    for (const auto& p : Module().TaskPanes().TaskPaneInstances(aKind))
      if (p && p->WindowObj() && p->WindowObj()->Document() == aDoc) return p.data();
    return nullptr;
  }
  TMessagePrjMgrPane* MessagePaneOf(const word::DocumentPtr& aDoc) const {
    // Gives null both when there is no pane and when the pane is of another class.
    return dynamic_cast<TMessagePrjMgrPane*>(PaneOf(pkPrjMgr, aDoc));
  }
  TFormTabsPane* TabsPaneOf(const word::DocumentPtr& aDoc) const {
    return dynamic_cast<TFormTabsPane*>(PaneOf(pkTabs, aDoc));
  }
  void RegisterOwnTabsPane(const word::DocumentPtr& aDoc) {
    // Makes the document's own tabs pane findable through the instance manager. OpenWorkingDoc()
    // leaves this step out, so that a test can also show what happens without it.
    TAdxPaneInstanceMgr::GetInstance()->RegisterTabsPane(app, aDoc, PaneOf(pkTabs, aDoc));
  }
  static void DeliverPosted() {
    // Handling one posted event can post another, so the event loop is run several times.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  int tag = 0;
  // Being a member, this is in place before SetUp() runs. From then on time moves only when a test
  // calls Advance().
  qn::TScopedManualTimers timers;
  QTemporaryDir dir;
  QString folder;
  int runsBefore = 0;
  int pendingBefore = 0;
  // Must stay above a and b: they take a reference to it when they are made, and members are
  // destroyed in reverse order.
  QStringList log;
  std::shared_ptr<TRecordingListener> a = std::make_shared<TRecordingListener>(QStringLiteral("A"), log);
  std::shared_ptr<TRecordingListener> b = std::make_shared<TRecordingListener>(QStringLiteral("B"), log);
};

// ---------------------------------------------------------------- listeners

TEST_F(InkharborEventsTest, ListenersHearEveryEventInTheirOrderWithItsArguments) {
  ConnectWithListeners();
  const word::DocumentPtr doc = app->Documents()->Open({WriteDocFile(QStringLiteral("Letter.docx"))});
  doc->Content()->SetText(QStringLiteral("Hello world"));
  const word::DocumentPtr other = app->Documents()->Add();
  // Drops the lines caused by opening and adding the documents, so that the expected list starts
  // with the activation below.
  log.clear();

  // The added document is the active one at this point, so this is a real change of window and
  // raises the event.
  doc->Activate();
  doc->ActiveWindow()->Selection()->SetRange(2, 4);
  EXPECT_TRUE(doc->Save());
  EXPECT_TRUE(app->Quit());

  // In each pair A comes before B, and the next event starts only after both have heard the last
  // one. The quit comes after the closes of both documents.
  EXPECT_EQ(log, (QStringList{
                     "A activated Letter.docx Letter.docx", "B activated Letter.docx Letter.docx",
                     "A selection Letter.docx 2-4",         "B selection Letter.docx 2-4",
                     "A save Letter.docx plain",            "B save Letter.docx plain",
                     // Word asks the documents last to first.
                     "A close Document1 inactive",          "B close Document1 inactive",
                     "A close Letter.docx active",          "B close Letter.docx active",
                     "A quit",                              "B quit",
                 }));
  EXPECT_TRUE(reports.empty());
}

TEST_F(InkharborEventsTest, AnOpenedDocumentReachesTheListenersAfterItsActivation) {
  ConnectWithListeners();
  const word::DocumentPtr doc = app->Documents()->Open({WriteDocFile(QStringLiteral("Letter.docx"))});
  EXPECT_EQ(log, (QStringList{"A activated Letter.docx Letter.docx", "B activated Letter.docx Letter.docx",
                              "A opened Letter.docx", "B opened Letter.docx"}));
  log.clear();
  // A document opened without a window is not reported as opened.
  word::OpenArgs hidden{WriteDocFile(QStringLiteral("Hidden.docx"))};
  // Without a window there is no activation either, so the log stays empty altogether.
  hidden.Visible = false;
  app->Documents()->Open(hidden);
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(InkharborEventsTest, AListenerThatCancelsACloseStopsTheLaterOnesAndKeepsTheDocumentOpen) {
  ConnectWithListeners();
  const word::DocumentPtr doc = app->Documents()->Add();
  a->CancelClose = true;
  log.clear();

  EXPECT_FALSE(doc->Close());
  EXPECT_FALSE(doc->IsClosed());
  // A is asked first and cancels, so B must not appear in the log at all.
  EXPECT_EQ(log, QStringList{"A close Document1 active"});
}

TEST_F(InkharborEventsTest, AListenerAddedTwiceIsCalledOnceAndARemovedOneNoMore) {
  ConnectWithListeners();
  Module().AddWordEventListener(a);
  Module().AddWordEventListener(nullptr);
  // Neither the second registration of A nor the null pointer adds an entry.
  EXPECT_EQ(Module().WordEventListeners().Count(), 2);
  const word::DocumentPtr doc = app->Documents()->Add();
  log.clear();

  // Raises the event directly and does not quit Word, so that it can be raised a second time after
  // A is removed.
  app->Events().RaiseQuit();
  EXPECT_EQ(log, (QStringList{"A quit", "B quit"}));

  Module().RemoveWordEventListener(a);
  log.clear();
  app->Events().RaiseQuit();
  EXPECT_EQ(log, QStringList{"B quit"});
}

// ---------------------------------------------------------------- closing a working document

TEST_F(InkharborEventsTest, ClosingAWorkingDocumentPostsTheProjectCloseWithItsOwnWindowsTabStrip) {
  ConnectWithListeners();
  const word::DocumentPtr first = OpenWorkingDoc(QStringLiteral("First"));
  const word::DocumentPtr second = OpenWorkingDoc(QStringLiteral("Second"));
  RegisterOwnTabsPane(first);
  RegisterOwnTabsPane(second);
  // The document to be closed must not be the active one. Otherwise taking the strip of the active
  // window would give the same result and go unnoticed.
  ASSERT_EQ(app->ActiveDocument(), second);
  log.clear();

  EXPECT_FALSE(first->Close());
  EXPECT_FALSE(first->IsClosed());
  // The listeners hear nothing of it, since from Word's side this close does not take place.
  EXPECT_TRUE(log.isEmpty());
  // Posted: nothing arrives before the event loop runs.
  EXPECT_TRUE(MessagePaneOf(first)->Received.empty());
  DeliverPosted();

  ASSERT_EQ(MessagePaneOf(first)->Received.size(), 1u);
  const TReceivedMessage& m = MessagePaneOf(first)->Received[0];
  EXPECT_EQ(m.Msg, 1029u);
  EXPECT_EQ(m.WParam, 0);
  EXPECT_EQ(m.Object, &TabsPaneOf(first)->Form);
  EXPECT_TRUE(MessagePaneOf(second)->Received.empty());
  EXPECT_TRUE(reports.empty());
}

// Neither document has its tabs pane registered here. The message still goes to the pane of the
// closing document, but the strip comes from the second one, which is active because it was opened
// last.
TEST_F(InkharborEventsTest, WithoutATabsPaneRegisteredForTheClosingDocumentTheActiveOnesIsTaken) {
  ConnectWithListeners();
  const word::DocumentPtr first = OpenWorkingDoc(QStringLiteral("First"));
  const word::DocumentPtr second = OpenWorkingDoc(QStringLiteral("Second"));

  EXPECT_FALSE(first->Close());
  DeliverPosted();
  ASSERT_EQ(MessagePaneOf(first)->Received.size(), 1u);
  EXPECT_EQ(MessagePaneOf(first)->Received[0].Object, &TabsPaneOf(second)->Form);
}

TEST_F(InkharborEventsTest, AMissingTabsPaneIsReportedOnceAndTheCloseStaysCancelled) {
  ConnectWithListeners();
  const word::DocumentPtr doc = OpenWorkingDoc(QStringLiteral("Book"));
  // Switched off only after the document is open, so that the project and its manager pane are
  // there and just the tabs pane is missing.
  Module().TaskPanes().SetEnabled(pkTabs, false);
  log.clear();

  EXPECT_FALSE(doc->Close());
  DeliverPosted();
  // The close is refused although the message could not be sent: the failure must not let Word
  // close the working document under the open project.
  EXPECT_FALSE(doc->IsClosed());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Message, QStringLiteral("tabsPane should not be nil here!"));
  EXPECT_TRUE(MessagePaneOf(doc)->Received.empty());
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(InkharborEventsTest, ADocumentIsAWorkingDocumentOnlyForTheProjectThatNamesItWithoutRegardToCase) {
  ConnectWithListeners();
  TQnProject* prj = nullptr;
  const word::DocumentPtr doc = OpenWorkingDoc(QStringLiteral("Book"), &prj);
  ASSERT_NE(prj, nullptr);
  // The whole path is turned into capitals, so the folder as well as the file name must match
  // without regard to case.
  EXPECT_EQ(Module().GetPrjMgrPaneByWorkingDocFileName(doc->FullName().toUpper()), MessagePaneOf(doc));
  EXPECT_EQ(Module().GetPrjMgrPaneByWorkingDocFileName(folder + QStringLiteral("/Other_QNTempWorking.docx")),
            nullptr);
  // A project whose name cannot be read hides every pane after it.
  prj->SetFileName(QString());
  EXPECT_EQ(Module().GetPrjMgrPaneByWorkingDocFileName(doc->FullName()), nullptr);
  log.clear();
  // With no project found for it, the document counts as an ordinary one: the close goes through
  // and reaches both listeners, unlike that of a working document.
  EXPECT_TRUE(doc->Close());
  EXPECT_EQ(log, (QStringList{"A close Book_QNTempWorking.docx active", "B close Book_QNTempWorking.docx active"}));
}

// ---------------------------------------------------------------- saving

TEST_F(InkharborEventsTest, SaveAsOfAWorkingDocumentIsRefusedWithTheBoxAndReachesNoListener) {
  ConnectWithListeners();
  const word::DocumentPtr working = OpenWorkingDoc(QStringLiteral("Book"));
  const word::DocumentPtr other = app->Documents()->Open({WriteDocFile(QStringLiteral("Letter.docx"))});
  log.clear();

  // The argument true stands for Save As. The result false shows that the save was stopped and not
  // merely commented on with a box.
  EXPECT_FALSE(working->SaveFromUi(true));
  ASSERT_EQ(boxes->ShownCount(), 1);
  EXPECT_EQ(boxes->Shown()[0].Request.Message, GetLocalizedConst(QStringLiteral("sCantSaveAsPrjWorkDoc")));
  EXPECT_TRUE(boxes->Shown()[0].Request.Message.contains(QStringLiteral("Copy Project File To")));
  // The mask leaves only the icon bits of the options, so the check does not depend on the buttons
  // chosen for the box.
  EXPECT_EQ(boxes->Shown()[0].Request.Options & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_TRUE(log.isEmpty());

  // A plain Save of it reaches the listeners.
  EXPECT_TRUE(working->SaveFromUi(false));
  EXPECT_EQ(log, (QStringList{"A save Book_QNTempWorking.docx plain", "B save Book_QNTempWorking.docx plain"}));
  log.clear();

  // Save As of another document is Word's own business: no box, no listener.
  EXPECT_TRUE(other->SaveFromUi(true));
  EXPECT_EQ(boxes->ShownCount(), 1);
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(InkharborEventsTest, BeforeWord2003ASaveAsReachesTheListeners) {
  // Version 10.0 lies below the limit, so the same Save As that is refused above goes through
  // here, without a box, and is logged as "saveas".
  ConnectWithListeners(QStringLiteral("10.0"));
  const word::DocumentPtr working = OpenWorkingDoc(QStringLiteral("Book"));
  log.clear();
  EXPECT_TRUE(working->SaveFromUi(true));
  EXPECT_EQ(boxes->ShownCount(), 0);
  EXPECT_EQ(log, (QStringList{"A save Book_QNTempWorking.docx saveas", "B save Book_QNTempWorking.docx saveas"}));
}

TEST_F(InkharborEventsTest, ADetachedSaveHandlerNeitherRefusesNorReports) {
  ConnectWithListeners();
  const word::DocumentPtr working = OpenWorkingDoc(QStringLiteral("Book"));
  log.clear();

  Module().EnableDocumentBeforeSaveEventHandler(false);
  EXPECT_TRUE(working->Save());
  // With the handler detached the refusal is gone as well: the Save As of a working document
  // succeeds and shows no box.
  EXPECT_TRUE(working->SaveFromUi(true));
  EXPECT_TRUE(log.isEmpty());
  EXPECT_EQ(boxes->ShownCount(), 0);

  // Attached again, the handler must log each save once per listener; a second line for A or B
  // would mean that it was attached twice.
  Module().EnableDocumentBeforeSaveEventHandler(true);
  EXPECT_TRUE(working->Save());
  EXPECT_EQ(log, (QStringList{"A save Book_QNTempWorking.docx plain", "B save Book_QNTempWorking.docx plain"}));
}

// ---------------------------------------------------------------- selection and activation

TEST_F(InkharborEventsTest, TheSelectionIsRememberedOnlyForAWorkingDocument) {
  ConnectWithListeners();
  TQnProject* prj = nullptr;
  const word::DocumentPtr working = OpenWorkingDoc(QStringLiteral("Book"), &prj);
  ASSERT_NE(prj, nullptr);
  working->Content()->SetText(QStringLiteral("Once upon a time"));
  const word::DocumentPtr other = app->Documents()->Add();
  other->Content()->SetText(QStringLiteral("Another text"));
  log.clear();

  other->ActiveWindow()->Selection()->SetRange(1, 3);
  // Here -1 means that no selection has been stored yet. The listeners still hear of the change in
  // the ordinary document, so only the remembering is limited to working documents.
  EXPECT_EQ(prj->CurrMSWordSelectionInfo.SelStart, -1);
  EXPECT_EQ(log, (QStringList{"A selection Document1 1-3", "B selection Document1 1-3"}));

  working->ActiveWindow()->Selection()->SetRange(5, 9);
  EXPECT_EQ(prj->CurrMSWordSelectionInfo.StoryType, word::wd::wdMainTextStory);
  EXPECT_EQ(prj->CurrMSWordSelectionInfo.SelStart, 5);
  EXPECT_EQ(prj->CurrMSWordSelectionInfo.SelEnd, 9);
  // The last main text selection is the one before the current. After the first change, to 5-9,
  // there is nothing before it yet.
  EXPECT_EQ(prj->LastMainTextSelectionInfo().SelStart, -1);

  working->ActiveWindow()->Selection()->SetRange(0, 4);
  EXPECT_EQ(prj->CurrMSWordSelectionInfo.SelStart, 0);
  // The change to 0-4 moves the former selection, 5-9, into this place.
  EXPECT_EQ(prj->LastMainTextSelectionInfo().SelStart, 5);
  EXPECT_EQ(prj->LastMainTextSelectionInfo().SelEnd, 9);
  EXPECT_TRUE(reports.empty());
}

TEST_F(InkharborEventsTest, ActivatingAWorkingDocumentsWindowBringsTheTogglesUpToDate) {
  ConnectWithListeners();
  addin::Control* left = Module().Ribbon()->Find(QString(inkharbor::ids::BtnToggleLeftPane));
  ASSERT_NE(left, nullptr);
  const word::DocumentPtr working = OpenWorkingDoc(QStringLiteral("Book"));
  const word::DocumentPtr other = app->Documents()->Add();
  // Still off although the working document was activated when it opened: at that moment it was
  // not yet tied to its project.
  EXPECT_FALSE(left->Enabled());

  working->Activate();
  EXPECT_TRUE(left->Enabled());
  // An ordinary document's window leaves the toggles as they are.
  other->Activate();
  EXPECT_TRUE(left->Enabled());
}

TEST_F(InkharborEventsTest, OpenedNewAndActivatedDocumentsArePostedOnTheBusByTheModule) {
  ConnectWithListeners();
  TAppEventBus* bus = GetAppContext()->AppEventBus();
  QStringList got;
  // Subscribers identify the sender by the module's IHostApp interface, so the value to compare
  // with has to be made from the same interface pointer.
  const TQnSender module = QnSenderOf(static_cast<IHostApp*>(&Module()));
  bus->RegisterSubscriber<TOnWordDocumentOpen, int>(&tag, [&](TOnWordDocumentOpen& e) {
    // The comparison with the module is written as 1 or 0, so a trailing 1 in the expected lines
    // means that the module was the sender.
    got << QStringLiteral("open %1 %2").arg(e.WordDoc()->Name()).arg(e.Sender() == module);
  });
  bus->RegisterSubscriber<TOnNewWordDocumentCreated, int>(&tag, [&](TOnNewWordDocumentCreated& e) {
    got << QStringLiteral("new %1 %2").arg(e.WordDoc()->Name()).arg(e.Sender() == module);
  });
  bus->RegisterSubscriber<TOnWordDocumentWindowActivate, int>(&tag, [&](TOnWordDocumentWindowActivate& e) {
    got << QStringLiteral("activate %1 %2 %3")
               .arg(e.WordDoc()->Name(), e.WordWindow()->Document()->Name())
               .arg(e.Sender() == module);
  });

  app->Documents()->Open({WriteDocFile(QStringLiteral("Letter.docx"))});
  app->Documents()->Add();
  // Unregistered before the check, because the handlers write to the local list and must not be
  // called once the test is over.
  bus->Unregister(&tag);

  // The activation is posted before the open or new event of the same document, and each document
  // gives only one of those two.
  EXPECT_EQ(got, (QStringList{"activate Letter.docx Letter.docx 1", "open Letter.docx 1",
                              "activate Document1 Document1 1", "new Document1 1"}));
}

// ---------------------------------------------------------------- the working document for other layers

TEST_F(InkharborEventsTest, TheWorkingDocumentIsFoundByItsProjectFileWithoutRegardToCase) {
  ConnectWithListeners();
  const word::DocumentPtr first = OpenWorkingDoc(QStringLiteral("First"));
  const word::DocumentPtr second = OpenWorkingDoc(QStringLiteral("Second"));
  app->Documents()->Add();

  // FIRST.QNPRJ finds the document First_QNTempWorking.docx, although case and extension differ.
  // An unknown project and a name without an extension both give null, as the next lines show.
  EXPECT_EQ(Module().GetWorkingWordDocumentByProjectFileName(folder + QStringLiteral("/FIRST.QNPRJ")), first);
  EXPECT_EQ(Module().GetWorkingWordDocumentByProjectFileName(folder + QStringLiteral("/Second.qnprj")), second);
  EXPECT_EQ(Module().GetWorkingWordDocumentByProjectFileName(folder + QStringLiteral("/Third.qnprj")), nullptr);
  EXPECT_EQ(Module().GetWorkingWordDocumentByProjectFileName(QStringLiteral("noextension")), nullptr);

  // What the compiler is given reaches the module while it lives.
  const IWorkingWordDocLookupPtr lookup = Module().WorkingWordDocLookup();
  EXPECT_EQ(lookup->GetWorkingWordDocumentByProjectFileName(folder + QStringLiteral("/First.qnprj")), first);
  EXPECT_EQ(lookup->GetWordApp(), app);
  Disconnect();
  Release();
  // The same question that found the document before now gives null, and so does the request for
  // Word, in place of a call into a module that is gone.
  EXPECT_EQ(lookup->GetWorkingWordDocumentByProjectFileName(folder + QStringLiteral("/First.qnprj")), nullptr);
  EXPECT_EQ(lookup->GetWordApp(), nullptr);
}

// ---------------------------------------------------------------- the version check

struct TFirstDocumentCase {
  const char* name;
  bool open;  // DocumentOpen, else NewDocument
};
// GoogleTest calls this to print the parameter, so a failure shows the case's name and not the
// bytes of the struct.
void PrintTo(const TFirstDocumentCase& aCase, std::ostream* aOut) { *aOut << aCase.name; }

class InkharborVersionCheckTest : public InkharborEventsTest,
                                  public ::testing::WithParamInterface<TFirstDocumentCase> {
protected:
  // Makes the first document in the way the case asks for, so that each test runs once for an
  // opened and once for a new document.
  void FirstDocument() {
    if (GetParam().open)
      app->Documents()->Open({WriteDocFile(QStringLiteral("Letter.docx"))});
    else
      app->Documents()->Add();
  }
};

TEST_P(InkharborVersionCheckTest, TheFirstDocumentSchedulesOneCheckFiveSecondsLater) {
  ConnectWithListeners();
  EXPECT_FALSE(Module().VersionCheckScheduled);
  FirstDocument();
  EXPECT_TRUE(Module().VersionCheckScheduled);
  // The check waits as one pending run. The two documents that follow must leave this number
  // unchanged.
  EXPECT_EQ(RunOncePendingCount(), pendingBefore + 1);
  // A second document of either kind schedules nothing more.
  app->Documents()->Add();
  app->Documents()->Open({WriteDocFile(QStringLiteral("Second.docx"))});
  EXPECT_EQ(RunOncePendingCount(), pendingBefore + 1);

  // Goes up to one millisecond before the time is due, so that the next step of 1 reaches exactly
  // 5000. This shows that the check runs neither early nor late.
  timers.Advance(4999);
  EXPECT_EQ(inkharbor::VersionCheckRunsWithoutCheck(), runsBefore);
  timers.Advance(1);
  EXPECT_EQ(inkharbor::VersionCheckRunsWithoutCheck(), runsBefore + 1);
  EXPECT_EQ(RunOncePendingCount(), pendingBefore);

  app->Documents()->Add();
  // Twice the delay is let pass after another document, to show that a finished check is not
  // scheduled again.
  timers.Advance(10000);
  EXPECT_EQ(inkharbor::VersionCheckRunsWithoutCheck(), runsBefore + 1);
}

TEST_P(InkharborVersionCheckTest, AnInstalledCheckRunsInTheBackgroundWithoutParentOrCallback) {
  std::vector<inkharbor::TVersionCheckRequest> requests;
  inkharbor::SetBackgroundVersionCheck([&](const inkharbor::TVersionCheckRequest& r) { requests.push_back(r); });
  ConnectWithListeners();
  FirstDocument();
  timers.Advance(5000);

  // One request although the time is past, and the ASSERT guards the reads of requests[0] below.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].ShowErrorNotification);
  EXPECT_FALSE(requests[0].KeepOnTop);
  EXPECT_TRUE(requests[0].ShowDialogWhenNewer);
  EXPECT_EQ(requests[0].ParentForm, nullptr);
  // The counter is for runs that found no check installed, so it must not move here.
  EXPECT_EQ(inkharbor::VersionCheckRunsWithoutCheck(), runsBefore);
}

TEST_P(InkharborVersionCheckTest, WordQuittingWithinFiveSecondsLeavesNothingPending) {
  ConnectWithListeners();
  FirstDocument();
  ASSERT_EQ(RunOncePendingCount(), pendingBefore + 1);

  EXPECT_TRUE(app->Quit());
  Disconnect();
  // Looked at after Disconnect() but before Release(), so dropping the pending run must not wait
  // until the module is destroyed.
  EXPECT_EQ(RunOncePendingCount(), pendingBefore);
  Release();
  // Passes the moment at which the check would have been due, to show that nothing runs after the
  // module is gone.
  timers.Advance(5000);
  EXPECT_EQ(inkharbor::VersionCheckRunsWithoutCheck(), runsBefore);
}

// The case names become the endings of the test names, so they may contain only letters, digits
// and underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(FirstDocument, InkharborVersionCheckTest,
                         ::testing::Values(TFirstDocumentCase{"DocumentOpen", true},
                                           TFirstDocumentCase{"NewDocument", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
