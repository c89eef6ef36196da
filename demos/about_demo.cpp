// Shows the add-in's About dialog in the middle of the screen and an
// information alert in the bottom-right corner, as the add-in does.
//   qn-about-demo [--screenshot FILE]
// With --screenshot the screen is drawn into FILE (PNG) and the program
// ends; otherwise it runs until the About dialog is closed.

#include "AboutFormU.h"
#include "DemoSupport.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "GlobalModule.h"
#include "ImagesModuleU.h"
#include "QnAppU.h"
#include "ZuUiUtils.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString screenshot = ScreenshotArgument(app, QStringLiteral("Write the screen to <file> and quit."));

  Foundation::Init();
  FoundationUi::Init();
  int rc = 0;
  {
    TdmImages images;
    TdmGlobal global;
    QnApp()->ShowInfoAlert(QStringLiteral("The project \"Saga\" was backed up as revision 3."), QString());
    TfrmAbout about;
    SetFormPosition(&about, poScreenCenter);
    if (!screenshot.isEmpty()) {
      about.show();
      // Give the window system a moment to map and paint the windows.
      QTimer::singleShot(1000, &app, [&] { app.exit(DrawScreen(QApplication::topLevelWidgets()).save(screenshot) ? 0 : 1); });
      rc = app.exec();
    } else {
      rc = ShowModalEx(&about, nullptr, true) >= 0 ? 0 : 1;
    }
  }
  FreeQnApp();
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
