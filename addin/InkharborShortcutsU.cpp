// TAddInModule's keyboard shortcuts and the show-or-hide-all rule behind
// Ctrl+Shift+Alt+F12. Each shortcut acts only while Word has a valid active
// document, and does nothing when the pane it needs is missing.
#include "Inkharbor_IMPL.h"

#include "AppUtilsU.h"
#include "PrjMgrForm.h"
#include "PrjMgrPaneIntfU.h"
#include "ProjectMainWindowIntfU.h"
#include "TaskPane.h"
#include "WindowMessages.h"

namespace {
// A missing pane counts as not hidden, which matters to ShowOrHideAllPanes: without a metadata or
// tabs pane, its test that both are hidden fails.
bool IsRegionHidden(const addin::TaskPane* aPane) {
  return aPane && aPane->GetRegionState() == addin::RegionState::Hidden;
}
}  // namespace

void TAddInModule::declareShortcuts() {
  // Wraps a handler so that the active document is looked up at each key press, not when the
  // shortcut is declared in the constructor, before Word is connected.
  const auto withDocument = [this](void (TAddInModule::*aHandler)()) {
    return [this, aHandler] {
      if (ActiveDocument()) (this->*aHandler)();
    };
  };
  AddShortcut(QStringLiteral("Ctrl+Alt+F12"), withDocument(&TAddInModule::TogglePrjMgrPane));
  AddShortcut(QStringLiteral("Ctrl+Alt+F11"), withDocument(&TAddInModule::ToggleCurrentMetaDataPane));
  AddShortcut(QStringLiteral("Ctrl+Shift+Alt+F12"), withDocument(&TAddInModule::ShowOrHideAllPanes));
  AddShortcut(QStringLiteral("Ctrl+Shift+T"), withDocument(&TAddInModule::ShowStartPageTab));
  AddShortcut(QStringLiteral("Ctrl+Shift+PgDn"), withDocument(&TAddInModule::SelectNextDocument));
  AddShortcut(QStringLiteral("Ctrl+Shift+PgUp"), withDocument(&TAddInModule::SelectPrevDocument));
  AddShortcut(QStringLiteral("Ctrl+Shift+Alt+S"), withDocument(&TAddInModule::SaveCurrentProject));
}

// Shows all panes or hides all, never a mix. With a project open and all three hidden, they are
// shown; if only the project manager is hidden while the tabs are visible, everything is hidden.
// Without a project, a hidden project manager pane is enough to show them all.
void TAddInModule::ShowOrHideAllPanes() {
  const word::DocumentPtr doc = ActiveDocument();
  if (!doc) return;
  addin::TaskPane* metaData = GetMetaDataPane(doc);
  addin::TaskPane* prjMgr = GetPrjMgrPane(doc);
  addin::TaskPane* tabs = GetTabsPane(doc);
  auto* prjMgrPane = dynamic_cast<IPrjMgrPane*>(prjMgr);
  IPrjMgrForm* form = prjMgrPane ? prjMgrPane->GetPrjMgrForm() : nullptr;
  const bool noProject = !form || !form->GetProject();
  const bool othersHidden = IsRegionHidden(metaData) && IsRegionHidden(tabs);
  if (IsRegionHidden(prjMgr) && (noProject || othersHidden)) {
    // No null check is needed here, since IsRegionHidden is true only for an existing pane. The
    // tabs pane comes last, so it is the last one activated.
    TAppUtils::EnsureTaskPaneVisibleAndActivated(prjMgr);
    if (metaData) TAppUtils::EnsureTaskPaneVisibleAndActivated(metaData);
    ActivateTabsPane();
    return;
  }
  for (addin::TaskPane* pane : {prjMgr, metaData, tabs})
    if (pane) pane->SetRegionState(addin::RegionState::Hidden);
}

void TAddInModule::ShowStartPageTab() {
  // The casts and lookups chain through null: no pane, a pane of another type or a pane without
  // its form all end in doing nothing.
  auto* pane = dynamic_cast<ITabsPane*>(GetTabsPane(ActiveDocument()));
  if (ITabStripForm* strip = pane ? pane->GetTabsForm() : nullptr) strip->ShowStartPageTab();
}

// The request is posted, so the selection changes when the form handles the message, after this
// method has returned. SelectPrevDocument works the same way, while SaveCurrentProject calls the
// form directly.
void TAddInModule::SelectNextDocument() {
  if (IPrjMgrForm* form = openProjectForm()) addin::PostWindowMessage(form->AsWidget(), TfrmPrjMgr::WM_SELECT_NEXT_NODE);
}

void TAddInModule::SelectPrevDocument() {
  if (IPrjMgrForm* form = openProjectForm()) addin::PostWindowMessage(form->AsWidget(), TfrmPrjMgr::WM_SELECT_PREV_NODE);
}

void TAddInModule::SaveCurrentProject() {
  if (IPrjMgrForm* form = openProjectForm()) form->SaveProject();
}
