// Application events (order, cancel, the error sink, detaching handlers)
// and the lifetimes of documents and their handles.
#include "DocFixture.h"
#include "Fixtures.h"
#include "WordApi.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

// These tests check which events an application raises, in what order, and what handlers can do to
// the operation that raised them. SetUp attaches a Recorder that turns each event into a line of
// log, and a HeadlessWindowHost that keeps its own list of calls; comparing whole lists also
// catches extra or misplaced entries. Tests about a later step clear log first. Further handlers
// are connected after the recorder. The last tests cover handles that outlive their document or
// application.
class EventsTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  ApplicationPtr app = wordtest::NewApplication();
  std::shared_ptr<HeadlessWindowHost> host = std::make_shared<HeadlessWindowHost>();
  QStringList log;
  int token = 0;

  void SetUp() override {
    app->SetWindowHost(host);
    // The token is kept so that a test can detach the recorder.
    token = app->Events().Connect(Recorder(QStringLiteral("")));
  }

  // Asks the document for its name, which raises an error once it is closed, so it works only for
  // events that come before that.
  static QString Name(const DocumentPtr& d) { return d ? d->Name() : QStringLiteral("-"); }

  // The handlers write to log through this, so the fixture must outlive them. The tag is captured
  // by value because the parameter is gone when they run. None of them touches a cancel flag, so
  // recording does not change the outcome.
  AppEventHandlers Recorder(const QString& tag) {
    AppEventHandlers h;
    h.Quit = [this, tag] { log << tag + QStringLiteral("Quit"); };
    h.DocumentChange = [this, tag] { log << tag + QStringLiteral("DocumentChange"); };
    h.DocumentOpen = [this, tag](DocumentPtr d) { log << tag + QStringLiteral("DocumentOpen ") + Name(d); };
    h.DocumentBeforeClose = [this, tag](DocumentPtr d, bool&) { log << tag + QStringLiteral("DocumentBeforeClose ") + Name(d); };
    h.DocumentBeforeSave = [this, tag](DocumentPtr d, bool& ui, bool&) {
      // The flag is formatted as a number, so the log shows 1 for a save with a dialog and 0 for a
      // plain one.
      log << tag + QStringLiteral("DocumentBeforeSave %1 %2").arg(Name(d)).arg(ui);
    };
    h.NewDocument = [this, tag](DocumentPtr d) { log << tag + QStringLiteral("NewDocument ") + Name(d); };
    h.WindowActivate = [this, tag](DocumentPtr d, WindowPtr w) {
      // Logs both the document passed in and the one its window belongs to, so a mismatched pair
      // would show.
      log << tag + QStringLiteral("WindowActivate %1 %2").arg(Name(d), Name(w->Document()));
    };
    return h;
  }

  QString Copy(const QString& name) {
    const QString path = dir.filePath(name);
    QFile::copy(wordtest::fixtures::Blank(), path);
    // Makes the copy writable whatever the permissions of the fixture, since tests save over it.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
  }
};

TEST_F(EventsTest, OrderForOpenAddActivateAndClose) {
  DocumentPtr a = app->Documents()->Open({.FileName = Copy(QStringLiteral("a.docx"))});
  DocumentPtr b = app->Documents()->Add();
  DocumentPtr hidden = app->Documents()->Open({.FileName = Copy(QStringLiteral("h.docx")), .Visible = false});
  app->Documents()->Open({.FileName = a->FullName()});  // already open: no event
  a->Activate();
  a->Activate();  // already active: no event
  b->Close();     // not active: no activation events
  a->Close();
  // Activation comes before the open or new event, and the hidden document raises DocumentOpen
  // alone. The last close has no visible document to turn to, so only DocumentChange follows it,
  // without a WindowActivate.
  const QStringList expected{
      QStringLiteral("WindowActivate a.docx a.docx"), QStringLiteral("DocumentChange"), QStringLiteral("DocumentOpen a.docx"),
      QStringLiteral("WindowActivate Document1 Document1"), QStringLiteral("DocumentChange"), QStringLiteral("NewDocument Document1"),
      QStringLiteral("DocumentOpen h.docx"),
      QStringLiteral("WindowActivate a.docx a.docx"), QStringLiteral("DocumentChange"),
      QStringLiteral("DocumentBeforeClose Document1"),
      QStringLiteral("DocumentBeforeClose a.docx"), QStringLiteral("DocumentChange"),
  };
  EXPECT_EQ(log, expected);
  // The host hears of visible documents only.
  const QStringList calls{QStringLiteral("documentOpened a.docx"), QStringLiteral("documentOpened Document1"),
                          QStringLiteral("documentClosed Document1"), QStringLiteral("documentClosed a.docx")};
  EXPECT_EQ(host->Calls(), calls);
  // The hidden document was never closed, and it did not become active when the visible ones went.
  EXPECT_FALSE(hidden->IsClosed());
}

TEST_F(EventsTest, ClosingTheActiveDocumentActivatesThePreviousOne) {
  DocumentPtr a = app->Documents()->Add();
  DocumentPtr b = app->Documents()->Add();
  log.clear();
  // Document2 was added last and is therefore active. Its close is announced first, and only then
  // is Document1 activated.
  b->Close();
  const QStringList expected{QStringLiteral("DocumentBeforeClose Document2"), QStringLiteral("WindowActivate Document1 Document1"),
                             QStringLiteral("DocumentChange")};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(app->ActiveDocument(), a);
}

TEST_F(EventsTest, BeforeCloseCancelKeepsTheDocumentOpen) {
  DocumentPtr doc = app->Documents()->Add();
  // Stays connected for the rest of the test, so it also stops the Quit below.
  app->Events().Connect({.DocumentBeforeClose = [](DocumentPtr, bool& cancel) { cancel = true; }});
  // A later handler still runs and sees the shared flag.
  bool seen = false;
  app->Events().Connect({.DocumentBeforeClose = [&](DocumentPtr, bool& cancel) { seen = cancel; }});
  EXPECT_FALSE(doc->Close());
  EXPECT_TRUE(seen);
  EXPECT_FALSE(doc->IsClosed());
  EXPECT_EQ(app->Documents()->Count(), 1);
  // One refused close stops the whole Quit: it returns false and no Quit event is raised.
  EXPECT_FALSE(app->Quit());
  EXPECT_FALSE(doc->IsClosed());
  EXPECT_FALSE(log.contains(QStringLiteral("Quit")));
}

TEST_F(EventsTest, BeforeSaveCancelWritesNothing) {
  const QString path = Copy(QStringLiteral("s.docx"));
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  const QDateTime mtime = QFileInfo(path).lastModified();
  // The token is kept because the handler is switched off and on again below without being
  // disconnected.
  int cancelToken = app->Events().Connect({.DocumentBeforeSave = [](DocumentPtr, bool&, bool& cancel) { cancel = true; }});
  // Without a change Save would have nothing to write, and an untouched file would prove little.
  doc->SetSaved(false);
  EXPECT_FALSE(doc->Save());
  EXPECT_FALSE(doc->SaveAs({.FileName = dir.filePath(QStringLiteral("other.docx"))}));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("other.docx"))));
  EXPECT_FALSE(doc->Close(wd::wdSaveChanges));  // its save was cancelled, so it stays open
  EXPECT_FALSE(doc->IsClosed());
  EXPECT_EQ(QFileInfo(path).lastModified(), mtime);
  // A cancelled save must leave the document marked as changed, or the pending changes could be
  // lost at close.
  EXPECT_FALSE(doc->Saved());

  // Detaching the cancelling handler's BeforeSave lets saves through.
  app->Events().SetHandlerEnabled(cancelToken, AppEvent::DocumentBeforeSave, false);
  log.clear();
  // A plain save from the user interface passes false, which is the 0 at the end of the expected
  // line.
  EXPECT_TRUE(doc->SaveFromUi(false));
  EXPECT_EQ(log, QStringList{QStringLiteral("DocumentBeforeSave s.docx 0")});
  EXPECT_TRUE(doc->Saved());
  app->Events().SetHandlerEnabled(cancelToken, AppEvent::DocumentBeforeSave, true);
  // Switching the event back on restores the same handler, so this save is cancelled again.
  EXPECT_FALSE(doc->SaveFromUi(true));
}

TEST_F(EventsTest, SaveAsUiWritesOnlyWithATarget) {
  DocumentPtr doc = app->Documents()->Add();
  log.clear();
  // Without a target the command succeeds but writes nothing, and the document stays without a
  // folder.
  EXPECT_TRUE(doc->SaveFromUi(true));
  EXPECT_EQ(doc->Path(), QString());
  const QString target = dir.filePath(QStringLiteral("ui.docx"));
  SaveAsArgs args;
  args.FileName = target;
  EXPECT_TRUE(doc->SaveFromUi(true, args));
  EXPECT_TRUE(QFileInfo::exists(target));
  // One event per command, with SaveAsUI as the host said.
  EXPECT_EQ(log, (QStringList{QStringLiteral("DocumentBeforeSave Document1 1"),
                              QStringLiteral("DocumentBeforeSave Document1 1")}));
}

TEST_F(EventsTest, HandlerExceptionsGoToTheSinkNotTheCaller) {
  QStringList sunk;
  app->Events().SetErrorSink([&](const std::exception& e) { sunk << QString::fromUtf8(e.what()); });
  app->Events().Connect({.NewDocument = [](DocumentPtr) { throw EAbort(QStringLiteral("handler failed")); }});
  bool laterRan = false;
  app->Events().Connect({.NewDocument = [&](DocumentPtr) { laterRan = true; }});
  DocumentPtr doc;
  // Add completes and returns its document although a handler threw.
  EXPECT_NO_THROW(doc = app->Documents()->Add());
  EXPECT_EQ(sunk, QStringList{QStringLiteral("handler failed")});
  EXPECT_TRUE(laterRan);
  EXPECT_EQ(app->Documents()->Count(), 1);
  // Without a sink the default logs; a sink that throws itself is contained.
  app->Events().SetErrorSink({});
  // The throwing handler is still connected, so this Add and the next one raise its error again.
  EXPECT_NO_THROW(app->Documents()->Add());
  // An int does not derive from std::exception, so a catch of that type alone would let it through
  // to the caller.
  app->Events().SetErrorSink([](const std::exception&) { throw 42; });
  EXPECT_NO_THROW(app->Documents()->Add());
}

TEST_F(EventsTest, HandlersMayDisconnectAndCloseWhileRunning) {
  int second = 0;
  // Declared before either handler and captured by reference, because the first handler needs a
  // token that exists only after the second Connect.
  int secondToken = 0;
  app->Events().Connect({.NewDocument = [&](DocumentPtr) { app->Events().Disconnect(secondToken); }});
  secondToken = app->Events().Connect({.NewDocument = [&](DocumentPtr) { ++second; }});
  app->Documents()->Add();
  // The second handler was connected when the event began, but was removed before its turn, so it
  // must not run.
  EXPECT_EQ(second, 0);
  app->Events().Disconnect(token);
  log.clear();
  app->Documents()->Add();
  EXPECT_TRUE(log.isEmpty());

  // A handler closing the document in BeforeClose: Close still succeeds.
  app->Events().Connect({.DocumentBeforeClose = [](DocumentPtr d, bool&) {
    // Closing inside the handler raises the same event again; the flag ends that inner call at
    // once, where otherwise it would recurse without end.
    static bool inside = false;
    if (inside) return;
    inside = true;
    d->Close();
    inside = false;
  }});
  DocumentPtr doc = app->Documents()->Add();
  // The document is already closed when the outer Close continues, which must count as success and
  // not as a deleted object.
  EXPECT_TRUE(doc->Close());
  EXPECT_TRUE(doc->IsClosed());
}

TEST_F(EventsTest, QuitAsksLastToFirstThenClosesAndRaisesQuit) {
  app->Documents()->Add();
  app->Documents()->Add();
  log.clear();
  EXPECT_TRUE(app->Quit());
  // All documents are asked before any is closed, and the closing itself brings no activation
  // events, although Document1 would otherwise become active.
  const QStringList expected{QStringLiteral("DocumentBeforeClose Document2"), QStringLiteral("DocumentBeforeClose Document1"),
                             QStringLiteral("Quit")};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(app->Documents()->Count(), 0);
}

TEST_F(EventsTest, ScreenUpdatingResumesWithOneRefresh) {
  app->SetScreenUpdating(false);
  // Repeating a value is no change. Of the four calls only the step from false to true refreshes
  // the host.
  app->SetScreenUpdating(false);
  app->SetScreenUpdating(true);
  app->SetScreenUpdating(true);
  EXPECT_EQ(host->Calls(), QStringList{QStringLiteral("refreshAll")});
}

TEST_F(EventsTest, EveryHandleOfAClosedDocumentRaisesObjectDeleted) {
  DocumentPtr doc = app->Documents()->Add();
  // Fetched while the document is open, because ActiveWindow raises an error afterwards.
  WindowPtr window = doc->ActiveWindow();
  EXPECT_EQ(doc->ActiveWindow(), window);
  EXPECT_EQ(window->Document(), doc);
  ASSERT_TRUE(doc->Close());
  // IsClosed still answers on a closed document, which is why it is not in the list below.
  EXPECT_TRUE(doc->IsClosed());
  const QString never = dir.filePath(QStringLiteral("never.docx"));
  // The name beside each call identifies it in a failure message. A new member that must fail on a
  // closed document belongs in this list.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"FullName", [&] { doc->FullName(); }},
      {"Name", [&] { doc->Name(); }},
      {"Path", [&] { doc->Path(); }},
      {"Saved", [&] { doc->Saved(); }},
      {"SetSaved", [&] { doc->SetSaved(true); }},
      {"ReadOnly", [&] { doc->ReadOnly(); }},
      {"UndoClear", [&] { doc->UndoClear(); }},
      {"Application", [&] { doc->Application(); }},
      {"Content", [&] { doc->Content(); }},
      {"Range", [&] { doc->Range(0, 0); }},
      {"Paragraphs", [&] { doc->Paragraphs(); }},
      {"Sections", [&] { doc->Sections(); }},
      {"Styles", [&] { doc->Styles(); }},
      {"BuiltInDocumentProperties", [&] { doc->BuiltInDocumentProperties(15); }},
      {"ComputeStatistics", [&] { doc->ComputeStatistics(0); }},
      {"TrackRevisions", [&] { doc->TrackRevisions(); }},
      {"ActiveWindow", [&] { doc->ActiveWindow(); }},
      {"Activate", [&] { doc->Activate(); }},
      {"Save", [&] { doc->Save(); }},
      {"SaveAs", [&] { doc->SaveAs({.FileName = never}); }},
      {"Close", [&] { doc->Close(); }},
      {"SaveFromUi", [&] { doc->SaveFromUi(false); }},
      {"Stats", [&] { doc->Stats(); }},
      {"Window::Document", [&] { window->Document(); }},
      {"Window::Visible", [&] { window->Visible(); }},
      {"Window::Activate", [&] { window->Activate(); }},
      {"Window::SetFocus", [&] { window->SetFocus(); }},
      {"Window::View", [&] { window->View(); }},
  };
  for (const auto& [name, call] : calls) {
    try {
      call();
      // Records the failure and goes on, so one run reports each call that wrongly succeeded.
      ADD_FAILURE() << name << ": no error";
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), WordError::ObjectDeleted) << name;
      EXPECT_EQ(e.Message(), QStringLiteral("The object has been deleted.")) << name;
    }
  }
  // SaveAs must raise its error before it creates the target file.
  EXPECT_FALSE(QFileInfo::exists(never));
}

TEST_F(EventsTest, DocumentsOutliveTheirApplicationAsClosedShells) {
  DocumentPtr doc;
  WindowPtr window;
  {
    // The only handle to this application ends with the block, while the document and window
    // handles live on outside it.
    ApplicationPtr other = wordtest::NewApplication();
    doc = other->Documents()->Add();
    window = doc->ActiveWindow();
  }
  EXPECT_TRUE(doc->IsClosed());
  // The window has no document left to return, so it raises an error and does not reach into the
  // destroyed application.
  EXPECT_THROW(window->Document(), WordError);
}

}  // namespace
