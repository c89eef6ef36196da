// Documents from outside the host: the shell's open verb in the host's own
// process, a second qn-wordhost of the same user and root handing its files
// over, the launcher of a program without a host, and the requests the
// host's socket refuses. The first host runs in this process (its events
// are seen through the test add-in); the others are real processes.
#include "HostFixture.h"

#include "MergeSources.h"
#include "shell/Launcher.h"
#include "shell/PrivateFolder.h"
#include "shell/WordHostLink.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <future>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hosttest {
namespace {

class ShellRouteTest : public HostFixture {
protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString Saved(const QString& name) const {
    wordtest::sources::WritePlain(Path(name), {"One", "Two"});
    return Path(name);
  }
  QStringList DocumentNames() const {
    QStringList names;
    for (int i = 1; i <= App()->Documents()->Count(); ++i) names << Doc(i)->Name();
    return names;
  }
  bool Opened(const QString& name) const {
    return qntest::WaitUntil([&] { return AddinTrace().contains("DocumentOpen " + name); });
  }

  // qn-wordhost with args, offscreen, in root (this program's by default).
  std::unique_ptr<QProcess> StartHost(const QStringList& args, const QString& root = {}, const QString& cwd = {}) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!root.isEmpty()) env.insert("QN_PLATFORM_ROOT", root);
    p->setProcessEnvironment(env);
    if (!cwd.isEmpty()) p->setWorkingDirectory(cwd);
    p->start(QN_WORDHOST, args);
    return p;
  }
  // Waits while this host's loop runs (its server answers meanwhile).
  static bool Ended(QProcess& p) {
    return qntest::WaitUntil([&] { return p.state() == QProcess::NotRunning; }, 60000);
  }
  static void Kill(QProcess& p) {
    p.kill();
    Ended(p);
  }

  // Sends bytes to the socket of the host of this root, as another program
  // would, and returns the answer line.
  static QByteArray Ask(const QByteArray& bytes, const QString& server = qn::WordHostServerPath()) {
    QLocalSocket socket;
    socket.connectToServer(server);
    qntest::WaitUntil([&] { return socket.state() != QLocalSocket::ConnectingState; });
    if (socket.state() != QLocalSocket::ConnectedState) return "no connection";
    socket.write(bytes);
    QByteArray answer;
    qntest::WaitUntil([&] {
      answer += socket.readAll();
      return answer.contains('\n') || socket.state() == QLocalSocket::UnconnectedState;
    });
    return answer + socket.readAll();
  }

  QTemporaryDir dir;
};

TEST_F(ShellRouteTest, ShellOpenReturnsBeforeDocumentOpenWhichFollowsOnTheNextPass) {
  Start();
  const QString path = Saved("a.docx");
  QStringList started;
  qn::TDesktopLauncher launcher([&](const QString& p, const QStringList&) { return started << p, true; },
                                {"/usr/bin/xdg-open"});
  ClearTrace();
  EXPECT_EQ(launcher.Open(path), qn::SE_OK);
  EXPECT_EQ(AddinTrace(), QStringList());
  EXPECT_EQ(DocumentNames(), QStringList{"Document1"});

  QCoreApplication::processEvents();
  const QStringList events = AddinTrace().filter(QRegularExpression("^(WindowActivate|DocumentChange|DocumentOpen)"));
  EXPECT_EQ(events, QStringList({"WindowActivate a.docx a.docx", "DocumentChange", "DocumentOpen a.docx"}));
  EXPECT_EQ(Doc(2)->FullName(), path);
  EXPECT_EQ(Site().ActiveFrame(), Frame(Doc(2)));
  EXPECT_TRUE(started.isEmpty());  // neither the desktop nor another host
}

TEST_F(ShellRouteTest, ASecondHostOfTheSameRootHandsItsFilesOverAndEnds) {
  Start();
  const QString a = Saved("a.docx"), b = Saved("b.rtf");
  Saved("c.docx");
  ClearTrace();
  // An absolute path, and one relative to the second host's folder.
  auto second = StartHost({a, b, "c.docx"}, {}, dir.path());
  ASSERT_TRUE(Ended(*second));
  EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
  EXPECT_TRUE(Opened("a.docx"));
  EXPECT_TRUE(Opened("b.rtf"));
  EXPECT_TRUE(Opened("c.docx"));
  EXPECT_EQ(DocumentNames(), QStringList({"Document1", "a.docx", "b.rtf", "c.docx"}));
  EXPECT_EQ(Doc(4)->FullName(), Path("c.docx"));
  EXPECT_EQ(Site().ActiveFrame(), Frame(Doc(4)));  // the last one handed over comes to the front
  EXPECT_TRUE(reports.empty());
}

TEST_F(ShellRouteTest, AnotherRootDoesNotCross) {
  Start();
  QTemporaryDir otherRoot;
  const QString server = qn::UserRuntimeFolder() + "/" + qn::WordHostServerName(otherRoot.path());
  ASSERT_NE(server, qn::WordHostServerPath());
  auto other = StartHost({"-n"}, otherRoot.path());
  ASSERT_TRUE(qntest::WaitUntil([&] { return Ask(qn::EncodeOpenRequest(Path("none.docx")), server) != "no connection"; },
                                30000));
  ClearTrace();
  auto second = StartHost({Saved("a.docx")}, otherRoot.path());
  ASSERT_TRUE(Ended(*second));
  EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();  // the other root's host took it
  Drain();
  EXPECT_EQ(DocumentNames(), QStringList{"Document1"});
  EXPECT_FALSE(AddinTrace().contains("DocumentOpen a.docx"));
  Kill(*other);
  QFile::remove(server);  // a killed host leaves its socket behind
}

TEST_F(ShellRouteTest, ANewInstanceRunsBesideTheFirstWithoutTakingItsDocuments) {
  Start();
  auto second = StartHost({"--new-instance", "-n"});
  ASSERT_TRUE(qntest::WaitUntil(
      [&] { return second->readAllStandardError().contains("another Word stand-in serves this user and root"); },
      30000));
  EXPECT_EQ(second->state(), QProcess::Running);
  auto third = StartHost({Saved("a.docx")});
  ASSERT_TRUE(Ended(*third));
  EXPECT_EQ(third->exitCode(), 0);
  EXPECT_TRUE(Opened("a.docx"));  // the first host still serves the root
  Kill(*second);
}

// Each request is refused with a reason, and the host is as it was.
TEST_F(ShellRouteTest, RefusedRequestsLeaveTheHostUnchanged) {
  Start();
  const QString doc = Saved("a.docx");
  const QString exe = qntest::WriteFile(Path("setup.exe"), "MZ");
  struct Row {
    const char* what;
    QByteArray request;
    const char* reason;
  };
  const std::vector<Row> rows = {
      {"a relative path", "{\"open\": \"a.docx\"}\n", "not absolute"},
      {"a missing file", qn::EncodeOpenRequest(Path("missing.docx")), "does not exist"},
      {"a program", qn::EncodeOpenRequest(exe), "Not a document"},
      {"over 64 KiB", "{\"open\": \"" + QByteArray(70 * 1024, 'a') + ".docx\"}\n", "larger than 64 KiB"},
      {"another command", "{\"quit\": true}\n", "Only the open command"},
      {"a second request on the connection", qn::EncodeOpenRequest(doc) + qn::EncodeOpenRequest(doc), "one request"},
      {"no line end before the time-out", qn::EncodeOpenRequest(doc).chopped(1), "No request arrived in time"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ClearTrace();
    const QByteArray answer = Ask(row.request);
    QString error;
    EXPECT_EQ(qn::DecodeOpenAnswer(answer, &error), qn::TOpenForward::Refused) << answer.toStdString();
    EXPECT_TRUE(error.contains(row.reason)) << error.toStdString();
    Drain();
    EXPECT_EQ(DocumentNames(), QStringList{"Document1"});
    EXPECT_EQ(AddinTrace(), QStringList());
  }
  // The same through a second host: it ends with an error, the first keeps
  // what it had.
  for (const QString& path : {exe, Path("missing.docx")}) {
    auto second = StartHost({path});
    ASSERT_TRUE(Ended(*second));
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_TRUE(second->readAllStandardError().contains("was not opened")) << path.toStdString();
  }
  Drain();
  EXPECT_EQ(DocumentNames(), QStringList{"Document1"});
  // A good request still works afterwards.
  EXPECT_EQ(qn::DecodeOpenAnswer(Ask(qn::EncodeOpenRequest(doc)), nullptr), qn::TOpenForward::Accepted);
  EXPECT_TRUE(Opened("a.docx"));
}

// A program without a host of its own (its route not registered) reaches
// the running host of its user and root.
TEST_F(ShellRouteTest, TheLauncherOfAnotherProgramReachesTheRunningHost) {
  Start();
  const QString path = Saved("a.docx");
  const qn::TDocumentOpenRoute route = qn::SetDocumentOpenRoute({});
  QStringList started;
  qn::TDesktopLauncher launcher([&](const QString& p, const QStringList&) { return started << p, true; },
                                {"/usr/bin/xdg-open"});
  // The launcher waits for the answer; the host's loop runs meanwhile.
  auto result = std::async(std::launch::async, [&] { return launcher.Open(path); });
  ASSERT_TRUE(qntest::WaitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_EQ(result.get(), qn::SE_OK);
  EXPECT_TRUE(Opened("a.docx"));
  EXPECT_TRUE(started.isEmpty());
  qn::SetDocumentOpenRoute(route);
}

TEST_F(ShellRouteTest, TheQuitTakesTheRouteAndTheSocketAway) {
  const qn::TDocumentOpenRoute before = qn::DocumentOpenRoute();
  Start();
  EXPECT_TRUE(static_cast<bool>(qn::DocumentOpenRoute()));
  EXPECT_TRUE(QFileInfo::exists(qn::WordHostServerPath()));
  ASSERT_TRUE(Quit());
  EXPECT_EQ(static_cast<bool>(qn::DocumentOpenRoute()), static_cast<bool>(before));
  EXPECT_FALSE(QFileInfo::exists(qn::WordHostServerPath()));
  QString error;
  EXPECT_EQ(qn::SendOpenToRunningHost(Saved("a.docx"), &error, 200), qn::TOpenForward::NoHost);
}

// Run in a child as the user "nobody": tries the host's socket.
int ConnectAsAnotherUser() {
  if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return 2;
  QLocalSocket socket;
  socket.connectToServer(qEnvironmentVariable("QN_TEST_SERVER"));
  return socket.waitForConnected(2000) ? 1 : 0;
}
const bool gChildRegistered = qntest::RegisterChildRoutine("shell-route-other-user", &ConnectAsAnotherUser);

TEST_F(ShellRouteTest, AnotherUserCannotReachTheSocket) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  Start();
  const QString server = qn::WordHostServerPath();
  struct stat st{};
  ASSERT_EQ(::stat(QFile::encodeName(server).constData(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);  // the socket is the user's alone, as is its folder
  ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(server).absolutePath()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(qntest::kChildRoutineVariable, "shell-route-other-user");
  env.insert("QN_TEST_SERVER", server);
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {});
  ASSERT_TRUE(Ended(child));
  EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
}

bool Alive(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray s = stat.readAll();
  const qsizetype close = s.lastIndexOf(')');
  return close > 0 && s.mid(close + 2, 1) != "Z";
}

// No host runs: the launcher starts the host program with the document,
// and that host then serves the root.
TEST_F(ShellRouteTest, WithoutAHostTheLauncherStartsOne) {
  const QString path = Saved("a.docx");
  qint64 pid = 0;
  QString program;
  qn::TDesktopLauncher launcher(
      [&](const QString& p, const QStringList& args) {
        program = p;
        return QProcess::startDetached(p, args, QString(), &pid);
      },
      {"/usr/bin/xdg-open"});
  ASSERT_EQ(launcher.Open(path), qn::SE_OK);
  EXPECT_EQ(QFileInfo(program).fileName(), "qn-wordhost");
  ASSERT_GT(pid, 0);
  const QString next = Saved("b.docx");
  QString error;
  EXPECT_TRUE(qntest::WaitUntil(
      [&] { return qn::SendOpenToRunningHost(next, &error) == qn::TOpenForward::Accepted; }, 30000))
      << error.toStdString();
  ::kill(pid_t(pid), SIGTERM);
  EXPECT_TRUE(qntest::WaitUntil([&] { return !Alive(pid); }, 30000));
  QFile::remove(qn::WordHostServerPath());  // a killed host leaves its socket behind
}

}  // namespace
}  // namespace hosttest
