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

  void addProgram(const QString& name, int exitCode = 0) {
    const QString path = build.filePath("bin/" + name);
    qntest::WriteFile(path, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n"
                                           "printf '%s\\n' \"$QN_PLATFORM_ROOT\" \"$QT_QPA_PLATFORM\" > \"$0.env\"\n"
                                           "echo \"> start\"; echo ok\nexit %1\n")
                                .arg(exitCode)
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
    EXPECT_EQ(args, (QStringList{"--manual-clock", "--screenshot-dir", args.value(2), "--script",
                                 QStringLiteral(QN_SCRIPTS_DIR "/demo.qnscript")}));
    const QStringList env = QString::fromUtf8(qntest::ReadFile(build.filePath("bin/qn-wordhost.env"))).split('\n');
    // A new temporary root, gone once the demo ended; offscreen Qt.
    EXPECT_TRUE(env.value(0).contains("qn-demo-")) << env.value(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(env.value(0)));
    EXPECT_EQ(env.value(1), "offscreen");
    EXPECT_FALSE(started("qn-regsvr32"));  // the demo registers in its own root
  }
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

TEST_F(StartHost, AHostWithoutTheAddinStartsAlone) {
  addProgram("qn-wordhost");
  addProgram("qn-regsvr32");
  const Result r = run(true, {"/docs/a.docx"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(started("qn-regsvr32"));
  EXPECT_EQ(args("qn-wordhost"), "/docs/a.docx\n");
}

}  // namespace
