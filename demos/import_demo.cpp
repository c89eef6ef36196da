// Shows the two import dialogs on sample files: the options form, then (after
// Go) the progress form importing the files into a throwaway project, each
// file taking a moment so that the progress can be watched.
//   qn-import-demo [--screenshot FILE]
// With --screenshot the options form is drawn into FILE-options.png and the
// progress form, while the second file imports, into FILE-progress.png; Go is
// pressed by the program.

#include "DemoSupport.h"
#include "DocsDbU.h"
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "ImportFilesForm.h"
#include "ImportOptionsForm.h"
#include "QnDocImporterClassListU.h"
#include "QnDocImportersU.h"
#include "QnProjectU.h"
#include "NullHostApp.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QString gShot;

// Imports like the file's own importer, after a pause the progress form
// stays responsive through.
class TSlowImporter : public TQnDocImporter {
public:
  static inline int Count = 0;
  bool ImportDoc(TQnProject* aPrj, TQnDoc* aDoc, QBuffer* aContent, const QString& aFile,
                 const TQnImportOptions& aOptions) override {
    ++Count;
    const QDeadlineTimer pause(gShot.isEmpty() ? 700 : 150);
    while (!pause.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (Count == 2 && !gShot.isEmpty())
      if (auto* form = qobject_cast<TfrmImportFiles*>(QApplication::activeModalWidget()))
        form->grab().save(gShot + QStringLiteral("-progress.png"));
    // The importer the file would have had without this one.
    for (const TQnDocImporterClass* cls : TQnDocImporterClassList::Instance().Items())
      if (cls->Name != QStringLiteral("TSlowImporter") && cls->Supports(aFile))
        return cls->Create()->ImportDoc(aPrj, aDoc, aContent, aFile, aOptions);
    return false;
  }
};

void Write(const QString& aPath, const QByteArray& aBytes) {
  QFile f(aPath);
  if (f.open(QIODevice::WriteOnly)) f.write(aBytes);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  gShot = ScreenshotArgument(app, QStringLiteral("Draw the forms into <file>-options.png and -progress.png."));
  Foundation::Init();
  FoundationUi::Init();
  int rc = 0;
  {
    QTemporaryDir dir;
    QStringList files;
    for (const char* name : {"Chapter 1.txt", "Outline.md", "Cover.png", "Sources.csv", "Map.svg", "Notes.json"}) {
      files << dir.filePath(QString::fromUtf8(name));
      Write(files.back(), QByteArray("Sample text of ") + name);
    }
    auto db = std::make_shared<TDocsDb>();
    db->OpenDatabase(dir.filePath(QStringLiteral("Demo.qnprj")), true, true);
    TQnProject project(dir.filePath(QStringLiteral("Demo.qnprj")), QString(), db);
    const IHostAppPtr previousHost = SetHostApp(std::make_shared<qntest::TNullHostApp>());
    static const TQnDocImporterClass slow{QStringLiteral("TSlowImporter"), [](const QString&) { return true; },
                                          [] { return std::unique_ptr<TQnDocImporter>(new TSlowImporter()); }};
    TQnDocImporterClassList::Instance().RegisterImporterClass(slow);
    RegisterQnDocImporterClasses();

    if (!gShot.isEmpty())
      QTimer::singleShot(300, [] {
        if (auto* form = qobject_cast<TfrmImportOptions*>(QApplication::activeModalWidget())) {
          form->grab().save(gShot + QStringLiteral("-options.png"));
          form->btnGo->click();
        }
      });
    if (TfrmImportOptions::GetImportOptions(files, {})) {
      const bool ok = TfrmImportFiles::ImportFiles(&project, project.RootDoc(), nullptr, files, {});
      rc = ok ? 0 : 1;
    }
    TQnDocImporterClassList::FreeInstance();
    SetHostApp(previousHost);
    db->CloseDatabase();
  }
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
