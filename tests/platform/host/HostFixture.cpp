/*
 * Sets up and takes down an in-process host for each test. SetUp clears leftover registration,
 * turns the trace on, routes crash reports into the fixture and creates the scripted dialogs;
 * Start registers the add-in through a child process and runs the host. TearDown destroys the host
 * first and switches the trace off last. Start, Quit and Stop drain the event queue after acting,
 * so a test sees the posted work of that step done.
 */
#include "HostFixture.h"

#include "TestAddinModule.h"
#include "Trace.h"
#include "registry/Registry.h"

#include <QApplication>
#include <QProcess>
#include <QtTest/QTest>

namespace hosttest {

void HostFixture::AnswerFileDialog(const QString& path) { FUi->AnswerFileDialog(path); }
int HostFixture::FileDialogsShown() const { return FUi->DialogsShown(); }

namespace {

void RemoveRegistration() {
  qn::TRegistry reg;
  reg.DeleteKey(QStringLiteral("\\Software\\Microsoft\\Office\\Word\\Addins\\") + kProgId);
  reg.DeleteKey(testaddin::SwitchKey());
}
}  // namespace

HostFixture::HostFixture() = default;
HostFixture::~HostFixture() = default;

void HostFixture::SetUp() {
  RemoveRegistration();
  com::Trace::Enable(true);
  com::Trace::Clear();
  FPreviousHandler = qn::SetCrashHandler([this](const qn::TCrashReport& r) { reports.push_back(r); });
  FUi = std::make_unique<host::ScriptedUi>();
  boxes = FUi->Presenter();
}

void HostFixture::TearDown() {
  // The host goes first, while the scripted dialogs and the crash handler still exist to take what
  // it raises on its way out.
  FHost.reset();
  Drain();
  boxes.reset();
  FUi.reset();
  RunRegsvr(true);
  RemoveRegistration();
  qn::SetCrashHandler(FPreviousHandler);
  com::Trace::Enable(false);
}

int HostFixture::RunRegsvr(bool unregister) {
  QStringList args{QStringLiteral("/s")};
  if (unregister) args << QStringLiteral("/u");
  args << QStringLiteral(QN_TEST_ADDIN);
  return QProcess::execute(QStringLiteral(QN_REGSVR32), args);
}

void HostFixture::Start(host::HostOptions options, bool registerAddin) {
  if (registerAddin) {
    ASSERT_EQ(RunRegsvr(), 0);
  }
  // Overrides the caller's value, so a test of quitting by the last window must build its own
  // HostApp.
  options.quitWhenLastWindowCloses = false;
  FHost = std::make_unique<host::HostApp>(options);
  FHost->Start();
  Drain();
}

bool HostFixture::Quit() {
  if (!FHost || !FHost->Running()) return true;
  const bool ok = FHost->Quit();
  Drain();
  return ok;
}

void HostFixture::Stop() {
  FHost.reset();
  Drain();
}

bool HostFixture::ActivateFrame(host::FrameWindow* frame) {
  frame->raise();
  frame->activateWindow();
  return QTest::qWaitForWindowActive(frame);
}

void HostFixture::Drain() {
  // Handling one event can post another, and processEvents alone leaves deferred deletes waiting,
  // hence several rounds of both.
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

QStringList HostFixture::Trace() { return com::Trace::Lines(); }

QStringList HostFixture::AddinTrace() { return testaddin::TraceLines(); }

void HostFixture::ClearTrace() { com::Trace::Clear(); }

void HostFixture::SetSwitch(const QString& name, int value) { testaddin::SetSwitch(name, value); }

void HostFixture::ThrowOnceIn(const QString& handler) { testaddin::ThrowOnceIn(handler); }

}  // namespace hosttest
