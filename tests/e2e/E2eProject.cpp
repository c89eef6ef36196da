/*
 * Prepares what end-to-end tests start from: a project on disk, a copied add-in library and a
 * running host process. The project is created and saved first, then reopened through its database
 * to gain an Inbox document, and last gets a working document saved by a separate Word
 * application. A failure that a step reports comes back as empty paths, an empty string or false.
 */
#include "E2eProject.h"

#include "DocsDbU.h"
#include "QnDocU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"
#include "WordApi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace e2etest {

TE2eProject MakeProjectWithWorkingDocument(const QString& aFolder, const QString& aName) {
  if (!QDir().mkpath(aFolder)) return {};
  const QDir dir(aFolder);
  TE2eProject made{dir.absoluteFilePath(aName + QStringLiteral(".qnprj")),
                   dir.absoluteFilePath(aName + QStringLiteral("_QNTempWorking.docx"))};
  TQnProjectOperator op;
  if (!op.CreateAndSaveNewProject(made.file)) return {};
  {
    // One document in the Inbox, so that the outline shows every built-in
    // folder (an empty Inbox is hidden).
    const std::shared_ptr<TDocsDb> db = TQnProjectOperator::OpenProjectFile(made.file);
    // Stays false when loading fails as well, so one check after the database is closed covers
    // both failures.
    bool added = false;
    {
      TQnProject prj(made.file, QString(), db);
      QString err;
      if (op.LoadProjectFromDb(nullptr, &prj, err)) {
        auto* clipping = new TQnDoc(prj.RootDoc());
        clipping->SetDocId(db->GetNewDocId());
        clipping->SetTitle(QStringLiteral("A clipping"));
        added = op.AddDocToInbox(&prj, clipping);
      }
    }
    // The inner block has ended, so the project using this database is gone before it closes.
    db->CloseDatabase();
    if (!added) return {};
  }
  const word::ApplicationPtr ownWord = word::Application::Create();
  const word::DocumentPtr doc = ownWord->Documents()->Add();
  word::SaveAsArgs target;
  target.FileName = made.workingDoc;
  const bool saved = doc->SaveAs(target);
  doc->Close(0);
  return saved ? made : TE2eProject{};
}

QString CopyAddinLibraryInto(const QString& aRoot, const QString& aLibrary) {
  const QString folder = QDir(aRoot).filePath(QStringLiteral("addin"));
  const QString copy = folder + QLatin1Char('/') + QFileInfo(aLibrary).fileName();
  // QFile::copy doesn't overwrite, so a second call with the same root and library returns an
  // empty string.
  if (!QDir().mkpath(folder) || !QFile::copy(aLibrary, copy)) return {};
  return copy;
}

bool StartScriptedHost(QProcess& aChild, const QString& aWordHost, const QString& aRoot) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QN_PLATFORM_ROOT"), aRoot);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // Must come before start(), since a running process keeps the environment it was started with.
  aChild.setProcessEnvironment(env);
  aChild.start(aWordHost, {QStringLiteral("--manual-clock"), QStringLiteral("--script"), QStringLiteral("-")});
  return aChild.waitForStarted();
}

}  // namespace e2etest
