// Helpers of the outline tests: a project main window that records what it
// is asked, an observer that records what it is told, and a fixture with a
// real project file made through the project operator and opened as the
// project manager opens it.
#pragma once

#include "AddinTestSupport.h"
#include "DocsDbU.h"
#include "ProjectMainWindowIntfU.h"
#include "QnProjectObserverU.h"
#include "QnProjectU.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace outlinetest {

// Records every call as "Name title" (or "Name" without a document).
class TRecordingMainWindow : public IProjectMainWindow {
public:
  QStringList Calls;
  bool HasTab = false;  // what ActivateDocumentTabWindow answers

  bool ActivateDocumentTabWindow(TQnDoc* aDoc) override;
  QWidget* AddDocumentTab(TQnDoc* aDoc) override;
  QWidget* AddCorkboardViewTab(TQnDoc* aDoc) override;
  void FocusActiveTabWindow() override { Calls << QStringLiteral("FocusActiveTabWindow"); }
  int GetTabIndxByTabWindow(QWidget*) override { return -1; }
  void SetTabCaption(int, const QString&) override {}
  void SetTabIcon(int, int) override {}
  bool IsTabWindowActive(QWidget*) override { return false; }
  bool CloseTabWindow(int, bool, bool) override { return false; }
  void ReplaceActiveTabWindowWithCorkboard(TQnProject*, TQnDoc*) override {}
  bool IsDocumentOpened(TQnDoc*) override { return false; }
  void ShowStartPageTab() override {}
  QWidget* GetActiveTabWindow() override { return nullptr; }
  QWidget* GetTabWindowByDoc(TQnDoc*) override { return nullptr; }
  void ShowProjectBackupForm(QWidget*, bool, const QString&) override {}
  void EnsureDocMetaDataPaneVisible() override {}
  void SetSearchBoxText(const QString&, bool, bool) override {}
  void FocusSearchBox() override {}
  QString GetSearchString() override { return {}; }
  void ToggleWordWindowCover(bool) override {}
  QWidget* GetWordWindowCover() override { return nullptr; }
  void SetPaneTitle(const QString&) override {}
  void RegisterPanesAsProjectObservers(TQnProject*) override {}
  QWidget* GetMainWindowHandle() override { return nullptr; }
  TQnProject* GetProject() override { return nullptr; }
  IPrjMgrForm* GetPrjMgrForm() override { return nullptr; }
  ITabStripForm* GetTabsForm() override { return nullptr; }
  void EndAllVclTextEditorsInMiddleWindow() override {}
  void OpenDocWithExternalExe(TQnProject*, TQnDoc*) override {}
  bool IsDocOpenedInExternalExe(TQnDoc*, bool) override { return false; }
  int GetExternalExeOpenFileCount() override { return 0; }
};

// Records the calls that name a document or a selector as "Call(title)".
class TRecordingObserver : public IQnProjectObserver {
public:
  QStringList Log;

  void AfterProjectLoaded(TQnProject*) override { Log << QStringLiteral("AfterProjectLoaded"); }
  void AfterDocTrashed(TQnDoc*) override {}
  void AfterProjectSelectionChanged(TQnDocList*) override {}
  void AfterDocMoved(TQnDoc*, TQnDoc*, TQnDoc*, TQnDoc*, TQnDoc*) override {}
  void AfterNewDocInserted(TQnSender, TQnDoc*) override {}
  void AfterDocSelected(TQnDoc* aDoc, TQnSelectorType) override;
  void AfterInboxUpdated(TQnProject*) override {}
  void AfterProjectClosed(TQnProject*, bool) override {}
  void OnSelectSearchResultOrReplace(TQnDoc* aDoc, const TQnSearchReplaceInfo& aInfo) override;
  void BeforeCloseProject(bool&) override {}
  void BeforeDocDeleted(TQnDoc*, bool&) override {}
  void BeforeSavingToDb(bool) override {}
  void AfterProjectFiltered(TQnProject*, const QString&) override {}
  QString GetProjectObserverName() override { return QStringLiteral("TRecordingObserver"); }
  void OnRegisteredAsProjectObserver(TQnProject*) override {}
  void OnUnregisteredAsProjectObserver(TQnProject*) override {}
};

// A host that also records which controls' panes were made visible.
class TPaneRecordingHost : public addintest::TRecordingHost {
public:
  int PaneRequests = 0;
  void EnsurePaneOfControlVisible(QWidget*) override { ++PaneRequests; }
};

// Per test: the add-in's data modules, a project file made by the
// operator in a temporary folder and opened (Prj), a recording observer
// registered with it, and a recording main window.
class OutlineTest : public addintest::AddinTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Opens File into Prj and loads it; the recording observer is registered.
  void OpenProject();
  // Closes the project through the operator (saving it) and frees it.
  void CloseProject();
  // A document (or folder) appended under aParent, saved by the operator.
  TQnDoc* NewDoc(TQnDoc* aParent, const QString& aTitle, bool aFolder = false, const QString& aExt = {});
  TQnDoc* Top(TQnDocType aType) const { return Prj->RootDoc()->FindChildByType(aType, false); }
  // The first column of the first row of a query on the project file,
  // through a connection of its own.
  QString QueryText(const QString& aSql) const;

  QTemporaryDir Dir;
  QString File;
  std::shared_ptr<TDocsDb> Db;
  std::unique_ptr<TQnProject> Prj;
  std::shared_ptr<TRecordingObserver> Observer = std::make_shared<TRecordingObserver>();
  std::shared_ptr<TRecordingMainWindow> MainWin = std::make_shared<TRecordingMainWindow>();
  std::shared_ptr<TPaneRecordingHost> PaneHost = std::make_shared<TPaneRecordingHost>();

private:
  IHostAppPtr FPrevHost;
};

}  // namespace outlinetest
