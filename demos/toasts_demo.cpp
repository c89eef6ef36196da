// Shows one toast of each kind, stacked at the bottom right of the screen.
//   qn-toasts-demo [--screenshot FILE]
// With --screenshot the animations are run to their end, the screen is
// drawn into FILE (PNG) and the program ends; otherwise it runs until the
// toasts have closed.

#include "DemoSupport.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "NotificationWindows.h"
#include "ZuNotificationWindowHelper.h"

#include <QApplication>
#include <QTimer>

namespace {

QList<QWidget*> ToastWindows() {
  QList<QWidget*> windows;
  for (TNotificationWindow* w : TNotificationWindowHelper::Inst().WindowStack().Windows()) windows.append(w);
  return windows;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString screenshot = ScreenshotArgument(app, QStringLiteral("Write the screen to <file> and quit."));

  Foundation::Init();
  FoundationUi::Init();
  ShowNotification(QStringLiteral("Information: the project was opened."), ntInfo);
  ShowNotification(QStringLiteral("Success: 12 documents were imported."), ntSuccess);
  ShowNotification(QStringLiteral("Warning: the backup folder is almost full."), ntWarning);
  ShowNotification(QStringLiteral("Error: the file could not be saved."), ntError);

  int rc = 0;
  if (!screenshot.isEmpty()) {
    TNotificationWindowHelper::Inst().WindowStack().FinishAnimations();
    // Give the window system a moment to map and paint the toasts.
    QTimer::singleShot(1000, &app, [&] { app.exit(DrawScreen(ToastWindows()).save(screenshot) ? 0 : 1); });
    rc = app.exec();
  } else {
    QTimer::singleShot(12000, &app, &QApplication::quit);
    rc = app.exec();
  }
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
