// The test add-in as a real library: registered through its export (one
// module made and freed), then loaded, connected, unloaded and loaded
// again in one process. A registration the unload left behind (a pane class
// pointing into unmapped code, say) shows in the second round.
#include "AddinLoader.h"
#include "ComServer.h"
#include "PaneClassRegistry.h"
#include "RecordingSite.h"
#include "TaskPane.h"
#include "Trace.h"
#include "WordApi.h"
#include "crash/CrashReporter.h"
#include "registry/Registry.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// The same value as the class id the add-in library declares for its module. GetClassObject below
// finds the factory by it, so a change on one side alone ends the round test there.
constexpr com::Guid kTestAddinClsid{0x3F1C7A52, 0x9D4E, 0x4B61, {0xA8, 0x07, 0x5C, 0x2E, 0x91, 0x6B, 0x3D, 0x74}};

class LoadUnloadTest : public ::testing::Test {
protected:
  void SetUp() override {
    com::Trace::Enable(true);
    com::Trace::Clear();
    // The handler captures this fixture, so TearDown has to put the previous one back before the
    // fixture is gone.
    previous = qn::SetCrashHandler([this](const qn::TCrashReport& r) { reports << r.Message; });
  }
  void TearDown() override {
    qn::SetCrashHandler(previous);
    com::Trace::Enable(false);
  }

  QStringList reports;
  qn::TCrashHandler previous;
};

TEST_F(LoadUnloadTest, RegistrationMakesOneModuleAndWritesItsDeclaration) {
  QString error;
  auto lib = com::LibraryModule::Open(QStringLiteral(QN_TEST_ADDIN), &error);
  ASSERT_TRUE(lib) << error.toStdString();
  // Opening the library has already traced its load step. The lines are dropped here so that the
  // exact list below holds just what RegisterServer causes.
  com::Trace::Clear();
  EXPECT_EQ(lib->RegisterServer(), com::S_OK);
  EXPECT_EQ(com::Trace::Lines(), (QStringList{"module:create", "ta:OnCreate", "ta:OnDestroy", "module:destroy",
                                              "regsvr QnTest.TestAddin HKCU"}));
  qn::TRegistry reg(qn::TRegRoot::CurrentUser);  // the module asks for the current user only
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Microsoft\\Office\\Word\\Addins\\QnTest.TestAddin"));
  EXPECT_EQ(reg.ReadString("FriendlyName"), "TestAddin");
  EXPECT_EQ(reg.ReadString("Description"), "A test add-in");
  EXPECT_EQ(lib->UnregisterServer(), com::S_OK);
  EXPECT_EQ(lib->CanUnloadNow(), com::S_OK);
  EXPECT_TRUE(lib->Unload());
}

TEST_F(LoadUnloadTest, LoadedUnloadedAndLoadedAgainTheAddinStillWorks) {
  auto app = word::Application::Create();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    QString error;
    auto lib = com::LibraryModule::Open(QStringLiteral(QN_TEST_ADDIN), &error);
    ASSERT_TRUE(lib) << error.toStdString();
    // Nothing was created yet: opening the library is enough, because its load step registers the
    // pane classes.
    EXPECT_TRUE(addin::PaneClassRegistry::Has("TTestLeft"));
    com::ComPtr<com::IClassFactory> factory;
    ASSERT_EQ(lib->GetClassObject(kTestAddinClsid, &factory), com::S_OK);
    com::ComPtr<com::IAddinConnection> conn;
    ASSERT_EQ(factory->CreateInstance(nullptr, com::IID_IAddinConnection, conn.PutVoid()), com::S_OK);
    // Released early, so that the S_FALSE expected after disconnection cannot come from a factory
    // still held.
    factory.Reset();

    auto site = std::make_unique<addin::RecordingSite>(app);
    ASSERT_EQ(conn->OnConnection({app, com::ConnectMode::Startup, site.get(), "QnTest.TestAddin"}), com::S_OK);
    com::Trace::Clear();
    auto doc = app->Documents()->Add();
    // One window with the three kinds of the module gives three panes.
    EXPECT_EQ(site->AttachedPanes().size(), 3);
    EXPECT_TRUE(com::Trace::Lines().contains("ta:NewDocument " + doc->Name()));
    ASSERT_TRUE(doc->Close());
    EXPECT_TRUE(site->AttachedPanes().isEmpty());

    EXPECT_EQ(conn->OnDisconnection(com::DisconnectMode::HostShutdown), com::S_OK);
    // Disconnecting does not release the module object. conn still refers to it, so the library
    // must refuse to go.
    EXPECT_EQ(lib->CanUnloadNow(), com::S_FALSE);
    conn.Reset();
    site.reset();
    // Calls still queued by this round have to run while the library's code is mapped; after
    // Unload they would jump into nothing.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(lib->CanUnloadNow(), com::S_OK);
    EXPECT_TRUE(lib->Unload());
    // The unload step removes the classes, so this also shows that the library really left the
    // process and that round two starts from a fresh load.
    EXPECT_FALSE(addin::PaneClassRegistry::Has("TTestLeft"));
  }
  EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

}  // namespace
