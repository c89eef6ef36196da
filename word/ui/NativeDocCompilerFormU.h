// The compiler's progress dialog. TfrmNativeDocCompilerBase owns a compile
// driver and is its progress view: a visible run starts 50 ms after the
// dialog is shown, from inside its modal loop, shows each document as it
// is appended, lets Cancel presses through once per document and closes
// the dialog with the run's modal result. TfrmNativeDocCompilerMSWord is
// the same dialog over the Word compiler.
#pragma once

#include "BaseForm.h"
#include "NativeDocCompilerBaseU.h"
#include "WorkingWordDocLookupU.h"

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TQnLinkLabel;

class TfrmNativeDocCompilerBase : public TfrmBase, public ICompileProgressView {
  Q_OBJECT
public:
  TfrmNativeDocCompilerBase(std::unique_ptr<TNativeDocCompilerBase> aDriver, QWidget* parent = nullptr);
  ~TfrmNativeDocCompilerBase() override;

  // The driver's CompileDocs: in visible mode through this dialog.
  bool CompileDocs(QWidget* aParentForm, TQnDoc* aTargetDoc, TQnProject* aPrj, const TQnDocList& aSrcDocList,
                   TQnDoc* aSrcParentDoc, TQnCompileOptions& aOptions, bool aVisibleMode);
  TNativeDocCompilerBase& Driver() const { return *FDriver; }
  bool Compiling() const { return FDriver->Compiling(); }
  // The shell icon shown beside the document's name (-1: none yet).
  int FileImageIndex() const { return FFileImageIndex; }

  QLabel* lblFileLabel;
  QLabel* lblFileIcon;
  TQnLinkLabel* lblFileName;
  QLabel* lblProgress;
  QProgressBar* ProgressBar;
  QPushButton* btnCancel;

  // Esc and the window's close button press Cancel.
  void reject() override;

  // ICompileProgressView
  int ShowModal(QWidget* aParentForm, const std::function<void()>& aRun) override;
  void CompilingChanged(bool aCompiling) override;
  void ShowProgress(const TQnDoc& aDoc, int aIndex, int aCount) override;
  void ProcessEvents() override;
  void ModalResultSet(int aModalResult) override;

signals:
  // The document at aIndex of aCount is shown, before it is appended.
  void ProgressShown(int aIndex, int aCount);

private:
  void CreateControls();
  void ResetProgress();
  void btnCancelClick();

  std::unique_ptr<TNativeDocCompilerBase> FDriver;
  int FFileImageIndex = -1;
};

class TfrmNativeDocCompilerMSWord : public TfrmNativeDocCompilerBase {
  Q_OBJECT
public:
  explicit TfrmNativeDocCompilerMSWord(IWorkingWordDocLookupPtr aLookup, QWidget* parent = nullptr);
};
