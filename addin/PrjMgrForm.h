// TfrmPrjMgr: the body of one Word window's project manager pane. It owns
// the window's project file connection, the open project and the outline,
// opens and closes the project, keeps the project notes, and offers the
// project-level commands of its "Menu" button.
//
// Opening registers the project's observers in a fixed order: this form,
// the add-in module, the window's panes (through the project main window),
// the outline. The form itself is registered through a forwarder it cuts
// off when it goes, and passes that forwarder as the caller of the project
// operator's walks.
//
// Main thread only.
#pragma once

#include "EmbededBaseForm.h"
#include "PrjMgrPaneIntfU.h"
#include "QnProjectObserverU.h"
#include "WindowMessages.h"

#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QToolButton;
class QWidget;
class TAfterDocTrashedEvent;
class TDocsDb;
class TEventFontSizeScaleChanged;
class TfrmPrjTreeView;
class TQnPopupMenu;
class TQnProject;
class TQnProjectObserverRef;

class TfrmPrjMgr : public TfrmEmbededBase,
                   public IPrjMgrForm,
                   public TQnIgnoringProjectObserver,
                   public addin::WindowMessageTarget {
  Q_OBJECT
public:
  // Posted by the add-in module's shortcuts: the next / previous visible row.
  static constexpr uint32_t WM_SELECT_NEXT_NODE = 1026;
  static constexpr uint32_t WM_SELECT_PREV_NODE = 1027;
  // The notes panel at base scale.
  static constexpr int NotesPanelFullHeight = 84;
  static constexpr int NotesPanelHeaderHeight = 24;

  TfrmPrjMgr(QWidget* aOwner, std::shared_ptr<IProjectMainWindow> AMainWin);
  ~TfrmPrjMgr() override;

  // Opens the project file with its working document. False when another
  // project cannot be closed first, a backup runs or the file does not
  // exist; a file that cannot be opened or loaded raises with the message
  // the user is shown. Every failure leaves the file closed.
  bool OpenProject(const QString& aPrjFile, const QString& aPrjTempWorkingFile, bool aIsReopening);
  // Asks first when documents are open in outside programs; when the user
  // agrees, what those programs changed is stored back before the close.
  bool CheckIfCanCloseProject();

  TQnProject* CurrProject() const { return FCurrProject.get(); }
  TfrmPrjTreeView* PrjTreeView() const { return FPrjTreeView; }
  bool IsLoading() const { return FIsLoading; }
  // What the project registers and what the form passes as caller.
  IQnProjectObserver* GetProjectObserverInterface() const;
  void SelectNextNodeVertically();
  void SelectPrevNodeVertically();
  void ShowForm();
  void UpdateFontSize(int aBaseFontSize, int aScaledFontSize, float aScale) override;

  // ------------------------------------------------------------ controls
  QWidget* pnlTop = nullptr;
  QToolButton* btnMenu = nullptr;
  QWidget* pnlSearch = nullptr;  // the search box's place
  QSplitter* splitter = nullptr;
  QWidget* pnlNotes = nullptr;
  QToolButton* btnNotesHeader = nullptr;
  QLabel* lblNotesCount = nullptr;
  QPlainTextEdit* memNotes = nullptr;
  TQnPopupMenu* pmProject = nullptr;
  QAction* actAddNewTab = nullptr;
  QAction* actToggleDocPropsPane = nullptr;
  QAction* actSaveProject = nullptr;
  QAction* actCloseProject = nullptr;

  bool NotesPanelCollapsed() const { return FNotesCollapsed; }
  void SetNotesPanelCollapsed(bool aCollapsed);
  // Enables the project menu's items for the current state.
  void UpdateProjectMenu();

  // ------------------------------------------------------------ IPrjMgrForm
  TQnProject* GetProject() override { return FCurrProject.get(); }
  QWidget* AsWidget() override { return this; }
  void ShowProjectBackupForm(QWidget*, bool, const QString&) override {}
  void SetSearchBoxText(const QString&, bool, bool) override {}
  void FocusSearchBox() override {}
  QString GetSearchString() override { return {}; }
  void FocusPrjMgrTreeView() override;
  void SaveProject() override { actSaveProject->trigger(); }
  void HandlePaneEnter() override {}
  void HandlePaneExit() override;

  // ------------------------------------------------------------ observer (the rest ignored)
  void AfterProjectLoaded(TQnProject* aPrj) override;
  void AfterProjectClosed(TQnProject* aPrj, bool aIsReopening) override;
  // Whoever selected the document, the outline shows it selected: its row
  // is selected (no focus-change event, so no second selection) and
  // scrolled into view, unless it is the focused row already.
  void AfterDocSelected(TQnDoc* aDoc, TQnSelectorType aSelector) override;
  // A filter shows its hits in every branch: all rows are expanded.
  void AfterProjectFiltered(TQnProject* aPrj, const QString& aFilterStr) override;
  void BeforeSavingToDb(bool aIsClosingPrj) override;

  // ------------------------------------------------------------ messages, bus
  bool WindowMessage(uint32_t msg, intptr_t wParam, const addin::MessageArg& lParam) override;
  void EventFontSizeScaleChanged(TEventFontSizeScaleChanged& aEvent);
  void EventAfterDocTrashed(TAfterDocTrashedEvent&) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateLayout();
  void CreateProjectMenu();
  void RegisterObservers();
  void SelectFirstDoc();
  void WriteNotesBack();
  void UpdateNotesCount();
  void UpdateCaption();
  // The outline, the project file and the project, in that order.
  void FreeProject();
  void CloseProjectFile();
  void ApplyCurrentFontSize();
  void SaveProjectCommand();
  void CloseProjectCommand();

  std::shared_ptr<IProjectMainWindow> FMainWinPtr;
  std::shared_ptr<TQnProjectObserverRef> FObserverRef;
  std::shared_ptr<TDocsDb> FDocsDb;
  std::unique_ptr<TQnProject> FCurrProject;
  TfrmPrjTreeView* FPrjTreeView = nullptr;
  bool FIsLoading = false;
  bool FBackupRunning = false;
  bool FNotesCollapsed = true;
  int FNotesHeaderHeight = NotesPanelHeaderHeight;
  int FNotesFullHeight = NotesPanelFullHeight;
};
