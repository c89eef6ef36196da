/*
 * Replaces the process's host, message boxes and launcher around each test, and answers file
 * dialogs from a timer.
 */
#include "AddinTestSupport.h"

#include "GlobalModule.h"
#include "ImagesModuleU.h"
#include "QnAppU.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

namespace addintest {

void AddinTest::SetUp() {
  FPrevHost = SetHostApp(Host);
  FPrevBoxes = SetMsgBoxPresenter(Boxes);
  FPrevLauncher = qn::SetLauncher(Launcher);
  // The modules come after the replacements, because making the global one also makes the
  // application object.
  Images = std::make_unique<TdmImages>();
  Global = std::make_unique<TdmGlobal>();
}

void AddinTest::TearDown() {
  // The modules and the application object go while the replacements still stand; only then are
  // the previous ones put back.
  Global.reset();
  Images.reset();
  FreeQnApp();
  qn::SetLauncher(FPrevLauncher);
  SetMsgBoxPresenter(FPrevBoxes);
  SetHostApp(FPrevHost);
  // Alerts still on screen go with the test.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("DesktopAlert")) delete w;
}

QStringList AddinTest::BoxTexts() const {
  QStringList texts;
  for (const TScriptedMsgBox& b : Boxes->Shown()) texts << b.Request.Message;
  return texts;
}

void AnswerNextFileDialog(const QString& aPath) {
  // Polls until the dialog is modal, then answers it.
  auto* poll = new QTimer(qApp);
  // A modal dialog blocks its caller in its own event loop, so the answer has to come from a timer
  // started beforehand.
  QObject::connect(poll, &QTimer::timeout, poll, [poll, aPath] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg || !dlg->isVisible()) return;
    poll->deleteLater();
    poll->stop();
    if (aPath.isEmpty()) {
      dlg->reject();
      return;
    }
    dlg->selectFile(aPath);
    // accept is protected in QFileDialog, so it is invoked by name.
    QMetaObject::invokeMethod(dlg, "accept", Qt::DirectConnection);
  });
  poll->start(1);
}

}  // namespace addintest
