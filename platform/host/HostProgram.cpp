/*
 * Runs the host program in two steps: a check that can end it before any window is needed, then
 * the run itself, whose result is the exit code. The run picks one of three ways: a script,
 * handing the files to a host that already runs, or a host of its own under the event loop.
 */
#include "HostProgram.h"

#include "HostApp.h"
#include "HostInstanceServer.h"
#include "ScriptRunner.h"
#include "WordHostExeName.h"
#include "clock/TimerService.h"
#include "shell/gui/DisplayCheck.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace host {

namespace {
// Real time: the windows must have been shown and drawn first.
constexpr int kScreenshotDelayMs = 1500;

QString ProgramPath() { return qn::RunningProgramPath(QStringLiteral("build/bin/") + QLatin1String(kWordHostExeName)); }
}  // namespace

QString HostUsage() {
  return QStringLiteral(
      "Usage: %1 [--word-version 16.0] [-n|--no-startup-document] [--new-instance] "
      "[--script FILE|-] [--manual-clock] [--screenshot-dir DIR] [FILE...]\n")
      .arg(QLatin1String(kWordHostExeName));
}

std::optional<int> HostProgramBeforeWindows(const QStringList& rawArgs) {
  // Help is answered before the display check, so it works without a display. The scan knows no
  // option values: "--script --help" prints the usage as well.
  for (const QString& a : rawArgs) {
    if (a == QLatin1String("--")) break;
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      std::fputs(HostUsage().toLocal8Bit().constData(), stdout);
      return 0;
    }
  }
  const QString exe = ProgramPath();
  return qn::RefuseWithoutDisplay(
      rawArgs, QLatin1String(kWordHostExeName),
      {{QStringLiteral("Run it in a window under a virtual X server (--screenshot-dir DIR keeps its pictures):"),
        QStringLiteral("xvfb-run -a -s \"-screen 0 1280x800x24\" %1 --screenshot-dir shots").arg(exe)},
       {QStringLiteral("Or drive it without a window in the scripted mode:"),
        QStringLiteral("QT_QPA_PLATFORM=offscreen %1 --script FILE").arg(exe)}});
}

int RunHostProgram(const QStringList& args) {
  HostOptions options = ParseHostOptions(args);
  if (!options.error.isEmpty()) {
    std::fprintf(stderr, "%s\n%s", qPrintable(options.error), qPrintable(HostUsage()));
    return 2;
  }
  if (!options.script.isEmpty()) return RunScriptedHost(options);
  // An empty result means going on as the host, and the instance lock may by then be held by this
  // process. With --new-instance the lock is not tried here.
  if (!options.newInstance)  // one host per user and root: a second hands its files over
    if (const std::optional<int> handedOver = ForwardToRunningHost(options.files)) return *handedOver;
  // Declared before the host so that it is destroyed after it: the manual timers stay in place for
  // the host's whole life.
  std::unique_ptr<qn::TScopedManualTimers> manual;
  if (options.manualClock) manual = std::make_unique<qn::TScopedManualTimers>();
  // Qt must not end the loop by itself when a window closes; the host's finished signal does that.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) app->setQuitOnLastWindowClosed(false);
  HostApp host(options);
  // Queued because a quit before exec() has no effect: a finished sent during Start() waits until
  // the loop runs.
  QObject::connect(&host, &HostApp::finished, QCoreApplication::instance(), &QCoreApplication::quit,
                   Qt::QueuedConnection);
  host.Start();
  if (!host.Running()) return 1;
  if (!options.screenshotDir.isEmpty())
    // Nobody is there to close a window under xvfb-run: the run ends once
    // the pictures are written (the host goes down without prompts).
    QTimer::singleShot(kScreenshotDelayMs, &host, [&host, dir = options.screenshotDir] {
      const QStringList written = host.SaveScreenshots(dir);
      for (const QString& f : written) std::printf("screenshot %s\n", qPrintable(f));
      std::fflush(stdout);
      if (written.isEmpty()) std::fprintf(stderr, "No picture could be written to %s\n", qPrintable(dir));
      // One written picture is enough for exit code 0.
      QCoreApplication::exit(written.isEmpty() ? 1 : 0);
    });
  return QCoreApplication::exec();
}

}  // namespace host
