/*
 * Answers the command line and, once the display check has passed, starts the foundation, the
 * language texts, QApplication, the UI toolkit and the window, then hands control to the caller's
 * loop. HandleAddinManagerArguments and RunAddinManager do not call each other, so a caller runs
 * the first, and stops if it yields an exit code, before the second.
 */
#include "AddinMgrAppU.h"

#include "AddinMgrManFormU.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "ZuLangUtilsDkLangProviderU.h"
#include "shell/gui/DisplayCheck.h"

#include <QApplication>

#include <cstdio>

namespace {
const QString kProgram = QStringLiteral("QuillnestAddinManager");

QString ManagerExe() { return qn::RunningProgramPath(QStringLiteral("build/bin/QuillnestAddinManager")); }

QList<qn::TRunWithoutDisplay> WaysWithoutDisplay() {
  return {{QStringLiteral("Run it under a virtual X server:"), QStringLiteral("xvfb-run -a ") + ManagerExe()}};
}
}  // namespace

QString AddinManagerNoDisplayMessage() {
  const QString reason = qn::MissingDisplay();
  if (reason.isEmpty()) return {};
  return qn::NoDisplayText(kProgram, reason, WaysWithoutDisplay());
}

QString AddinManagerUsage() {
  return QStringLiteral(
      "Usage: QuillnestAddinManager [--help]\n"
      "Switches the Quillnest Word add-in on or off for the current user while Word is not running.\n"
      "It shows a window and takes no other arguments; without a display run it under a virtual X server:\n"
      "  xvfb-run -a %1\n")
      .arg(ManagerExe());
}

std::optional<int> HandleAddinManagerArguments(const QStringList& args) {
  if (args.isEmpty()) return std::nullopt;
  if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
    std::fputs(AddinManagerUsage().toLocal8Bit().constData(), stdout);
    return 0;
  }
  // Both values go into one arg() call, so a %2 typed as the argument is printed as it stands and
  // not replaced by the usage.
  std::fputs(QStringLiteral("Unknown argument %1\n%2").arg(args[0], AddinManagerUsage()).toLocal8Bit().constData(),
             stderr);
  return 2;
}

int RunAddinManager(int& argc, char** argv, const std::function<int(QApplication&, TfrmMain&)>& aLoop) {
  // Refused before Foundation::Init, so this return has nothing to shut down.
  if (const auto refused = qn::RefuseWithoutDisplay(qn::ArgumentsOf(argc, argv), kProgram, WaysWithoutDisplay()))
    return *refused;
  Foundation::Init();
  InstallDkLangLocalizedTextProvider();
  int rc = 0;
  {
    // The nested blocks fix the teardown order: the window goes while the toolkit and QApplication
    // still exist, and QApplication goes before Foundation::Shutdown.
    QApplication app(argc, argv);
    QApplication::setApplicationName(kProgram);
    FoundationUi::Init();
    {
      TfrmMain frmMain;
      rc = aLoop(app, frmMain);
    }
    FoundationUi::Shutdown();
  }
  Foundation::Shutdown();
  return rc;
}
