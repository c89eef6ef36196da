// TPanTabs: the top pane of a Word window that shows a project's working
// document ("Document Tabs"). It holds the window's tab strip (TfrmTabs),
// made once, the first time the pane is shown for a working document, with
// the project main window of that document's registry entry. Hidden until
// then; 28 pixels high once shown, the height of the tab headers: the tab
// windows live in the Word window cover, not in the pane.
//
// Main thread only.
#pragma once

#include "ProjectMainWindowIntfU.h"
#include "ProjectWindowPaneU.h"

#include <QPointer>

class TfrmTabs;

class TPanTabs : public TProjectWindowPane, public ITabsPane {
  Q_OBJECT
public:
  static constexpr int cPaneHeight = 28;

  TPanTabs();
  // Frees the strip, ignoring what that raises.
  ~TPanTabs() override;

  ITabStripForm* GetTabsForm() override;
  // What message 1029 carries.
  QObject* GetTabsFormObject() override;
  TfrmTabs* Form() const;

protected:
  void OnShow() override;
  // After the pane was shown: its height, then ensure the form.
  void OnADXAfterShow() override;
  // Ensure the form: registered as the tabs pane of a working document,
  // then the strip made once.
  void Attach() override;

private:
  QPointer<TfrmTabs> FForm;
};
