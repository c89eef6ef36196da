// The Export dialog and the finish dialog on a small project made for the
// run (in a temporary folder, removed at the end).
//   qn-export-demo [--screenshot FILE]
// Without --screenshot the Export dialog is shown; after it, the finish
// dialog for one of the exported files. With --screenshot the Export dialog
// is drawn into FILE right after an export, the finish dialog into FILE
// with "-finish" before its extension, and the program ends.

#include "DemoProject.h"
#include "DemoSupport.h"
#include "DocsDbU.h"
#include "ExportFormU.h"
#include "ExportToFolderFrameU.h"
#include "FinishExportDlgU.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "QnDocU.h"
#include "QnProjectU.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A normal document (with a little content) or a folder under aParent.
TQnDoc* Add(TQnProject& aPrj, TQnDoc* aParent, const QString& aTitle, bool aFolder = false) {
  auto* doc = new TQnDoc(aPrj.RootDoc());
  doc->SetDocId(aPrj.Db()->GetNewDocId());
  doc->SetTitle(aTitle);
  doc->SetDocType(aFolder ? TQnDocType::dtFolder : TQnDocType::dtNormal);
  if (!aFolder) doc->SetExt(QStringLiteral(".txt"));
  aParent->AddChild(doc, aParent->GetLastChild());
  aPrj.Db()->SaveNewDoc(doc, nullptr, false, &aPrj, -1);
  if (!aFolder) {
    QByteArray text = aTitle.toUtf8() + '\n';
    QBuffer in(&text);
    in.open(QIODevice::ReadOnly);
    aPrj.Db()->SaveDocContentFromStream(doc->DocId(), in);
  }
  return doc;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString screenshot =
      ScreenshotArgument(app, QStringLiteral("Draw both dialogs into <file> (and <file>-finish) and quit."));
  Foundation::Init();
  FoundationUi::Init();
  int rc = 0;
  {
    TDemoProject demo;
    TQnProject& prj = *demo.Prj;
    const std::shared_ptr<TDocsDb>& db = demo.Db;
    db->SaveNewDoc(prj.RootDoc(), nullptr, true, &prj, -1);
    TQnDoc* book = Add(prj, prj.GetDraftsFolder(), QStringLiteral("Part One: The Keeper"), true);
    for (const char* t : {"Arrival", "The Lamp Room", "Storm Warning"}) Add(prj, book, QString::fromLatin1(t));
    TQnDoc* letters = Add(prj, book, QStringLiteral("Letters"), true);
    Add(prj, letters, QStringLiteral("To Margaret"));
    Add(prj, letters, QStringLiteral("Unsent"))->SetIsVisible(false);  // filtered out in the outline
    Add(prj, book, QStringLiteral("Morning"));

    TQnExportOptions options;
    options.Doc = book;
    options.Project = &prj;
    options.VisibleDocsOnly = true;
    TfrmExport frmExport;
    const QString target = demo.Path(QStringLiteral("Export"));
    if (screenshot.isEmpty()) {
      frmExport.MyShowModal(options, nullptr);
      const QString first = book->FirstChild()->LastExportedFile();
      if (!first.isEmpty()) ShowFinishExportDialog(first, nullptr);
    } else {
      frmExport.InitForExport(options);
      frmExport.fraExportToFolder->edtTarget->setText(target);
      // No outline report here: the index is left out.
      frmExport.fraExportToFolder->chkGenIndex->setChecked(false);
      frmExport.show();
      frmExport.fraExportToFolder->btnExportNow->click();
      TfrmFinishExportDlg frmFinish;
      QTimer::singleShot(400, &app, [&] {
        rc = frmExport.grab().save(screenshot) ? 0 : 1;
        frmExport.hide();
        frmFinish.SetFileName(book->FirstChild()->LastExportedFile());
        frmFinish.show();
        QTimer::singleShot(400, &app, [&] {
          if (!frmFinish.grab().save(ShotNameWithSuffix(screenshot, QStringLiteral("-finish")))) rc = 1;
          app.quit();
        });
      });
      app.exec();
    }
  }
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
