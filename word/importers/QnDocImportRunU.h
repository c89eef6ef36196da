// TQnDocImportRun: importing a list of outside files into a project, one by
// one, as the progress dialog drives it. Each file goes to the first
// registered importer that takes it; an imported document is linked under
// the parent after the previous one and saved with its content. The run
// holds one project-file transaction (its own only when none is open; rolled
// back when no file was imported, so that only ids handed out for files that
// failed never reach the file), turns
// Word's screen updating off and shows the busy cursor meanwhile, and ends
// with a warning that lists the files that failed.
//
// Cancelling stops before the next file: that file and every later one are
// counted as failed. An importer that raises ends the run: the tree's
// structure is saved, the run's own transaction is rolled back and the
// documents this run linked into the tree are unlinked and freed (they are
// not in the project file any more), the summary is shown, and the
// exception goes on. Main thread only.
#pragma once

#include "QnDocImporterBaseU.h"
#include "QnDocListU.h"

#include <QStringList>

#include <vector>

class TQnDoc;
class TQnProject;

// What the run tells the dialog that shows it.
class IQnImportProgress {
public:
  virtual ~IQnImportProgress() = default;
  // File aIndex (from 0) of aCount is next.
  virtual void ShowProgress(const QString& aFile, int aIndex, int aCount) = 0;
  // Repaints and lets pending events through (a Cancel click among them).
  virtual void ProcessEvents() = 0;
};

class TQnDocImportRun {
public:
  // aPrevSibling nil: the first document goes first under aParent.
  TQnDocImportRun(TQnProject* aPrj, TQnDoc* aParent, TQnDoc* aPrevSibling, QStringList aFiles,
                  TQnImportOptions aOptions = {});
  TQnDocImportRun(const TQnDocImportRun&) = delete;
  TQnDocImportRun& operator=(const TQnDocImportRun&) = delete;

  void SetProgress(IQnImportProgress* aProgress) { FProgress = aProgress; }

  // Runs the import once (nothing when a run is active, it already ran or
  // there is no file). True when at least one file was imported. Raises
  // what an importer raised, after the clean-up above.
  bool Execute();
  // The run stops before its next file.
  void RequestCancel() { FCancelRequested = true; }

  bool IsImporting() const { return FImporting; }
  bool CancelRequested() const { return FCancelRequested; }
  bool HasRun() const { return FHasRun; }
  const QStringList& Files() const { return FFiles; }
  const QStringList& FailedFiles() const { return FFailed; }
  // The documents this run added to the project, in list order.
  const TQnDocList& ImportedDocs() const { return FImported; }

private:
  void ImportAll();
  bool ImportOneFile(const QString& aFile);
  // Unlinks and frees the documents of this run, which the project file no
  // longer has; every file then counts as failed.
  void DiscardImported();
  void ShowSummary() const;

  TQnProject* FPrj;
  TQnDoc* FParent;
  TQnDoc* FPrevSibling;
  QStringList FFiles;
  TQnImportOptions FOptions;
  IQnImportProgress* FProgress = nullptr;
  QStringList FFailed;
  TQnDocList FImported;
  // Per file: its document is in the project.
  std::vector<bool> FKept;
  bool FImporting = false;
  bool FCancelRequested = false;
  bool FHasRun = false;
};
