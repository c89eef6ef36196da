/*
 * Hosts a tab strip in a pane without margins: the after-show hook fixes the height and calls
 * Attach, which makes the strip if there is none yet.
 */
#include "TabsPane.h"

#include "AdxPaneInstanceMgrU.h"
#include "TabsForm.h"

#include <QVBoxLayout>

TPanTabs::TPanTabs() {
  SetCaption(QStringLiteral("Document Tabs"));
  SetInitiallyVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

TPanTabs::~TPanTabs() {
  try {
    delete FForm.data();
  } catch (...) {
    // The pane goes anyway.
  }
}

TfrmTabs* TPanTabs::Form() const { return FForm.data(); }

ITabStripForm* TPanTabs::GetTabsForm() { return FForm.data(); }

QObject* TPanTabs::GetTabsFormObject() { return FForm.data(); }

void TPanTabs::OnShow() {
  if (FForm) FForm->show();
}

void TPanTabs::OnADXAfterShow() {
  setFixedHeight(cPaneHeight);
  Attach();
}

void TPanTabs::Attach() {
  TWordDocInfo* info = AttachToWorkingDocument(&TAdxPaneInstanceMgr::RegisterTabsPane);
  // FForm clears itself when the strip is destroyed, so a later Attach can make a new one.
  if (!info || FForm || !WindowObj()) return;
  FForm = new TfrmTabs(this, info->ProjectMainWin);
  layout()->addWidget(FForm);
  FForm->show();
}
