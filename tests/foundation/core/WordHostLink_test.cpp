// The lines between the Word stand-in host and its clients, the socket's
// name and folder, and the launcher's way to a host when none runs in the
// process: what a request may carry, and which program is started.
#include "SysUtilsU.h"
#include "paths/PlatformPaths.h"
#include "registry/Registry.h"
#include "shell/Launcher.h"
#include "shell/PrivateFolder.h"
#include "shell/WordHostLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Gives each test its own temporary folder, which is removed together with the fixture. Path only
// builds a name inside it, while File also creates the file, so a test can name a document that
// does not exist.
class OpenRequests : public ::testing::Test {
protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString File(const QString& name) const { return qntest::WriteFile(Path(name), "x"); }
  QTemporaryDir dir;
};

TEST_F(OpenRequests, OnlyAnAbsolutePathToAnExistingDocumentIsTaken) {
  const QString doc = File("Chapter 1.docx");
  const QString upper = File("Notes.RTF");
  const QString exe = File("setup.exe");
  // Only the last extension counts, so a document's extension in the middle of the name does not
  // help.
  const QString twice = File("a.docx.exe");
  // The folder and the pipe both carry a document's extension, so only a check for a regular file
  // can refuse them. Opening a pipe to read could block until somebody writes to it.
  QDir().mkpath(Path("folder.docx"));
  ::mkfifo(QFile::encodeName(Path("pipe.docx")).constData(), 0600);
  // Each row sets either path or error. The path is compared for refused rows too, so a refusal
  // must also leave Path empty.
  struct Row {
    QByteArray received;
    QString path;   // taken
    QString error;  // or refused with this text in the reason
  };
  // The filler alone is as long as the limit, so the JSON around it takes the message over.
  const QByteArray big(qn::kWordHostMessageMaxBytes, 'a');
  // Rows written out by hand carry requests in a form the encoder is not used for here. The last
  // two concern framing: a line without its newline is refused, and two requests in one message
  // are refused together, without the first being taken.
  const std::vector<Row> rows = {
      {qn::EncodeOpenRequest(doc), doc, {}},
      {qn::EncodeOpenRequest(upper), upper, {}},
      // The path as the system reads it: no folder "sub", so no file.
      {qn::EncodeOpenRequest(dir.path() + "/sub/../Chapter 1.docx"), {}, "does not exist"},
      {"{\"open\": \"Chapter 1.docx\"}\n", {}, "not absolute"},
      {qn::EncodeOpenRequest(Path("missing.docx")), {}, "does not exist"},
      {qn::EncodeOpenRequest(exe), {}, "Not a document"},
      {qn::EncodeOpenRequest(twice), {}, "Not a document"},
      {qn::EncodeOpenRequest(Path("folder.docx")), {}, "Not a file"},
      {qn::EncodeOpenRequest(Path("pipe.docx")), {}, "Not a file"},
      {qn::EncodeOpenRequest(""), {}, "No document"},
      {"{\"open\": \"" + big + ".docx\"}\n", {}, "larger than 64 KiB"},
      {"{\"close\": \"" + doc.toUtf8() + "\"}\n", {}, "Only the open command"},
      {"{\"open\": \"" + doc.toUtf8() + "\", \"then\": \"quit\"}\n", {}, "Only the open command"},
      {"{\"open\": 7}\n", {}, "needs the path"},
      {"[\"open\"]\n", {}, "not a JSON object"},
      {"open " + doc.toUtf8() + "\n", {}, "not a JSON object"},
      {qn::EncodeOpenRequest(doc).chopped(1), {}, "not a complete line"},
      {qn::EncodeOpenRequest(doc) + qn::EncodeOpenRequest(doc), {}, "one request"},
  };
  for (const Row& row : rows) {
    // One row is longer than 64 KiB, so only its beginning goes into the trace.
    SCOPED_TRACE(row.received.left(200).toStdString());
    const qn::TOpenRequest request = qn::DecodeOpenRequest(row.received);
    EXPECT_EQ(request.Path, row.path);
    if (row.error.isEmpty())
      EXPECT_TRUE(request.Error.isEmpty()) << request.Error.toStdString();
    else
      EXPECT_TRUE(request.Error.contains(row.error)) << request.Error.toStdString();
  }
}

TEST_F(OpenRequests, AnyPathTravelsOnOneLine) {
  // The newline ends a request, yet a file name may contain one. JSON escapes it, together with
  // the quote and the backslash, so the only raw newline in the line is the last byte.
  const QString odd = File("quote \" back \\ new\nline é.docx");
  const QByteArray line = qn::EncodeOpenRequest(odd);
  EXPECT_EQ(line.count('\n'), 1);
  EXPECT_TRUE(line.endsWith('\n'));
  EXPECT_EQ(qn::DecodeOpenRequest(line).Path, odd);
}

TEST(OpenAnswers, YesNoAndNonsense) {
  QString error;
  // An empty reason encodes a yes. Any other text is a refusal, and the decoder hands that text
  // back through the error pointer.
  EXPECT_EQ(qn::DecodeOpenAnswer(qn::EncodeOpenAnswer({}), &error), qn::TOpenForward::Accepted);
  EXPECT_EQ(qn::EncodeOpenAnswer({}), "{\"ok\":true}\n");
  EXPECT_EQ(qn::DecodeOpenAnswer(qn::EncodeOpenAnswer("The file does not exist: /a.docx"), &error),
            qn::TOpenForward::Refused);
  EXPECT_EQ(error, "The file does not exist: /a.docx");
  // An answer that cannot be understood is Failed, not Refused. The samples are a missing newline,
  // "ok" with the wrong type, "ok" absent, text that is not JSON, and no bytes.
  for (const QByteArray& nonsense : {QByteArray("{\"ok\":true}"), QByteArray("{\"ok\":\"yes\"}\n"),
                                     QByteArray("{}\n"), QByteArray("ok\n"), QByteArray()}) {
    // Cleared in each pass, so the text left by an earlier answer cannot satisfy the check below.
    error.clear();
    EXPECT_EQ(qn::DecodeOpenAnswer(nonsense, &error), qn::TOpenForward::Failed) << nonsense.toStdString();
    EXPECT_TRUE(error.contains("nonsense")) << error.toStdString();
  }
}

TEST(WordHostServer, OneNamePerRoot) {
  QTemporaryDir a, b;
  EXPECT_EQ(qn::WordHostServerName(""), "qn-wordhost-default");
  const QString name = qn::WordHostServerName(a.path());
  EXPECT_TRUE(QRegularExpression("^qn-wordhost-[0-9a-f]{16}$").match(name).hasMatch()) << name.toStdString();
  EXPECT_NE(name, qn::WordHostServerName(b.path()));
  // The same folder named another way is the same root.
  EXPECT_EQ(qn::WordHostServerName(a.path() + "/"), name);
  // No folder "x" exists there, so looking the path up on disk as written would fail; the ".." has
  // to be resolved in the text of the path.
  EXPECT_EQ(qn::WordHostServerName(a.path() + "/x/.."), name);
  // The link lies in another folder and has another name, so the names agree only if links are
  // followed before the name is formed.
  ASSERT_TRUE(QFile::link(a.path(), b.filePath("link")));
  EXPECT_EQ(qn::WordHostServerName(b.filePath("link")), name);
  // The current root's socket carries the current root's name.
  EXPECT_TRUE(qn::WordHostServerPath().endsWith("/" + qn::WordHostServerName(qn::PlatformRoot())));
}

// The socket's folder is this user's alone; when it is open to others no
// socket there is used, and the launcher does not try one.
TEST(WordHostServer, LivesInAPrivateFolder) {
  QTemporaryDir runtime;
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  // Nothing in the test creates the folder "quillnest", so asking for the path must create it,
  // with access for the owner only.
  const QString path = qn::WordHostServerPath();
  EXPECT_EQ(QFileInfo(path).absolutePath(), runtime.filePath("quillnest"));
  struct stat st{};
  ASSERT_EQ(::stat(QFile::encodeName(runtime.filePath("quillnest")).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  ASSERT_EQ(::chmod(QFile::encodeName(runtime.filePath("quillnest")).constData(), 0755), 0);
  EXPECT_THROW(qn::WordHostServerPath(), EOSError);
  QString error;
  // The failure does not reach the caller as an exception here: it is reported as NoHost, with the
  // reason in the error text.
  EXPECT_EQ(qn::SendOpenToRunningHost("/a.docx", &error), qn::TOpenForward::NoHost);
  EXPECT_TRUE(error.contains("not a private folder")) << error.toStdString();
  qputenv("XDG_RUNTIME_DIR", saved);
  // qputenv with an empty value leaves the variable set but empty, so a variable that was unset
  // before has to be removed again.
  if (saved.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
}

// Adds the settings that decide how a document is opened to the temporary folder of OpenRequests.
// Both reach beyond a single test: the route in this process and the registered program.
class HostProgram : public OpenRequests {
protected:
  // An empty route keeps this process from serving the open itself. The previous route is kept for
  // TearDown, which also deletes the registration, since it would name a file in a folder that is
  // about to vanish.
  void SetUp() override { FPreviousRoute = qn::SetDocumentOpenRoute({}); }
  void TearDown() override {
    qn::SetDocumentOpenRoute(FPreviousRoute);
    RegisterWord({});
  }
  // An empty program removes the registration. Otherwise the path is written under the empty value
  // name, the key's default value, which is where Windows keeps the program of an App Paths entry.
  static void RegisterWord(const QString& program) {
    qn::TRegistry reg(qn::TRegRoot::LocalMachine);
    const QString key = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\winword.exe";
    if (program.isEmpty()) {
      reg.DeleteKey(key);
      return;
    }
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString(QString(), program);
  }
  // The file has the host's own name, and the caller chooses the permissions, so that a host that
  // cannot be executed can be made as well.
  QString Program(const QString& folder, QFile::Permissions permissions) const {
    const QString path = qntest::WriteFile(Path(folder + "/qn-wordhost"), "#!/bin/sh\n");
    QFile::setPermissions(path, permissions);
    return path;
  }
  // The expected fallback depends on the build folder: the host beside the test program if it is
  // there and executable, otherwise an empty path.
  static QString Beside() {
    const QFileInfo fi(QCoreApplication::applicationDirPath() + "/qn-wordhost");
    return fi.isFile() && fi.isExecutable() ? fi.filePath() : QString();
  }
  qn::TDocumentOpenRoute FPreviousRoute;
};

TEST_F(HostProgram, TheRegisteredHostProgramElseTheOneBesideThisProgram) {
  const QFile::Permissions run = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  const QString registered = Program("a", run);
  RegisterWord(registered);
  EXPECT_EQ(qn::WordHostProgram(), registered);
  // Not the host program: a program that ran a host inside itself, a file
  // that cannot run, nothing there.
  for (const QString& other : {qntest::WriteFile(Path("b/tests"), "x"), Program("c", QFile::ReadOwner),
                               Path("d/qn-wordhost"), Path("a")}) {
    // Made executable so that only its name rules it out. Of the others, one lacks the right to
    // execute, one does not exist and one is a folder.
    QFile::setPermissions(Path("b/tests"), run);
    RegisterWord(other);
    EXPECT_EQ(qn::WordHostProgram(), Beside()) << other.toStdString();
  }
}

// No route in this process and no host of this root running: the host
// program is started with the document, or the open fails.
TEST_F(HostProgram, TheLauncherStartsTheHostWhenNoneRuns) {
  const QString host = Program("bin", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  RegisterWord(host);
  // The semicolon and the blanks would split the name in a shell. It has to arrive as one
  // argument.
  const QString doc = File("My file; rm -rf x.docx");
  const QString pdf = File("Notes.pdf");
  QStringList started;
  bool starts = true;
  // The first argument takes the place of starting a process: it records the program and its
  // arguments and returns whatever "starts" holds at that moment. Captured by reference, the flag
  // can make the same launcher fail later on.
  qn::TDesktopLauncher launcher(
      [&](const QString& program, const QStringList& args) {
        started << program + " | " + args.join(" | ");
        return starts;
      },
      {"/usr/bin/xdg-open"});

  EXPECT_EQ(launcher.Open(doc), qn::SE_OK);
  EXPECT_EQ(launcher.Open(pdf), qn::SE_OK);
  starts = false;
  // When the host does not start, the launcher reports the failure and does not hand the document
  // to xdg-open; the log below has just one more entry for the host.
  EXPECT_EQ(launcher.Open(doc), qn::SE_ERR_NOASSOC);
  EXPECT_EQ(started, QStringList({host + " | " + doc, "/usr/bin/xdg-open | " + pdf, host + " | " + doc}));
}

}  // namespace
