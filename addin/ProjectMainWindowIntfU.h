// The object through which one Word window's panes and tab windows reach
// each other (IProjectMainWindow), and what it calls of the tab strip and
// the tabs pane. The add-in cannot include the tabs layer, so the strip and
// its pane are reached through the two interfaces declared here, which the
// tabs layer implements.
#pragma once

#include "PrjMainWindowIntfU.h"
#include "QnInterfaceU.h"

#include <QString>

class QObject;
class QWidget;
class TQnDoc;
class TQnProject;
class IPrjMgrForm;
class IQnProjectObserver;

// The tab strip's operations the main window forwards (its numbers 12-23,
// 26 and 28); 12 and 13 come from IPrjMainWindowDocTabs.
class IPrjTabStripOps : public IPrjMainWindowDocTabs {
public:
  virtual QWidget* AddCorkboardViewTab(TQnDoc* aDoc) = 0;                     // 14
  virtual void FocusActiveTabWindow() = 0;                                    // 15
  virtual int GetTabIndxByTabWindow(QWidget* aTabWindow) = 0;                 // 16: -1 when absent
  virtual void SetTabCaption(int aIndex, const QString& aCaption) = 0;        // 17
  virtual void SetTabIcon(int aIndex, int aImageIndex) = 0;                   // 18
  virtual bool IsTabWindowActive(QWidget* aTabWindow) = 0;                    // 19
  virtual bool CloseTabWindow(int aIndex, bool aIsClosingProject, bool aFlag) = 0;  // 20
  virtual void ReplaceActiveTabWindowWithCorkboard(TQnProject* aPrj, TQnDoc* aDoc) = 0;  // 21
  virtual bool IsDocumentOpened(TQnDoc* aDoc) = 0;                            // 22
  virtual void ShowStartPageTab() = 0;                                        // 23
  virtual QWidget* GetActiveTabWindow() = 0;                                  // 26: nil when none
  virtual QWidget* GetTabWindowByDoc(TQnDoc* aDoc) = 0;                       // 28
};

// The tab strip form, as the main window reaches it.
class ITabStripForm : public IPrjTabStripOps {
public:
  // The strip as an observer of its window's project. It stays registered
  // until it unregisters itself, which it does before it is destroyed.
  virtual IQnProjectObserver* ProjectObserver() = 0;
};

// A tab window with in-place text editors (a tree's cell editor, a card's
// title): ends those that are open, keeping what was typed.
class ITabWindowTextEditors : public virtual IQnInterface {
public:
  virtual void EndAllVclTextEditors() = 0;
};

// The tabs pane: its strip, as the interface and as an object.
class ITabsPane : public virtual IQnInterface {
public:
  virtual ITabStripForm* GetTabsForm() = 0;
  virtual QObject* GetTabsFormObject() = 0;
};

// One Word window's project main window, its operations in slot order.
class IProjectMainWindow : public IPrjTabStripOps {
public:
  static constexpr const char* IID = "{8A8BDE18-75D4-4121-9875-43637D427AE9}";
  virtual void ShowProjectBackupForm(QWidget* aParentForm, bool aWait, const QString& aRemarks) = 0;  // 1
  virtual void EnsureDocMetaDataPaneVisible() = 0;                                                    // 2
  virtual void SetSearchBoxText(const QString& aText, bool aClearFirst, bool aFlag) = 0;             // 3
  virtual void FocusSearchBox() = 0;                                                                  // 4
  virtual QString GetSearchString() = 0;                                                              // 5
  virtual void ToggleWordWindowCover(bool aShow) = 0;                                                 // 6
  virtual QWidget* GetWordWindowCover() = 0;                                                          // 7
  virtual void SetPaneTitle(const QString& aText) = 0;                                                // 8
  virtual void RegisterPanesAsProjectObservers(TQnProject* aPrj) = 0;                                 // 9
  virtual QWidget* GetMainWindowHandle() = 0;                                                         // 10
  virtual TQnProject* GetProject() = 0;                                                               // 11
  // 12-23, 26 and 28: the tab strip's (IPrjTabStripOps).
  virtual IPrjMgrForm* GetPrjMgrForm() = 0;                                                           // 24
  virtual ITabStripForm* GetTabsForm() = 0;                                                           // 25
  virtual void EndAllVclTextEditorsInMiddleWindow() = 0;                                              // 27
  virtual void OpenDocWithExternalExe(TQnProject* aPrj, TQnDoc* aDoc) = 0;                            // 29
  virtual bool IsDocOpenedInExternalExe(TQnDoc* aDoc, bool aBringToFront) = 0;                        // 30
  virtual int GetExternalExeOpenFileCount() = 0;                                                      // 31
};
