#include "AddinMgrAppU.h"

#include "AddinMgrManFormU.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "ZuLangUtilsDkLangProviderU.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {
bool EnvSet(const char* aName) { return !qEnvironmentVariableIsEmpty(aName); }
}  // namespace

QString AddinManagerNoDisplayMessage() {
  if (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("QT_QPA_PLATFORM")) return {};
  QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  if (exe.isEmpty()) exe = QStringLiteral("build/bin/QuillnestAddinManager");
  return QStringLiteral(
             "QuillnestAddinManager shows a window, and there is no display to show it on "
             "(neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
             "Run it under a virtual X server:\n"
             "  xvfb-run -a %1\n")
      .arg(exe);
}

int RunAddinManager(int& argc, char** argv, const std::function<int(QApplication&, TfrmMain&)>& aLoop) {
  const QString noDisplay = AddinManagerNoDisplayMessage();
  if (!noDisplay.isEmpty()) {
    std::fputs(noDisplay.toLocal8Bit().constData(), stderr);
    return 2;
  }
  Foundation::Init();
  InstallDkLangLocalizedTextProvider();
  int rc = 0;
  {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuillnestAddinManager"));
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
