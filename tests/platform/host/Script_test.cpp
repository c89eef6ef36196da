// The scripted mode: lines split as a shell would split them without a
// shell, only $ROOT and $TMP expanded; the transcript and the exit code.
#include "HostFixture.h"
#include "HostOptions.h"
#include "ScriptLine.h"
#include "ScriptRunner.h"
#include "TestAddinModule.h"
#include "Trace.h"
#include "registry/Registry.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Each row pairs one script line with the words SplitScriptLine must return, or marks the line as
// refused. All rows share the same two variables.
TEST(ScriptLine, SplitsLikeAShellAndExpandsOnlyRootAndTmp) {
  // The space in TMP's value shows that an expanded value is not split again: ${TMP}/a.docx
  // without quotes must still come back as the one word "/t mp/a.docx", where a POSIX shell would
  // make two.
  const QHash<QString, QString> vars{{"ROOT", "/r"}, {"TMP", "/t mp"}};
  struct Row {
    QString line;
    QStringList words;
    bool refused = false;
  };
  // A # opens a comment only where a word would begin, so a#b stays whole while "# comment" after
  // it is dropped. Empty quotes still make a word, an empty one. Single quotes and a backslash
  // keep $ROOT literal; double quotes do not.
  const Row rows[] = {
      {"", {}},
      {"   # a comment", {}},
      {"type hello world", {"type", "hello", "world"}},
      {"type 'hello world'  x", {"type", "hello world", "x"}},
      {"type \"a \\\"b\\\" c\"", {"type", "a \"b\" c"}},
      {"open $ROOT/a.docx", {"open", "/r/a.docx"}},
      {"open ${TMP}/a.docx", {"open", "/t mp/a.docx"}},
      {"open \"$TMP/x y.docx\"", {"open", "/t mp/x y.docx"}},
      {"open '$ROOT/a'", {"open", "$ROOT/a"}},
      {"open \\$ROOT", {"open", "$ROOT"}},
      {"type a#b # comment", {"type", "a#b"}},
      {"type $ alone", {"type", "$", "alone"}},
      {"type ''", {"type", ""}},
      // What a shell would run or read is refused or kept literal.
      {"type $HOME", {}, true},
      {"type \"${PATH}\"", {}, true},
      {"type $(rm -rf /)", {"type", "$(rm", "-rf", "/)"}},
      {"type `id`; ls | cat > f", {"type", "`id`;", "ls", "|", "cat", ">", "f"}},
      {"type 'unclosed", {}, true},
      {"type ${ROOT", {}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line.toStdString());
    const host::ScriptWords w = host::SplitScriptLine(r.line, vars);
    // A non-empty error is what marks a refusal. Its wording is not compared here, only whether
    // there is one.
    EXPECT_EQ(!w.error.isEmpty(), r.refused) << w.error.toStdString();
    // The words of a refused line are not looked at, so nothing here fixes what the splitter
    // leaves in them.
    if (!r.refused) {
      EXPECT_EQ(w.words, r.words);
    }
  }
}

struct ScriptRun {
  int code;
  QString transcript;
};

// Runs a whole script inside the test process, with a string in place of standard input, and
// collects what would be printed. The text must be declared before the stream, which writes into
// it through a pointer.
ScriptRun RunText(const std::string& script) {
  std::istringstream in(script);
  QString text;
  QTextStream out(&text);
  host::HostOptions o;
  o.manualClock = true;
  const int code = host::RunScript(in, out, o);
  return {code, text};
}

// A failed command does not stop the script: after the second expect fails, new and quit still run
// and answer ok.
TEST(ScriptedMode, EveryCommandGetsOkAndTheBoxesTextsAreInTheTranscript) {
  QTemporaryDir dir;
  // The answer to the box is given before the command that raises it. The box's text then stands
  // in the transcript between the "> close" line and its ok.
  const ScriptRun r = RunText("# a demo\n"
                        "start\n"
                        "expect doc-open Document1\n"
                        "type Hello\n"
                        "answer confirm no\n"
                        "close\n"
                        "expect doc-open Document1\n"  // fails: it closed
                        "new\n"
                        "quit\n");
  // One failed command is enough for exit code 1, even though the script goes on to a successful
  // quit.
  EXPECT_EQ(r.code, 1) << r.transcript.toStdString();
  // Matching from the very first character also shows that the comment line is not echoed.
  EXPECT_TRUE(r.transcript.startsWith("> start\nok\n> expect doc-open Document1\nok\n")) << r.transcript.toStdString();
  EXPECT_TRUE(r.transcript.contains("> close\nbox: Do you want to save the changes you made to Document1?\nok\n"))
      << r.transcript.toStdString();
  EXPECT_TRUE(r.transcript.contains("> expect doc-open Document1\nerror: expected doc-open Document1\n"));
  EXPECT_TRUE(r.transcript.endsWith("> new\nok\n> quit\nok\n")) << r.transcript.toStdString();
}

TEST(ScriptedMode, ExitCodes) {
  struct Row {
    const char* script;
    int code;
    const char* inTranscript;
  };
  // Several scripts have no quit: the end of the input ends the run as well, and an earlier error
  // still gives 1. In the last row the 0 proves that frobnicate was not reached, since the second
  // row shows that it would have given 1.
  const Row rows[] = {
      {"start\nexpect doc-open Document1\nquit\n", 0, "> quit\nok\n"},
      {"start\nfrobnicate\nquit\n", 1, "error: unknown command frobnicate"},
      {"start\nexpect frobnicated x\n", 1, "error: unknown predicate frobnicated"},
      {"start\nexpect control-exists Nothing/There\n", 1, "error: expected control-exists Nothing/There"},
      {"type before start\n", 1, "error: no document is open"},
      {"start\nopen $HOME/x.docx\n", 1, "error: unknown variable $HOME"},
      {"start\nwait doc-open Document2 100\n", 1, "did not come within 100 ms"},
      // A require that does not hold ends the script there, successfully.
      {"start\nrequire control-exists Nowhere/Button \"the Nowhere button\"\nfrobnicate\n", 0,
       "note: the Nowhere button\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script);
    const ScriptRun r = RunText(row.script);
    EXPECT_EQ(r.code, row.code) << r.transcript.toStdString();
    EXPECT_TRUE(r.transcript.contains(row.inTranscript)) << r.transcript.toStdString();
  }
}

// The new document has no file yet, so save brings up Save As. With no answer prepared, the
// command must fail instead of waiting for one.
TEST(ScriptedMode, AnUnansweredDialogIsAnErrorOfItsCommand) {
  const ScriptRun r = RunText("start\nsave\nquit\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.transcript.contains("> save\ndialog nobody answered: Save As\nerror: ")) << r.transcript.toStdString();
}

// ---------------------------------------------------------------- with the test add-in

// The test add-in registered for the user in the program's root while a
// test runs; its switches cleared before and after.
class ScriptWithAddin : public ::testing::Test {
protected:
  // Switches left by an interrupted run are removed before the add-in is registered. If the
  // registration fails, the fatal assertion skips the test body, but TearDown still runs.
  void SetUp() override {
    Clean();
    com::Trace::Clear();
    ASSERT_EQ(hosttest::HostFixture::RunRegsvr(), 0);
  }
  void TearDown() override {
    hosttest::HostFixture::RunRegsvr(true);
    Clean();
  }
  static void Clean() {
    qn::TRegistry reg;
    reg.DeleteKey(testaddin::SwitchKey());
  }
  // The transcript's part from the command's line to its answer.
  static QString Answer(const QString& transcript, const QString& command) {
    // This finds the first occurrence, so a command given twice in one script would yield its
    // first answer both times. The line end in the pattern keeps a command from matching a longer
    // one that begins the same way.
    const qsizetype at = transcript.indexOf("> " + command + "\n");
    if (at < 0) return {};
    // Lines between the command and its answer, such as "menu: Say | Later", are passed over here
    // and so stay in the returned part.
    const qsizetype answer = transcript.indexOf(QRegularExpression("\n(ok|error: [^\n]*)\n"), at);
    if (answer < 0) return {};
    // The match begins at the line end before the answer, so the search for the answer's own line
    // end starts one further on. For "> quit\nok\n" at 0 the match is at 6, the closing line end
    // at 9, and the length 10.
    return transcript.mid(at, transcript.indexOf('\n', answer + 1) + 1 - at);
  }
};

TEST_F(ScriptWithAddin, APanesWidgetsAreReachedByTheirPathsAndMissesSayWhy) {
  struct Row {
    const char* command;
    const char* answer;  // the lines after "> command"
    const char* traced;  // the add-in's trace line, if any
  };
  // The commands here must differ from one another, because Answer looks them up by their text. A
  // null trace means that the command must leave no click, menu or tree line.
  const Row rows[] = {
      {"click frmTest/btnSay", "ok", "click frmTest/btnSay"},
      {"click TTestRight/frmTest/btnSay", "ok", "click frmTest/btnSay"},
      // The drop-down shows its items and is closed again; choose picks one.
      {"click frmTest/btnMenu", "menu: Say | Later\nok", nullptr},
      {"choose frmTest/btnMenu Say", "ok", "menu Say"},
      {"choose frmTest/btnMenu Later", "error: no enabled item Later in the menu of frmTest/btnMenu", nullptr},
      {"click frmTest/btnNope", "error: no such control: frmTest/btnNope", nullptr},
      {"click frmTest/btnHidden", "error: not shown: frmTest/btnHidden", nullptr},
      {"click frmTest/btnOff", "error: not enabled: frmTest/btnOff", nullptr},
      {"click Nowhere", "error: no such control: Nowhere", nullptr},
      // The add-in's ribbon control by id and by caption path.
      {"click btnSay", "ok", "click btnSay"},
      {"click Test/Panes/Say", "ok", "click btnSay"},
      // A row by its path in the tree, whichever level it is on.
      {"select-item frmTest/treeTest Drafts \"A clipping\"", "ok", "tree Drafts/A clipping"},
      {"select-item frmTest/treeTest Drafts \"Chapter One\" Scene", "ok", "tree Drafts/Chapter One/Scene"},
      {"select-item frmTest/treeTest Inbox \"A clipping\"", "ok", "tree Inbox/A clipping"},
      {"select-item frmTest/treeTest Inbox Scene", "error: no item Inbox > Scene in frmTest/treeTest", nullptr},
      {"select-item frmTest/treeNope Inbox", "error: no such control: frmTest/treeNope", nullptr},
      // The keys a pane's actions bind are offered, others are not.
      {"expect shortcut-offered Ctrl+Alt+T", "ok", nullptr},
      {"expect shortcut-offered Ctrl+Shift+PgDn", "ok", nullptr},
      {"expect shortcut-offered Ctrl+Alt+Y", "error: expected shortcut-offered Ctrl+Alt+Y", nullptr},
  };
  // All rows go into one script and so meet the same running host; a row sees whatever the rows
  // before it left behind.
  std::string script = "start\n";
  for (const Row& r : rows) script += std::string(r.command) + "\n";
  script += "quit\n";
  const ScriptRun run = RunText(script);
  EXPECT_EQ(run.code, 1) << run.transcript.toStdString();  // the rows that fail on purpose
  for (const Row& r : rows) {
    SCOPED_TRACE(r.command);
    EXPECT_EQ(Answer(run.transcript, r.command), QStringLiteral("> %1\n%2\n").arg(r.command, r.answer))
        << run.transcript.toStdString();
  }
  QStringList expectedTrace;
  for (const Row& r : rows)
    if (r.traced) expectedTrace << r.traced;
  QStringList clicks;
  // Comparing the filtered trace as a whole list checks the order too, and that refused commands,
  // such as the click on btnOff, did not reach the add-in's handlers.
  for (const QString& l : testaddin::TraceLines())
    if (l.startsWith("click ") || l.startsWith("menu ") || l.startsWith("tree ")) clicks << l;
  EXPECT_EQ(clicks, expectedTrace);
  EXPECT_TRUE(run.transcript.endsWith("> quit\nok\n")) << run.transcript.toStdString();
}

TEST_F(ScriptWithAddin, APaneIsVisibleOnlyWhileItsRegionShowsIt) {
  testaddin::SetSwitch("CloseToStrip", 1);
  const ScriptRun run = RunText(
      "start\n"
      "expect pane-visible TTestRight\n"
      "expect pane-visible TTestLeft\n"     // minimized to its bar: not visible
      "pane-restore TTestLeft\n"
      "expect pane-visible TTestLeft\n"
      "pane-close TTestRight\n"             // hidden to its strip, the pane still visible to itself
      "expect pane-visible TTestRight\n"
      "expect shortcut-offered Ctrl+Alt+T\n"  // its keys went with it
      "pane-restore TTestRight\n"
      "expect pane-visible TTestRight\n"
      "quit\n");
  // Three of the expects fail: the minimized left pane, the closed right pane, and the shortcut
  // that is no longer offered.
  EXPECT_EQ(run.code, 1);
  const QString t = run.transcript;
  // One unbroken string is matched, so the answers must come in this order with no other line
  // between them.
  EXPECT_TRUE(t.contains("> expect pane-visible TTestRight\nok\n> expect pane-visible TTestLeft\n"
                         "error: expected pane-visible TTestLeft\n> pane-restore TTestLeft\nok\n"
                         "> expect pane-visible TTestLeft\nok\n> pane-close TTestRight\nok\n"
                         "> expect pane-visible TTestRight\nerror: expected pane-visible TTestRight\n"
                         "> expect shortcut-offered Ctrl+Alt+T\nerror: expected shortcut-offered Ctrl+Alt+T\n"
                         "> pane-restore TTestRight\nok\n> expect pane-visible TTestRight\nok\n"))
      << t.toStdString();
}

TEST_F(ScriptWithAddin, OneQuitWaitsForACloseTheAddinCarriesOutItselfAndACancelSaysWhichDocument) {
  testaddin::SetSwitch("CloseLater", 1);
  com::Trace::Clear();
  // Document1 comes with start. The number of a closed document is not used again: after Document2
  // is closed, the next new one is Document3, so quit has Document3 and Document1 left to close.
  ScriptRun run = RunText("start\nnew\nclose Document2\nnew\nquit\n");
  EXPECT_EQ(run.code, 0) << run.transcript.toStdString();
  EXPECT_TRUE(run.transcript.endsWith("> quit\nok\n")) << run.transcript.toStdString();
  const QStringList trace = testaddin::TraceLines();
  EXPECT_TRUE(trace.contains("close later Document2")) << trace.join('\n').toStdString();
  EXPECT_TRUE(trace.contains("close later Document3"));
  EXPECT_TRUE(trace.contains("close later Document1"));
  // The add-in must be torn down after all its delayed closes, and the count below shows that
  // waiting for them does not announce the quit a second time.
  EXPECT_EQ(trace.last(), "OnDestroy");
  EXPECT_EQ(trace.count("Quit"), 1);

  // Switches outlast a run, so the first must be turned off by hand before the second case; Clean
  // comes only at the end of the test.
  testaddin::SetSwitch("CloseLater", 0);
  testaddin::SetSwitch("CancelClose", 1);
  // A refused quit leaves the host running: the next command is still read, and it finds Document2
  // open.
  run = RunText("start\nnew\nquit\nclose Document2\n");
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.transcript.contains(
      "> quit\nerror: Document2 refused to close (its close was cancelled); Word did not quit\n"
      "> close Document2\nerror: Document2 refused to close (its close was cancelled)\n"))
      << run.transcript.toStdString();
}

TEST(ScriptedMode, TheProgramReadsItsScriptFromStandardInputAndEndsWithItsCode) {
  struct Row {
    QByteArray script;
    int code;
  };
  const Row rows[] = {{"start\nexpect doc-open Document1\nquit\n", 0}, {"start\nfrobnicate\n", 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script.toStdString());
    QProcess p;
    // The same mode is now tried through the real program, where the script comes through a pipe
    // and the result is the process's exit code.
    p.start(QStringLiteral(QN_WORDHOST), {"--manual-clock", "--script", "-"});
    ASSERT_TRUE(p.waitForStarted());
    p.write(row.script);
    // Closing the channel gives the program its end of input. The second script has no quit, so
    // without this the program would keep waiting for another line.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray transcript = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), row.code) << transcript.toStdString();
    EXPECT_TRUE(transcript.startsWith("> start\nok\n")) << transcript.toStdString();
  }
}

}  // namespace
