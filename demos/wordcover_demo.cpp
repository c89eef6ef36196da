// A Word window with a project open: the project manager pane on the left
// and the document frame ("_WwF") with its text. The project main window
// lays its white cover over the editing area, as it does while a tab other
// than the Word editor is active.
//   qn-wordcover-demo [--screenshot FILE]
// With --screenshot the window is drawn into FILE (covered) and into FILE
// with "-uncovered" before the extension, and the program ends.

#include "DemoSupport.h"
#include "TaskPane.h"
#include "WordAddinPrjMainWindowU.h"
#include "WordApi.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString screenshot = ScreenshotArgument(app, QStringLiteral("Write the window to <file> and quit."));

  QMainWindow frame;
  frame.setWindowTitle(QStringLiteral("Saga_QNTempWorking.docx - Word"));
  auto* central = new QWidget(&frame);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);

  auto* pane = new addin::TaskPane(central);
  pane->setFixedWidth(220);
  auto* paneLayout = new QVBoxLayout(pane);
  paneLayout->addWidget(new QLabel(QStringLiteral("<b>Project Manager</b><br><br>Saga<br>&nbsp;&nbsp;Drafts<br>"
                                                  "&nbsp;&nbsp;&nbsp;&nbsp;Chapter One<br>&nbsp;&nbsp;Research")));
  auto* toggle = new QPushButton(QStringLiteral("Toggle cover"), pane);
  paneLayout->addWidget(toggle);
  paneLayout->addStretch();
  row->addWidget(pane);

  auto* docFrame = new QWidget(central);
  docFrame->setProperty("windowClass", QStringLiteral("_WwF"));
  auto* docLayout = new QVBoxLayout(docFrame);
  docLayout->setContentsMargins(0, 0, 0, 0);
  auto* editor = new QTextEdit(docFrame);
  editor->setProperty("windowClass", QStringLiteral("_WwG"));
  editor->setPlainText(QStringLiteral("Chapter One\n\nThe working document shows the text of the chapter being "
                                      "written. While a corkboard or a start page tab is active, the cover hides it."));
  docLayout->addWidget(editor);
  row->addWidget(docFrame, 1);
  frame.setCentralWidget(central);
  frame.statusBar()->showMessage(QStringLiteral("Saga_QNTempWorking.docx"));
  frame.resize(900, 560);

  TWordAddinProjectMainWindow mainWin(word::Application::Create());
  mainWin.SetPrjMgrPane(pane);
  bool covered = false;
  QObject::connect(toggle, &QPushButton::clicked, [&] { mainWin.ToggleWordWindowCover(covered = !covered); });
  frame.show();

  if (screenshot.isEmpty()) return app.exec();
  QTimer::singleShot(500, &app, [&] {
    const bool first = frame.grab().save(ShotNameWithSuffix(screenshot, QStringLiteral("-uncovered")));
    mainWin.ToggleWordWindowCover(true);
    QTimer::singleShot(300, &app, [&, first] { app.exit(first && frame.grab().save(screenshot) ? 0 : 1); });
  });
  return app.exec();
}
