// The host's start and quit in their fixed order, and the failures it
// survives: a document that refuses to close, a library that cannot be
// loaded, a connection that throws.
#include "HostFixture.h"

#include "HostCommands.h"
#include "process/ProcessWindowQuery.h"
#include "registry/Registry.h"

#include <QCoreApplication>

namespace hosttest {
namespace {

using LifecycleTest = HostFixture;

// The whole list is compared, so one line too many, missing or swapped fails the test. Panes come
// up as left, right, top and go in the opposite order, top, right, left, each with its close,
// destroy and pane lines together. The library's unload has to be the very last line, after it has
// agreed to go.
TEST_F(LifecycleTest, OneExactTraceFromRegistrationToUnload) {
  QStringList trace{QStringLiteral("regsvr %1").arg(RunRegsvr())};  // in its own process: its exit code stands for it
  ClearTrace();
  // The add-in was registered above so that its exit code could open the list; Start must not
  // register it a second time.
  Start({}, false);
  ASSERT_TRUE(Host().Running());
  ASSERT_TRUE(Quit());
  trace << Trace();
  const QStringList expected = {
      "regsvr 0",
      // start: the library, its module, the connection at start-up
      "testaddin:load", "loader:open TestAddin.so", "module:create", "ta:OnCreate", "OnConnection",
      "events:connected", "ui:installed", "module:initialize", "ta:OnAddInInitialize 16", "OnAddInsUpdate",
      // the start-up document: panes before the frame shows, then Word's events
      "ta:OnCreate TTestLeft Document1", "pane:create TTestLeft Document1", "ta:OnShow TTestLeft Document1",
      "ta:OnCreate TTestRight Document1", "pane:create TTestRight Document1", "ta:OnShow TTestRight Document1",
      "ta:OnCreate TTestTop Document1", "pane:create TTestTop Document1", "ta:OnShow TTestTop Document1",
      "ta:WindowActivate Document1 Document1", "ta:DocumentChange", "ta:NewDocument Document1",
      "OnStartupComplete", "ta:OnAddInStartupComplete",
      "ta:OnADXAfterShow TTestLeft Document1", "ta:OnADXAfterShow TTestRight Document1",
      "ta:OnADXAfterShow TTestTop Document1",
      // quit: the document closes as the user would, then Word quits
      "ta:DocumentBeforeClose Document1 0",
      "ta:OnClose TTestTop Document1", "ta:OnDestroy TTestTop Document1", "pane:destroy TTestTop Document1",
      "ta:OnClose TTestRight Document1", "ta:OnDestroy TTestRight Document1", "pane:destroy TTestRight Document1",
      "ta:OnClose TTestLeft Document1", "ta:OnDestroy TTestLeft Document1", "pane:destroy TTestLeft Document1",
      "ta:DocumentChange", "ta:Quit",
      // the add-in goes, and its library once it allows it
      "OnBeginShutdown", "ta:OnAddInBeginShutdown", "module:finalize", "ta:OnAddInFinalize", "ui:uninstalled",
      "OnDisconnection", "ta:OnDestroy", "module:destroy", "CanUnloadNow=S_OK", "testaddin:unload"};
  EXPECT_EQ(trace, expected) << trace.join('\n').toStdString();
  EXPECT_TRUE(reports.empty());
  // Quit ends the host but keeps the object, which goes in Stop or TearDown, so it can still be
  // asked here.
  EXPECT_FALSE(Host().Running());
}

TEST_F(LifecycleTest, ADocumentThatRefusesToCloseAbortsTheQuitWithNothingDisconnected) {
  Start();
  App()->Documents()->Add();
  Drain();
  SetSwitch("CancelClose", 1);
  // Drops the start-up lines, as the add-in's trace is compared in full below.
  ClearTrace();
  EXPECT_FALSE(Quit());
  // Word asks the last document first; its refusal stops the quit there.
  EXPECT_EQ(AddinTrace(), QStringList{"DocumentBeforeClose Document2 0"});
  EXPECT_TRUE(Host().Running());
  EXPECT_EQ(App()->Documents()->Count(), 2);
  EXPECT_EQ(Site().Frames().size(), 2);
  // This is the host's own line, so it is looked for in the full trace; AddinTrace holds the
  // add-in's lines alone.
  EXPECT_FALSE(Trace().contains("OnBeginShutdown"));

  // A switch keeps its value until it is set again. With it back at 0 the same host must quit
  // normally: Document2 is asked again, then Document1, and the add-in is disconnected after
  // Word's Quit event.
  SetSwitch("CancelClose", 0);
  ClearTrace();
  EXPECT_TRUE(Quit());
  EXPECT_FALSE(Host().Running());
  const QStringList t = Trace();
  EXPECT_LT(t.indexOf("ta:DocumentBeforeClose Document2 0"), t.indexOf("ta:DocumentBeforeClose Document1 0"));
  EXPECT_LT(t.indexOf("ta:Quit"), t.indexOf("OnDisconnection"));
  EXPECT_EQ(t.last(), "testaddin:unload");
}

// One call to Quit has to cover the whole exchange: it returns true although the first close of
// each document is refused, and no refusal text is left behind.
TEST_F(LifecycleTest, AnAddinThatClosesADocumentItselfLaterIsWaitedForAndOneQuitEndsTheHost) {
  Start();
  App()->Documents()->Add();
  Drain();
  SetSwitch("CloseLater", 1);
  ClearTrace();
  EXPECT_TRUE(Quit());
  EXPECT_FALSE(Host().Running());
  EXPECT_TRUE(Host().QuitRefusal().isEmpty());
  // Each close is refused, then carried out from the add-in's message, then
  // the next document's; Word quits once all are closed.
  QStringList closes;
  // Pane and window events fall between these lines; they are filtered out so that the comparison
  // fixes the order of the closes alone.
  for (const QString& l : AddinTrace())
    if (l.startsWith("DocumentBeforeClose") || l.startsWith("close later") || l == "Quit") closes << l;
  // Each document gives three lines: asked, put off, asked again when the add-in closes it. Two
  // documents make six, and Quit is the seventh. Document1 is not asked before Document2 is
  // finished.
  EXPECT_EQ(closes, (QStringList{"DocumentBeforeClose Document2 0", "close later Document2",
                                 "DocumentBeforeClose Document2 0", "DocumentBeforeClose Document1 0",
                                 "close later Document1", "DocumentBeforeClose Document1 0", "Quit"}));
  EXPECT_EQ(Trace().last(), "testaddin:unload");
}

TEST_F(LifecycleTest, ACancelledCloseStopsTheQuitWithTheDocumentsNameInTheStatusBar) {
  Start();
  App()->Documents()->Add();
  Drain();
  SetSwitch("CancelClose", 1);
  EXPECT_FALSE(Quit());
  // The first check ties the refusal to the helper that words it; the second spells the sentence
  // out, so a change of wording inside the helper fails here too.
  EXPECT_EQ(Host().QuitRefusal(), host::HostApp::QuitRefusedText("Document2"));
  EXPECT_EQ(Host().QuitRefusal(), "Document2 refused to close (its close was cancelled); Word did not quit");
  // The text is looked for in the first frame, although the document that refused was added
  // second.
  EXPECT_EQ(Frame(0)->Message(), Host().QuitRefusal());
  EXPECT_TRUE(Host().Running());
  SetSwitch("CancelClose", 0);
  EXPECT_TRUE(Quit());
  // A quit that succeeds also clears the refusal left by the earlier attempt.
  EXPECT_TRUE(Host().QuitRefusal().isEmpty());
}

TEST_F(LifecycleTest, AModifiedDocumentsPromptCancelAbortsTheQuit) {
  Start();
  Doc()->ActiveWindow()->Selection()->TypeText("unsaved");
  // The answer is queued before Quit, because the prompt comes up and is answered within that
  // call.
  boxes->Answer({IDCANCEL});
  EXPECT_FALSE(Quit());
  ASSERT_EQ(boxes->ShownCount(), 1);
  EXPECT_EQ(boxes->Shown()[0].Request.Message, host::HostCommands::SavePromptText("Document1"));
  EXPECT_TRUE(Host().Running());
  // The cancelled quit left the document modified, so the second attempt needs its own answer; No
  // lets it close without saving.
  boxes->Answer({IDNO});
  EXPECT_TRUE(Quit());
}

// Registers an add-in by hand: the ProgID leads to the class id, the class id to the library path,
// and the key under Word's Addins makes the host try it. Each write goes to the key opened just
// before it, so the order of the calls matters.
void RegisterBroken(const QString& libraryPath) {
  qn::TRegistry reg;
  const QString clsid = "{6A1E0F3B-2C4D-4E5F-8A9B-0C1D2E3F4A5B}";
  ASSERT_TRUE(reg.OpenKey("\\Software\\Classes\\QnTest.Broken\\CLSID", true));
  reg.WriteString("", clsid);
  ASSERT_TRUE(reg.OpenKey("\\Software\\Classes\\CLSID\\" + clsid + "\\InprocServer32", true));
  reg.WriteString("", libraryPath);
  ASSERT_TRUE(reg.OpenKey("\\Software\\Microsoft\\Office\\Word\\Addins\\QnTest.Broken", true));
  reg.WriteInteger("LoadBehavior", 3);
  reg.WriteString("FriendlyName", "Broken");
  reg.WriteString("Description", "An add-in whose library is missing");
}

TEST_F(LifecycleTest, ABrokenLibraryPathLeavesTheHostRunningWithAMessage) {
  RegisterBroken("/nonexistent/Broken.so");
  // Start registers the working add-in as well, so the host meets one that fails and one that
  // loads.
  Start();
  ASSERT_TRUE(Host().Running());
  const auto addins = Host().Addins();
  ASSERT_EQ(addins.size(), 2);  // ProgID order: QnTest.Broken, QnTest.TestAddin
  EXPECT_EQ(addins[0].progId, "QnTest.Broken");
  EXPECT_FALSE(addins[0].connected);
  EXPECT_TRUE(addins[1].connected);
  // COMAddIns counts from 1 while the host's own list counts from 0: Item(1) here is addins[0]
  // above, the broken one. It stays listed, merely not connected.
  auto list = App()->COMAddIns();
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Item(1)->Description(), "Broken");
  EXPECT_FALSE(list->Item(1)->Connect());
  EXPECT_EQ(list->Item(2)->Description(), "TestAddin");
  EXPECT_TRUE(list->Item(2)->Connect());
  ASSERT_NE(Frame(), nullptr);
  // The status bar names each add-in by what it registered to describe
  // itself; COMAddIns lists the friendly names.
  EXPECT_EQ(addins[0].title, "An add-in whose library is missing");
  EXPECT_EQ(addins[1].title, "A test add-in");
  // One message carries both the failure and the success, so each part is searched for instead of
  // comparing the whole text.
  EXPECT_TRUE(Frame()->Message().contains(
      host::HostApp::FailedText("An add-in whose library is missing", addins[0].problem)))
      << Frame()->Message().toStdString();
  EXPECT_TRUE(Frame()->Message().contains("Add-in connected: A test add-in")) << Frame()->Message().toStdString();
  // The add-in that did load works as usual.
  EXPECT_EQ(Site().Windows().size(), 1);
  EXPECT_TRUE(AddinTrace().contains("NewDocument Document1"));
  qn::TRegistry reg;
  // The fixture's clean-up removes the test add-in's key alone. Left in place, this one would give
  // later tests a second add-in, and the next test counts on exactly one.
  reg.DeleteKey("\\Software\\Microsoft\\Office\\Word\\Addins\\QnTest.Broken");
}

TEST_F(LifecycleTest, AConnectionThatThrowsLeavesTheHostRunningAndTheAddinNotConnected) {
  ASSERT_EQ(RunRegsvr(), 0);
  // The connection is made inside Start, so the throw has to be armed before it.
  ThrowOnceIn("OnConnection");
  Start({}, false);
  ASSERT_TRUE(Host().Running());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Message, "TestAddin fails in OnConnection");
  const auto addins = Host().Addins();
  // The failed add-in keeps its entry in both lists, marked as not connected.
  ASSERT_EQ(addins.size(), 1);
  EXPECT_FALSE(addins[0].connected);
  ASSERT_EQ(App()->COMAddIns()->Count(), 1);
  EXPECT_FALSE(App()->COMAddIns()->Item(1)->Connect());
  ASSERT_NE(Frame(), nullptr);
  // Matched up to the opening bracket, as the reason for the failure follows it.
  EXPECT_TRUE(Frame()->Message().startsWith("Add-in not loaded: A test add-in (")) << Frame()->Message().toStdString();
  // Nothing of the add-in is left in the frame; Word's events reach nobody.
  EXPECT_EQ(Frame()->Ribbon()->count(), 1);
  EXPECT_FALSE(AddinTrace().contains("NewDocument Document1"));
  EXPECT_TRUE(Quit());
  // The library had been loaded before its connection failed, so quitting still has to ask it
  // whether it can go.
  EXPECT_TRUE(Trace().contains("CanUnloadNow=S_OK"));
}

TEST_F(LifecycleTest, ClosingTheLastWindowQuits) {
  ASSERT_EQ(RunRegsvr(), 0);
  // The fixture's Start turns this way of quitting off, so the test builds its own host with
  // default options and has to register the add-in itself.
  host::HostApp host({});  // as the program runs it: the last window's close quits
  int finished = 0;
  QObject::connect(&host, &host::HostApp::finished, [&] { ++finished; });
  host.Start();
  host.App()->Documents()->Add();
  Drain();
  // The second window is closed first, which must not end the host; closing the remaining one
  // must, and finished has to come exactly once.
  host.Site().Frames().at(1)->close();
  Drain();
  EXPECT_TRUE(host.Running());  // one window is left
  ClearTrace();
  host.Site().Frames().at(0)->close();
  Drain();
  EXPECT_FALSE(host.Running());
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(Trace().contains("ta:Quit"));
  EXPECT_EQ(Trace().last(), "testaddin:unload");
}

TEST_F(LifecycleTest, TheCommandLineAndItsVersionVariable) {
  // An empty env means the variable is unset. The option wins over the variable, and the variable
  // over the default: 15.0 on the command line with 11.0 in the variable gives 15.0, and neither
  // gives 16.0. Naming a file also turns the start-up document off.
  struct Row {
    QStringList args;
    QString env;
    QString version;
    bool startup;
    QStringList files;
    bool fails;
  };
  const Row rows[] = {
      {{}, "", "16.0", true, {}, false},
      {{"--word-version", "11.0"}, "", "11.0", true, {}, false},
      {{}, "11.0", "11.0", true, {}, false},
      {{"--word-version", "15.0"}, "11.0", "15.0", true, {}, false},
      {{"-n"}, "", "16.0", false, {}, false},
      {{"--no-startup-document", "a.docx"}, "", "16.0", false, {"a.docx"}, false},
      {{"a.docx", "b.docx"}, "", "16.0", false, {"a.docx", "b.docx"}, false},
      {{"--word-version"}, "", "16.0", true, {}, true},
      {{"--word-version", "abc"}, "", "", true, {}, true},
      {{"--bogus"}, "", "16.0", true, {}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.args.join(' ').toStdString());
    if (r.env.isEmpty()) qunsetenv("QN_WORD_VERSION");
    else qputenv("QN_WORD_VERSION", r.env.toUtf8());
    const host::HostOptions o = host::ParseHostOptions(r.args);
    EXPECT_EQ(!o.error.isEmpty(), r.fails) << o.error.toStdString();
    // For a row that fails, the presence of an error is the whole check; its other expected values
    // are not compared.
    if (r.fails) continue;
    EXPECT_EQ(o.wordVersion, r.version);
    EXPECT_EQ(o.startupDocument, r.startup);
    EXPECT_EQ(o.files, r.files);
  }
  qunsetenv("QN_WORD_VERSION");
  // The lone dash after --script is taken as that option's value, not as an option or a file.
  const host::HostOptions o = host::ParseHostOptions({"--new-instance", "--manual-clock", "--script", "-",
                                                      "--screenshot-dir", "/tmp/x"});
  EXPECT_TRUE(o.newInstance);
  EXPECT_TRUE(o.manualClock);
  EXPECT_EQ(o.script, "-");
  EXPECT_EQ(o.screenshotDir, "/tmp/x");
}

TEST_F(LifecycleTest, StartWritesTheAppPathOfWordAndAnswersForItsOwnWindows) {
  Start();
  qn::TRegistry reg(qn::TRegRoot::LocalMachine);
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\winword.exe"));
  // The host runs inside the test process, so the path registered for Word is the test program's
  // own.
  EXPECT_EQ(reg.ReadString(""), QCoreApplication::applicationFilePath());
  auto query = qn::ProcessWindowQuery();
  const qint64 self = QCoreApplication::applicationPid();
  EXPECT_EQ(query->VisibleWindowCount(self), 1);
  EXPECT_EQ(query->VisibleWindowCount(self + 100000), qn::kUnknownWindowCount);  // the answer before
  App()->Documents()->Add();
  // Asked without a Drain in between: the new window counts as soon as Add returns.
  EXPECT_EQ(query->VisibleWindowCount(self), 2);
  EXPECT_TRUE(query->BringFirstTopLevelWindowToFront(self));
  EXPECT_TRUE(Quit());
  // After the quit this process is still answered for, now with a count of 0.
  EXPECT_EQ(qn::ProcessWindowQuery()->VisibleWindowCount(self), 0);
}

}  // namespace
}  // namespace hosttest
