// What the add-in module, the main window and the other panes call of the
// project manager pane and of the form inside it. The pane and its form are
// made later; these declarations let the module and the tabs layer build
// against them now.
#pragma once

#include "QnInterfaceU.h"

#include <QString>

#include <cstdint>

class QWidget;
class TQnProject;
class ITabStripForm;

// The project manager form shown inside the pane.
class IPrjMgrForm : public virtual IQnInterface {
public:
  // The open project; nil while none is open.
  virtual TQnProject* GetProject() = 0;
  // The form as a widget (parent of dialogs, target of window messages).
  virtual QWidget* AsWidget() = 0;
  // The backup command with its arguments.
  virtual void ShowProjectBackupForm(QWidget* aParentForm, bool aWait, const QString& aRemarks) = 0;
  // The search box.
  virtual void SetSearchBoxText(const QString& aText, bool aClearFirst, bool aFlag) = 0;
  virtual void FocusSearchBox() = 0;
  virtual QString GetSearchString() = 0;
  // The outline tree gets the focus.
  virtual void FocusPrjMgrTreeView() = 0;
  // Runs the form's Save Project (nothing while it is disabled).
  virtual void SaveProject() = 0;
  // The pane was entered or left.
  virtual void HandlePaneEnter() = 0;
  virtual void HandlePaneExit() = 0;
};

// Posted by the add-in module to the project manager pane when Word was
// asked to close the pane's working document: the pane closes its project
// from its message loop. wParam 0; lParam's object: the tab strip form of
// the closing document's window (nil when that strip has none).
inline constexpr uint32_t cWM_PRJMGR_CLOSE_PROJECT = 1029;

// The project manager pane, in its operations' order.
class IPrjMgrPane : public virtual IQnInterface {
public:
  static constexpr const char* IID = "{687583AC-236C-45BC-9B9D-DF11347831DB}";
  // 1: the form, or nil before it was made.
  virtual IPrjMgrForm* GetPrjMgrForm() = 0;
  // 2: Word's active document is this pane's document.
  virtual bool GetIsInFrontWindow() = 0;
  // 3: hides the project manager form when there is one.
  virtual void ShowWelcomeForm(bool aUpdateUi, bool aUpdateRecentProjects) = 0;
  // 4: sets the caption when it differs; errors are swallowed.
  virtual void SetPaneTitle(const QString& aTitle) = 0;
  // 5: closes the open project; false when it stays open.
  virtual bool CloseProject(ITabStripForm* aTabsForm) = 0;
  // 6: the form exists and has a project.
  virtual bool HasOpenProject() = 0;
};
