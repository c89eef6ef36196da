#include "NativeDocCompilerBaseU.h"

#include "ModalResults.h"

#include <exception>
#include <optional>

bool TNativeDocCompilerBase::CompileDocs(QWidget* aParentForm, TQnDoc* aTargetDoc, TQnProject* aPrj,
                                         const TQnDocList& aSrcDocList, TQnDoc* aSrcParentDoc,
                                         TQnCompileOptions& aOptions, bool aVisibleMode) {
  if (aSrcDocList.IsEmpty()) return false;
  // Replacing the list under a run that is walking it would pull the
  // documents from under it.
  if (FCompiling) return false;
  FPrj = aPrj;
  FTargetDoc = aTargetDoc;
  FSrcDocList = aSrcDocList;
  FSrcParentDoc = aSrcParentDoc;
  FVisibleMode = aVisibleMode;
  FOptions = aOptions;
  FModalResult = mrNone;
  if (aVisibleMode && FView) {
    const int result = FView->ShowModal(aParentForm, [this] { RunCompile(); });
    FModalResult = result;
    return result == mrOk;
  }
  RunCompile();
  return aVisibleMode && FModalResult == mrOk;
}

void TNativeDocCompilerBase::RunCompile() {
  if (FCompiling || FSrcDocList.IsEmpty()) return;
  // A Cancel of an earlier run must not stop this one before it starts.
  FCancelled = false;
  std::optional<TQnBusyScope> busy(std::in_place);
  SetCompiling(true);
  std::exception_ptr failure;
  try {
    BeginCompile();
    CompileList();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    EndCompile();
  } catch (...) {
    // As in a finally block: the later exception is the one that goes on.
    failure = std::current_exception();
  }
  SetCompiling(false);
  busy.reset();
  SetModalResult(FCancelled ? mrCancel : mrOk);
  if (failure) std::rethrow_exception(failure);
}

void TNativeDocCompilerBase::CompileList() {
  const int count = FSrcDocList.Count();
  for (int i = 0; i < count; ++i) {
    if (FCancelled) break;
    TQnDoc* doc = FSrcDocList[i];
    if (!ShouldIncludeDoc(doc)) continue;
    if (FVisibleMode && FView) {
      FView->ShowProgress(*doc, i, count);
      FView->ProcessEvents();
    }
    // The previous item of the list, whether or not it took part.
    CompileDoc(doc, i > 0 ? FSrcDocList[i - 1] : nullptr);
  }
}

void TNativeDocCompilerBase::CancelClick() {
  if (!FCompiling)
    SetModalResult(mrOk);
  else if (!FCancelled)
    FCancelled = true;
  else
    SetModalResult(mrCancel);
}

void TNativeDocCompilerBase::SetCompiling(bool aValue) {
  FCompiling = aValue;
  if (FView) FView->CompilingChanged(aValue);
}

void TNativeDocCompilerBase::SetModalResult(int aValue) {
  FModalResult = aValue;
  if (FView) FView->ModalResultSet(aValue);
}
