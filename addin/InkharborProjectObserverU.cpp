// TAddInModule as a project observer. Projects hold their observers by
// shared reference and may outlive the module (the framework frees it when
// Word disconnects), so what they hold is a small forwarder that the module
// cuts off when it is destroyed.
#include "Inkharbor_IMPL.h"

#include "QnDocTypesU.h"
#include "TaskPane.h"

class TAddInModule::TObserverRef final : public IQnProjectObserver {
public:
  explicit TObserverRef(TAddInModule* aModule) : Module(aModule) {}
  TAddInModule* Module;

  void AfterProjectLoaded(TQnProject* aPrj) override {
    if (Module) Module->AfterProjectLoaded(aPrj);
  }
  void AfterDocTrashed(TQnDoc* aDoc) override {
    if (Module) Module->AfterDocTrashed(aDoc);
  }
  void AfterProjectSelectionChanged(TQnDocList* aList) override {
    if (Module) Module->AfterProjectSelectionChanged(aList);
  }
  void AfterDocMoved(TQnDoc* aDoc, TQnDoc* aNewParent, TQnDoc* aOldParent, TQnDoc* aNewPrev,
                     TQnDoc* aOldPrev) override {
    if (Module) Module->AfterDocMoved(aDoc, aNewParent, aOldParent, aNewPrev, aOldPrev);
  }
  void AfterNewDocInserted(TQnSender aSender, TQnDoc* aNewDoc) override {
    if (Module) Module->AfterNewDocInserted(aSender, aNewDoc);
  }
  void AfterDocSelected(TQnDoc* aDoc, TQnSelectorType aSelector) override {
    if (Module) Module->AfterDocSelected(aDoc, aSelector);
  }
  void AfterInboxUpdated(TQnProject* aPrj) override {
    if (Module) Module->AfterInboxUpdated(aPrj);
  }
  void AfterProjectClosed(TQnProject* aPrj, bool aIsReopening) override {
    if (Module) Module->AfterProjectClosed(aPrj, aIsReopening);
  }
  void OnSelectSearchResultOrReplace(TQnDoc* aDoc, const TQnSearchReplaceInfo& aInfo) override {
    if (Module) Module->OnSelectSearchResultOrReplace(aDoc, aInfo);
  }
  void BeforeCloseProject(bool& aCancel) override {
    if (Module) Module->BeforeCloseProject(aCancel);
  }
  void BeforeDocDeleted(TQnDoc* aDoc, bool& aCancel) override {
    if (Module) Module->BeforeDocDeleted(aDoc, aCancel);
  }
  void BeforeSavingToDb(bool aIsClosingPrj) override {
    if (Module) Module->BeforeSavingToDb(aIsClosingPrj);
  }
  void AfterProjectFiltered(TQnProject* aPrj, const QString& aFilter) override {
    if (Module) Module->AfterProjectFiltered(aPrj, aFilter);
  }
  QString GetProjectObserverName() override { return QStringLiteral("TAddInModule"); }
  void OnRegisteredAsProjectObserver(TQnProject* aPrj) override {
    if (Module) Module->OnRegisteredAsProjectObserver(aPrj);
  }
  void OnUnregisteredAsProjectObserver(TQnProject* aPrj) override {
    if (Module) Module->OnUnregisteredAsProjectObserver(aPrj);
  }
};

std::shared_ptr<TAddInModule::TObserverRef> TAddInModule::MakeObserverRef() {
  return std::make_shared<TObserverRef>(this);
}

void TAddInModule::DetachObserverRef() {
  if (FProjectObserver) FProjectObserver->Module = nullptr;
}

std::shared_ptr<IQnProjectObserver> TAddInModule::ProjectObserver() const { return FProjectObserver; }

void TAddInModule::AfterProjectLoaded(TQnProject* /*aPrj*/) {
  ShowProjectPanes();
  UpdateMenuState();
}

void TAddInModule::AfterProjectClosed(TQnProject* /*aPrj*/, bool aIsReopening) {
  if (aIsReopening) return;
  // The project manager form hears of the close after the module and only
  // then lets its project go: the toggles follow once the close is over.
  QMetaObject::invokeMethod(this, [this] { UpdateMenuState(); }, Qt::QueuedConnection);
  const word::DocumentPtr doc = ActiveDocument();
  if (!doc) return;
  for (addin::TaskPane* pane : {GetTabsPane(doc), GetMetaDataPane(doc)})
    if (pane) pane->Hide();
}
