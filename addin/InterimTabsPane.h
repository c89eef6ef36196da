// The tabs pane until the tab strip lands: registered under the tabs pane's
// class name, it registers as the tabs pane of a project's working document,
// as the real one will, and hosts an empty tab strip that is an observer of
// the window's project and does nothing else. Having no tabs to show, it
// takes no room: it stays hidden however it is asked to show (an empty band
// above the project's panes would show nothing).
//
// Main thread only.
#pragma once

#include "ProjectMainWindowIntfU.h"
#include "ProjectWindowPaneU.h"
#include "QnProjectObserverU.h"

#include <QPointer>
#include <QWidget>

// A tab strip without tabs. It unregisters from its project before it goes.
class TInterimTabStrip : public QWidget, public ITabStripForm, public TQnIgnoringProjectObserver {
  Q_OBJECT
public:
  explicit TInterimTabStrip(QWidget* aParent);
  ~TInterimTabStrip() override;

  IQnProjectObserver* ProjectObserver() override { return this; }
  TQnProject* Project() const { return FProject; }

  bool ActivateDocumentTabWindow(TQnDoc*) override { return false; }
  QWidget* AddDocumentTab(TQnDoc*) override { return nullptr; }
  QWidget* AddCorkboardViewTab(TQnDoc*) override { return nullptr; }
  void FocusActiveTabWindow() override {}
  int GetTabIndxByTabWindow(QWidget*) override { return -1; }
  void SetTabCaption(int, const QString&) override {}
  void SetTabIcon(int, int) override {}
  bool IsTabWindowActive(QWidget*) override { return false; }
  bool CloseTabWindow(int, bool, bool) override { return true; }
  void ReplaceActiveTabWindowWithCorkboard(TQnProject*, TQnDoc*) override {}
  bool IsDocumentOpened(TQnDoc*) override { return false; }
  void ShowStartPageTab() override {}
  QWidget* GetActiveTabWindow() override { return nullptr; }
  QWidget* GetTabWindowByDoc(TQnDoc*) override { return nullptr; }

  void OnRegisteredAsProjectObserver(TQnProject* aPrj) override { FProject = aPrj; }
  void OnUnregisteredAsProjectObserver(TQnProject* aPrj) override;
  void AfterProjectClosed(TQnProject* aPrj, bool aIsReopening) override;

private:
  TQnProject* FProject = nullptr;
};

class TPanInterimTabs : public TProjectWindowPane, public ITabsPane {
  Q_OBJECT
public:
  TPanInterimTabs();

  ITabStripForm* GetTabsForm() override { return FForm.data(); }
  QObject* GetTabsFormObject() override { return FForm.data(); }

protected:
  // Registers for a working document; the strip is made once.
  void Attach() override;
  // Hidden again at once, and registered.
  void OnShow() override;

private:
  QPointer<TInterimTabStrip> FForm;
};
