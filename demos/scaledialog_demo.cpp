// Shows the "Change UI Scale" dialog.
//   qn-scaledialog-demo [--screenshot FILE]
// With --screenshot the dialog is drawn into FILE (PNG) and the program ends.

#include "DemoSupport.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "ZuEventBusUtils.h"
#include "ZuScaleUIForm.h"
#include "ZuUIScaleHelperU.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString screenshot = ScreenshotArgument(app, QStringLiteral("Draw the dialog into <file> and quit."));

  Foundation::Init();
  FoundationUi::Init();
  int rc = 0;
  {
    TZuUIScaleHelper helper(9, 13);
    TZuEventBus bus;
    TfrmZuScaleUI dialog(nullptr, &helper, &bus);
    if (!screenshot.isEmpty()) {
      QTimer::singleShot(300, &dialog, [&] { dialog.done(dialog.grab().save(screenshot) ? 0 : 1); });
    }
    rc = dialog.exec();
  }
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
