// The compiler's driver: it walks the documents of one compile run and calls
// four steps that a concrete compiler fills in (begin, should a document take
// part, append one document, end). It knows nothing about Word and nothing
// about widgets: the progress dialog of a visible run is a view handed in
// (ICompileProgressView), and without one a visible run goes on at once.
//
// One instance serves the whole process. A run keeps its own copies of the
// list and the options; the caller may free its list as soon as CompileDocs
// returns.
#pragma once

#include "QnAppServicesU.h"
#include "QnDocListU.h"
#include "QnDocTypesU.h"

#include <functional>
#include <memory>

class QWidget;
class TQnDoc;
class TQnProject;

// What a visible run needs of its dialog.
class ICompileProgressView {
public:
  virtual ~ICompileProgressView() = default;
  // Shows the dialog modally over aParentForm (stay on top when nil), starts
  // aRun from inside the dialog's modal loop (shortly after it is shown) and
  // returns the modal result once one is set.
  virtual int ShowModal(QWidget* aParentForm, const std::function<void()>& aRun) = 0;
  // A run starts or ends (the dialog's button reads "Cancel" or "Close").
  virtual void CompilingChanged(bool aCompiling) = 0;
  // The document at aIndex of aCount is about to be appended.
  virtual void ShowProgress(const TQnDoc& aDoc, int aIndex, int aCount) = 0;
  // Lets pending events run once; this is where Cancel presses are seen.
  virtual void ProcessEvents() = 0;
  // The modal result was set (mrOk or mrCancel): the dialog closes. Comes
  // for invisible runs too, while no dialog is shown; it is then ignored.
  virtual void ModalResultSet(int aModalResult) = 0;
};

class TNativeDocCompilerBase : public IQnDocCompiler {
public:
  TNativeDocCompilerBase() = default;
  TNativeDocCompilerBase(const TNativeDocCompilerBase&) = delete;
  TNativeDocCompilerBase& operator=(const TNativeDocCompilerBase&) = delete;

  // False for an empty list (nothing else happens) and while a run is in
  // progress. A visible run with a view answers whether the dialog ended
  // with mrOk; a visible run without a view runs at once and answers the
  // same of its own result; an invisible run answers false. Exceptions of
  // the steps reach the caller after the run has ended (EndCompile done,
  // the cursor and the modal result restored).
  bool CompileDocs(QWidget* aParentForm, TQnDoc* aTargetDoc, TQnProject* aPrj, const TQnDocList& aSrcDocList,
                   TQnDoc* aSrcParentDoc, TQnCompileOptions& aOptions, bool aVisibleMode) override;

  // The run itself; nothing while one is in progress or the list is empty.
  void RunCompile();

  // The dialog's Cancel button: outside a run it closes the dialog (mrOk);
  // the first press during a run stops it before the next document; a
  // second press ends the dialog with mrCancel.
  void CancelClick();

  bool Compiling() const { return FCompiling; }
  bool Cancelled() const { return FCancelled; }
  // mrNone until a run or a Cancel press sets it.
  int ModalResult() const { return FModalResult; }

  // The dialog of visible runs (nil: none).
  void SetProgressView(std::shared_ptr<ICompileProgressView> aView) { FView = std::move(aView); }
  const std::shared_ptr<ICompileProgressView>& ProgressView() const { return FView; }

protected:
  virtual void BeginCompile() {}
  // Runs after every run, also when BeginCompile or a document raised.
  virtual void EndCompile() {}
  virtual bool CompileDoc(TQnDoc* /*aDoc*/, TQnDoc* /*aPrevDoc*/) { return true; }
  virtual bool ShouldIncludeDoc(TQnDoc* /*aDoc*/) { return false; }

  TQnProject* Project() const { return FPrj; }
  TQnDoc* TargetDoc() const { return FTargetDoc; }
  const TQnDocList& SourceList() const { return FSrcDocList; }
  TQnDoc* SourceParent() const { return FSrcParentDoc; }
  const TQnCompileOptions& Options() const { return FOptions; }
  bool VisibleMode() const { return FVisibleMode; }

private:
  void SetCompiling(bool aValue);
  void SetModalResult(int aValue);
  void CompileList();

  TQnProject* FPrj = nullptr;
  TQnDoc* FTargetDoc = nullptr;
  TQnDocList FSrcDocList;
  TQnDoc* FSrcParentDoc = nullptr;
  TQnCompileOptions FOptions;
  bool FVisibleMode = true;
  bool FCompiling = false;
  bool FCancelled = false;
  int FModalResult = 0;
  std::shared_ptr<ICompileProgressView> FView;
};
