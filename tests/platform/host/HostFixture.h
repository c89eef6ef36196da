// The host in process: a HostApp started and quit by the test, the test
// add-in registered for the current user through the real qn-regsvr32,
// manual timers, the lifecycle trace on, crash reports and message boxes
// recorded. Switches of the test add-in (its registry key) are reset for
// every test.
#pragma once

#include "FrameWindow.h"
#include "HostApp.h"
#include "HostSiteImpl.h"
#include "ScriptedUi.h"
#include "WordApi.h"
#include "ZuScriptedMsgBoxPresenterU.h"
#include "clock/TimerService.h"
#include "crash/CrashReporter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hosttest {

inline const QString kProgId = QStringLiteral("QnTest.TestAddin");

class HostFixture : public ::testing::Test {
public:  // the tables of tests call these from their rows
  HostFixture();
  ~HostFixture() override;
  void SetUp() override;
  void TearDown() override;

  // qn-regsvr32 [/u] on the test add-in; its exit code.
  static int RunRegsvr(bool unregister = false);
  // Starts a host (the add-in registered first unless told otherwise).
  void Start(host::HostOptions options = {}, bool registerAddin = true);
  // Quits when still running; false when a document refused.
  bool Quit();
  // Lets the host go (forced when still running).
  void Stop();

  host::HostApp& Host() const { return *FHost; }
  word::ApplicationPtr App() const { return FHost->App(); }
  host::HostSite& Site() const { return FHost->Site(); }
  host::FrameWindow* Frame(const word::DocumentPtr& doc) const { return Site().FrameFor(doc); }
  host::FrameWindow* Frame(int index = 0) const { return Site().Frames().value(index); }
  word::DocumentPtr Doc(int index = 1) const { return App()->Documents()->Item(index); }

  // Makes the frame the active window and waits until it is.
  static bool ActivateFrame(host::FrameWindow* frame);
  static void Drain();

  static QStringList Trace();
  // The add-in's own lines, "ta:" dropped.
  static QStringList AddinTrace();
  static void ClearTrace();
  static void SetSwitch(const QString& name, int value);
  static void ThrowOnceIn(const QString& handler);

  // Answers for the host's file dialogs, in order: a path accepts, an empty
  // text cancels. A dialog without an answer is cancelled (and counted).
  void AnswerFileDialog(const QString& path);
  int FileDialogsShown() const;

  qn::TScopedManualTimers timers;
  // The scripted user's message boxes: answers queued, every box recorded
  // (and written to the trace as "box <text>", in order with the events).
  std::shared_ptr<TScriptedMsgBoxPresenter> boxes;
  std::vector<qn::TCrashReport> reports;

private:
  std::unique_ptr<host::ScriptedUi> FUi;
  std::unique_ptr<host::HostApp> FHost;
  qn::TCrashHandler FPreviousHandler;
};

}  // namespace hosttest
