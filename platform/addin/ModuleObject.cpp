/*
 * Carries one module through connection, startup, shutdown and disconnection, and passes the
 * site's window notifications to its pane manager. Connecting attaches the Word events, installs
 * the UI, initializes the module, builds panes for the open windows and then starts listening.
 * Three flags record which steps are done, so that a failed connection, a disconnection or a bare
 * final release undoes just those. The reference count decides when the object and its module go.
 */
#include "ModuleObject.h"

#include "Trace.h"
#include "WordApi.h"

namespace addin {

namespace {
// "16.0.1" gives 16; text that does not start with a number before the first dot gives 0.
int MajorVersion(const QString& version) { return version.section(u'.', 0, 0).toInt(); }
// Word's active window, or none when no document is visible.
word::WindowPtr activeWindow(const word::ApplicationPtr& app) {
  try {
    return app->ActiveWindow();
  } catch (const std::exception&) {
    return {};
  }
}
}  // namespace

ModuleObject::ModuleObject(com::ComServer& server, const std::function<AddinModule*()>& make)
    : FLife(server), FModule(ModuleLife::Create(make)) {}

// A host that lets go without disconnecting must not leave Word or the site
// holding handlers into a freed module.
ModuleObject::~ModuleObject() {
  // After a disconnection the flags are already clear, so this matters when the host releases
  // without one. It must run while FModule still exists.
  undoConnection();
  ModuleLife::Destroy(std::move(FModule));
}

com::HRESULT ModuleObject::QueryInterface(const com::Guid& iid, void** out) {
  if (!out) return com::E_POINTER;
  *out = nullptr;
  if (!(iid == com::IID_IUnknown || iid == com::IID_IAddinConnection)) return com::E_NOINTERFACE;
  *out = static_cast<com::IAddinConnection*>(this);
  // The caller receives its own reference and has to release it.
  AddRef();
  return com::S_OK;
}

uint32_t ModuleObject::AddRef() { return ++FRefs; }

uint32_t ModuleObject::Release() {
  // The count is kept in a local because the member is gone after the delete.
  const uint32_t left = --FRefs;
  if (left == 0) delete this;
  return left;
}

com::HRESULT ModuleObject::OnConnection(const com::ConnectionArgs& args) {
  com::Trace::Add(QStringLiteral("OnConnection"));
  AddinModule& m = *FModule;
  // Each flag is set only once its step has returned. If OnAddInInitialize throws, for example,
  // FEventsConnected and FUiInstalled are true and FListening is false, so undoConnection takes
  // back the events and the UI but removes no listener.
  const bool ok = m.Guard("OnConnection", [&] {
    m.FApp = args.app;
    m.FSite = args.site;
    m.FProgId = args.progId;
    m.FHostMajorVersion = args.app ? MajorVersion(args.app->Version()) : 0;

    m.FEvents.Connect(args.app, &m);
    FEventsConnected = true;
    com::Trace::Add(QStringLiteral("events:connected"));

    // The module's initialize handler runs after this, so the UI is installed before the add-in's
    // own code starts.
    m.FUi.useRibbon = m.FHostMajorVersion >= 12;
    if (m.FSite) m.FSite->Install(&m.FUi);
    FUiInstalled = true;
    com::Trace::Add(QStringLiteral("ui:installed"));

    com::Trace::Add(QStringLiteral("module:initialize"));
    m.OnAddInInitialize();

    if (m.FSite) {
      // Windows already open get their panes here, since the listener added below hears only of
      // later ones. CreateFor skips a kind that already has a pane for the window.
      for (const auto& w : m.FSite->Windows()) m.TaskPanes().CreateFor(w);
      if (args.app && args.app->Documents()->Count() > 0) m.TaskPanes().SetActiveWindow(activeWindow(args.app));
      m.FSite->AddListener(this);
      FListening = true;
    }
  });
  if (ok) return com::S_OK;
  undoConnection();
  return com::E_FAIL;
}

// Clears each flag as it goes, so a second call does not remove the same thing twice.
void ModuleObject::undoConnection() {
  AddinModule& m = *FModule;
  if (FListening && m.FSite) m.FSite->RemoveListener(this);
  FListening = false;
  m.TaskPanes().DestroyAll();
  if (FUiInstalled && m.FSite) m.Guard("Uninstall", [&] { m.FSite->Uninstall(&m.FUi); });
  FUiInstalled = false;
  if (FEventsConnected) m.FEvents.Disconnect();
  FEventsConnected = false;
}

com::HRESULT ModuleObject::OnAddInsUpdate() { return com::S_OK; }

com::HRESULT ModuleObject::OnStartupComplete() {
  com::Trace::Add(QStringLiteral("OnStartupComplete"));
  return FModule->Guard("OnStartupComplete", [&] { FModule->OnAddInStartupComplete(); }) ? com::S_OK : com::E_FAIL;
}

com::HRESULT ModuleObject::OnBeginShutdown() {
  com::Trace::Add(QStringLiteral("OnBeginShutdown"));
  return FModule->Guard("OnBeginShutdown", [&] { FModule->OnAddInBeginShutdown(); }) ? com::S_OK : com::E_FAIL;
}

// Runs the connection backwards, with the module's finalize handler in the middle: the panes are
// gone by then, but the UI, the events, the site and the application are still there for it to
// use. The Guard results are ignored so that a failing handler does not stop the rest of the
// teardown.
com::HRESULT ModuleObject::OnDisconnection(com::DisconnectMode) {
  AddinModule& m = *FModule;
  // Stops window notifications first, so none can create a pane while the panes are being
  // destroyed.
  if (FListening && m.FSite) m.FSite->RemoveListener(this);
  FListening = false;
  m.TaskPanes().DestroyAll();
  com::Trace::Add(QStringLiteral("module:finalize"));
  m.Guard("OnAddInFinalize", [&] { m.OnAddInFinalize(); });
  if (FUiInstalled && m.FSite) m.Guard("Uninstall", [&] { m.FSite->Uninstall(&m.FUi); });
  if (FUiInstalled) com::Trace::Add(QStringLiteral("ui:uninstalled"));
  FUiInstalled = false;
  if (FEventsConnected) m.FEvents.Disconnect();
  FEventsConnected = false;
  com::Trace::Add(QStringLiteral("OnDisconnection"));
  // Cleared last because the steps above still need the site.
  m.FSite = nullptr;
  m.FApp.reset();
  return com::S_OK;
}

void ModuleObject::WindowCreated(const word::WindowPtr& window) { FModule->TaskPanes().CreateFor(window); }

void ModuleObject::WindowClosing(const word::WindowPtr& window) { FModule->TaskPanes().DestroyFor(window); }

void ModuleObject::WindowActivated(const word::WindowPtr& window) { FModule->TaskPanes().SetActiveWindow(window); }

}  // namespace addin
