// TWordAddinProjectMainWindow: one Word window's IProjectMainWindow, made
// with the window's registry entry. It hands the panes' and tab windows'
// requests to the project manager form, the tab strip form and the metadata
// form of that window, owns the cover over Word's editing area, and keeps
// the outside programs it started for the project's documents.
//
// The panes are not owned and are held weakly: a pane Word destroyed reads
// nil. Freeing the main window (its entry is unregistered) ends the outside
// programs still running, without storing anything, and frees the cover.
//
// Main thread only.
#pragma once

#include "ProjectMainWindowIntfU.h"
#include "TaskPane.h"
#include "WordFwd.h"
#include "WordWindowCoverU.h"

#include <QObject>
#include <QPointer>

#include <memory>

class IPrjMgrPane;
class IDocMetaDataForm;
class TExternalExeFiles;

class TWordAddinProjectMainWindow : public QObject, public IProjectMainWindow {
  Q_OBJECT
public:
  explicit TWordAddinProjectMainWindow(word::ApplicationPtr aWordApp);
  ~TWordAddinProjectMainWindow() override;

  // What the registry makes its entries' main windows with.
  static std::shared_ptr<IProjectMainWindow> Make(const word::ApplicationPtr& aWordApp);
  // What the registry tells a main window when a pane of the kind registers.
  static void SetPaneOf(IProjectMainWindow& aMainWin, int aKind, addin::TaskPane* aPane);

  // Setting the project manager or the metadata pane hooks its enter and
  // exit events.
  void SetPrjMgrPane(addin::TaskPane* aPane);
  void SetTabsPane(addin::TaskPane* aPane);
  void SetMetaDataPane(addin::TaskPane* aPane);
  addin::TaskPane* PrjMgrPane() const { return FPrjMgrPane; }
  addin::TaskPane* TabsPane() const { return FTabsPane; }
  addin::TaskPane* MetaDataPane() const { return FMetaDataPane; }

  // Stores back every outside program's file that changed, before the
  // project closes (the programs go on running); returns how many.
  int StoreBackChangedExternalFiles();
  TExternalExeFiles& ExternalFiles() { return *FExternalFiles; }

  // ------------------------------------------------------------ IProjectMainWindow
  void ShowProjectBackupForm(QWidget* aParentForm, bool aWait, const QString& aRemarks) override;
  void EnsureDocMetaDataPaneVisible() override;
  void SetSearchBoxText(const QString& aText, bool aClearFirst, bool aFlag) override;
  void FocusSearchBox() override;
  QString GetSearchString() override;
  void ToggleWordWindowCover(bool aShow) override;
  QWidget* GetWordWindowCover() override;
  void SetPaneTitle(const QString& aText) override;
  void RegisterPanesAsProjectObservers(TQnProject* aPrj) override;
  QWidget* GetMainWindowHandle() override;
  TQnProject* GetProject() override;
  bool ActivateDocumentTabWindow(TQnDoc* aDoc) override;
  QWidget* AddDocumentTab(TQnDoc* aDoc) override;
  QWidget* AddCorkboardViewTab(TQnDoc* aDoc) override;
  void FocusActiveTabWindow() override;
  int GetTabIndxByTabWindow(QWidget* aTabWindow) override;
  void SetTabCaption(int aIndex, const QString& aCaption) override;
  void SetTabIcon(int aIndex, int aImageIndex) override;
  bool IsTabWindowActive(QWidget* aTabWindow) override;
  bool CloseTabWindow(int aIndex, bool aIsClosingProject, bool aFlag) override;
  void ReplaceActiveTabWindowWithCorkboard(TQnProject* aPrj, TQnDoc* aDoc) override;
  bool IsDocumentOpened(TQnDoc* aDoc) override;
  void ShowStartPageTab() override;
  IPrjMgrForm* GetPrjMgrForm() override;
  ITabStripForm* GetTabsForm() override;
  QWidget* GetActiveTabWindow() override;
  void EndAllVclTextEditorsInMiddleWindow() override;
  QWidget* GetTabWindowByDoc(TQnDoc* aDoc) override;
  void OpenDocWithExternalExe(TQnProject* aPrj, TQnDoc* aDoc) override;
  bool IsDocOpenedInExternalExe(TQnDoc* aDoc, bool aBringToFront) override;
  int GetExternalExeOpenFileCount() override;

  // The Word window the pane sits in: the host's frame of the pane's Word
  // window, else the pane's top-level window; nil for nil.
  static QWidget* WordMainWindowOf(addin::TaskPane* aPane);

private:
  // Puts the pane into the slot, its focus events to the two handlers.
  void hookPane(QPointer<addin::TaskPane>& aSlot, addin::TaskPane* aPane, void (TWordAddinProjectMainWindow::*aEntered)(),
                void (TWordAddinProjectMainWindow::*aLeft)());
  IPrjMgrPane* prjMgrPaneIntf() const;
  IDocMetaDataForm* metaDataForm() const;
  void prjMgrPaneEntered();
  void prjMgrPaneLeft();
  void metaDataPaneLeft();

  word::ApplicationPtr FWordApp;
  QPointer<addin::TaskPane> FPrjMgrPane;
  QPointer<addin::TaskPane> FTabsPane;
  QPointer<addin::TaskPane> FMetaDataPane;
  // Owned; a child of the editing window while shown, so it may go with it.
  QPointer<TfrmWordWindowCover> FCover;
  std::unique_ptr<TExternalExeFiles> FExternalFiles;
};
