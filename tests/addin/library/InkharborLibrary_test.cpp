// The add-in library as Word and the registration tool see it: its exports,
// its SQLite, its load and unload steps (load, unload, load in one process),
// the mutex it holds, and registration through the real qn-regsvr32.
#include "AddinLoader.h"
#include "ComServer.h"
#include "ComTestSupport.h"
#include "PaneClassRegistry.h"
#include "QnTestSupport.h"
#include "RecordingSite.h"
#include "TaskPane.h"
#include "Trace.h"
#include "WordApi.h"
#include "ZuOneTimeExec.h"
#include "ZuPendingDeletionsU.h"
#include "registry/RegistryStore.h"
#include "shell/NamedMutex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

using comtest::DumpRegistry;
using comtest::RunChild;
using qn::TRegRoot;

namespace {

constexpr com::Guid kClsid{0x915FE8A6, 0xB8F6, 0x49BD, {0xAA, 0x75, 0xB4, 0x66, 0x54, 0xA1, 0x67, 0xAE}};
const QString kLib32 = QStringLiteral(QN_INKHARBOR32);
const QString kLib64 = QStringLiteral(QN_INKHARBOR64);
const QString kMutex = QStringLiteral("QuillnestAddinMutex_dhuDx6wb438");
// Set once this process loaded the library: it then holds the mutex itself.
bool gLoadedHere = false;

// One round of Word's use: load, connect with a document open, disconnect,
// release, unload. Returns the panes the framework attached.
QStringList ConnectOnce(const QString& library, com::HRESULT* created = nullptr) {
  QStringList panes;
  QString error;
  auto lib = com::LibraryModule::Open(library, &error);
  EXPECT_TRUE(lib) << error.toStdString();
  if (!lib) return panes;
  gLoadedHere = true;
  com::ComPtr<com::IClassFactory> factory;
  EXPECT_EQ(lib->GetClassObject(kClsid, &factory), com::S_OK);
  if (!factory) return panes;
  com::ComPtr<com::IAddinConnection> conn;
  const com::HRESULT hr = factory->CreateInstance(nullptr, com::IID_IAddinConnection, conn.PutVoid());
  if (created) *created = hr;
  factory.Reset();
  if (hr == com::S_OK) {
    auto app = word::Application::Create();
    auto site = std::make_unique<addin::RecordingSite>(app);
    EXPECT_EQ(conn->OnConnection({app, com::ConnectMode::Startup, site.get(), "Inkharbor.CoInkharbor"}), com::S_OK);
    app->Documents()->Add();
    for (addin::TaskPane* p : site->AttachedPanes()) panes << QString::fromLatin1(p->metaObject()->className());
    EXPECT_EQ(conn->OnDisconnection(com::DisconnectMode::HostShutdown), com::S_OK);
    conn.Reset();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  }
  EXPECT_EQ(lib->CanUnloadNow(), com::S_OK);
  EXPECT_TRUE(lib->Unload());
  return panes;
}

// A child that loads the library, says "loaded", unloads it on a line of
// input and says "closed", then waits for its input to close.
int HoldLibraryRoutine() {
  // The parent's lock folder, not the one the test main made for this child.
  qputenv("QN_PLATFORM_ROOT", qgetenv("QN_TEST_HOLD_ROOT"));
  QString error;
  auto lib = com::LibraryModule::Open(qEnvironmentVariable("QN_TEST_HOLD_LIBRARY"), &error);
  if (!lib) return 3;
  std::puts("loaded");
  std::fflush(stdout);
  std::string line;
  std::getline(std::cin, line);
  if (!lib->Unload()) return 4;
  std::puts("closed");
  std::fflush(stdout);
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
const bool gHoldRegistered = qntest::RegisterChildRoutine("hold-inkharbor", &HoldLibraryRoutine);

bool WaitForLine(QProcess& p, const QByteArray& line) {
  while (!p.canReadLine())
    if (!p.waitForReadyRead(20000)) return false;
  return p.readLine().trimmed() == line;
}

}  // namespace

TEST(InkharborLibrary, BothTargetsExportExactlyTheFourFunctions) {
  for (const QString& lib : {kLib32, kLib64}) {
    QStringList symbols = comtest::DefinedDynamicSymbols(lib);
    symbols.sort();
    EXPECT_EQ(symbols, (QStringList{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                    "DllUnregisterServer"}))
        << lib.toStdString();
  }
}

TEST(InkharborLibrary, OnlyThe32BitTargetNeedsTheSystemSqlite) {
  const auto needs = [](const QString& lib) {
    const comtest::ChildResult r = RunChild(QStringLiteral("readelf"), {QStringLiteral("-d"), lib});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.contains(QStringLiteral("libsqlite3"));
  };
  EXPECT_TRUE(needs(kLib32));
  EXPECT_FALSE(needs(kLib64));
}

TEST(InkharborLibrary, LoadedUnloadedAndLoadedAgainTheAddinStillWorks) {
  comtest::ReportCollector collector;
  com::Trace::Enable(true);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    com::Trace::Clear();
    EXPECT_EQ(ConnectOnce(kLib64).size(), 3);
    const QStringList trace = com::Trace::Lines();
    EXPECT_TRUE(trace.contains("lib:load L7")) << trace.join('\n').toStdString();
    EXPECT_TRUE(trace.contains("lib:unload L1")) << trace.join('\n').toStdString();
    // Nothing the library registered outlives it.
    EXPECT_FALSE(addin::PaneClassRegistry::Has("TPanPrjMgr"));
    EXPECT_FALSE(addin::PaneClassRegistry::Has("TPanTabs"));
    // The version check its first document scheduled is withdrawn.
    EXPECT_EQ(RunOncePendingCount(), 0);
  }
  com::Trace::Enable(false);
  for (const auto& r : collector.reports) ADD_FAILURE() << r.Where.toStdString() << ": " << r.Message.toStdString();
}

// The files deferred while the library was loaded (its intermediate "QN_"
// files among them) go when it unloads; what the process deferred before
// stays for the runtime's own shutdown.
TEST(InkharborLibrary, UnloadingDeletesTheFilesDeferredWhileItWasLoaded) {
  comtest::ReportCollector collector;
  QTemporaryDir dir;
  const auto write = [&dir](const char* name) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return f.fileName();
  };
  const QString before = write("before.tmp");
  const QString during = write("QN_during.docx");
  AddPendingDeletion(before);
  QString error;
  auto lib = com::LibraryModule::Open(kLib64, &error);
  ASSERT_TRUE(lib) << error.toStdString();
  gLoadedHere = true;
  AddPendingDeletion(during);
  EXPECT_TRUE(QFile::exists(during));
  ASSERT_TRUE(lib->Unload());
  EXPECT_FALSE(QFile::exists(during));
  EXPECT_TRUE(QFile::exists(before));
  EXPECT_EQ(PendingDeletions(), QStringList{before});
  RunPendingDeletions();
  for (const auto& r : collector.reports) ADD_FAILURE() << r.Where.toStdString() << ": " << r.Message.toStdString();
}

TEST(InkharborLibrary, AnUnloadableSqliteIsReportedAndTheModuleStillMade) {
  comtest::ReportCollector collector;
  qputenv("QN_ADDIN_SQLITE_LIBRARY", "libqn-no-such-sqlite.so.0");
  com::HRESULT created = com::E_FAIL;
  ConnectOnce(kLib64, &created);
  qunsetenv("QN_ADDIN_SQLITE_LIBRARY");
  EXPECT_EQ(created, com::S_OK);
  // The binding's failure comes first; what needs SQLite later (the user's
  // options at initialisation) reports its own.
  ASSERT_GE(collector.reports.size(), 1u);
  EXPECT_TRUE(collector.reports[0].Message.contains("libqn-no-such-sqlite.so.0"))
      << collector.reports[0].Message.toStdString();
}

TEST(InkharborLibrary, TheMutexIsHeldFromLoadToTheEndOfTheProcess) {
  if (gLoadedHere) GTEST_SKIP() << "this process holds the mutex itself; run the test on its own";
  ASSERT_FALSE(qn::TNamedMutex::Exists(kMutex));
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(qntest::kChildRoutineVariable, "hold-inkharbor");
  env.insert("QN_TEST_HOLD_LIBRARY", kLib64);
  env.insert("QN_TEST_HOLD_ROOT", qEnvironmentVariable("QN_PLATFORM_ROOT"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {});
  ASSERT_TRUE(child.waitForStarted());
  ASSERT_TRUE(WaitForLine(child, "loaded")) << child.readAllStandardError().toStdString();
  EXPECT_TRUE(qn::TNamedMutex::Exists(kMutex));
  child.write("\n");
  ASSERT_TRUE(WaitForLine(child, "closed")) << child.readAllStandardError().toStdString();
  EXPECT_TRUE(qn::TNamedMutex::Exists(kMutex));
  child.closeWriteChannel();
  ASSERT_TRUE(child.waitForFinished(20000));
  EXPECT_EQ(child.exitCode(), 0);
  EXPECT_FALSE(qn::TNamedMutex::Exists(kMutex));
}
