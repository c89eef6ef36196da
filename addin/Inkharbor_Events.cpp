// TAddInModule and Word's application events. A project's working document
// is never closed or saved elsewhere by Word itself: its close is cancelled
// and becomes the project's close (posted to the project manager pane), its
// Save As is refused. Every event then reaches the Word event listeners (the
// Word editor tabs) in their registration order, and the panes hear of
// opened, new and activated documents on the application event bus. The
// first document Word opens or creates schedules the version check.
#include "Inkharbor_IMPL.h"

#include "AdxPaneInstanceMgrU.h"
#include "AppContextU.h"
#include "LocalizedConstU.h"
#include "PrjMgrPaneIntfU.h"
#include "ProjectMainWindowIntfU.h"
#include "QnGlobalU.h"
#include "QnProjectU.h"
#include "TaskPane.h"
#include "TobrinUtils.h"
#include "WindowMessages.h"
#include "WordApi.h"
#include "WordHelperU.h"
#include "ZuOneTimeExec.h"
#include "crash/CrashReporter.h"

#include <atomic>
#include <utility>

namespace inkharbor {

namespace {
std::function<void(const TVersionCheckRequest&)>& BackgroundVersionCheck() {
  static std::function<void(const TVersionCheckRequest&)> check;
  return check;
}
std::atomic<int> gRunsWithoutCheck{0};

void RunBackgroundVersionCheck() {
  const auto check = BackgroundVersionCheck();
  if (check)
    check(TVersionCheckRequest{});
  else
    ++gRunsWithoutCheck;
}
}  // namespace

void SetBackgroundVersionCheck(std::function<void(const TVersionCheckRequest&)> aCheck) {
  BackgroundVersionCheck() = std::move(aCheck);
}

int VersionCheckRunsWithoutCheck() { return gRunsWithoutCheck; }

}  // namespace inkharbor

namespace {

// A document or a window whose members cannot be read (closed meanwhile)
// counts as not shown.
bool IsWindowVisible(const word::WindowPtr& aWindow) {
  try {
    return aWindow && aWindow->Visible();
  } catch (...) {
    return false;
  }
}

bool IsDocWindowVisible(const word::DocumentPtr& aDoc) {
  try {
    return aDoc && IsWindowVisible(aDoc->ActiveWindow());
  } catch (...) {
    return false;
  }
}

TQnProject* PaneProject(addin::TaskPane* aPane) {
  auto* pane = dynamic_cast<IPrjMgrPane*>(aPane);
  IPrjMgrForm* form = pane ? pane->GetPrjMgrForm() : nullptr;
  return form ? form->GetProject() : nullptr;
}

// The event is made once the bus is at hand, which then owns it.
template <class E, class... A>
void PostAppEvent(const A&... aArgs) {
  qn::RunGuarded([&] { GetAppContext()->AppEventBus()->Post(new E(aArgs...)); },
                 QStringLiteral("TAddInModule.PostAppEvent"));
}

}  // namespace

// Forwards to the module until it is destroyed; then finds nothing.
class TAddInModule::TLookupRef final : public IWorkingWordDocLookup {
public:
  explicit TLookupRef(TAddInModule* aModule) : Module(aModule) {}
  TAddInModule* Module;
  word::DocumentPtr GetWorkingWordDocumentByProjectFileName(const QString& aPrjFileName) override {
    return Module ? Module->GetWorkingWordDocumentByProjectFileName(aPrjFileName) : nullptr;
  }
  word::ApplicationPtr GetWordApp() override { return Module ? Module->GetWordApp() : nullptr; }
};

IWorkingWordDocLookupPtr TAddInModule::WorkingWordDocLookup() const { return FWorkingDocLookup; }

void TAddInModule::detachLookupRef() {
  if (FWorkingDocLookup) FWorkingDocLookup->Module = nullptr;
}

void TAddInModule::declareWordEvents() {
  FWorkingDocLookup = std::make_shared<TLookupRef>(this);
  addin::WordAppEvents& events = WordEvents();
  events.Quit = [this] { OnWordQuit(); };
  events.DocumentChange = [] {};
  events.DocumentOpen = [this](word::DocumentPtr doc) { OnDocumentOpen(doc); };
  events.DocumentBeforeClose = [this](word::DocumentPtr doc, bool& cancel) { OnDocumentBeforeClose(doc, cancel); };
  events.DocumentBeforeSave = [this](word::DocumentPtr doc, bool& saveAsUi, bool& cancel) {
    OnDocumentBeforeSave(doc, saveAsUi, cancel);
  };
  events.NewDocument = [this](word::DocumentPtr doc) { OnNewDocument(doc); };
  events.WindowActivate = [this](word::DocumentPtr doc, word::WindowPtr window) { OnWindowActivate(doc, window); };
  events.WindowSelectionChange = [this](word::SelectionPtr selection) { OnWindowSelectionChange(selection); };
}

void TAddInModule::OnWordQuit() {
  FListeners.ForEach([](IMSWordEventObserver& l) { l.OnWordQuit(); });
}

void TAddInModule::OnDocumentOpen(const word::DocumentPtr& aDoc) {
  PostAppEvent<TOnWordDocumentOpen>(QnSenderOf(this), aDoc);
  if (IsDocWindowVisible(aDoc)) FListeners.ForEach([&](IMSWordEventObserver& l) { l.OnWordDocumentOpened(aDoc); });
  TryStartVersionCheckingIfNotYet();
}

void TAddInModule::OnDocumentBeforeClose(const word::DocumentPtr& aDoc, bool& aCancel) {
  aCancel = false;
  addin::TaskPane* prjMgrPane = nullptr;
  try {
    prjMgrPane = aDoc ? GetPrjMgrPaneByWorkingDocFileName(aDoc->FullName()) : nullptr;
  } catch (...) {
    // Not known as a working document: the listeners decide.
  }
  if (prjMgrPane) {
    // The project closes from the pane's message loop with the closing
    // document's own tab strip: when another project window is active (or
    // Word is quitting) the active document's strip is not this project's.
    aCancel = true;
    addin::TaskPane* tabsPane = TAdxPaneInstanceMgr::GetInstance()->GetTabsPane(aDoc);
    if (!tabsPane) tabsPane = GetTabsPane(ActiveDocument());
    if (!tabsPane) throw Exception(QStringLiteral("tabsPane should not be nil here!"));
    auto* tabs = dynamic_cast<ITabsPane*>(tabsPane);
    addin::PostWindowMessage(prjMgrPane, cWM_PRJMGR_CLOSE_PROJECT, 0,
                             addin::MessageArg{0, tabs ? tabs->GetTabsFormObject() : nullptr});
    return;
  }
  const word::DocumentPtr active = ActiveDocument();
  if (!active || !IsDocWindowVisible(aDoc)) return;
  const bool isActive = active == aDoc;
  FListeners.ForEach([&](IMSWordEventObserver& l) {
    if (!aCancel) l.OnBeforeWordDocumentClose(aDoc, isActive, aCancel);
  });
}

void TAddInModule::OnDocumentBeforeSave(const word::DocumentPtr& aDoc, bool& aSaveAsUI, bool& aCancel) {
  if (aSaveAsUI && TMSWordHelper::IsWord2003OrAbove(WordApp())) {
    bool isWorkingDoc = false;
    try {
      isWorkingDoc = aDoc && GetPrjMgrPaneByWorkingDocFileName(aDoc->FullName());
    } catch (...) {
    }
    if (isWorkingDoc) {
      aCancel = true;
      TZuHelper::MsgBox(GetLocalizedConst(QStringLiteral("sCantSaveAsPrjWorkDoc")));
    }
    return;
  }
  aCancel = false;
  const bool saveAsUi = aSaveAsUI;
  FListeners.ForEach([&](IMSWordEventObserver& l) { l.OnBeforeWordDocumentSave(aDoc, saveAsUi); });
}

void TAddInModule::OnNewDocument(const word::DocumentPtr& aDoc) {
  PostAppEvent<TOnNewWordDocumentCreated>(QnSenderOf(this), aDoc);
  TryStartVersionCheckingIfNotYet();
}

void TAddInModule::OnWindowActivate(const word::DocumentPtr& aDoc, const word::WindowPtr& aWindow) {
  bool isWorkingDocWindow = false;
  try {
    isWorkingDocWindow = aDoc && IsWindowVisible(aWindow) && IsTempWorkingDocFileName(aDoc->FullName());
  } catch (...) {
  }
  if (isWorkingDocWindow) UpdateMenuState();
  FListeners.ForEach([&](IMSWordEventObserver& l) { l.OnWordWindowActivated(aDoc, aWindow); });
  PostAppEvent<TOnWordDocumentWindowActivate>(QnSenderOf(this), aDoc, aWindow);
}

void TAddInModule::OnWindowSelectionChange(const word::SelectionPtr& aSelection) {
  try {
    const word::DocumentPtr doc = aSelection ? aSelection->Document() : nullptr;
    if (TQnProject* prj = doc ? PaneProject(GetPrjMgrPaneByWorkingDocFileName(doc->FullName())) : nullptr) {
      prj->SaveLastMainTextSelectionInfo();
      prj->CurrMSWordSelectionInfo = {aSelection->StoryType(), aSelection->Start(), aSelection->End()};
    }
  } catch (...) {
    // The selection is remembered when it can be read; never at Word's cost.
  }
  FListeners.ForEach([&](IMSWordEventObserver& l) { l.OnWordSelectionChanged(aSelection); });
}

void TAddInModule::EnableDocumentBeforeSaveEventHandler(bool aEnabled) {
  WordEvents().SetAttached(word::AppEvent::DocumentBeforeSave, aEnabled);
}

word::DocumentPtr TAddInModule::GetWorkingWordDocumentByProjectFileName(const QString& aPrjFileName) {
  const word::ApplicationPtr app = WordApp();
  if (!app) return nullptr;
  const QString workingDoc = PrjFileNameToWorkingDocFileName(aPrjFileName, GetMainDocExt(true));
  if (workingDoc.isEmpty()) return nullptr;
  const word::DocumentsPtr docs = app->Documents();
  for (int i = docs->Count(); i >= 1; --i) {
    const word::DocumentPtr doc = docs->Item(i);
    if (doc->FullName().compare(workingDoc, Qt::CaseInsensitive) == 0) return doc;
  }
  return nullptr;
}

addin::TaskPane* TAddInModule::findPrjMgrPane(const std::function<bool(TQnProject&)>& aMatch) {
  if (!TaskPanes().Enabled(pkPrjMgr)) return nullptr;
  for (const QPointer<addin::TaskPane>& instance : TaskPanes().TaskPaneInstances(pkPrjMgr)) {
    if (!instance) return nullptr;
    TQnProject* project = PaneProject(instance.data());
    if (project && aMatch(*project)) return instance.data();
  }
  return nullptr;
}

addin::TaskPane* TAddInModule::GetPrjMgrPaneByWorkingDocFileName(const QString& aDocFullName) {
  try {
    return findPrjMgrPane([&](TQnProject& prj) {
      return prj.WorkingDocFileName().compare(aDocFullName, Qt::CaseInsensitive) == 0;
    });
  } catch (...) {
    return nullptr;
  }
}

void TAddInModule::TryStartVersionCheckingIfNotYet() {
  if (VersionCheckScheduled) return;
  VersionCheckScheduled = true;
  // The run holds nothing of the module: finalization withdraws it.
  FVersionCheckRun = RunOnce([] { inkharbor::RunBackgroundVersionCheck(); }, 5000);
}

void TAddInModule::cancelVersionCheckRun() {
  // The run's code goes with the library: it must not stay pending after
  // Word let the add-in go, even when Word quits within five seconds.
  if (FVersionCheckRun) RunOnceCancel(std::exchange(FVersionCheckRun, 0));
}
