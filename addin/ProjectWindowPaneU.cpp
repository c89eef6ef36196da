/*
 * Ties a task pane to the Word document of its window. The event bus and the pane's own show event
 * lead either to a visibility decision or to Attach(), which a derived pane overrides to register
 * itself through the two functions at the end. Subscriptions last from OnCreate until OnDestroy or
 * the destructor, whichever comes first.
 */
#include "ProjectWindowPaneU.h"

#include "AddinModule.h"
#include "AdxPaneInstanceMgrU.h"
#include "AppContextU.h"
#include "AppEvents.h"
#include "AppUtilsU.h"
#include "SysUtilsU.h"
#include "WordApi.h"

// The bus lambdas capture this, so a subscription must not outlive the pane. Both OnDestroy and
// the destructor end it, and FSubscribed makes the second call do nothing.
TProjectWindowPane::~TProjectWindowPane() { unsubscribe(); }

void TProjectWindowPane::OnCreate() {
  TAppEventBus* bus = GetAppContext()->AppEventBus();
  bus->RegisterSubscriber<TOnWordDocumentWindowActivate, TProjectWindowPane>(
      this, [this](TOnWordDocumentWindowActivate&) { WordDocumentEvent(TWordDocEvent::WindowActivated); });
  bus->RegisterSubscriber<TOnWordDocumentOpen, TProjectWindowPane>(
      this, [this](TOnWordDocumentOpen&) { WordDocumentEvent(TWordDocEvent::Opened); });
  bus->RegisterSubscriber<TOnNewWordDocumentCreated, TProjectWindowPane>(
      this, [this](TOnNewWordDocumentCreated&) { WordDocumentEvent(TWordDocEvent::Created); });
  FSubscribed = true;
}

void TProjectWindowPane::OnDestroy() { unsubscribe(); }

void TProjectWindowPane::unsubscribe() {
  if (!FSubscribed) return;
  FSubscribed = false;
  GetAppContext()->AppEventBus()->Unregister(this);
}

void TProjectWindowPane::WordDocumentEvent(TWordDocEvent aEvent) {
  if (aEvent == TWordDocEvent::Created)
    TAppUtils::ShowTaskPaneIfItIsAProject(this);
  else
    Attach();
}

void TProjectWindowPane::OnADXCloseButtonClick(bool& aCloseForm) {
  aCloseForm = false;
  addin::PostWindowMessage(this, cWM_HIDE_PANE);
}

bool TProjectWindowPane::WindowMessage(uint32_t aMsg, intptr_t aWParam, const addin::MessageArg& aLParam) {
  if (aMsg != cWM_HIDE_PANE) return TaskPane::WindowMessage(aMsg, aWParam, aLParam);
  // The base class handles the message first, but its result is dropped: the message counts as
  // handled either way.
  TaskPane::WindowMessage(aMsg, aWParam, aLParam);
  HidePaneRegion();
  return true;
}

void TProjectWindowPane::HidePaneRegion() { SetRegionState(addin::RegionState::Hidden); }

TWordDocInfo* TProjectWindowPane::AttachToWorkingDocument(TRegisterPane aRegister) {
  // The order matters: ShowTaskPaneIfItIsAProject changes the pane's visibility, so it runs only
  // once the parent document is known to be ready.
  if (!TAppUtils::IsTaskPaneParentDocumentObjectValidAndReady(this) || !TAppUtils::ShowTaskPaneIfItIsAProject(this))
    return nullptr;
  return RegisterForWorkingDocument(aRegister);
}

TWordDocInfo* TProjectWindowPane::RegisterForWorkingDocument(TRegisterPane aRegister) {
  if (!TAppUtils::IsTaskPaneParentDocumentObjectValidAndReady(this) || !TAppUtils::ShouldTaskPaneVisible(this))
    return nullptr;
  const word::DocumentPtr doc = TAppUtils::GetPaneParentWordDocument(this);
  TWordDocInfo* info = (TAdxPaneInstanceMgr::GetInstance()->*aRegister)(Module() ? Module()->WordApp() : nullptr, doc, this);
  // A null return already means "not a working document", so a registration that yields no entry
  // raises instead of looking like that ordinary case.
  if (!info) throw Exception(QStringLiteral("wordDocInfo is nil!"));
  return info;
}
