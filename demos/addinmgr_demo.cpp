// The add-in manager's window after its first show, as the program shows it.
//   qn-addinmgr-demo [--screenshot FILE]
// With --screenshot the window is drawn into FILE (PNG) once it has shown
// and the program ends; otherwise it runs like QuillnestAddinManager.

#include "AddinMgrAppU.h"
#include "AddinMgrManFormU.h"
#include "DemoSupport.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
  return RunAddinManager(argc, argv, [](QApplication& app, TfrmMain& frmMain) {
    const QString screenshot =
        ScreenshotArgument(app, QStringLiteral("Write the window to <file> after its first show and quit."));
    frmMain.show();
    if (!screenshot.isEmpty()) {
      // Give the window system a moment to map and paint the window.
      QTimer::singleShot(1000, &app, [&] { app.exit(frmMain.grab().save(screenshot) ? 0 : 1); });
    }
    return app.exec();
  });
}
