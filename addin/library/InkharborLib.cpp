// The Quillnest add-in as a library Word loads: its load and unload steps,
// run in a fixed order from the library's one constructor and destructor,
// and the four exports. This is the one file that sees every layer the
// library holds.
//
// Load steps create no thread and no widget and read nothing but the lock
// file and the process's command line. A failed step is logged and the
// library still loads; without its class factory the host then gets
// CLASS_E_CLASSNOTAVAILABLE. Unload undoes, newest first, only the steps
// that succeeded: every registration made into the shared runtime is taken
// back, since after dlclose it would point into unmapped code.
#include "AddinPanesU.h"
#include "AdxPaneInstanceMgrU.h"
#include "DesktopAlertU.h"
#include "AppContextU.h"
#include "AppSpecificClassesU.h"
#include "ComServer.h"
#include "FoundationU.h"
#include "HostAppInterfaceU.h"
#include "Inkharbor_IMPL.h"
#include "ModuleObject.h"
#include "PaneClassRegistry.h"
#include "PrjMgrFormHandleU.h"
#include "QnAppU.h"
#include "RegistrationTool.h"
#include "SysUtilsU.h"
#include "TabKindsU.h"
#include "TabsPane.h"
#include "Trace.h"
#include "ZuPendingDeletionsU.h"
#include "crash/CrashReporter.h"
#include "shell/NamedMutex.h"
#ifdef QN_SQLITE_RUNTIME
#include "SqliteRuntime.h"
#endif

#include <QCoreApplication>

#include <array>
#include <functional>

namespace {

com::ComServer& Server() {
  static com::ComServer server(com::LibraryPathOf(reinterpret_cast<const void*>(&Server)));
  return server;
}

const void* LibraryTag() { return reinterpret_cast<const void*>(&Server); }

com::HRESULT RegisterServer() { return Server().RegisterAsConfigured(true); }
com::HRESULT UnregisterServer() { return Server().RegisterAsConfigured(false); }

bool gPausedCrashReports = false;
// The runtime's pending deletions as they were when the library loaded: what
// is added later (the library's intermediate "QN_" files among it) is the
// library's, deleted when it unloads.
quint64 gPendingDeletionsMark = 0;

// The application object's hand-over as it was before L5 (made on first use:
// the load steps run before dynamic initialisers).
TQnAppRegistrations& PreviousRegistrations() {
  static TQnAppRegistrations previous;
  return previous;
}

// The project manager form's maker as it was before L5.
TPrjMgrFormMaker& PreviousPrjMgrFormMaker() {
  static TPrjMgrFormMaker previous;
  return previous;
}

struct TLoadStep {
  const char* name;
  std::function<void()> load;
  std::function<void()> unload;  // empty: nothing to undo
};

// The library's table, in load order.
const std::array<TLoadStep, 8>& Steps() {
  static const std::array<TLoadStep, 8> steps{{
      {"L0",
       [] {
         if (!QCoreApplication::instance()) throw Exception(QStringLiteral("No application object in the process"));
         if (!Foundation::IsInitialized()) throw Exception(QStringLiteral("The shared runtime is not initialized"));
       },
       {}},
      {"L1",
       [] {
         gPendingDeletionsMark = PendingDeletionsMark();
#ifdef QN_SQLITE_RUNTIME
         // Bound when the module is made (never under the registration tool).
         inkharbor::SetSqliteBinder([] {
           const QByteArray name = qgetenv("QN_ADDIN_SQLITE_LIBRARY");
           qn::BindSqliteLibrary(name.isEmpty() ? QStringLiteral("libsqlite3.so.0") : QString::fromLocal8Bit(name));
         });
#endif
       },
       [] {
         inkharbor::SetSqliteBinder({});
#ifdef QN_SQLITE_RUNTIME
         qn::UnbindSqliteLibrary();
#endif
         RunPendingDeletionsSince(gPendingDeletionsMark);
       }},
      // Held to the end of the process: outside programs probe it to learn
      // that the add-in is loaded.
      {"L2", [] { qn::TNamedMutex::CreateAndHold(QStringLiteral("QuillnestAddinMutex_dhuDx6wb438")); }, {}},
      {"L3",
       [] {
         if (!com::RunningUnderRegistrationTool()) return;
         inkharbor::SetRegistering(true);
         qn::PauseCrashReports();
         gPausedCrashReports = true;
       },
       [] {
         if (gPausedCrashReports) qn::ResumeCrashReports();
         gPausedCrashReports = false;
         inkharbor::SetRegistering(false);
       }},
      {"L4",
       [] {
         Server().AddClass(addin::MakeClassDecl<TAddInModule>(Server(), inkharbor::kClsid, inkharbor::kProgId,
                                                              inkharbor::kAutomationClass));
       },
       [] { Server().RemoveClasses(); }},
      {"L5",
       [] {
         RegisterAddinPaneClasses(LibraryTag());
         addin::PaneClassRegistry::Register(inkharbor::kTabsPaneClass, [] { return new TPanTabs; }, LibraryTag());
         PreviousPrjMgrFormMaker() = SetPrjMgrFormMaker(MakePrjMgrFormHandle);
         // What the application object registers when it is made: the
         // importers stay as the application object has them; the tab
         // kinds are the tabs layer's, whose registry is this library's
         // own and goes with it.
         TQnAppRegistrations hand = SetQnAppRegistrations({});
         PreviousRegistrations() = hand;
         hand.RegisterTabWindowClasses = &RegisterTabKinds;
         SetQnAppRegistrations(hand);
       },
       [] {
         SetQnAppRegistrations(PreviousRegistrations());
         PreviousRegistrations() = {};
         SetPrjMgrFormMaker(PreviousPrjMgrFormMaker());
         PreviousPrjMgrFormMaker() = {};
         addin::PaneClassRegistry::UnregisterAll(LibraryTag());
       }},
      {"L6", [] { AppSpecificClassesProvider(); },
       [] { AppSpecificClassesProvider().SetSplitMsWordImporterClass({}); }},
      // The version checker's singleton and its skipped-versions parameter
      // come with the version check.
      {"L7", [] {}, [] {}},
  }};
  return steps;
}

std::array<bool, 8> gDone{};

// What has no load step: the objects the module and the application made
// while the library ran.
void FreeLibraryObjects() {
  if (QCoreApplication::instance()) {
    // A desktop alert still on screen is a window of this library's code.
    CloseAllDesktopAlerts();
    TAdxPaneInstanceMgr::FreeInstance();
    FreeQnApp();
  }
  // Its databases close while SQLite is still bound (unbound with L1).
  FreeAppContext();
  SetHostApp(nullptr);
}

__attribute__((constructor)) void LoadLibrarySteps() {
  const auto& steps = Steps();
  for (size_t i = 0; i < steps.size(); ++i) {
    // L0 fails: nothing else can run without the runtime.
    if (i > 0 && !gDone[0]) break;
    try {
      steps[i].load();
      gDone[i] = true;
      com::Trace::Add(QStringLiteral("lib:load %1").arg(QLatin1String(steps[i].name)));
    } catch (...) {
      qn::ReportCurrentException(QStringLiteral("Inkharbor load step %1").arg(QLatin1String(steps[i].name)));
    }
  }
}

__attribute__((destructor)) void UnloadLibrarySteps() {
  try {
    FreeLibraryObjects();
  } catch (...) {
    qn::ReportCurrentException(QStringLiteral("Inkharbor unload"));
  }
  const auto& steps = Steps();
  for (size_t i = steps.size(); i-- > 0;) {
    if (!gDone[i]) continue;
    gDone[i] = false;
    com::Trace::Add(QStringLiteral("lib:unload %1").arg(QLatin1String(steps[i].name)));
    if (!steps[i].unload) continue;
    try {
      steps[i].unload();
    } catch (...) {
      qn::ReportCurrentException(QStringLiteral("Inkharbor unload step %1").arg(QLatin1String(steps[i].name)));
    }
  }
}

}  // namespace

QN_COM_SERVER_EXPORTS(Server, RegisterServer, UnregisterServer)
