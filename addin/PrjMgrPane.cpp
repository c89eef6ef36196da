#include "PrjMgrPane.h"

#include "AdxPaneInstanceMgrU.h"
#include "AppUtilsU.h"
#include "Inkharbor_IMPL.h"
#include "LocalizedConstU.h"
#include "ProjectMainWindowIntfU.h"
#include "QnAppU.h"
#include "QnProjectOperatorU.h"
#include "SysUtilsU.h"
#include "TobrinUtils.h"
#include "WindowMessages.h"
#include "WordAddinPrjMainWindowU.h"
#include "WordApi.h"
#include "ZuLogger.h"
#include "ZuSysUtilsSystem.h"
#include "crash/CrashReporter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The log is for a report; a window that polls for hours keeps its tail.
constexpr int cLoadingLogMaxLines = 2000;
const QString cLoadingText = QStringLiteral("Loading the project...");

TAddInModule* AddInModuleOf(addin::TaskPane* aPane) { return dynamic_cast<TAddInModule*>(aPane->Module()); }

word::DocumentPtr PaneDocument(addin::TaskPane* aPane) {
  try {
    return TAppUtils::GetPaneParentWordDocument(aPane);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

TPanPrjMgr::TPanPrjMgr() : TQnIgnoringProjectObserver(QStringLiteral("TPanPrjMgr")) {
  SetCaption(QStringLiteral("Project Manager"));
  SetInitiallyVisible(false);
  FLayout = new QVBoxLayout(this);
  FLayout->setContentsMargins(0, 0, 0, 0);

  FLoadingPanel = new QWidget(this);
  auto* panelLayout = new QVBoxLayout(FLoadingPanel);
  panelLayout->addWidget(new QLabel(QStringLiteral("Project loading status:"), FLoadingPanel));
  lblPrjLoadingStatus = new QLabel(cLoadingText, FLoadingPanel);
  lblPrjLoadingStatus->setObjectName(QStringLiteral("lblPrjLoadingStatus"));
  lblPrjLoadingStatus->setWordWrap(true);
  lblPrjLoadingStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
  panelLayout->addWidget(lblPrjLoadingStatus);
  panelLayout->addStretch(1);
  auto* copy = new QPushButton(QStringLiteral("Copy project loading logs"), FLoadingPanel);
  connect(copy, &QPushButton::clicked, this, [this] { CopyLoadingLogs(); });
  panelLayout->addWidget(copy);
  FLayout->addWidget(FLoadingPanel);
}

TPanPrjMgr::~TPanPrjMgr() {
  // The form holds the project that may still list this pane as an observer.
  FForm.reset();
}

// ---------------------------------------------------------------- life

void TPanPrjMgr::OnCreate() {
  TProjectWindowPane::OnCreate();
  timerCreatePrjMgrForm = new addin::WindowTimer(MessageFunnel(), this);
  timerCreatePrjMgrForm->Interval = cCreateFormIntervalMs;
  timerCreatePrjMgrForm->OnTimer = [this] { timerCreatePrjMgrFormTimer(); };
}

void TPanPrjMgr::WordDocumentEvent(TWordDocEvent) { timerCreatePrjMgrForm->SetEnabled(true); }

void TPanPrjMgr::OnADXAfterShow() {
  // The pane showing itself while loading is no news: a load that failed
  // for good must not be re-armed by it.
  if (std::exchange(FSelfShowPending, false)) return;
  if (timerCreatePrjMgrForm) timerCreatePrjMgrForm->SetEnabled(true);
}

void TPanPrjMgr::OnClose() {
  if (FForm)
    if (QWidget* w = FForm->Widget()) w->close();
}

void TPanPrjMgr::OnDestroy() {
  TProjectWindowPane::OnDestroy();
  if (timerCreatePrjMgrForm) timerCreatePrjMgrForm->SetEnabled(false);
  freeForm();
}

bool TPanPrjMgr::TimerEnabled() const { return timerCreatePrjMgrForm && timerCreatePrjMgrForm->Enabled(); }

// ---------------------------------------------------------------- loading

// The steps are for the developer: the debug log and the copy a user sends,
// never the pane.
void TPanPrjMgr::log(const QString& aLine) {
  if (!FLoadingPanel) return;
  FLoadingLog << aLine;
  if (FLoadingLog.size() > cLoadingLogMaxLines) FLoadingLog.removeFirst();
  if (auto logger = TZuLogger::GlobalLogger()) logger->Log(QStringLiteral("TPanPrjMgr: ") + aLine, TZuLogLevel::Debug);
}

// A step the user can act on: logged, and shown in the loading panel.
void TPanPrjMgr::tell(const QString& aLine) {
  log(aLine);
  if (lblPrjLoadingStatus) lblPrjLoadingStatus->setText(aLine);
}

QString TPanPrjMgr::LoadingLog() const { return FLoadingLog.join(u'\n'); }

QString TPanPrjMgr::LoadingStatus() const { return lblPrjLoadingStatus ? lblPrjLoadingStatus->text() : QString(); }

void TPanPrjMgr::CopyLoadingLogs() {
  qn::CopyTextToClipboard(LoadingLog());
  QnApp()->ShowInfoAlert(QStringLiteral("Copied to clipboard, please send it to the developer"));
}

void TPanPrjMgr::freeLoadingPanel() {
  delete FLoadingPanel;
  FLoadingPanel = nullptr;
  lblPrjLoadingStatus = nullptr;
  FLoadingLog.clear();
}

void TPanPrjMgr::timerCreatePrjMgrFormTimer() {
  if (!IsReadyToLoadProject()) return;
  timerCreatePrjMgrForm->SetEnabled(false);
  // A definite failure was reported: the next Word event or show re-arms.
  if (LoadProject() == TLoadResult::NotLoaded) timerCreatePrjMgrForm->SetEnabled(true);
}

bool TPanPrjMgr::IsReadyToLoadProject() {
  log(QStringLiteral("Checking if it's ready to load project"));
  log(QStringLiteral("==="));
  word::DocumentPtr doc;
  try {
    const word::WindowPtr window = WindowObj();
    if (!window) {
      log(QStringLiteral("WindowObj is not ready"));
      return false;
    }
    doc = window->Document();
    if (!doc) {
      log(QStringLiteral("WindowObj.Document is not ready"));
      return false;
    }
    if (doc->FullName().isEmpty()) {
      log(QStringLiteral("WindowObj.Document.FullName is not ready"));
      return false;
    }
  } catch (...) {
    return false;
  }
  TAddInModule* module = AddInModuleOf(this);
  if (!module || !module->GetTabsPane(doc)) {
    log(QStringLiteral("Tabs pane is not ready"));
    return false;
  }
  if (!module->GetMetaDataPane(doc)) {
    log(QStringLiteral("Metadata pane is not ready"));
    return false;
  }
  log(QStringLiteral("Ready to create PrjMgr form"));
  return true;
}

TPanPrjMgr::TLoadResult TPanPrjMgr::LoadProject() {
  try {
    const bool wasVisible = Visible();
    const bool isProject = TAppUtils::ShowTaskPaneIfItIsAProject(this);
    if (!wasVisible && Visible()) FSelfShowPending = true;
    if (!isProject) return TLoadResult::NotLoaded;
    TAdxPaneInstanceMgr::GetInstance()->RegisterPrjMgrPane(Module() ? Module()->WordApp() : nullptr,
                                                           PaneDocument(this), this);
    return EnsurePrjMgrForm();
  } catch (...) {
    qn::ReportCurrentException(QStringLiteral("TPanPrjMgr.LoadProject"));
    return TLoadResult::NotLoaded;
  }
}

TPanPrjMgr::TLoadResult TPanPrjMgr::EnsurePrjMgrForm() {
  if (FForm) {
    QWidget* w = FForm->Widget();
    if (!w || w->isHidden()) throw Exception(QStringLiteral("FPrjMgrForm has created but it's not visible!"));
    return TLoadResult::Loaded;
  }
  if (!IsReadyToLoadProject()) return TLoadResult::NotLoaded;
  const QString prjFile = TAppUtils::CalcProjectFileNameFromTaskPane(this);
  if (prjFile.isEmpty()) return TLoadResult::NotLoaded;
  if (!QFileInfo::exists(prjFile)) {
    // Reported once: the polling stops until the next Word event or show.
    const QString msg = QStringLiteral("Quillnest project file not found: ") + prjFile;
    tell(msg);
    TZuHelper::MsgBoxErr(msg);
    return TLoadResult::Failed;
  }
  const word::DocumentPtr doc = PaneDocument(this);
  TWordDocInfo* info = TAdxPaneInstanceMgr::GetInstance()->GetWordDocInfo(doc);
  if (!info) throw Exception(QStringLiteral("wordDocInfo is nil!"));
  const TPrjMgrFormMaker maker = PrjMgrFormMaker();
  if (!maker) {
    // A library without its form: said once, not every quarter second.
    const Exception e(QStringLiteral("No project manager form can be made"));
    tell(e.Message());
    qn::ReportException(e, QStringLiteral("TPanPrjMgr.EnsurePrjMgrForm"));
    return TLoadResult::Failed;
  }
  FForm = maker(this, info->ProjectMainWin.get());
  if (!FForm) throw Exception(QStringLiteral("The project manager form was not made"));
  if (QWidget* w = FForm->Widget()) {
    FLayout->addWidget(w, 1);
    w->show();
  }
  // The form shows its own errors; a project it could not open is not
  // tried again until the user does something.
  if (!FForm->OpenProject(prjFile, doc->FullName(), false)) {
    tell(QStringLiteral("The project was not opened: ") + prjFile);
    freeForm();
    return TLoadResult::Failed;
  }
  freeLoadingPanel();
  SetPaneTitle(FForm->Caption());
  return TLoadResult::Loaded;
}

void TPanPrjMgr::freeForm() {
  std::unique_ptr<TPrjMgrFormHandle> form = std::move(FForm);
  if (!form || !FClosingDepth) return;
  // Closing the project may close the working document and with it this
  // pane while the form is still running: the form goes after that.
  if (QWidget* w = form->Widget()) {
    w->hide();
    w->setParent(nullptr);
  }
  std::shared_ptr<TPrjMgrFormHandle> later(std::move(form));
  // Queued on the module, which outlives the pane: should Word quit first,
  // the module's end drops the call (and frees the form) before the library
  // unloads, so no call into unmapped code is left in the queue.
  QObject* context = Module();
  QMetaObject::invokeMethod(context ? context : QCoreApplication::instance(), [later] {}, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- IPrjMgrPane

IPrjMgrForm* TPanPrjMgr::GetPrjMgrForm() { return FForm ? FForm->Form() : nullptr; }

bool TPanPrjMgr::GetIsInFrontWindow() {
  TAddInModule* module = AddInModuleOf(this);
  const word::DocumentPtr doc = PaneDocument(this);
  return module && doc && module->ActiveDocument() == doc;
}

void TPanPrjMgr::ShowWelcomeForm(bool, bool) {
  if (FForm)
    if (QWidget* w = FForm->Widget()) w->hide();
}

void TPanPrjMgr::SetPaneTitle(const QString& aTitle) {
  try {
    if (Caption() != aTitle) SetCaption(aTitle);
  } catch (...) {
    // The title is cosmetic.
  }
}

bool TPanPrjMgr::HasOpenProject() {
  IPrjMgrForm* form = GetPrjMgrForm();
  return form && form->GetProject();
}

bool TPanPrjMgr::CloseProject(ITabStripForm* aTabsForm) {
  if (!FForm || !FForm->CheckIfCanCloseProject()) return false;
  const word::DocumentPtr doc = PaneDocument(this);
  IQnProjectObserver* tabsObserver = aTabsForm ? aTabsForm->ProjectObserver() : nullptr;
  IQnProjectObserver* formObserver = FForm->ProjectObserver();
  QPointer<TPanPrjMgr> self(this);
  {
    ++FClosingDepth;
    struct TDepth {
      QPointer<TPanPrjMgr>& pane;
      ~TDepth() {
        if (pane) --pane->FClosingDepth;
      }
    } depth{self};
    IPrjMgrForm* form = FForm->Form();
    if (TQnProject* prj = form ? form->GetProject() : nullptr)
      // An observer that keeps the project open keeps everything as it is.
      if (!QnApp()->GetProjectOperator().CloseProject(formObserver, formObserver, tabsObserver, prj, true, false))
        return false;
  }
  if (doc) TAdxPaneInstanceMgr::GetInstance()->UnregisterTaskPanes(doc);
  if (!self) return true;  // the window went with its document
  freeForm();
  Hide();
  return true;
}

// ---------------------------------------------------------------- messages

bool TPanPrjMgr::WindowMessage(uint32_t aMsg, intptr_t aWParam, const addin::MessageArg& aLParam) {
  if (aMsg != cWM_PRJMGR_CLOSE_PROJECT) return TProjectWindowPane::WindowMessage(aMsg, aWParam, aLParam);
  CloseProject(dynamic_cast<ITabStripForm*>(aLParam.object.data()));
  return true;
}

void TPanPrjMgr::HidePaneRegion() {
  TProjectWindowPane::HidePaneRegion();
  TAddInModule* module = AddInModuleOf(this);
  if (!module || !module->AddInEnabled) return;
  QnApp()->RestoreDefaultHintFont();
  QnApp()->ShowInfoAlert(GetLocalizedConst(QStringLiteral("hintRestoreQNPane")));
  Highlight();
}

QWidget* TPanPrjMgr::WordMainWindow() {
  if (!FWordMainWindow && GetRegionState() == addin::RegionState::Normal)
    FWordMainWindow = TWordAddinProjectMainWindow::WordMainWindowOf(this);
  return FWordMainWindow.data();
}
