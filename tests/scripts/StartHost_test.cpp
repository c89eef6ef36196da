/*
 * Runs start-host.sh with bash against a temporary build folder whose programs are small shell
 * scripts. Each of those records its arguments and two environment variables in files beside
 * itself, and the tests judge the script by these records, its exit code and its output. What a
 * test adds to the folder before calling run, together with the display flag, selects the path the
 * script takes.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// A build folder with stand-ins for the programs that record their
// arguments (one per line) next to themselves.
class StartHost : public ::testing::Test {
protected:
  QTemporaryDir build;

  // aWork: more shell lines the stand-in runs before it ends.
  void addProgram(const QString& name, int exitCode = 0, const QString& aWork = {}) {
    const QString path = build.filePath("bin/" + name);
    qntest::WriteFile(path, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n"
                                           "printf '%s\\n' \"$QN_PLATFORM_ROOT\" \"$QT_QPA_PLATFORM\" > \"$0.env\"\n"
                                           "echo \"> start\"; echo ok\n%2\nexit %1\n")
                                .arg(exitCode)
                                .arg(aWork)
                                .toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  void addAddin() { qntest::WriteFile(build.filePath("lib/Inkharbor64.so"), "a library"); }
  QString args(const QString& program) { return QString::fromUtf8(qntest::ReadFile(build.filePath("bin/" + program + ".args"))); }
  bool started(const QString& program) { return QFile::exists(build.filePath("bin/" + program + ".args")); }

  struct Result {
    int exitCode;
    QString out;
  };
  Result run(bool display, const QStringList& files = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    if (display) env.insert("DISPLAY", ":77");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start("bash", QStringList{QStringLiteral(QN_SCRIPTS_DIR "/start-host.sh"), build.path()} + files);
    EXPECT_TRUE(p.waitForFinished(60000));
    // Standard output comes first and standard error after it, so the text does not show how the
    // two were interleaved; look for passages that lie within one stream.
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError())};
  }
};

TEST_F(StartHost, WithoutAHostOrADisplayItNamesTheManagerAndExits2) {
  addProgram("QuillnestAddinManager");
  const Result r = run(false);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.out.contains("The Word stand-in host program is not built yet")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("xvfb-run -a " + build.filePath("bin/QuillnestAddinManager"))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("bash scripts/test.sh"));
  EXPECT_FALSE(started("QuillnestAddinManager"));
}

TEST_F(StartHost, WithoutAHostButWithADisplayItStartsTheManager) {
  addProgram("QuillnestAddinManager");
  const Result r = run(true);
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  EXPECT_TRUE(started("QuillnestAddinManager"));
}

TEST_F(StartHost, WithADisplayItRegistersForTheUserAndStartsTheHostWithTheFiles) {
  addProgram("qn-wordhost");
  addProgram("qn-regsvr32");
  addAddin();
  const Result r = run(true, {"/docs/a.docx", "/docs/b c.docx"});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  EXPECT_EQ(qntest::ReadFile(build.filePath("lib/Inkharbor64.ini")), "[CONFIG]\nPRIVILEGES=USER\n");
  // The exact comparison also proves that the library path was passed as one argument after /s,
  // and that nothing followed it.
  EXPECT_EQ(args("qn-regsvr32"), "/s\n" + build.filePath("lib/Inkharbor64.so") + "\n");
  EXPECT_EQ(args("qn-wordhost"), "/docs/a.docx\n/docs/b c.docx\n");
}

TEST_F(StartHost, WithoutADisplayItNamesTheXvfbCommandAndRunsTheDemoHeadless) {
  addProgram("qn-wordhost");
  addProgram("qn-regsvr32");
  addAddin();
  for (int exitCode : {0, 3}) {
    SCOPED_TRACE(exitCode);
    addProgram("qn-wordhost", exitCode);
    const Result r = run(false, {"/docs/a.docx"});
    EXPECT_EQ(r.exitCode, exitCode) << r.out.toStdString();  // the demo's
    EXPECT_TRUE(r.out.contains("needs a display")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("xvfb-run -a -s \"-screen 0 1280x800x24\" bash scripts/run.sh --screenshot shot.png"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("> start\nok\n")) << r.out.toStdString();  // the transcript
    const QStringList args = this->args("qn-wordhost").split('\n', Qt::SkipEmptyParts);
    // The screenshot folder is not known beforehand, so args.value(2) stands on both sides and
    // only its position is checked. value() gives an empty string when the list is too short, and
    // the comparison then fails instead of the test crashing. The full list also shows that
    // /docs/a.docx is not handed to the demo.
    EXPECT_EQ(args, (QStringList{"--manual-clock", "--screenshot-dir", args.value(2), "--script",
                                 QStringLiteral(QN_SCRIPTS_DIR "/demo.qnscript")}));
    const QStringList env = QString::fromUtf8(qntest::ReadFile(build.filePath("bin/qn-wordhost.env"))).split('\n');
    // A new temporary root, gone once the demo ended; offscreen Qt.
    EXPECT_TRUE(env.value(0).contains("qn-demo-")) << env.value(0).toStdString();
    // The name check above keeps this one meaningful, since an empty path would not exist either.
    EXPECT_FALSE(QFileInfo::exists(env.value(0)));
    EXPECT_EQ(env.value(1), "offscreen");
    EXPECT_FALSE(started("qn-regsvr32"));  // the demo registers in its own root
  }
}

TEST_F(StartHost, TheDemosProjectIsPrintedAsItsProjectRowAndOutline) {
  // The demo's host leaves a project file and its working document (a zip,
  // with null bytes) in the root's temporary folder.
  addProgram("qn-wordhost", 0,
             "mkdir -p \"$QN_PLATFORM_ROOT/tmp\"\n"
             "sqlite3 \"$QN_PLATFORM_ROOT/tmp/Demo.qnprj\" \""
             "CREATE TABLE Project (ProjectTitle TEXT, LastSelectedDoc INTEGER);"
             "INSERT INTO Project VALUES ('Demo', 3);"
             "CREATE TABLE Docs (DocId INTEGER, ParentId INTEGER, Idx INTEGER, DocType INTEGER);"
             "INSERT INTO Docs VALUES (3, -1, 1, 2), (2, -1, 0, 5);"
             "CREATE VIRTUAL TABLE DocsFTS USING fts4(Title);"
             "INSERT INTO DocsFTS (rowid, Title) VALUES (2, 'Inbox'), (3, 'Drafts Folder');\"\n"
             "printf 'PK\\003\\004\\000\\000zip' > \"$QN_PLATFORM_ROOT/tmp/Demo_QNTempWorking.docx\"\n");
  addAddin();
  const Result r = run(false);
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("Rows of Demo.qnprj, read with sqlite3 -readonly:\n"
                             "-- Project\nProjectTitle|LastSelectedDoc\nDemo|3\n"
                             "-- Docs (the outline, with the titles of DocsFTS)\n"
                             "DocId|ParentId|Idx|DocType|Title\n2|-1|0|5|Inbox\n3|-1|1|2|Drafts Folder\n"))
      << r.out.toStdString();
  // The working document lies in the same folder but must not be printed as a database. Bash warns
  // about a null byte when a command substitution captures one, and run includes standard error,
  // so such a warning would show here.
  EXPECT_FALSE(r.out.contains("Rows of Demo_QNTempWorking.docx")) << r.out.toStdString();
  EXPECT_FALSE(r.out.contains("null byte")) << r.out.toStdString();
}

TEST_F(StartHost, AFailedRegistrationStartsNoHost) {
  addProgram("qn-wordhost");
  addProgram("qn-regsvr32", 5);
  addAddin();
  const Result r = run(true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.contains("Registering")) << r.out.toStdString();
  EXPECT_FALSE(started("qn-wordhost"));
}

// The registration program is present and only the library is missing, which shows that the
// library decides whether registration runs.
TEST_F(StartHost, AHostWithoutTheAddinStartsAlone) {
  addProgram("qn-wordhost");
  addProgram("qn-regsvr32");
  const Result r = run(true, {"/docs/a.docx"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(started("qn-regsvr32"));
  EXPECT_EQ(args("qn-wordhost"), "/docs/a.docx\n");
}

}  // namespace
