/*
 * Gives a test a clean add-in environment and takes it down again. SetUp deletes the stored
 * switches and pane states, empties the trace and collects crash reports in a vector; after that,
 * Connect can choose a Word version and connect a module through the site. The raw connection
 * pointer is the shared state: Connect creates an object when it is null, and TearDown disconnects
 * when it is not.
 */
#include "AddinFixture.h"

#include "PaneClassRegistry.h"
#include "Trace.h"
#include "registry/Registry.h"

#include <QCoreApplication>

namespace addintest {

namespace {
QString PaneStoreKey() { return QStringLiteral("\\Software\\Microsoft\\Office\\Word\\Addins\\") + kProgId + QStringLiteral("\\ADXWDForm"); }
}  // namespace

AddinFixture::AddinFixture() : app(word::Application::Create()) {}

void AddinFixture::SetUp() {
  qn::TRegistry reg;
  reg.DeleteKey(testaddin::SwitchKey());
  reg.DeleteKey(PaneStoreKey());
  com::Trace::Enable(true);
  com::Trace::Clear();
  // The handler captures this fixture, so TearDown must put the previous one back before the
  // fixture is destroyed.
  FPreviousHandler = qn::SetCrashHandler([this](const qn::TCrashReport& r) { reports.push_back(r); });
  testaddin::RegisterPaneClasses(&FTag);
  site = std::make_unique<addin::RecordingSite>(app);
}

void AddinFixture::TearDown() {
  if (connection) Disconnect();
  // Calls still queued run here, while the site and the pane classes exist.
  Drain();
  site.reset();
  addin::PaneClassRegistry::UnregisterAll(&FTag);
  qn::SetCrashHandler(FPreviousHandler);
  com::Trace::Enable(false);
}

com::HRESULT AddinFixture::Connect(const QString& version) {
  addin::UseWordVersion(app, site, version);
  if (!connection) Create();
  return connection->OnConnection({app, com::ConnectMode::Startup, site.get(), kProgId});
}

void AddinFixture::Create() {
  auto decl = addin::MakeClassDecl<testaddin::TestAddinModule>(server, kClsid, kProgId, QStringLiteral("TTestAddin"));
  auto* unk = decl.create();
  // The fixture keeps the reference that create returned; the Release in Disconnect gives it back.
  connection = static_cast<addin::ModuleObject*>(static_cast<com::IAddinConnection*>(unk));
}

void AddinFixture::Disconnect() {
  connection->OnDisconnection(com::DisconnectMode::HostShutdown);
  connection->Release();
  connection = nullptr;
}

testaddin::TestAddinModule& AddinFixture::Module() const {
  return *static_cast<testaddin::TestAddinModule*>(connection->Module());
}

void AddinFixture::Drain() {
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

QStringList AddinFixture::Trace() { return com::Trace::Lines(); }

QStringList AddinFixture::AddinTrace() { return testaddin::TraceLines(); }

void AddinFixture::ClearTrace() { com::Trace::Clear(); }

void AddinFixture::SetSwitch(const QString& name, int value) { testaddin::SetSwitch(name, value); }

void AddinFixture::ThrowOnceIn(const QString& handler) { testaddin::ThrowOnceIn(handler); }

int AddinFixture::StoredState(const QString& valueName) {
  qn::TRegistry reg;
  // A missing key and a missing value both give -1.
  if (!reg.OpenKeyReadOnly(PaneStoreKey()) || !reg.ValueExists(valueName)) return -1;
  return reg.ReadInteger(valueName);
}

void AddinFixture::StoreState(const QString& valueName, int value) {
  qn::TRegistry reg;
  reg.OpenKey(PaneStoreKey(), true);
  reg.WriteInteger(valueName, value);
}

}  // namespace addintest
