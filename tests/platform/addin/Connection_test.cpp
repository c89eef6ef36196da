// The connection sequence of a module: the order of its steps, the counting
// of the connection object, registration info from a short-lived module,
// the version paths of the user interface, and a failing initialisation.
#include "AddinFixture.h"
#include "Trace.h"

using namespace addintest;

namespace {

class ConnectionTest : public AddinFixture {};

// The document exists before the connection, so its three panes are created while the module
// connects, in the order left, right, top, and destroyed in the reverse order. The trace is
// cleared after the document is made, which leaves the lines from module:create to module:destroy.
// The last two come from the Release in Disconnect, after OnDisconnection has been logged.
TEST_F(ConnectionTest, StepsRunInTheirFixedOrderFromCreationToDestruction) {
  NewDocument();
  ClearTrace();
  ASSERT_EQ(Connect(), com::S_OK);
  connection->OnAddInsUpdate();
  connection->OnStartupComplete();
  connection->OnBeginShutdown();
  Disconnect();
  Drain();
  const QStringList expected = {
      "module:create",
      "ta:OnCreate",
      "OnConnection",
      "events:connected",
      "ui:installed",
      "module:initialize",
      "ta:OnAddInInitialize 16",
      "ta:OnCreate TTestLeft Document1",
      "pane:create TTestLeft Document1",
      "ta:OnShow TTestLeft Document1",
      "ta:OnCreate TTestRight Document1",
      "pane:create TTestRight Document1",
      "ta:OnShow TTestRight Document1",
      "ta:OnCreate TTestTop Document1",
      "pane:create TTestTop Document1",
      "ta:OnShow TTestTop Document1",
      "OnStartupComplete",
      "ta:OnAddInStartupComplete",
      "OnBeginShutdown",
      "ta:OnAddInBeginShutdown",
      "ta:OnClose TTestTop Document1",
      "ta:OnDestroy TTestTop Document1",
      "pane:destroy TTestTop Document1",
      "ta:OnClose TTestRight Document1",
      "ta:OnDestroy TTestRight Document1",
      "pane:destroy TTestRight Document1",
      "ta:OnClose TTestLeft Document1",
      "ta:OnDestroy TTestLeft Document1",
      "pane:destroy TTestLeft Document1",
      "module:finalize",
      "ta:OnAddInFinalize",
      "ui:uninstalled",
      "OnDisconnection",
      "ta:OnDestroy",
      "module:destroy",
  };
  // The whole list is compared, so a new, missing or moved trace line fails the test.
  EXPECT_EQ(Trace(), expected);
  EXPECT_TRUE(reports.empty());
}

// The fixture holds one reference and AddRef makes it two. OnDisconnection gives up neither, so
// the first Release leaves one and the server still answers S_FALSE; the second Release reaches
// zero, frees the module and lets the server unload.
TEST_F(ConnectionTest, TheServerMayUnloadOnlyAfterTheFinalRelease) {
  ASSERT_EQ(Connect(), com::S_OK);
  EXPECT_EQ(server.CanUnloadNow(), com::S_FALSE);
  connection->AddRef();  // a second holder
  connection->OnDisconnection(com::DisconnectMode::HostShutdown);
  connection->Release();
  EXPECT_EQ(server.CanUnloadNow(), com::S_FALSE);
  connection->Release();
  // A null pointer tells TearDown that there is nothing left to disconnect.
  connection = nullptr;
  EXPECT_EQ(server.CanUnloadNow(), com::S_OK);
  EXPECT_EQ(Trace().filter("module:destroy").size(), 1);
}

TEST_F(ConnectionTest, RegistrationInfoComesFromOneModuleThatIsCreatedAndFreed) {
  auto decl = addin::MakeClassDecl<testaddin::TestAddinModule>(server, kClsid, kProgId, QStringLiteral("TTestAddin"));
  const com::RegistrationInfo info = decl.registrationInfo();
  EXPECT_EQ(info.friendlyName, "TestAddin");
  EXPECT_EQ(info.description, "A test add-in");
  EXPECT_FALSE(info.registerForAllUsers);
  // Reading the info creates a module but never connects it, hence no OnConnection or initialize
  // line between its creation and its destruction.
  EXPECT_EQ(Trace(), (QStringList{"module:create", "ta:OnCreate", "ta:OnDestroy", "module:destroy"}));
  EXPECT_EQ(server.CanUnloadNow(), com::S_OK);
}

TEST_F(ConnectionTest, ARibbonFromVersion12OnAMenuBeforeShortcutsAlways) {
  struct Case { const char* version; int major; const char* installed; };
  // The versions lie on both sides of the limit: 12.0 still gets the ribbon, 11.0 the menu.
  // Disconnect clears the pointer at the end of a round, so the next Connect creates a new object.
  for (const Case& c : {Case{"16.0", 16, "install ribbon"}, Case{"12.0", 12, "install ribbon"},
                        Case{"11.0", 11, "install menu"}}) {
    SCOPED_TRACE(c.version);
    ASSERT_EQ(Connect(QString::fromLatin1(c.version)), com::S_OK);
    EXPECT_EQ(Module().HostMajorVersion(), c.major);
    EXPECT_EQ(site->Log(), QStringList{QString::fromLatin1(c.installed)});
    ASSERT_EQ(site->Installed().size(), 1);
    EXPECT_EQ(site->Installed()[0]->shortcuts.size(), 1);
    EXPECT_EQ(site->Installed()[0]->module, &Module());
    Disconnect();
    EXPECT_TRUE(site->Installed().isEmpty());
  }
}

// The object is created before OnConnection throws, so connection is set although Connect returns
// E_FAIL. The failed attempt must itself remove the user interface, the event listeners and the
// panes, because OnDisconnection is not called here.
TEST_F(ConnectionTest, AFailingInitialisationIsReportedAndUndone) {
  NewDocument();
  ThrowOnceIn("OnConnection");
  EXPECT_EQ(Connect(), com::E_FAIL);
  // ASSERT rather than EXPECT, since the lines below index the first report.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].ExceptionClass, "EInvalidOperation");
  EXPECT_EQ(reports[0].Message, "TestAddin fails in OnConnection");
  EXPECT_EQ(reports[0].Where, "OnConnection");
  EXPECT_TRUE(site->Installed().isEmpty());
  EXPECT_EQ(site->ListenerCount(), 0);
  EXPECT_TRUE(site->AttachedPanes().isEmpty());
  // Word's events no longer reach the module.
  ClearTrace();
  NewDocument();
  EXPECT_TRUE(AddinTrace().isEmpty());
  connection->Release();
  connection = nullptr;
  EXPECT_EQ(server.CanUnloadNow(), com::S_OK);
}

// The final Release has to do the clean-up that OnDisconnection would have done: listeners, user
// interface and panes must all be gone, or a later document event would call into a freed module.
TEST_F(ConnectionTest, AFinalReleaseWithoutDisconnectionLeavesNothingBehind) {
  NewDocument();
  ASSERT_EQ(Connect(), com::S_OK);
  connection->Release();
  connection = nullptr;
  EXPECT_EQ(site->ListenerCount(), 0);
  EXPECT_TRUE(site->Installed().isEmpty());
  EXPECT_TRUE(site->AttachedPanes().isEmpty());
  ClearTrace();
  NewDocument();  // no handler into the freed module runs
  EXPECT_TRUE(AddinTrace().isEmpty());
  EXPECT_EQ(server.CanUnloadNow(), com::S_OK);
}

}  // namespace
