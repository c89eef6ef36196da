// Shows the HTML message box with a message of headings, a list, a link
// and coloured text.
//   qn-htmlmsgbox-demo [--screenshot FILE]
// With --screenshot the box is drawn into FILE (PNG) once it shows and the
// program ends.

#include "DemoSupport.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "ZuHtmlMsgBoxU.h"
#include "ZuHtmlUtils.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString screenshot = ScreenshotArgument(app, QStringLiteral("Write the message box to <file> and quit."));
  Foundation::Init();
  FoundationUi::Init();

  const QString message =
      QStringLiteral("<h3>The backup is done</h3>"
                     "<p>12 documents were saved to %1.</p>"
                     "<ul><li>3 chapters changed</li><li>%2</li></ul>"
                     "<p>Read the <a href=\"https://example.test/help/backups\">help on backups</a>.</p>")
          .arg(TZuHtmlUtils::WrapAsStrongTag(QStringLiteral("/home/writer/Backups"), {}),
               TZuHtmlUtils::WrapAsRedSpan(QStringLiteral("1 picture could not be read"), {}));
  TfrmZuHtmlMsgBox box;
  int rc = 0;
  if (!screenshot.isEmpty()) {
    QTimer::singleShot(800, &app, [&] {
      const QImage shot = QGuiApplication::platformName() == QStringLiteral("offscreen")
                              ? box.grab().toImage()
                              : QGuiApplication::primaryScreen()->grabWindow(box.winId()).toImage();
      rc = shot.save(screenshot) ? 0 : 1;
      box.done(0);
    });
  }
  box.ShowHtmlMessage(nullptr, message, ntSuccess, QStringLiteral("Backup"), {}, true, false, {}, false);
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
