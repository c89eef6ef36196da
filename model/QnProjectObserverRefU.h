// What a view registers with a project when the view may go before the
// project lets go of its observers: a forwarder the project holds by shared
// reference, which passes every call on to the view until the view cuts it
// off (Detach, from its destructor). Calls after that reach nothing and
// answer with defaults.
//
// The view passes the forwarder itself (not its own object) as the caller
// of the project operator's walks, since the walks recognise the caller by
// the registered entry.
#pragma once

#include "QnProjectObserverU.h"

#include <QString>

class TQnProjectObserverRef final : public IQnProjectObserver {
public:
  TQnProjectObserverRef(IQnProjectObserver* aTarget, QString aName)
      : FTarget(aTarget), FName(std::move(aName)) {}

  IQnProjectObserver* Target() const { return FTarget; }
  void Detach() { FTarget = nullptr; }

  void AfterProjectLoaded(TQnProject* aPrj) override;
  void AfterDocTrashed(TQnDoc* aDoc) override;
  void AfterProjectSelectionChanged(TQnDocList* aList) override;
  void AfterDocMoved(TQnDoc* aDoc, TQnDoc* aNewParent, TQnDoc* aOldParent, TQnDoc* aNewPrevSibling,
                     TQnDoc* aOldPrevSibling) override;
  void AfterNewDocInserted(TQnSender aSender, TQnDoc* aNewDoc) override;
  void AfterDocSelected(TQnDoc* aDoc, TQnSelectorType aSelector) override;
  void AfterInboxUpdated(TQnProject* aPrj) override;
  void AfterProjectClosed(TQnProject* aPrj, bool aIsReopening) override;
  void OnSelectSearchResultOrReplace(TQnDoc* aDoc, const TQnSearchReplaceInfo& aSearchResultInfo) override;
  void BeforeCloseProject(bool& aCancel) override;
  void BeforeDocDeleted(TQnDoc* aDoc, bool& aCancel) override;
  void BeforeSavingToDb(bool aIsClosingPrj) override;
  void AfterProjectFiltered(TQnProject* aPrj, const QString& aFilterStr) override;
  // The view's name, also after it was cut off.
  QString GetProjectObserverName() override { return FName; }
  void OnRegisteredAsProjectObserver(TQnProject* aPrj) override;
  void OnUnregisteredAsProjectObserver(TQnProject* aPrj) override;

private:
  IQnProjectObserver* FTarget;
  QString FName;
};
