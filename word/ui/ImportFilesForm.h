// TfrmImportFiles: imports a list of files into a project with a progress
// display. Once shown it starts the run by itself (queued, so the form is
// painted first); Cancel during the run stops it before the next file, and
// outside a run closes the form. It ends with OK when a file was imported.
#pragma once

#include "BaseForm.h"
#include "QnDocImportRunU.h"

#include <exception>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TQnDoc;
class TQnProject;

class TfrmImportFiles : public TfrmBase, private IQnImportProgress {
  Q_OBJECT
public:
  explicit TfrmImportFiles(QWidget* aOwner = nullptr);
  ~TfrmImportFiles() override;

  // Shows the form modally (on top, without parent) and imports the files
  // under aParent after aPrevSibling (first when nil). True when the form
  // ended with OK (a file was imported). What an importer raised is raised
  // again here, after the form closed.
  static bool ImportFiles(TQnProject* aPrj, TQnDoc* aParent, TQnDoc* aPrevSibling, QStringList& aFiles,
                          const TQnImportOptions& aOptions);

  // What the form imports; before it is shown.
  void Prepare(TQnProject* aPrj, TQnDoc* aParent, TQnDoc* aPrevSibling, const QStringList& aFiles,
               const TQnImportOptions& aOptions);
  TQnDocImportRun* Run() const { return FRun.get(); }
  bool Importing() const { return FRun && FRun->IsImporting(); }
  // What the run raised, when it did.
  std::exception_ptr RunError() const { return FRunError; }

  QLabel* lblFileLabel;
  QLabel* imgFile;
  QLabel* lblFileName;
  QLabel* lblProgress;
  QProgressBar* ProgressBar;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

private:
  void ShowProgress(const QString& aFile, int aIndex, int aCount) override;
  void ProcessEvents() override;
  void StartImport();
  void btnCancelClick();

  std::unique_ptr<TQnDocImportRun> FRun;
  bool FStartPosted = false;
  std::exception_ptr FRunError;
};
