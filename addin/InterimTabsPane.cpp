/*
 * Hosts one tab strip in a pane and keeps the strip's project pointer in step with the project it
 * observes. Showing the pane hides it again and attaches it; the strip forgets its project when it
 * is unregistered or the project closes.
 */
#include "InterimTabsPane.h"

#include "AdxPaneInstanceMgrU.h"
#include "QnProjectU.h"

#include <QVBoxLayout>

TInterimTabStrip::TInterimTabStrip(QWidget* aParent)
    : QWidget(aParent), TQnIgnoringProjectObserver(QStringLiteral("TfrmTabs")) {}

TInterimTabStrip::~TInterimTabStrip() {
  // The pointer is cleared before the call, so a callback into OnUnregisteredAsProjectObserver
  // finds no match.
  if (TQnProject* prj = std::exchange(FProject, nullptr)) prj->UnregisterObserver(this);
}

void TInterimTabStrip::OnUnregisteredAsProjectObserver(TQnProject* aPrj) {
  if (aPrj == FProject) FProject = nullptr;
}

void TInterimTabStrip::AfterProjectClosed(TQnProject* aPrj, bool) {
  // The project goes with its form; nothing is left to unregister from.
  if (aPrj == FProject) FProject = nullptr;
}

TPanInterimTabs::TPanInterimTabs() {
  SetCaption(QStringLiteral("Tabs"));
  SetInitiallyVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void TPanInterimTabs::OnShow() {
  Hide();
  Attach();
}

void TPanInterimTabs::Attach() {
  // Registration is tried on every call, even when the strip already exists.
  if (!RegisterForWorkingDocument(&TAdxPaneInstanceMgr::RegisterTabsPane) || FForm || !WindowObj()) return;
  FForm = new TInterimTabStrip(this);
  layout()->addWidget(FForm);
  FForm->show();
}
