// TAddInModule: the Quillnest add-in module Word connects to. Its
// constructor declares what the framework makes for it (the ribbon tab or
// the command-bar menu, the three pane kinds); its handlers run the module's
// life: creation (data modules, keep-awake), initialisation in Word (Word's
// version, the application context, the menu state), finalisation and
// destruction. It is the process's IHostApp while it lives, and a project
// observer of the projects it is registered with: a loaded project shows
// its panes and brings the commands up to date, a closed one hides them.
// Word's application events reach it (Inkharbor_Events.cpp): a working
// document's close becomes the project's, its Save As is refused, its
// selection is remembered, and the Word editor tabs that listen are told.
//
// Main thread only.
#pragma once

#include "AddinModule.h"
#include "HostAppInterfaceU.h"
#include "QnProjectObserverU.h"
#include "WorkingWordDocLookupU.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class TdmImages;
class TdmGlobal;
class TdmMenuOwnerDraw;
class TDLLCheckSynchronizeExecutor;
class TQnProject;
class TQnProjectObserverRef;
class IPrjMgrForm;

namespace com {
struct Guid;
}

// The class identity Word knows the add-in by. The texts are constant-
// initialised: the library's load steps read them before any dynamic
// initialiser has run.
namespace inkharbor {
extern const com::Guid kClsid;
inline constexpr QLatin1String kProgId("Inkharbor.CoInkharbor");
inline constexpr QLatin1String kAutomationClass("TCoInkharbor");
inline constexpr QLatin1String kAddInName("CoInkharbor");
inline constexpr QLatin1String kDescription("Quillnest for Word- Turn Word into an all-in-one writing software");
inline constexpr QLatin1String kPrjMgrPaneClass("TPanPrjMgr");
inline constexpr QLatin1String kMetaDataPaneClass("TPanDocMetaData");
inline constexpr QLatin1String kTabsPaneClass("TPanTabs");

// Set by the library when it was loaded by the registration tool: the module
// is then made only to be read, and does nothing else.
void SetRegistering(bool aRegistering);
bool IsRegistering();

// The library's SQLite step at creation (the library that binds SQLite at
// run time sets it); empty: nothing to bind.
void SetSqliteBinder(std::function<void()> aBinder);

// The background version check the module starts five seconds after Word
// first opens or creates a document. The version check installs it (empty:
// none); until then a run only counts. The check reads its service address
// and product id itself.
struct TVersionCheckRequest {
  bool ShowErrorNotification = true;
  bool KeepOnTop = false;
  bool ShowDialogWhenNewer = true;  // no completion callback either way
  QWidget* ParentForm = nullptr;
};
void SetBackgroundVersionCheck(std::function<void(const TVersionCheckRequest&)> aCheck);
// The runs made while no check was installed.
int VersionCheckRunsWithoutCheck();

// The version check's dialog in the foreground (Check for Updates): the
// library's own version ("%d.%d.%d.%d"), the parent form (the active
// document's project manager pane) and whether it is kept on top. The
// version check installs it (empty: none); until then a click only counts.
using TVersionCheckDialog = std::function<void(const QString& aVersion, QWidget* aParent, bool aKeepOnTop)>;
void SetVersionCheckDialog(TVersionCheckDialog aDialog);
// The clicks made while no dialog was installed.
int VersionCheckDialogRunsWithoutDialog();

// The pane-state reader: the stored state of a pane position (0 left, 1
// right, 2 top, 3 bottom) as a byte; 0 when the key does not exist, 255
// when the value cannot be read. Read only.
quint8 ReadPaneState(int aPosition);
}  // namespace inkharbor

class TAddInModule : public addin::AddinModule,
                     public IHostApp,
                     public TQnIgnoringProjectObserver,
                     public IWorkingWordDocLookup {
  Q_OBJECT
public:
  TAddInModule();
  ~TAddInModule() override;

  // True after creation, then the user's "QNAddinEnabled" option.
  bool AddInEnabled = false;
  bool VersionCheckScheduled = false;

  // ------------------------------------------------------------ commands
  // The pane toggles follow whether the active window shows a project.
  void UpdateMenuState();
  // The project of the active document's project manager pane, or nil.
  TQnProject* CurrentProject();
  // Open Project: the open-project dialog over the active document's
  // project manager pane; a chosen file is opened in Word (OpenProjectFile).
  void OpenProject();
  // Create New Project: the application object's dialog and creation, over
  // the same pane.
  void CreateNewProject();
  // Close Project: the active document's project closes with its window's
  // tab strip; without a project there the user is told so, and a project
  // window whose tabs pane was not made yet is left alone.
  void CloseCurrentProject();
  // The active document's project manager pane: hidden when it is the
  // active pane, else shown, activated and its outline focused.
  void TogglePrjMgrPane();
  // The active document's metadata pane: hidden when active, else shown and
  // activated.
  void ToggleCurrentMetaDataPane();
  // Brings the three panes of the active document to view or hides them
  // together (Ctrl+Shift+Alt+F12).
  void ShowOrHideAllPanes();
  // The user's copy of the manual, opened as a project.
  void OpenManual();
  void ShowAbout();
  // The product's, Word's and the system's description on the clipboard,
  // then a success toast.
  void CopySystemInfo();
  void ShowScaleUIForm();
  // The version check's dialog (SetVersionCheckDialog).
  void CheckForUpdates();
  // The start page tab of the active document's tab strip.
  void ShowStartPageTab();
  // With an open project in the active document's project manager form:
  // its outline selects the next or previous row (posted to the form), or
  // its Save Project runs.
  void SelectNextDocument();
  void SelectPrevDocument();
  void SaveCurrentProject();

  // ------------------------------------------------------------ pane lookups
  // The document's pane of that kind: the registry's, else the framework's
  // current instance, registered for the document. Nil without a valid
  // active document. The project manager lookup takes nil as the active
  // document; the others give nil for it.
  addin::TaskPane* GetPrjMgrPane(const word::DocumentPtr& aDoc = nullptr);
  addin::TaskPane* GetTabsPane(const word::DocumentPtr& aDoc);
  addin::TaskPane* GetMetaDataPane(const word::DocumentPtr& aDoc);
  word::DocumentPtr ActiveDocument() const;

  // ------------------------------------------------------------ Word events
  // Detaches (false) or re-attaches the DocumentBeforeSave handler: the Word
  // editor tab saves the working document itself without it.
  void EnableDocumentBeforeSaveEventHandler(bool aEnabled);
  // The open Word document that is the project's working document (last to
  // first, without regard to case), or nil.
  word::DocumentPtr GetWorkingWordDocumentByProjectFileName(const QString& aPrjFileName) override;
  // The project manager pane whose project's working document has that full
  // name (without regard to case); nil when none, or on any error.
  addin::TaskPane* GetPrjMgrPaneByWorkingDocFileName(const QString& aDocFullName);
  // Schedules the background version check once, 5000 ms later; later calls
  // do nothing.
  void TryStartVersionCheckingIfNotYet();
  // What the Word compiler is given: reaches the module while it lives,
  // nothing afterwards.
  IWorkingWordDocLookupPtr WorkingWordDocLookup() const;

  // ------------------------------------------------------------ IHostApp
  void AddWordEventListener(const IMSWordEventObserverPtr& aListener) override;
  void RemoveWordEventListener(const IMSWordEventObserverPtr& aListener) override;
  void SetScreenUpdating(bool aValue) override;
  bool GetScreenUpdating() override;
  word::ApplicationPtr GetWordApp() override;
  bool CopyOrConvertFile(const QString& aSrcFileName, const QString& aTargetFileName) override;
  bool IsFileTypeSupported(const QString& aExt, bool aCheckSaving) override;
  void EnsurePaneOfControlVisible(QWidget* aControl) override;
  bool ActivateOpenedProjectWorkingDoc(const QString& aPrjFileName) override;
  void ShowProjectPanes() override;
  bool OpenProjectFile(const QString& aPrjFileName) override;
  void ActivateTabsPane() override;
  void CloseWordDocuments(const QString& aFullFileName) override;
  QByteArray GetDefaultDocumentTemplate() override;
  bool IsHostAvailable() override { return true; }
  bool IsWordWindowForeground() override;
  TQnProject* GetProjectByProjectFileName(const QString& aPrjFileName) override;
  QString GetMainDocExt(bool aIncludeDot) override;

  // ------------------------------------------------------------ IQnProjectObserver
  // What a project registers (TQnProject::RegisterObserver): made with the
  // module and withdrawn when it is destroyed, after which a project that
  // still holds it reaches nothing.
  std::shared_ptr<IQnProjectObserver> ProjectObserver() const;

  // The rest it ignores (TQnIgnoringProjectObserver, named "TAddInModule").
  void AfterProjectLoaded(TQnProject* aPrj) override;
  void AfterProjectClosed(TQnProject* aPrj, bool aIsReopening) override;

  const TMSWordEventListenerList& WordEventListeners() const { return FListeners; }

  // The module connected to Word (between initialisation and finalisation).
  static TAddInModule* Instance();

protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnAddInInitialize() override;
  void OnAddInFinalize() override;
  void OnError(const std::exception& e, bool& handled) override;

private:
  void declareRibbon();
  void declareMenu();
  void declarePanes();
  void declareShortcuts();
  // The active document's project manager form when it has an open
  // project, else nil.
  IPrjMgrForm* openProjectForm();
  // Hides the pane when it is the active pane; true when it did.
  static bool hideIfActive(addin::TaskPane* aPane);
  addin::TaskPane* lookupPane(int aKind, const word::DocumentPtr& aDoc);
  // Shows the kind's pane of the active document (made when missing).
  void showPaneKind(int aKind);
  // The first project manager pane, in the framework's order, whose form's
  // project matches; a pane without form or project is passed over, a
  // missing instance ends the walk. Raises what the match raises.
  addin::TaskPane* findPrjMgrPane(const std::function<bool(TQnProject&)>& aMatch);

  // The Word event handlers, in Word's order.
  void declareWordEvents();
  void OnWordQuit();
  void OnDocumentOpen(const word::DocumentPtr& aDoc);
  void OnDocumentBeforeClose(const word::DocumentPtr& aDoc, bool& aCancel);
  void OnDocumentBeforeSave(const word::DocumentPtr& aDoc, bool& aSaveAsUI, bool& aCancel);
  void OnNewDocument(const word::DocumentPtr& aDoc);
  void OnWindowActivate(const word::DocumentPtr& aDoc, const word::WindowPtr& aWindow);
  void OnWindowSelectionChange(const word::SelectionPtr& aSelection);
  void cancelVersionCheckRun();

  std::unique_ptr<TdmImages> FImages;
  std::unique_ptr<TdmGlobal> FGlobal;
  TdmMenuOwnerDraw* FMenuOwnerDraw = nullptr;  // owned as a child
  std::unique_ptr<TDLLCheckSynchronizeExecutor> FExecutor;
  TMSWordEventListenerList FListeners;
  std::shared_ptr<TQnProjectObserverRef> FProjectObserver;  // forwards to the module until it is destroyed
  class TLookupRef;  // the same for the working-document lookup
  void detachLookupRef();
  std::shared_ptr<TLookupRef> FWorkingDocLookup;
  quint64 FVersionCheckRun = 0;  // RunOnce id while it may be pending
  std::unique_ptr<QByteArray> FBlankTemplate;
  QPointer<QWidget> FSavedAppWindow;
  bool FKeepAwake = false;
};
