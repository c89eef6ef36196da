// Recording stand-ins for what a project main window reaches: a project
// manager form (the pane is the module tests' fake, here also an observer), a tabs pane with its strip, a metadata pane
// with its form and a tab window with in-place editors. Every call lands in
// one shared log, so a test reads the order across all of them.
#pragma once

#include "DocMetaDataFormIntfU.h"
#include "InkharborTestSupport.h"
#include "PrjMgrPaneIntfU.h"
#include "ProjectMainWindowIntfU.h"
#include "QnProjectObserverU.h"
#include "TaskPane.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace addintest {

using TCallLog = QStringList;

// Calls that make the form do something go into the log, while the plain getters answer silently,
// so a test's expected log holds no lookups.
class TRecordingPrjMgrForm : public IPrjMgrForm {
public:
  explicit TRecordingPrjMgrForm(TCallLog& aLog) : Log(aLog) {}
  // A reference to the test's own list, which therefore has to outlive the form; the other
  // recorders here hold theirs the same way.
  TCallLog& Log;
  TQnProject* Project = nullptr;
  TQnProject* GetProject() override { return Project; }
  QWidget* AsWidget() override { return nullptr; }
  void ShowProjectBackupForm(QWidget*, bool aWait, const QString& aRemarks) override;
  void SetSearchBoxText(const QString& aText, bool aClearFirst, bool aFlag) override;
  void FocusSearchBox() override { Log << QStringLiteral("form FocusSearchBox"); }
  // A fixed answer, so a test can recognise this text wherever the caller passes it on.
  QString GetSearchString() override { return QStringLiteral("needle"); }
  void FocusPrjMgrTreeView() override { Log << QStringLiteral("form FocusPrjMgrTreeView"); }
  void SaveProject() override { Log << QStringLiteral("form SaveProject"); }
  void HandlePaneEnter() override { Log << QStringLiteral("form HandlePaneEnter"); }
  void HandlePaneExit() override { Log << QStringLiteral("form HandlePaneExit"); }
};

// The project manager pane, also an observer of its project.
class TRecordingPrjMgrPane : public TFakePrjMgrPane, public TQnIgnoringProjectObserver {
  Q_OBJECT
public:
  TRecordingPrjMgrPane() : TQnIgnoringProjectObserver(QStringLiteral("TPanPrjMgr")) {}
};

// A tab window whose in-place editors the main window ends.
class TRecordingTabWindow : public QWidget, public ITabWindowTextEditors {
public:
  explicit TRecordingTabWindow(TCallLog& aLog) : Log(aLog) {}
  TCallLog& Log;
  void EndAllVclTextEditors() override { Log << QStringLiteral("tab EndAllVclTextEditors"); }
};

// Methods that act or look up a tab go through rec, which logs the call and gives back a preset
// answer. Reading the active window or the observer leaves no entry. The document and window
// arguments are not logged, so a test sees which call came but not for which document.
class TRecordingTabStrip : public ITabStripForm {
public:
  explicit TRecordingTabStrip(TCallLog& aLog) : Log(aLog), Observer(QStringLiteral("TfrmTabs")) {}
  TCallLog& Log;
  TQnIgnoringProjectObserver Observer;
  // The active window is set by the test alone; adding or activating a tab does not change it.
  QWidget* Active = nullptr;
  // The window that both add calls and the lookup by document return. While it is null they act as
  // if no tab had been made or found.
  QWidget* Made = nullptr;

  bool ActivateDocumentTabWindow(TQnDoc*) override { return rec(QStringLiteral("ActivateDocumentTabWindow"), true); }
  QWidget* AddDocumentTab(TQnDoc*) override { return rec(QStringLiteral("AddDocumentTab"), Made); }
  QWidget* AddCorkboardViewTab(TQnDoc*) override { return rec(QStringLiteral("AddCorkboardViewTab"), Made); }
  void FocusActiveTabWindow() override { rec(QStringLiteral("FocusActiveTabWindow"), 0); }
  // Every window is reported at index 3, so a later call logged with 3 shows that the caller
  // passed this answer on.
  int GetTabIndxByTabWindow(QWidget*) override { return rec(QStringLiteral("GetTabIndxByTabWindow"), 3); }
  void SetTabCaption(int aIndex, const QString& aCaption) override {
    // Index 3 with the caption Draft is logged as "strip SetTabCaption 3 Draft".
    rec(QStringLiteral("SetTabCaption %1 %2").arg(aIndex).arg(aCaption), 0);
  }
  void SetTabIcon(int aIndex, int aImage) override { rec(QStringLiteral("SetTabIcon %1 %2").arg(aIndex).arg(aImage), 0); }
  bool IsTabWindowActive(QWidget*) override { return rec(QStringLiteral("IsTabWindowActive"), true); }
  bool CloseTabWindow(int aIndex, bool aClosingPrj, bool aFlag) override {
    // Flags are logged as numbers: index 3, closing with the project and the last flag off gives
    // "strip CloseTabWindow 3 1 0".
    return rec(QStringLiteral("CloseTabWindow %1 %2 %3").arg(aIndex).arg(aClosingPrj).arg(aFlag), true);
  }
  void ReplaceActiveTabWindowWithCorkboard(TQnProject*, TQnDoc*) override {
    rec(QStringLiteral("ReplaceActiveTabWindowWithCorkboard"), 0);
  }
  bool IsDocumentOpened(TQnDoc*) override { return rec(QStringLiteral("IsDocumentOpened"), true); }
  void ShowStartPageTab() override { rec(QStringLiteral("ShowStartPageTab"), 0); }
  QWidget* GetActiveTabWindow() override { return Active; }
  QWidget* GetTabWindowByDoc(TQnDoc*) override { return rec(QStringLiteral("GetTabWindowByDoc"), Made); }
  IQnProjectObserver* ProjectObserver() override { return &Observer; }

private:
  // The return type follows the answer passed in: true gives a bool, 3 an int and Made a widget
  // pointer. The void methods pass 0 and drop the result.
  template <class T>
  T rec(const QString& aCall, T aResult) {
    Log << QStringLiteral("strip ") + aCall;
    return aResult;
  }
};

class TRecordingTabsPane : public addin::TaskPane, public ITabsPane {
  Q_OBJECT
public:
  // Null until a test sets it, which stands for a pane whose form has not been made. The pane does
  // not own the strip.
  ITabStripForm* Strip = nullptr;
  ITabStripForm* GetTabsForm() override { return Strip; }
  QObject* GetTabsFormObject() override { return nullptr; }
};

// Leaving the pane is logged with the prefix "metadata", which tells it apart from the project
// form's call of the same name.
class TRecordingMetaDataForm : public IDocMetaDataForm {
public:
  explicit TRecordingMetaDataForm(TCallLog& aLog) : Log(aLog), Observer(QStringLiteral("TfrmDocMetaData")) {}
  TCallLog& Log;
  TQnIgnoringProjectObserver Observer;
  IQnProjectObserver* ProjectObserver() override { return &Observer; }
  void HandlePaneExit() override { Log << QStringLiteral("metadata HandlePaneExit"); }
};

class TRecordingMetaDataPane : public addin::TaskPane, public IDocMetaDataPane {
  Q_OBJECT
public:
  // Set by the test and not owned; while null, the pane reports that it has no form.
  IDocMetaDataForm* Form = nullptr;
  IDocMetaDataForm* GetDocMetaDataForm() override { return Form; }
};

}  // namespace addintest
