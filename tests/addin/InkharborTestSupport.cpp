/*
 * Builds and takes down the surroundings in which the add-in module runs under test. SetUp swaps
 * the process-wide services for recording ones, keeping the previous ones, and registers fake
 * panes before any module exists. Connect then makes the module on demand and hands it the
 * recording site. TearDown undoes this in turn: module first, then site, pane classes and shared
 * instances, and the previous services last.
 */
#include "InkharborTestSupport.h"

#include "AdxPaneInstanceMgrU.h"
#include "HostSite.h"
#include "PaneClassRegistry.h"
#include "QnAppU.h"
#include "QnProjectU.h"
#include "registry/Registry.h"

#include <QCoreApplication>
#include <QFile>

namespace addintest {

void InkharborTest::SetUp() {
  // Drops the per-user add-in entries, so that a test doesn't see what an earlier one registered.
  qn::TRegistry(qn::TRegRoot::CurrentUser).DeleteKey(QStringLiteral("\\Software\\Microsoft\\Office\\Word\\Addins"));
  FPrevHandler = qn::SetCrashHandler([this](const qn::TCrashReport& r) { reports.push_back(r); });
  FPrevExec = qn::SetExecutionStateService(execState);
  FPrevLauncher = qn::SetLauncher(launcher);
  FPrevBoxes = SetMsgBoxPresenter(boxes);
  // The address of FTag marks these registrations as this fixture's, which lets TearDown remove
  // them together.
  addin::PaneClassRegistry::Register(inkharbor::kPrjMgrPaneClass, [] { return new TFakePrjMgrPane; }, &FTag);
  addin::PaneClassRegistry::Register(inkharbor::kMetaDataPaneClass, [] { return new addin::TaskPane; }, &FTag);
  addin::PaneClassRegistry::Register(inkharbor::kTabsPaneClass, [] { return new TFakeTabsPane; }, &FTag);
  app = word::Application::Create();
  site = std::make_unique<addin::RecordingSite>(app);
}

void InkharborTest::TearDown() {
  // A test may have released the connection itself, which leaves it null and nothing to
  // disconnect.
  if (connection) {
    Disconnect();
    Release();
  }
  // Lets work that the module left in the event queue run while the site still exists.
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  site.reset();
  addin::PaneClassRegistry::UnregisterAll(&FTag);
  TAdxPaneInstanceMgr::FreeInstance();
  FreeQnApp();
  inkharbor::SetRegistering(false);
  inkharbor::SetSqliteBinder({});
  inkharbor::SetVersionCheckDialog({});
  SetMsgBoxPresenter(FPrevBoxes);
  qn::SetLauncher(FPrevLauncher);
  qn::SetExecutionStateService(FPrevExec);
  qn::SetCrashHandler(FPrevHandler);
}

void InkharborTest::Create() {
  auto decl = addin::MakeClassDecl<TAddInModule>(server, inkharbor::kClsid, inkharbor::kProgId,
                                                 inkharbor::kAutomationClass);
  connection = static_cast<addin::ModuleObject*>(static_cast<com::IAddinConnection*>(decl.create()));
}

com::HRESULT InkharborTest::Connect(const QString& version) {
  addin::UseWordVersion(app, site, version);
  // An existing connection object is used again, so a test can call Create first and prepare the
  // module before it connects.
  if (!connection) Create();
  return connection->OnConnection({app, com::ConnectMode::Startup, site.get(), inkharbor::kProgId});
}

void InkharborTest::Disconnect() { connection->OnDisconnection(com::DisconnectMode::HostShutdown); }

void InkharborTest::Release() {
  connection->Release();
  connection = nullptr;
}

TFakePrjMgrPane* InkharborTest::PrjMgrPaneOf(const word::DocumentPtr& aDoc) const {
  for (const auto& p : Module().TaskPanes().TaskPaneInstances(pkPrjMgr))
    if (p && p->WindowObj() && p->WindowObj()->Document() == aDoc) return qobject_cast<TFakePrjMgrPane*>(p.data());
  return nullptr;
}

TQnProject* InkharborTest::ShowProjectIn(const word::DocumentPtr& aDoc, const QString& aPrjFile) {
  TFakePrjMgrPane* pane = PrjMgrPaneOf(aDoc);
  EXPECT_NE(pane, nullptr);
  if (!pane) return nullptr;
  // The fixture owns project and form until its destruction, which comes after TearDown, so the
  // pane's plain pointers hold through disconnection.
  FProjects.push_back(std::make_unique<TQnProject>(aPrjFile, QString(), nullptr));
  FForms.push_back(std::make_unique<TFakePrjMgrForm>());
  FForms.back()->Project = FProjects.back().get();
  pane->Form = FForms.back().get();
  return FProjects.back().get();
}

void InkharborTest::WriteBlankDocument(const QString& aPath) {
  QFile f(aPath);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Module().GetDefaultDocumentTemplate());
}

QString InkharborTest::WriteDocFileIn(const QString& aFolder, const QString& aName) {
  const QString path = aFolder + QLatin1Char('/') + aName;
  // The second application isn't tied to the site, so its document events don't reach the module.
  const word::ApplicationPtr other = word::Application::Create();
  const word::DocumentPtr doc = other->Documents()->Add();
  word::SaveAsArgs args;
  args.FileName = path;
  doc->SaveAs(args);
  doc->Close();
  return path;
}

}  // namespace addintest
