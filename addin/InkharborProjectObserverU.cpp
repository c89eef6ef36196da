// TAddInModule as a project observer. Projects hold their observers by
// shared reference and may outlive the module (the framework frees it when
// Word disconnects), so what they hold is a forwarder
// (TQnProjectObserverRef) that the module cuts off when it is destroyed.
#include "Inkharbor_IMPL.h"

#include "QnDocTypesU.h"
#include "QnProjectObserverRefU.h"
#include "TaskPane.h"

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
