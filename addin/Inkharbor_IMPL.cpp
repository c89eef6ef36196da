/*
 * Takes the module through its life in two nested pairs: OnCreate and OnDestroy handle the data
 * modules and the host reference, OnAddInInitialize and OnAddInFinalize what needs a connected
 * Word. The registering flag and the SQLite binder must be set before OnCreate, which reads both.
 * Under registration, creation stops after publishing the host reference, and initialisation and
 * finalisation do nothing. Exceptions in the set-up and finalisation blocks are reported rather
 * than passed on to Word. ReadPaneState stands apart and only reads the registry.
 */
#include "Inkharbor_IMPL.h"

#include "AdxPaneInstanceMgrU.h"
#include "AppContextU.h"
#include "ComTypes.h"
#include "GlobalModule.h"
#include "HostSite.h"
#include "ImagesModuleU.h"
#include "QnAppU.h"
#include "QnProjectObserverRefU.h"
#include "QnUserDataU.h"
#include "ShadowLessHintWindowForm.h"
#include "WordHelperU.h"
#include "ZuFixDllThreadSynchronizeNotWorkIssue.h"
#include "ZuLogger.h"
#include "ZuMenuOwnerDrawU.h"
#include "ZuNotificationWindowHelper.h"
#include "ZuSysUtilsSystem.h"
#include "crash/CrashReporter.h"
#include "registry/Registry.h"

namespace inkharbor {

const com::Guid kClsid{0x915FE8A6, 0xB8F6, 0x49BD, {0xAA, 0x75, 0xB4, 0x66, 0x54, 0xA1, 0x67, 0xAE}};

namespace {
bool gRegistering = false;
// Made on first use: the library's load steps set it before its dynamic
// initialisers would have run.
std::function<void()>& SqliteBinder() {
  static std::function<void()> binder;
  return binder;
}
// Borrowed, not owned: set at initialisation, and cleared by finalisation or destruction only if
// it still points at the module in question.
TAddInModule* gModule = nullptr;

// Indexed by the pane position, so the order must stay left, right, top, bottom.
const char* const cPaneStateNames[] = {"Left_State", "Right_State", "Top_State", "Bottom_State"};
}  // namespace

void SetRegistering(bool aRegistering) { gRegistering = aRegistering; }
bool IsRegistering() { return gRegistering; }
void SetSqliteBinder(std::function<void()> aBinder) { SqliteBinder() = std::move(aBinder); }

quint8 ReadPaneState(int aPosition) {
  // Keeps the index inside the four names; a position such as 4 gives the same 255 as an
  // unreadable value.
  if (aPosition < 0 || aPosition > 3) return 255;
  qn::TRegistry reg(qn::TRegRoot::CurrentUser);
  try {
    if (!reg.OpenKeyReadOnly(QStringLiteral("\\Software\\Microsoft\\Office\\Word\\Addins\\") + kProgId +
                             QStringLiteral("\\ADXWDForm")))
      return 0;
    // Only the low byte survives the conversion: a stored 258 would be returned as 2. A missing
    // value that raises ends in the handler below.
    return quint8(reg.ReadInteger(QString::fromLatin1(cPaneStateNames[aPosition])));
  } catch (...) {
    return 255;
  }
}

}  // namespace inkharbor

using namespace inkharbor;

// Only declarations happen here; work that needs Word waits for the later handlers. The two
// forwarders, one made in declareWordEvents and one below, hold a plain pointer to this module,
// which the destructor must cut.
TAddInModule::TAddInModule() : TQnIgnoringProjectObserver(QStringLiteral("TAddInModule")) {
  AddInName = kAddInName;
  Description = kDescription;
  RegisterForAllUsers = true;
  HandleShortcuts = true;
  declareRibbon();
  declareMenu();
  declarePanes();
  declareShortcuts();
  declareWordEvents();
  FProjectObserver = std::make_shared<TQnProjectObserverRef>(this, QStringLiteral("TAddInModule"));
}

TAddInModule::~TAddInModule() {
  // Projects and the Word compiler may still hold the forwarders, so both are cut before the
  // members go.
  FProjectObserver->Detach();
  detachLookupRef();
}

TAddInModule* TAddInModule::Instance() { return gModule; }

void TAddInModule::OnCreate() {
  // The host reference comes first, also under the registration tool: it
  // does not own the module, which the framework frees.
  SetHostApp(IHostAppPtr(IHostAppPtr(), static_cast<IHostApp*>(this)));
  if (IsRegistering()) return;
  Guard("TAddInModule.Create", [this] {
    try {
      TZuLogger::InitGlobalLogger();
      // The binder runs before the data modules are made, and an empty one is skipped.
      if (SqliteBinder()) SqliteBinder()();
      FImages = std::make_unique<TdmImages>();
      FGlobal = std::make_unique<TdmGlobal>();
      FMenuOwnerDraw = new TdmMenuOwnerDraw(this);
      FListeners.Clear();
      // Provisional: OnAddInInitialize replaces it with the user's option.
      AddInEnabled = true;
      FBlankTemplate.reset();
      SetKeepAwake(false);
      // Remembers that the setting was switched, so that finalisation switches it back once and
      // not again.
      FKeepAwake = true;
      UseShadowLessHintWindow();
    } catch (...) {
      qn::ReportCurrentException(QStringLiteral("TAddInModule.Create"));
    }
    // Placed after the inner handler, so it is reset even when part of the creation failed.
    VersionCheckScheduled = false;
  });
}

void TAddInModule::OnAddInInitialize() {
  if (IsRegistering()) return;
  // Set before the block that may throw, so Instance() finds the module even if a later step
  // fails.
  gModule = this;
  try {
    TMSWordHelper::SetInstalledWordVersion(WordApp());
    FExecutor = std::make_unique<TDLLCheckSynchronizeExecutor>();
    FSavedAppWindow = addin::ApplicationWindow();
    GetAppContext();
    InitNotificationWindowHelper();
    AddInEnabled = QnApp()->GetUserData()->ReadBoolOption(QStringLiteral("QNAddinEnabled"), true);
    // Comes after the option is read, so the menu state is worked out with the final AddInEnabled.
    UpdateMenuState();
  } catch (...) {
    qn::ReportCurrentException(QStringLiteral("TAddInModule.AddInInitialize"));
  }
}

void TAddInModule::OnAddInFinalize() {
  if (IsRegistering()) return;
  // Stands outside the block below, so a failure there cannot leave the run pending.
  cancelVersionCheckRun();
  try {
    FreeNotificationWindowHelper();
    FExecutor.reset();
    if (gModule == this) gModule = nullptr;
    addin::SetApplicationWindow(FSavedAppWindow);
    if (FKeepAwake) SetKeepAwake(true);
    FKeepAwake = false;
  } catch (...) {
    qn::ReportCurrentException(QStringLiteral("TAddInModule.AddInFinalize"));
  }
}

void TAddInModule::OnDestroy() {
  // Only this module's own reference is withdrawn: a newer module may have
  // published itself meanwhile.
  if (IsHostAppInstalled() && HostApp().get() == static_cast<IHostApp*>(this)) SetHostApp(nullptr);
  FBlankTemplate.reset();
  FGlobal.reset();
  FImages.reset();
  FListeners.Clear();
  // Covers a module destroyed without being finalised. After a finalisation the id is already 0
  // and nothing is cancelled twice.
  cancelVersionCheckRun();
  if (gModule == this) gModule = nullptr;
}

void TAddInModule::OnError(const std::exception& e, bool& handled) {
  // Marks the error as dealt with before reporting it, so the framework sees it as handled.
  handled = true;
  qn::ReportException(e, QStringLiteral("TAddInModule"));
}
