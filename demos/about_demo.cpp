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
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// The screen where the platform can grab it (a display or Xvfb); on the
// offscreen platform the visible windows as they paint.
QImage DrawScreen() {
  if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QImage image(screen.size(), QImage::Format_RGB32);
  image.fill(QColor(58, 76, 94));
  QPainter p(&image);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) p.drawPixmap(w->pos() - screen.topLeft(), w->grab());
  return image;
}

}  // namespace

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
      QTimer::singleShot(1000, &app, [&] { app.exit(DrawScreen().save(screenshot) ? 0 : 1); });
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
