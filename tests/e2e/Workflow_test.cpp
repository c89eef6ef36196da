// The workflow a user goes through, end to end: the real add-in library,
// registered for the current user through the real qn-regsvr32, loaded by
// the Word stand-in host from the registry, driven through HostDriver as a
// user would drive it. One test, grown checkpoint by checkpoint: each
// checkpoint is one function of the fixture, called in order from the
// test, and checks what the user and the files would show at that point.
#include "FrameWindow.h"
#include "HostApp.h"
#include "HostDriver.h"
#include "ScriptedUi.h"
#include "Trace.h"
#include "WordApi.h"
#include "process/ExecutionState.h"
#include "registry/Registry.h"
#include "shell/NamedMutex.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kProgId = QStringLiteral("Inkharbor.CoInkharbor");
const QString kMutex = QStringLiteral("QuillnestAddinMutex_dhuDx6wb438");
const QString kAddinKey = QStringLiteral("\\Software\\Microsoft\\Office\\Word\\Addins\\") + kProgId;
const QString kToggleLeft = QStringLiteral("Quillnest/Panes/Toggle Left Pane");
const QString kToggleRight = QStringLiteral("Quillnest/Panes/Toggle Right Pane");

// QN_PLATFORM_ROOT pointed elsewhere for the guard's life.
class RootSwitch {
public:
  explicit RootSwitch(const QString& root) : FPrevious(qgetenv("QN_PLATFORM_ROOT")) {
    qputenv("QN_PLATFORM_ROOT", root.toUtf8());
  }
  ~RootSwitch() { qputenv("QN_PLATFORM_ROOT", FPrevious); }

private:
  QByteArray FPrevious;
};

class Workflow : public ::testing::Test {
protected:
  // ---------------------------------------------------------------- fixture
  // A fresh root, a copy of the built library with the INI that asks for
  // the current user's registration, qn-regsvr32 on it, the host started.
  void SetUp() override {
    host::HostDriver::Options o;
    o.regsvrProgram = QStringLiteral(QN_REGSVR32);
    driver = std::make_unique<host::HostDriver>(o);
    driver->Ui().OnUnanswered = [](const QString& title) { ADD_FAILURE() << "a dialog nobody answered: " << title.toStdString(); };
    previousAwake = qn::SetExecutionStateService(awake);
    const QString addinDir = QDir(driver->Root()).filePath("addin");
    ASSERT_TRUE(QDir().mkpath(addinDir));
    library = addinDir + "/Inkharbor64.so";
    ASSERT_TRUE(QFile::copy(QStringLiteral(QN_INKHARBOR64), library));
    ASSERT_EQ(driver->RunRegsvr(library, false, true), 0);
    ASSERT_EQ(qntest::ReadFile(addinDir + "/Inkharbor64.ini"), "[CONFIG]\nPRIVILEGES=USER\n");
    com::Trace::Clear();
    ASSERT_TRUE(driver->Start());
  }

  void TearDown() override {
    driver.reset();
    qn::SetExecutionStateService(previousAwake);
  }

  static bool Mapped(const QString& path) { return qntest::ReadFile("/proc/self/maps").contains(path.toUtf8()); }

  // ---------------------------------------------------------------- start
  void StartCheckpoint() {
    // Registered for the user only.
    qn::TRegistry user(qn::TRegRoot::CurrentUser);
    ASSERT_TRUE(user.OpenKeyReadOnly(kAddinKey));
    EXPECT_EQ(user.ReadInteger("LoadBehavior"), 3);
    qn::TRegistry machine(qn::TRegRoot::LocalMachine);
    EXPECT_FALSE(machine.KeyExists(kAddinKey));
    // Loaded from the registry and connected.
    const auto addins = driver->Host().Addins();
    ASSERT_EQ(addins.size(), 1);
    EXPECT_EQ(addins[0].progId, kProgId);
    EXPECT_TRUE(addins[0].connected) << addins[0].problem.toStdString();
    ASSERT_EQ(driver->App()->COMAddIns()->Count(), 1);
    EXPECT_TRUE(driver->App()->COMAddIns()->Item(1)->Connect());
    EXPECT_TRUE(Mapped(library));
    // The mutex outside programs probe, and the keep-awake request.
    EXPECT_TRUE(qn::TNamedMutex::Exists(kMutex));
    using F = qn::TExecutionStateFlag;
    const auto requests = awake->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), F::esContinuous | F::esSystemRequired | F::esAwayModeRequired);
    EXPECT_EQ(awake->Current(), F::esContinuous | F::esSystemRequired | F::esAwayModeRequired);
    // The tab is drawn in the start-up document's frame; without a project
    // both pane toggles are disabled.
    ASSERT_NE(driver->ActiveDocument(), nullptr);
    EXPECT_EQ(driver->ActiveDocument()->Name(), "Document1");
    const host::ControlState tab = driver->Control("Quillnest");
    EXPECT_TRUE(tab.exists && tab.drawn && tab.enabled);
    for (const QString& toggle : {kToggleLeft, kToggleRight}) {
      SCOPED_TRACE(toggle.toStdString());
      const host::ControlState s = driver->Control(toggle);
      EXPECT_TRUE(s.exists);
      EXPECT_TRUE(s.drawn);
      EXPECT_FALSE(s.enabled);
    }
    EXPECT_TRUE(driver->Ui().Boxes().isEmpty());
  }

  // ---------------------------------------------------------------- quit
  void QuitCheckpoint() {
    com::Trace::Clear();
    ASSERT_TRUE(driver->Quit());
    EXPECT_FALSE(driver->Running());
    // The trace's tail: Word quits, the add-in goes, then its library.
    const QStringList expectedTail = {"OnBeginShutdown", "module:finalize", "ui:uninstalled", "OnDisconnection",
                                      "module:destroy",  "CanUnloadNow=S_OK", "lib:unload L7", "lib:unload L6",
                                      "lib:unload L5",   "lib:unload L4",   "lib:unload L3", "lib:unload L2",
                                      "lib:unload L1",   "lib:unload L0"};
    const QStringList trace = driver->Trace();
    QStringList tail;
    for (const QString& l : trace)
      if (expectedTail.contains(l)) tail << l;
    EXPECT_EQ(tail, expectedTail) << trace.join('\n').toStdString();
    EXPECT_LT(trace.indexOf("OnBeginShutdown"), trace.indexOf("lib:unload L7"));
    EXPECT_FALSE(Mapped(library));
    // This process keeps the mutex to its end; a host process of its own
    // shows the same: still held after the quit, gone once it exited.
    EXPECT_TRUE(qn::TNamedMutex::Exists(kMutex));
    MutexOutlivesTheLibraryInAHostProcess();
  }

  void MutexOutlivesTheLibraryInAHostProcess() {
    QTemporaryDir childRoot;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QN_PLATFORM_ROOT", childRoot.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(QN_WORDHOST), {"--manual-clock", "--script", "-"});
    ASSERT_TRUE(child.waitForStarted());
    child.write(QStringLiteral("regsvr %1\nstart\nquit\n").arg(library).toUtf8());
    QByteArray transcript;
    ASSERT_TRUE(qntest::WaitUntil([&] {
      transcript += child.readAllStandardOutput();
      return transcript.contains("> quit\nok\n") || child.state() == QProcess::NotRunning;
    }, 60000)) << transcript.toStdString();
    ASSERT_EQ(child.state(), QProcess::Running) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains("Add-in CoInkharbor connected")) << transcript.toStdString();
    {
      RootSwitch in(childRoot.path());
      EXPECT_TRUE(qn::TNamedMutex::Exists(kMutex));
    }
    child.closeWriteChannel();  // the script ends, and the process with it
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << (transcript + child.readAll()).toStdString();
    RootSwitch in(childRoot.path());
    EXPECT_FALSE(qn::TNamedMutex::Exists(kMutex));
  }

  std::unique_ptr<host::HostDriver> driver;
  std::shared_ptr<qn::TRecordedExecutionState> awake = std::make_shared<qn::TRecordedExecutionState>();
  std::shared_ptr<qn::IExecutionStateService> previousAwake;
  QString library;
};

TEST_F(Workflow, FromStartToQuit) {
  StartCheckpoint();
  // Later checkpoints go here, in the order a user works: create a project,
  // select a document in the outline, edit it, store it back, compile, back
  // up, close the working document.
  QuitCheckpoint();
}

}  // namespace
