/*
 * Imports a list of files into a project under one database transaction and keeps the tree in
 * memory in step with it. Execute calls ImportAll, which passes each file to ImportOneFile and
 * records the outcome in FKept and FFailed. When something raises, the run's own transaction is
 * rolled back and DiscardImported takes the new nodes out of the tree again.
 */
#include "QnDocImportRunU.h"

#include "HostAppInterfaceU.h"
#include "QnAppServicesU.h"
#include "QnDocImporterClassListU.h"
#include "QnDocU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"
#include "SysUtilsU.h"
#include "TobrinUtils.h"

#include "crash/CrashReporter.h"

#include <QBuffer>

#include <memory>

TQnDocImportRun::TQnDocImportRun(TQnProject* aPrj, TQnDoc* aParent, TQnDoc* aPrevSibling, QStringList aFiles,
                                 TQnImportOptions aOptions)
    : FPrj(aPrj), FParent(aParent), FPrevSibling(aPrevSibling), FFiles(std::move(aFiles)), FOptions(aOptions) {}

bool TQnDocImportRun::Execute() {
  if (FImporting || FHasRun || FFiles.isEmpty()) return false;
  FHasRun = true;
  FImporting = true;
  FImported.Clear();
  FFailed.clear();
  FKept.assign(size_t(FFiles.size()), false);
  try {
    {
      // The inner block ends both scopes before ShowSummary, so the message box does not open
      // while they are in force.
      TQnScreenUpdatingPause screenUpdating;
      TQnBusyScope busy;
      ImportAll();
    }
  } catch (...) {
    ShowSummary();
    FImporting = false;
    throw;
  }
  ShowSummary();
  FImporting = false;
  return !FImported.IsEmpty();
}

void TQnDocImportRun::ImportAll() {
  IDocsDb& db = *FPrj->Db();
  // A transaction that was already open belongs to the caller: it is neither committed nor rolled
  // back here, and after an exception the documents imported so far stay in the tree.
  const bool ownTransaction = !db.IsInTransaction();
  if (ownTransaction) db.StartTrans(false);
  try {
    const int count = int(FFiles.size());
    for (int i = 0; i < count; ++i) {
      // Read once for each file, so a cancel that arrives in ProcessEvents below still lets the
      // current file finish. With 5 files and a cancel seen at i = 2, files 2, 3 and 4 go to
      // FFailed.
      if (FCancelRequested) {
        FFailed += FFiles.mid(i);
        break;
      }
      if (FProgress) {
        FProgress->ShowProgress(FFiles[i], i, count);
        FProgress->ProcessEvents();
      }
      FKept[size_t(i)] = ImportOneFile(FFiles[i]);
      if (!FKept[size_t(i)]) FFailed << FFiles[i];
    }
    TQnProjectOperator().SaveProjectStructToDb(FPrj, &db);
  } catch (...) {
    // In the run's own transaction the rollback below undoes this save as well; it matters when
    // the caller's transaction goes on.
    qn::RunGuarded([&] { TQnProjectOperator().SaveProjectStructToDb(FPrj, &db); },
                   QStringLiteral("TQnDocImportRun: saving the outline after a failed import"));
    if (ownTransaction) {
      db.RollbackTrans();
      DiscardImported();
    }
    // Every file whose document is not in the project failed, the one that
    // raised and the ones never tried among them.
    FFailed.clear();
    // DiscardImported has reset FKept if the transaction was the run's own, so in that case every
    // file is listed.
    for (int i = 0; i < FFiles.size(); ++i)
      if (!FKept[size_t(i)]) FFailed << FFiles[i];
    throw;
  }
  if (!ownTransaction) return;
  // With nothing imported the run only handed out ids: the file stays as it was.
  if (FImported.IsEmpty())
    db.RollbackTrans();
  else
    db.CommitTrans();
}

bool TQnDocImportRun::ImportOneFile(const QString& aFile) {
  const TQnDocImporterClass* cls = TQnDocImporterClassList::Instance().GetImporterClass(aFile, FOptions);
  if (!cls) return false;
  IDocsDb& db = *FPrj->Db();
  // The node is the run's until it is linked into the tree.
  auto doc = std::make_unique<TQnDoc>(FPrj->RootDoc());
  doc->SetDocId(db.GetNewDocId());
  TQnDocContentDict contents(false, true);
  auto* content = new QBuffer();
  contents.AddOrSetValue(doc.get(), content);
  // On false the unique_ptr frees the node, which was never linked, so the tree and FPrevSibling
  // are unchanged.
  if (!cls->Create()->ImportDoc(FPrj, doc.get(), content, aFile, FOptions)) return false;

  TQnDoc* node = doc.release();
  FParent->AddChild(node, FPrevSibling);
  // Asked again now that the node has its place in the tree; the importer ran before AddChild.
  node->SetIncludedInOutput(node->ShouldBeIncludedInOutput());
  // The next file is linked after this node, so files keep their list order under FParent.
  FPrevSibling = node;
  // Recorded before the save, so that DiscardImported finds the node also when SaveNewDoc raises.
  FImported.Add(node);
  db.SaveNewDoc(node, &contents, false, nullptr, -1);
  FPrj->UpdateProjectModifiedTime(node);
  FPrj->SetContentModifiedInThisSession(true);
  return true;
}

void TQnDocImportRun::DiscardImported() {
  for (TQnDoc* doc : FImported) {
    // The project must not keep pointers to a node that is about to be deleted.
    if (FPrj->LastSelectedDoc() == doc) FPrj->SetLastSelectedDoc(nullptr);
    if (FPrj->LastTopMostDoc() == doc) FPrj->SetLastTopMostDoc(nullptr);
    doc->ExtractFromTree();
    delete doc;
  }
  FImported.Clear();
  FKept.assign(FKept.size(), false);
}

void TQnDocImportRun::ShowSummary() const {
  if (FFailed.isEmpty()) return;
  // The imported count is the rest of the list: 5 files with 2 failed give 3.
  const QString head = Format(QStringLiteral("%d files imported, but %d files were failed:"),
                              {qint64(FFiles.size() - FFailed.size()), qint64(FFailed.size())});
  TZuHelper::MsgBoxWarn(head + QStringLiteral("\r\n") + FFailed.join(QStringLiteral("\r\n")));
}
