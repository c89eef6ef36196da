/*
 * Hands each call on to the view in FTarget with its arguments unchanged, and drops it once Detach
 * has cleared the pointer. The pointer is tested anew in every call, so a view may go between two
 * calls of the same walk. FTarget is not owned, so the view must detach before it is destroyed.
 */
#include "QnProjectObserverRefU.h"

void TQnProjectObserverRef::AfterProjectLoaded(TQnProject* aPrj) {
  if (FTarget) FTarget->AfterProjectLoaded(aPrj);
}

void TQnProjectObserverRef::AfterDocTrashed(TQnDoc* aDoc) {
  if (FTarget) FTarget->AfterDocTrashed(aDoc);
}

void TQnProjectObserverRef::AfterProjectSelectionChanged(TQnDocList* aList) {
  if (FTarget) FTarget->AfterProjectSelectionChanged(aList);
}

// All five arguments have the same type, so a swapped pair would still compile: new comes before
// old, parents before siblings.
void TQnProjectObserverRef::AfterDocMoved(TQnDoc* aDoc, TQnDoc* aNewParent, TQnDoc* aOldParent,
                                          TQnDoc* aNewPrevSibling, TQnDoc* aOldPrevSibling) {
  if (FTarget) FTarget->AfterDocMoved(aDoc, aNewParent, aOldParent, aNewPrevSibling, aOldPrevSibling);
}

void TQnProjectObserverRef::AfterNewDocInserted(TQnSender aSender, TQnDoc* aNewDoc) {
  if (FTarget) FTarget->AfterNewDocInserted(aSender, aNewDoc);
}

void TQnProjectObserverRef::AfterDocSelected(TQnDoc* aDoc, TQnSelectorType aSelector) {
  if (FTarget) FTarget->AfterDocSelected(aDoc, aSelector);
}

void TQnProjectObserverRef::AfterInboxUpdated(TQnProject* aPrj) {
  if (FTarget) FTarget->AfterInboxUpdated(aPrj);
}

void TQnProjectObserverRef::AfterProjectClosed(TQnProject* aPrj, bool aIsReopening) {
  if (FTarget) FTarget->AfterProjectClosed(aPrj, aIsReopening);
}

void TQnProjectObserverRef::OnSelectSearchResultOrReplace(TQnDoc* aDoc, const TQnSearchReplaceInfo& aInfo) {
  if (FTarget) FTarget->OnSelectSearchResultOrReplace(aDoc, aInfo);
}

// With the view gone aCancel keeps the value it came with, so a detached forwarder never stops the
// closing.
void TQnProjectObserverRef::BeforeCloseProject(bool& aCancel) {
  if (FTarget) FTarget->BeforeCloseProject(aCancel);
}

// As in BeforeCloseProject, a detached forwarder leaves aCancel as it was and raises no objection.
void TQnProjectObserverRef::BeforeDocDeleted(TQnDoc* aDoc, bool& aCancel) {
  if (FTarget) FTarget->BeforeDocDeleted(aDoc, aCancel);
}

void TQnProjectObserverRef::BeforeSavingToDb(bool aIsClosingPrj) {
  if (FTarget) FTarget->BeforeSavingToDb(aIsClosingPrj);
}

void TQnProjectObserverRef::AfterProjectFiltered(TQnProject* aPrj, const QString& aFilterStr) {
  if (FTarget) FTarget->AfterProjectFiltered(aPrj, aFilterStr);
}

void TQnProjectObserverRef::OnRegisteredAsProjectObserver(TQnProject* aPrj) {
  if (FTarget) FTarget->OnRegisteredAsProjectObserver(aPrj);
}

// A view that detached first does not hear of its own removal.
void TQnProjectObserverRef::OnUnregisteredAsProjectObserver(TQnProject* aPrj) {
  if (FTarget) FTarget->OnUnregisteredAsProjectObserver(aPrj);
}
