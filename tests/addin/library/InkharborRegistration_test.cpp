// Registration of the add-in library through the real qn-regsvr32: the INI
// beside the library chooses the current user, everything else (and a
// failing per-user registration) all users.
#include "ComTestSupport.h"
#include "QnTestSupport.h"
#include "registry/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using comtest::DumpRegistry;
using comtest::RunChild;
using qn::TRegRoot;

namespace {

const QString kTool = QStringLiteral(QN_TEST_REGSVR32);

// A copy of the 64-bit library in a folder of its own, where its INI may go.
QString CopyLibrary(const QTemporaryDir& dir) {
  const QString target = dir.filePath(QStringLiteral("Inkharbor64.so"));
  EXPECT_TRUE(QFile::copy(QStringLiteral(QN_INKHARBOR64), target));
  return target;
}

QStringList ExpectedLines(const QString& lib) { return comtest::InkharborRegistryValues(lib); }

struct IniCase {
  const char* name;
  const char* ini;  // nullptr: no file; "<dir>": a folder in its place (unreadable)
  TRegRoot root;
};

class InkharborRegistration : public ::testing::TestWithParam<IniCase> {
protected:
  void SetUp() override { comtest::ClearRegistry(); }
  void TearDown() override { comtest::ClearRegistry(); }
};

}  // namespace

TEST_P(InkharborRegistration, TheIniChoosesTheScope) {
  const IniCase& c = GetParam();
  QTemporaryDir dir;
  const QString lib = CopyLibrary(dir);
  const QString ini = dir.filePath(QStringLiteral("Inkharbor64.ini"));
  if (c.ini && QByteArray(c.ini) == "<dir>")
    ASSERT_TRUE(QDir().mkdir(ini));
  else if (c.ini)
    qntest::WriteFile(ini, c.ini);

  auto r = RunChild(kTool, {lib});
  ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
  const TRegRoot other = c.root == TRegRoot::CurrentUser ? TRegRoot::LocalMachine : TRegRoot::CurrentUser;
  QStringList expected = ExpectedLines(lib);
  expected.sort();
  EXPECT_EQ(DumpRegistry(c.root), expected);
  EXPECT_TRUE(DumpRegistry(other).isEmpty());

  r = RunChild(kTool, {QStringLiteral("/u"), lib});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(DumpRegistry(c.root).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, InkharborRegistration,
    ::testing::Values(IniCase{"UpperCase", "[CONFIG]\nPRIVILEGES=USER\n", TRegRoot::CurrentUser},
                      IniCase{"LowerCase", "[config]\nprivileges=user\n", TRegRoot::CurrentUser},
                      IniCase{"Blanks", "[CONFIG]\nPRIVILEGES= User \n", TRegRoot::CurrentUser},
                      IniCase{"Admin", "[CONFIG]\nPRIVILEGES=ADMIN\n", TRegRoot::LocalMachine},
                      IniCase{"NoFile", nullptr, TRegRoot::LocalMachine},
                      IniCase{"NoSection", "[OTHER]\nPRIVILEGES=USER\n", TRegRoot::LocalMachine},
                      IniCase{"NoKey", "[CONFIG]\nMODE=USER\n", TRegRoot::LocalMachine},
                      IniCase{"Unreadable", "<dir>", TRegRoot::LocalMachine}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InkharborRegistrationScope, UnregisteringOneScopeLeavesTheOther) {
  comtest::ClearRegistry();
  QTemporaryDir dir;
  const QString lib = CopyLibrary(dir);
  ASSERT_EQ(RunChild(kTool, {QStringLiteral("/s"), lib}).exitCode, 0);  // all users
  qntest::WriteFile(dir.filePath(QStringLiteral("Inkharbor64.ini")), "[CONFIG]\nPRIVILEGES=USER\n");
  ASSERT_EQ(RunChild(kTool, {QStringLiteral("/s"), lib}).exitCode, 0);  // and the current user
  ASSERT_EQ(RunChild(kTool, {QStringLiteral("/u"), QStringLiteral("/s"), lib}).exitCode, 0);
  EXPECT_TRUE(DumpRegistry(TRegRoot::CurrentUser).isEmpty());
  EXPECT_EQ(DumpRegistry(TRegRoot::LocalMachine).size(), ExpectedLines(lib).size());
  comtest::ClearRegistry();
}

TEST(InkharborRegistrationScope, AFailingPerUserRegistrationFallsBackToAllUsersAndSaysSo) {
  comtest::ClearRegistry();
  QTemporaryDir dir;
  const QString lib = CopyLibrary(dir);
  qntest::WriteFile(dir.filePath(QStringLiteral("Inkharbor64.ini")), "[CONFIG]\nPRIVILEGES=USER\n");
  // A folder where the current user's store keeps its lock file: the store
  // cannot be locked, so nothing is written there, for root neither.
  const QString lock = qn::TRegistryStore::ForRoot(TRegRoot::CurrentUser).FilePath() + QStringLiteral(".lock");
  QFile::remove(lock);
  ASSERT_TRUE(QDir().mkpath(lock));
  const auto r = RunChild(kTool, {lib});
  QDir(lock).removeRecursively();
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("DllRegisterServer in %1 succeeded.\n").arg(lib));
  EXPECT_EQ(r.err.count(QStringLiteral("falling back to the standard registration")), 1) << r.err.toStdString();
  EXPECT_EQ(DumpRegistry(TRegRoot::LocalMachine).size(), ExpectedLines(lib).size());
  comtest::ClearRegistry();
}
