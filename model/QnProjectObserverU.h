// IQnProjectObserver: the calls a project's views receive. The operations
// that change a project walk its observer list (TQnPrjObserverIterator) and
// make these calls in the orders each operation gives.
#pragma once

#include "QnDocTypesU.h"
#include "QnInterfaceU.h"

class TQnDoc;
class TQnDocList;
class TQnProject;

// Which view selected a document.
enum class TQnSelectorType : quint8 { stUnknown, stPrjMgr, stMultiColOutliner, stTabActivated, stWorkModeChange, stCorkboard };

class IQnProjectObserver : public virtual IQnInterface {
public:
  // In this order; the order is part of the contract.
  virtual void AfterProjectLoaded(TQnProject* aPrj) = 0;
  virtual void AfterDocTrashed(TQnDoc* aDoc) = 0;
  virtual void AfterProjectSelectionChanged(TQnDocList* aList) = 0;
  virtual void AfterDocMoved(TQnDoc* aDoc, TQnDoc* aNewParent, TQnDoc* aOldParent, TQnDoc* aNewPrevSibling,
                             TQnDoc* aOldPrevSibling) = 0;
  virtual void AfterNewDocInserted(TQnSender aSender, TQnDoc* aNewDoc) = 0;
  virtual void AfterDocSelected(TQnDoc* aDoc, TQnSelectorType aSelector) = 0;
  virtual void AfterInboxUpdated(TQnProject* aPrj) = 0;
  virtual void AfterProjectClosed(TQnProject* aPrj, bool aIsReopening) = 0;
  virtual void OnSelectSearchResultOrReplace(TQnDoc* aDoc, const TQnSearchReplaceInfo& aSearchResultInfo) = 0;
  // Set aCancel to keep the project open.
  virtual void BeforeCloseProject(bool& aCancel) = 0;
  // Set aCancel to keep the document.
  virtual void BeforeDocDeleted(TQnDoc* aDoc, bool& aCancel) = 0;
  virtual void BeforeSavingToDb(bool aIsClosingPrj) = 0;
  virtual void AfterProjectFiltered(TQnProject* aPrj, const QString& aFilterStr) = 0;
  virtual QString GetProjectObserverName() = 0;
  virtual void OnRegisteredAsProjectObserver(TQnProject* aPrj) = 0;
  virtual void OnUnregisteredAsProjectObserver(TQnProject* aPrj) = 0;
};

// An observer that ignores every call: a view that needs only a few of them
// derives from it and overrides those.
class TQnIgnoringProjectObserver : public IQnProjectObserver {
public:
  explicit TQnIgnoringProjectObserver(QString aName) : FName(std::move(aName)) {}
  void AfterProjectLoaded(TQnProject*) override {}
  void AfterDocTrashed(TQnDoc*) override {}
  void AfterProjectSelectionChanged(TQnDocList*) override {}
  void AfterDocMoved(TQnDoc*, TQnDoc*, TQnDoc*, TQnDoc*, TQnDoc*) override {}
  void AfterNewDocInserted(TQnSender, TQnDoc*) override {}
  void AfterDocSelected(TQnDoc*, TQnSelectorType) override {}
  void AfterInboxUpdated(TQnProject*) override {}
  void AfterProjectClosed(TQnProject*, bool) override {}
  void OnSelectSearchResultOrReplace(TQnDoc*, const TQnSearchReplaceInfo&) override {}
  void BeforeCloseProject(bool&) override {}
  void BeforeDocDeleted(TQnDoc*, bool&) override {}
  void BeforeSavingToDb(bool) override {}
  void AfterProjectFiltered(TQnProject*, const QString&) override {}
  QString GetProjectObserverName() override { return FName; }
  void OnRegisteredAsProjectObserver(TQnProject*) override {}
  void OnUnregisteredAsProjectObserver(TQnProject*) override {}

private:
  QString FName;
};
