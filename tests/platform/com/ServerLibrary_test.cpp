/*
 * Loads a real server library through LibraryModule and checks its exports, its unloading and its
 * failures. A test opens the library, gets a factory and perhaps a connection from it, and lets go
 * of both before it expects the library to agree to unload. The library and the loader write to
 * one shared trace, which the fixture clears and turns on before anything is opened, so the order
 * of loading, calls and unloading can be compared line by line.
 */
#include "AddinLoader.h"
#include "ComTestSupport.h"
#include "Trace.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using com::LibraryModule;

// Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. The
// result may therefore be null, and callers assert on it first.
std::unique_ptr<LibraryModule> openTestServer() {
  QString error;
  auto lib = LibraryModule::Open(QStringLiteral(QN_TEST_COM_SERVER), &error);
  EXPECT_TRUE(lib) << error.toStdString();
  return lib;
}

// Hands the factory back through the parameter so that the caller decides when to drop it. Each of
// the two references keeps the library from unloading. The result is null if either step failed.
com::ComPtr<com::IAddinConnection> connect(LibraryModule& lib, com::ComPtr<com::IClassFactory>* factory) {
  com::ComPtr<com::IAddinConnection> conn;
  EXPECT_EQ(lib.GetClassObject(comtest::kTestClsid, factory), com::S_OK);
  if (*factory) {
    EXPECT_EQ((*factory)->CreateInstance(nullptr, com::IID_IAddinConnection, conn.PutVoid()), com::S_OK);
  }
  return conn;
}

class ServerLibrary : public ::testing::Test {
protected:
  void SetUp() override {
    // Comes before the open, since the library writes its first line while it is being loaded.
    com::Trace::Clear();
    com::Trace::Enable(true);
  }
  void TearDown() override { com::Trace::Enable(false); }
};

TEST_F(ServerLibrary, ExportsExactlyTheFourEntryPoints) {
  EXPECT_EQ(comtest::DefinedDynamicSymbols(QStringLiteral(QN_TEST_COM_SERVER)),
            QStringList({"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"}));
}

TEST_F(ServerLibrary, LiveObjectsKeepItLoadedAndItLoadsAgainAfterUnloading) {
  // The second round shows that unloading left nothing behind: the library loads, registers its
  // class and traces the same lines again.
  for (int round = 0; round < 2; ++round) {
    com::Trace::Clear();
    auto lib = openTestServer();
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->CanUnloadNow(), com::S_OK);
    com::ComPtr<com::IClassFactory> factory;
    com::ComPtr<com::IAddinConnection> conn = connect(*lib, &factory);
    ASSERT_TRUE(conn);
    EXPECT_EQ(lib->CanUnloadNow(), com::S_FALSE) << "factory and connection";
    factory.Reset();
    EXPECT_EQ(lib->CanUnloadNow(), com::S_FALSE) << "connection";
    // The connection's code lives in the library, so unloading now would leave conn pointing at
    // unmapped code.
    EXPECT_FALSE(lib->Unload());
    EXPECT_TRUE(lib->Loaded()) << "a refusing library stays loaded";

    EXPECT_EQ(conn->OnConnection({nullptr, com::ConnectMode::Startup, nullptr, QStringLiteral("QnTest.TestServer")}),
              com::S_OK);
    EXPECT_EQ(conn->OnDisconnection(com::DisconnectMode::HostShutdown), com::S_OK);
    // The last reference goes before Unload, which is what lets the library agree.
    conn.Reset();
    EXPECT_EQ(lib->CanUnloadNow(), com::S_OK);
    EXPECT_TRUE(lib->Unload());
    EXPECT_FALSE(lib->Loaded());
    // dlopen runs the library's load step before the loader notes the open.
    const QStringList expected = {"testlib:load",
                                  "loader:open TestComServer.so",
                                  "CanUnloadNow=S_FALSE",
                                  "test:OnConnection QnTest.TestServer 1",
                                  "test:OnDisconnection 0",
                                  "test:destroy",
                                  "CanUnloadNow=S_OK",
                                  "testlib:unload"};
    // A repeated answer gives no new line: the S_FALSE asked for several times stands once, and
    // the S_OK from before the first object is not listed.
    EXPECT_EQ(com::Trace::Lines(), expected) << "round " << round;
  }
}

TEST_F(ServerLibrary, ALockKeepsItLoaded) {
  auto lib = openTestServer();
  ASSERT_TRUE(lib);
  com::ComPtr<com::IClassFactory> factory;
  ASSERT_EQ(lib->GetClassObject(comtest::kTestClsid, &factory), com::S_OK);
  EXPECT_EQ(factory->LockServer(true), com::S_OK);
  factory.Reset();
  EXPECT_EQ(lib->CanUnloadNow(), com::S_FALSE);
  // Asking for a factory still works on a locked library, and any factory can undo the lock.
  ASSERT_EQ(lib->GetClassObject(comtest::kTestClsid, &factory), com::S_OK);
  EXPECT_EQ(factory->LockServer(false), com::S_OK);
  factory.Reset();
  EXPECT_EQ(lib->CanUnloadNow(), com::S_OK);
}

TEST_F(ServerLibrary, AnUnknownClassIsNotAvailable) {
  auto lib = openTestServer();
  ASSERT_TRUE(lib);
  com::ComPtr<com::IClassFactory> factory;
  // An interface id serves as a class id that the library does not have.
  EXPECT_EQ(lib->GetClassObject(com::IID_IAddinConnection, &factory), com::CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_FALSE(factory);
}

TEST_F(ServerLibrary, AnExceptionInAnExportIsReportedOnceAndAnsweredWithFail) {
  auto lib = openTestServer();
  ASSERT_TRUE(lib);
  comtest::ReportCollector reports;
  qputenv("QN_TEST_SERVER_FAIL", "throw");
  const com::HRESULT hr = lib->RegisterServer();
  // Unset before the first check, so a failed assertion cannot leave the variable to later tests
  // in this process.
  qunsetenv("QN_TEST_SERVER_FAIL");
  EXPECT_EQ(hr, com::E_FAIL);
  ASSERT_EQ(reports.reports.size(), 1u);
  EXPECT_EQ(reports.reports[0].ExceptionClass, "EInvalidOperation");
  EXPECT_EQ(reports.reports[0].Message, "registration blew up");
  EXPECT_EQ(reports.reports[0].Where, "DllRegisterServer");
}

TEST_F(ServerLibrary, ALibraryWithoutTheExportsOrWithoutAFileIsRefused) {
  QString error;
  LibraryModule::OpenFailure why{};
  EXPECT_FALSE(LibraryModule::Open(QStringLiteral(QN_TEST_NO_EXPORTS_SERVER), &error, &why));
  // This library does load, so the reason must differ from the Load failure that a file which
  // cannot be opened gives.
  EXPECT_EQ(why, LibraryModule::OpenFailure::MissingExport);
  EXPECT_TRUE(error.contains("does not export DllGetClassObject")) << error.toStdString();

  EXPECT_FALSE(LibraryModule::Open(QStringLiteral("/nonexistent/Missing.so"), &error, &why));
  EXPECT_EQ(why, LibraryModule::OpenFailure::Load);
  EXPECT_TRUE(error.contains("Missing.so")) << error.toStdString();

  // A bare name would be found on the loader's search path (here: the C
  // library itself), never what a registration meant.
  EXPECT_FALSE(LibraryModule::Open(QStringLiteral("libc.so.6"), &error, &why));
  EXPECT_EQ(why, LibraryModule::OpenFailure::Load);
  EXPECT_EQ(error, "\"libc.so.6\" is not an absolute path");
}

}  // namespace
