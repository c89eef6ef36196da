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
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(ScriptLine, SplitsLikeAShellAndExpandsOnlyRootAndTmp) {
  const QHash<QString, QString> vars{{"ROOT", "/r"}, {"TMP", "/t mp"}};
  struct Row {
    QString line;
    QStringList words;
    bool refused = false;
  };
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
    EXPECT_EQ(!w.error.isEmpty(), r.refused) << w.error.toStdString();
    if (!r.refused) {
      EXPECT_EQ(w.words, r.words);
    }
  }
}

struct ScriptRun {
  int code;
  QString transcript;
};

ScriptRun RunText(const std::string& script) {
  std::istringstream in(script);
  QString text;
  QTextStream out(&text);
  host::HostOptions o;
  o.manualClock = true;
  const int code = host::RunScript(in, out, o);
  return {code, text};
}

TEST(ScriptedMode, EveryCommandGetsOkAndTheBoxesTextsAreInTheTranscript) {
  QTemporaryDir dir;
  const ScriptRun r = RunText("# a demo\n"
                        "start\n"
                        "expect doc-open Document1\n"
                        "type Hello\n"
                        "answer confirm no\n"
                        "close\n"
                        "expect doc-open Document1\n"  // fails: it closed
                        "new\n"
                        "quit\n");
  EXPECT_EQ(r.code, 1) << r.transcript.toStdString();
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
};

TEST_F(ScriptWithAddin, OneQuitWaitsForACloseTheAddinCarriesOutItselfAndACancelSaysWhichDocument) {
  testaddin::SetSwitch("CloseLater", 1);
  com::Trace::Clear();
  ScriptRun run = RunText("start\nnew\nclose Document2\nnew\nquit\n");
  EXPECT_EQ(run.code, 0) << run.transcript.toStdString();
  EXPECT_TRUE(run.transcript.endsWith("> quit\nok\n")) << run.transcript.toStdString();
  const QStringList trace = testaddin::TraceLines();
  EXPECT_TRUE(trace.contains("close later Document2")) << trace.join('\n').toStdString();
  EXPECT_TRUE(trace.contains("close later Document3"));
  EXPECT_TRUE(trace.contains("close later Document1"));
  EXPECT_EQ(trace.last(), "OnDestroy");
  EXPECT_EQ(trace.count("Quit"), 1);

  testaddin::SetSwitch("CloseLater", 0);
  testaddin::SetSwitch("CancelClose", 1);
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
    p.start(QStringLiteral(QN_WORDHOST), {"--manual-clock", "--script", "-"});
    ASSERT_TRUE(p.waitForStarted());
    p.write(row.script);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray transcript = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), row.code) << transcript.toStdString();
    EXPECT_TRUE(transcript.startsWith("> start\nok\n")) << transcript.toStdString();
  }
}

}  // namespace
