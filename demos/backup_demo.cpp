// The four backup and restore dialogs over a small project held in a
// temporary folder, with sample revisions: the backup options, the name and
// remarks of a new revision, the revision list, and the revert confirmation
// the list's Revert cell opens.
//   qn-backup-demo [--screenshot FILE]
// Without --screenshot the dialogs are shown one after the other. With
// --screenshot each is drawn into FILE with "-options", "-remarks",
// "-revlist", "-search" (the list searched for "yester") and
// "-confirm" before its extension, and the program ends.

#include "BackupOptionsFormU.h"
#include "BackupRemarksFormU.h"
#include "ConfirmRestorePrjFormU.h"
#include "DemoProject.h"
#include "DemoSupport.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "QnBackupMgrU.h"
#include "QnStringTree.h"
#include "RevListFormU.h"
#include "SysUtilsU.h"
#include "ZuButtonedEdit.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QTimer>

#include <functional>

namespace {

TQnRevList SampleRevisions() {
  struct Sample {
    const char* name;
    const char* remarks;
    double daysAgo;
  } samples[] = {
      {"First complete draft", "All twelve chapters in place", 41.3},
      {"2026-11-20 0915", "", 27.6},
      {"Before the big cut", "Chapters 4 and 5 merged; the storm scene moved to the end", 9.2},
      {"v2", "After Margaret's notes", 2.4},
      {"Beta readers", "Sent to the reading group", 1.35},
      {"Before the edit", "Entire project backup before replacing \"keeper\" with \"warden\".", 1.1},
      {"Morning work", "New opening for Part Two", 0.1},
  };
  TQnRevList list;
  const TDateTime now = Now();
  int number = 0;
  for (const Sample& s : samples) {
    TQnRev rev;
    rev.Rev = ++number;
    rev.RevName = QString::fromUtf8(s.name);
    rev.Remarks = QString::fromUtf8(s.remarks);
    rev.RevTime = now - s.daysAgo;
    list.Add(rev);
  }
  return list;
}

// Lets the window paint, then saves it.
bool Shoot(QWidget* aWindow, const QString& aFile) {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  return aWindow->grab().save(aFile);
}

// A left click at the point, as the mouse gives it.
void ClickAt(QWidget* aWidget, const QPoint& aPos) {
  const QPointF global = aWidget->mapToGlobal(QPointF(aPos));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(aPos), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(aWidget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(aPos), global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(aWidget, &release);
}

// Runs aAct on the first modal window of type W once it is up.
template <class W>
void WhenUp(std::function<void(W*)> aAct) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(100);
  QObject::connect(timer, &QTimer::timeout, [timer, aAct] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    aAct(w);
  });
  timer->start();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString screenshot =
      ScreenshotArgument(app, QStringLiteral("Draw the four dialogs into <file>-options, -remarks, -revlist, "
                                             "-search and -confirm and quit."));
  Foundation::Init();
  FoundationUi::Init();
  int rc = 0;
  {
    TDemoProject demo;
    TQnProject& prj = *demo.Prj;
    const TQnRevList revisions = SampleRevisions();
    const bool shots = !screenshot.isEmpty();
    auto shoot = [&](QWidget* aWindow, const char* aSuffix) {
      if (!Shoot(aWindow, ShotNameWithSuffix(screenshot, QString::fromLatin1(aSuffix)))) rc = 1;
    };

    if (shots)
      WhenUp<TfrmBackupOptions>([&](TfrmBackupOptions* dlg) {
        shoot(dlg, "-options");
        dlg->btnCancel->click();
      });
    QString target;
    ShowBackupOptionsDialog(nullptr, &prj, target);

    if (shots)
      WhenUp<TfrmBackupRemarks>([&](TfrmBackupRemarks* dlg) {
        shoot(dlg, "-remarks");
        dlg->btnCancel->click();
      });
    QString name = QStringLiteral("2026-12-17 1945");
    QString remarks = QStringLiteral("Backup before reverting to rev. 3");
    ShowBackupRemarksDialog(nullptr, name, remarks);

    if (shots)
      WhenUp<TfrmRevList>([&](TfrmRevList* dlg) {
        // The row of revision 5 focused, the mouse over its Revert cell.
        PVirtualNode row = dlg->treeList->GetFirst();
        for (int i = 0; i < 2 && row; ++i) row = dlg->treeList->GetNextSibling(row);
        dlg->treeList->ScrollIntoViewAndSelectNode(row, false);
        shoot(dlg, "-revlist");
        // The search for "yester", with the box's clear button.
        dlg->edtSearch->setText(QStringLiteral("yester"));
        shoot(dlg, "-search");
        dlg->edtSearch->clear();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        WhenUp<TfrmConfirmRestorePrj>([&](TfrmConfirmRestorePrj* confirm) {
          shoot(confirm, "-confirm");
          confirm->btnCancel->click();
          QTimer::singleShot(0, dlg, [dlg] { dlg->btnOK->click(); });
        });
        const QRect cell = dlg->treeList->GetDisplayRect(row, TfrmRevList::colRevert, false);
        ClickAt(dlg->treeList->viewport(), cell.center());
      });
    bool backupFirst = false;
    int revNum = -1;
    if (TfrmRevList::ShowRevList(nullptr, &prj, backupFirst, revNum, revisions) && !shots)
      qInfo("Revert to revision %d, %s", revNum, backupFirst ? "saving a revision first" : "without a revision first");
  }
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
