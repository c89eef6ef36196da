// The host's user actions raise Word's events in Word's order, as the test
// add-in sees them: File commands, their keys, the frame's close button,
// activation and caret moves; and the cancels and prompts around them.
#include "HostFixture.h"

#include "AddinModule.h"
#include "Control.h"
#include "DocumentView.h"
#include "HostCommands.h"
#include "MergeSources.h"
#include "Trace.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest/QTest>

namespace hosttest {
namespace {

// The tests share one shape: start the host, bring it to the state wanted, clear the trace, act,
// then compare Events() with an exact list. Whatever is in the trace before the clear must not
// count, so the clear belongs right before the act.
class EventsTest : public HostFixture {
public:
  // Word's events as the add-in saw them, and the message boxes between.
  static QStringList Events() {
    // An add-in line is kept when its first word is in this list: "ta:WindowActivate Document2
    // Document2" loses its prefix, matches on "WindowActivate" and is returned with its arguments.
    // An event missing from the list is dropped silently, so a new one has to be added here before
    // a test can expect it.
    static const QStringList names = {"Quit", "DocumentChange", "DocumentOpen", "DocumentBeforeClose",
                                      "DocumentBeforeSave", "NewDocument", "WindowActivate",
                                      "WindowSelectionChange"};
    QStringList out;
    for (const QString& l : Trace()) {
      // Box lines keep their prefix and their place between the events, which lets a test check
      // when a prompt came up.
      if (l.startsWith("box ")) out << l;
      if (!l.startsWith("ta:")) continue;
      const QString line = l.mid(3);
      if (names.contains(line.section(' ', 0, 0))) out << line;
    }
    return out;
  }
  // A failed activation returns from this helper alone; the calling test is marked failed but runs
  // on.
  void Key(host::FrameWindow* f, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    ASSERT_TRUE(ActivateFrame(f));
    f->Editor()->setFocus();
    QTest::keyClick(f->Editor(), Qt::Key(key), mods);
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // Writes the file anew on each call, so a test that needs the path of a file already open uses
  // Path() instead.
  QString Saved(const QString& name) const {
    wordtest::sources::WritePlain(Path(name), {"One", "Two"});
    return Path(name);
  }
  // Needs a started host with the add-in's UI installed, since the first entry is taken without a
  // check.
  addin::AddinModule& Module() const { return *Site().InstalledUis().at(0)->module; }

  // One directory serves all rows of the table test, because they run in a single test object; it
  // is deleted with that object.
  QTemporaryDir dir;
};

// setup may be null, act may not. Both get the fixture as an argument and reach the host through
// its public members.
struct Row {
  const char* action;
  std::function<void(EventsTest&)> setup;
  std::function<void(EventsTest&)> act;
  QStringList expected;
};

class EventsTable : public EventsTest {
public:
  // Each row gets a freshly started host, so document numbers begin at Document1 again. The first
  // drain lets events queued by the setup arrive before the trace is cleared; the second lets
  // those of the act arrive before they are compared. The comparison is not fatal, so a failing
  // row still stops its host and the next rows run.
  void Run(const Row& r) {
    SCOPED_TRACE(r.action);
    Start();
    if (r.setup) r.setup(*this);
    Drain();
    ClearTrace();
    r.act(*this);
    Drain();
    EXPECT_EQ(Events(), r.expected);
    Stop();
  }
};

TEST_F(EventsTable, EachUserActionRaisesWordsEventsInOrder) {
  const QString prompt2 = "box " + host::HostCommands::SavePromptText("Document2");
  // The first number after DocumentBeforeSave is 1 in the rows that ask for a file name and 0 for
  // a plain save to a known path.
  const Row rows[] = {
      {"File > New", nullptr, [](EventsTest& t) { t.Frame()->HostAction("New")->trigger(); },
       {"WindowActivate Document2 Document2", "DocumentChange", "NewDocument Document2"}},
      {"Ctrl+N", nullptr, [](EventsTest& t) { t.Key(t.Frame(), Qt::Key_N, Qt::ControlModifier); },
       {"WindowActivate Document2 Document2", "DocumentChange", "NewDocument Document2"}},
      {"File > Open", [](EventsTest& t) { t.AnswerFileDialog(t.Saved("a.docx")); },
       [](EventsTest& t) { t.Frame()->HostAction("Open")->trigger(); },
       {"WindowActivate a.docx a.docx", "DocumentChange", "DocumentOpen a.docx"}},
      {"Open of a file already open",
       [](EventsTest& t) {
         // Another document has to be active before the file is opened again, or there would be no
         // switch to report. The expected list then holds the activation but no DocumentOpen.
         t.Host().Commands().OpenFile(t.Saved("a.docx"));
         t.Doc(1)->Activate();
       },
       [](EventsTest& t) { t.Host().Commands().OpenFile(t.Path("a.docx")); },
       {"WindowActivate a.docx a.docx", "DocumentChange"}},
      {"Save of a saved document", [](EventsTest& t) { t.Host().Commands().OpenFile(t.Saved("a.docx")); },
       [](EventsTest& t) { t.Frame(1)->HostAction("Save")->trigger(); }, {"DocumentBeforeSave a.docx 0 0"}},
      {"Save of a never-saved document", [](EventsTest& t) { t.AnswerFileDialog(t.Path("new.docx")); },
       [](EventsTest& t) { t.Key(t.Frame(), Qt::Key_S, Qt::ControlModifier); },
       {"DocumentBeforeSave Document1 1 0"}},
      {"Save As (F12)", [](EventsTest& t) { t.AnswerFileDialog(t.Path("as.docx")); },
       [](EventsTest& t) { t.Key(t.Frame(), Qt::Key_F12); },
       {"DocumentBeforeSave Document1 1 0"}},
      {"Close (Ctrl+W)", [](EventsTest& t) { t.Host().Commands().New(); },
       [](EventsTest& t) { t.Key(t.Frame(1), Qt::Key_W, Qt::ControlModifier); },
       {"DocumentBeforeClose Document2 0", "WindowActivate Document1 Document1", "DocumentChange"}},
      {"The frame's close button", [](EventsTest& t) { t.Host().Commands().New(); },
       [](EventsTest& t) { t.Frame(1)->close(); },
       {"DocumentBeforeClose Document2 0", "WindowActivate Document1 Document1", "DocumentChange"}},
      {"Close of a modified document, not saved",
       [](EventsTest& t) {
         // The answer is queued ahead of the act because the box comes up while the close is still
         // running.
         t.Host().Commands().New()->ActiveWindow()->Selection()->TypeText("x");
         t.boxes->Answer({IDNO});
       },
       [](EventsTest& t) { t.Frame(1)->HostAction("Close")->trigger(); },
       {"DocumentBeforeClose Document2 0", prompt2, "WindowActivate Document1 Document1", "DocumentChange"}},
      {"Activating another frame", [](EventsTest& t) { t.Host().Commands().New(); },
       [](EventsTest& t) { ASSERT_TRUE(t.ActivateFrame(t.Frame(0))); },
       {"WindowActivate Document1 Document1", "DocumentChange"}},
      {"A caret move", [](EventsTest& t) { t.Doc()->ActiveWindow()->Selection()->TypeText("Hello"); },
       [](EventsTest& t) {
         // Both moves happen before the row drains, so just the last position is reported, as an
         // empty selection with start and end at 2.
         QTextCursor c = t.Frame()->Editor()->textCursor();
         c.setPosition(1);
         t.Frame()->Editor()->setTextCursor(c);
         c.setPosition(2);  // merged with the move before: one SetRange
         t.Frame()->Editor()->setTextCursor(c);
       },
       {"WindowSelectionChange 2 2"}},
      {"File > Exit", nullptr, [](EventsTest& t) { t.Frame()->HostAction("Exit")->trigger(); },
       {"DocumentBeforeClose Document1 0", "DocumentChange", "Quit"}},
  };
  for (const Row& r : rows) Run(r);
  // Checked after the last host has stopped: the two rows that answer a file dialog really wrote
  // their files.
  EXPECT_TRUE(QFileInfo::exists(Path("new.docx")));
  EXPECT_TRUE(QFileInfo::exists(Path("as.docx")));
  EXPECT_TRUE(reports.empty());
}

TEST_F(EventsTest, ACommandWordRefusesShowsWordsMessageInTheStatusBar) {
  Start();
  ClearTrace();
  EXPECT_EQ(Host().Commands().OpenFile(Path("missing.docx")), nullptr);
  EXPECT_EQ(Frame()->Message(), word::msg::FileNotFound(Path("missing.docx")));
  EXPECT_TRUE(Events().isEmpty());
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(App()->Documents()->Count(), 1);
}

TEST_F(EventsTest, ACancelledCloseKeepsFrameAndDocument) {
  Start();
  SetSwitch("CancelClose", 1);
  ClearTrace();
  Frame()->close();
  Drain();
  // A cancelled close ends with this event: no activation and no document change may follow.
  EXPECT_EQ(Events(), QStringList{"DocumentBeforeClose Document1 0"});
  EXPECT_EQ(App()->Documents()->Count(), 1);
  ASSERT_NE(Frame(), nullptr);
  EXPECT_TRUE(Frame()->isVisible());
  SetSwitch("CancelClose", 0);
}

TEST_F(EventsTest, ACancelledSaveAsShowsNoDialogAndLeavesTheFile) {
  Start();
  const QString path = Saved("a.docx");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The file's time is set back an hour so that any write shows as a clear difference; a write
    // right after creation could otherwise leave an equal timestamp.
    f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
  }
  const QDateTime before = QFileInfo(path).lastModified();
  auto doc = Host().Commands().OpenFile(path);
  doc->ActiveWindow()->Selection()->TypeText("changed ");
  SetSwitch("CancelSave", 1);
  // An answer is ready although no dialog is expected; the count of dialogs shown below proves it
  // was not used.
  AnswerFileDialog(path);
  ClearTrace();
  EXPECT_FALSE(Host().Commands().SaveAs(doc));
  EXPECT_EQ(Events(), QStringList{"DocumentBeforeSave a.docx 1 0"});
  EXPECT_EQ(FileDialogsShown(), 0);
  EXPECT_EQ(QFileInfo(path).lastModified(), before);
  EXPECT_FALSE(doc->Saved());
  SetSwitch("CancelSave", 0);
}

TEST_F(EventsTest, AModifiedDocumentsCloseAsksAfterTheEventAndCancelKeepsItOpen) {
  Start();
  Doc()->ActiveWindow()->Selection()->TypeText("x");
  EXPECT_EQ(Frame()->StatusSaved(), "Modified");
  boxes->Answer({IDCANCEL});
  ClearTrace();
  Frame()->HostAction("Close")->trigger();
  Drain();
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Events(), (QStringList{"DocumentBeforeClose Document1 0",
                                   "box " + host::HostCommands::SavePromptText("Document1")}));
  EXPECT_EQ(App()->Documents()->Count(), 1);
  EXPECT_NE(Frame(), nullptr);
  // The options can carry icon and default button flags too, so the button set is masked out
  // before comparing.
  EXPECT_EQ(boxes->Shown().at(0).Request.Options & MB_TYPEMASK, MB_YESNOCANCEL);

  // Yes saves through Save As (never saved) and then closes.
  boxes->Answer({IDYES});
  AnswerFileDialog(Path("kept.docx"));
  ClearTrace();
  Frame()->HostAction("Close")->trigger();
  Drain();
  // Compares the first three entries, up to the save; the events of the close that follows are
  // left open here.
  EXPECT_EQ(Events().mid(0, 3), (QStringList{"DocumentBeforeClose Document1 0",
                                             "box " + host::HostCommands::SavePromptText("Document1"),
                                             "DocumentBeforeSave Document1 1 0"}));
  EXPECT_TRUE(QFileInfo::exists(Path("kept.docx")));
  EXPECT_EQ(App()->Documents()->Count(), 0);
}

TEST_F(EventsTest, SaveOfANeverSavedDocumentRaisesSaveAsUi) {
  Start();
  AnswerFileDialog(Path("first.docx"));
  ClearTrace();
  EXPECT_TRUE(Host().Commands().Save(Doc()));
  EXPECT_EQ(Events(), QStringList{"DocumentBeforeSave Document1 1 0"});
  EXPECT_EQ(FileDialogsShown(), 1);
  // The canonical path resolves symbolic links in the temporary directory, and is empty if the
  // file does not exist, so this also fails when nothing was written.
  EXPECT_EQ(Doc()->FullName(), QFileInfo(Path("first.docx")).canonicalFilePath());
  // The save was called directly and nothing has been drained since, so the status is refreshed by
  // hand before it is read.
  Frame()->UpdateStatus();
  EXPECT_EQ(Frame()->StatusSaved(), "Saved");
  EXPECT_EQ(Frame()->windowTitle(), "first.docx - Word stand-in");
}

TEST_F(EventsTest, WithTheSaveEventDetachedTheAddinSeesNothingAndTheFileIsWritten) {
  Start();
  // Has to follow Start(), which brings up the module. Just this one event is detached; the others
  // stay as they were, and the clear below removes what opening and typing raised.
  Module().WordEvents().SetAttached(word::AppEvent::DocumentBeforeSave, false);
  const QString path = Saved("a.docx");
  auto doc = Host().Commands().OpenFile(path);
  doc->ActiveWindow()->Selection()->TypeText("new ");
  ClearTrace();
  EXPECT_TRUE(Host().Commands().Save(doc));
  EXPECT_TRUE(Events().isEmpty());
  EXPECT_TRUE(doc->Saved());
  // Reads the text back from the saved package, so the result does not rest on the document's own
  // Saved flag.
  EXPECT_TRUE(wordtest::sources::PartOf(path, "/word/document.xml").contains("new "));
}

}  // namespace
}  // namespace hosttest
