/*
 * Checks what com::ListWordAddins reports for registry contents that the tests write themselves.
 * Some tests write bare LoadBehavior values under the Word add-in key; others register the test
 * server through com::ComServer and then read its entry back. The fixture empties both roots
 * before and after each test, which is what makes the exact entry counts hold. One table crosses
 * the user's LoadBehavior with the machine's, and a second damages one part of a good per-user
 * registration and looks for matching words in the entry's problem text.
 */
#include "AddinLoader.h"
#include "ComServer.h"
#include "ComTestSupport.h"
#include "registry/Registry.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using qn::TRegRoot;

const QString kAddins = QStringLiteral("\\Software\\Microsoft\\Office\\Word\\Addins\\");

// The key has to be created on the way, because the fixture has just emptied the roots. A failed
// ASSERT_TRUE leaves only this helper, so the calling test carries on without the value.
void writeDword(TRegRoot root, const QString& key, const QString& name, int value) {
  qn::TRegistry reg(root);
  ASSERT_TRUE(reg.OpenKey(key, true));
  reg.WriteInteger(name, value);
}

void writeString(TRegRoot root, const QString& key, const QString& name, const QString& value) {
  qn::TRegistry reg(root);
  ASSERT_TRUE(reg.OpenKey(key, true));
  reg.WriteString(name, value);
}

// The count is expected, not asserted, so the caller still gets an entry to compare: value(0)
// yields a default-constructed one when the list is empty, where an index would be out of range.
com::AddinEntry only(const QVector<com::AddinEntry>& all) {
  EXPECT_EQ(all.size(), 1);
  return all.value(0);
}

class AddinLoader : public ::testing::Test {
protected:
  void SetUp() override { comtest::ClearRegistry(); }
  void TearDown() override { comtest::ClearRegistry(); }

  // The test server's class registered in a scope with the given library path.
  static void registerServer(com::RegScope scope, const QString& libraryPath) {
    com::ComServer server(libraryPath);
    // The class id and ProgID come from ComTestSupport.h, while the name and description given
    // here are the texts the identity test expects back.
    server.AddClass({comtest::kTestClsid, comtest::kTestProgId, "TTestServer", nullptr,
                     [] { return com::RegistrationInfo{"TestServer", "A server for the tests", true}; }});
    ASSERT_TRUE(server.UpdateRegistryAll(true, scope));
  }
};

struct BehaviorCase {
  int user, machine;  // -1: no value in that root
  uint32_t effective;
  TRegRoot from;
};
// GoogleTest finds this overload through the parameter's namespace and prints a failing row with
// it, for example "3/-1" for a user value of 3 and no machine value.
void PrintTo(const BehaviorCase& c, std::ostream* os) { *os << c.user << "/" << c.machine; }

class LoadBehavior : public AddinLoader, public ::testing::WithParamInterface<BehaviorCase> {};

TEST_P(LoadBehavior, TheUsersValueWinsOverTheMachines) {
  const BehaviorCase c = GetParam();
  // A negative number writes nothing, so the value is absent instead of 0. The row with user 0 and
  // machine 3 depends on that difference: 0 is a real value, and it must win.
  if (c.user >= 0) writeDword(TRegRoot::CurrentUser, kAddins + "Table.Addin", "LoadBehavior", c.user);
  if (c.machine >= 0) writeDword(TRegRoot::LocalMachine, kAddins + "Table.Addin", "LoadBehavior", c.machine);
  const com::AddinEntry e = only(com::ListWordAddins());
  EXPECT_EQ(e.progId, "Table.Addin");
  EXPECT_EQ(e.loadBehavior, c.effective);
  EXPECT_EQ(e.loadBehaviorFrom, c.from);
}

// The third row, user 0 and machine 3, expects 0 from the user's root; a loader that took 0 for
// "not set" would report 3 from the machine's. The fourth swaps the values and expects 3, so
// neither the smaller nor the larger number wins as such.
INSTANTIATE_TEST_SUITE_P(Table, LoadBehavior,
                         ::testing::Values(BehaviorCase{3, -1, 3, TRegRoot::CurrentUser},
                                           BehaviorCase{-1, 3, 3, TRegRoot::LocalMachine},
                                           BehaviorCase{0, 3, 0, TRegRoot::CurrentUser},
                                           BehaviorCase{3, 0, 3, TRegRoot::CurrentUser},
                                           BehaviorCase{2, -1, 2, TRegRoot::CurrentUser}));

TEST_F(AddinLoader, ARegisteredLibraryIsListedWithItsIdentity) {
  const QString lib = QStringLiteral(QN_TEST_COM_SERVER);
  registerServer(com::RegScope::PerUser, lib);
  const com::AddinEntry e = only(com::ListWordAddins());
  EXPECT_EQ(e.progId, comtest::kTestProgId);
  EXPECT_EQ(e.friendlyName, "TestServer");
  EXPECT_EQ(e.description, "A server for the tests");
  EXPECT_EQ(e.loadBehavior, 3u);
  EXPECT_EQ(e.clsid, comtest::kTestClsid);
  EXPECT_EQ(e.libraryPath, lib);
  EXPECT_EQ(e.problem, "");
}

TEST_F(AddinLoader, TheUsersClassRegistrationWinsAndEachProgIdIsListedOnce) {
  QTemporaryDir dir;
  // Two copies in separate folders give the two registrations different paths, so libraryPath
  // shows which root the class was read from.
  const QString machineLib = comtest::CopyTestServer(dir.filePath("machine"));
  const QString userLib = comtest::CopyTestServer(dir.filePath("user"));
  registerServer(com::RegScope::AllUsers, machineLib);
  registerServer(com::RegScope::PerUser, userLib);
  // The same ProgID stands in both roots in different letter case. It has to merge into one entry
  // carrying the user's 0, which together with the test server makes two.
  writeDword(TRegRoot::LocalMachine, kAddins + "Another.Addin", "LoadBehavior", 3);
  writeDword(TRegRoot::CurrentUser, kAddins + "another.addin", "LoadBehavior", 0);
  const QVector<com::AddinEntry> all = com::ListWordAddins();
  ASSERT_EQ(all.size(), 2);
  // Lower-casing leaves open which root's spelling is reported. The indexes do fix the order, with
  // this entry ahead of QnTest.TestServer.
  EXPECT_EQ(all[0].progId.toLower(), "another.addin");
  EXPECT_EQ(all[0].loadBehavior, 0u);
  EXPECT_EQ(all[1].progId, comtest::kTestProgId);
  EXPECT_EQ(all[1].libraryPath, userLib);
}

struct ProblemCase {
  // Also becomes the suffix of the generated test's name, so it must be unique in the table and
  // hold only letters, digits and underscores.
  const char* name;
  std::function<void(const QString& folder)> arrange;  // after a good per-user registration
  const char* problem;
};
void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }

class LoaderProblem : public AddinLoader, public ::testing::WithParamInterface<ProblemCase> {};

// Spells out the same class id as comtest::kTestClsid. The two must stay equal, or the arrange
// steps would change a key that the loader does not read for this server.
const QString kClsidKey = QStringLiteral("\\Software\\Classes\\CLSID\\{6B0D2C57-1E43-4F7A-9C1B-3A5E8D9F0C21}");

TEST_P(LoaderProblem, EachFailedStepIsNamed) {
  QTemporaryDir dir;
  registerServer(com::RegScope::PerUser, QStringLiteral(QN_TEST_COM_SERVER));
  GetParam().arrange(dir.path());
  // A broken registration must still be listed, with the reason in its problem field, so exactly
  // one entry is expected here too.
  const com::AddinEntry e = only(com::ListWordAddins());
  EXPECT_TRUE(e.problem.contains(QString::fromUtf8(GetParam().problem))) << e.problem.toStdString();
}

void setPath(const QString& path) { writeString(TRegRoot::CurrentUser, kClsidKey + "\\InprocServer32", "", path); }

INSTANTIATE_TEST_SUITE_P(
    Table, LoaderProblem,
    ::testing::Values(
        ProblemCase{"RelativePath", [](const QString&) { setPath("TestComServer.so"); },
                    "is not absolute: \"TestComServer.so\""},
        ProblemCase{"DotRelativePath", [](const QString&) { setPath("./lib/TestComServer.so"); }, "is not absolute"},
        ProblemCase{"MissingFile", [](const QString& d) { setPath(d + "/Gone.so"); }, "does not exist"},
        ProblemCase{"AFolder", [](const QString& d) { setPath(d); }, "is not a regular file"},
        ProblemCase{"EmptyPath", [](const QString&) { setPath(""); }, "No InprocServer32 is registered"},
        ProblemCase{"NoInprocServer",
                    [](const QString&) { qn::TRegistry(TRegRoot::CurrentUser).DeleteKey(kClsidKey); },
                    "No InprocServer32 is registered for {6B0D2C57-1E43-4F7A-9C1B-3A5E8D9F0C21}"},
        ProblemCase{"NoClsid",
                    [](const QString&) {
                      // Only the ProgID's key goes; the class id's own key stays, so the lookup
                      // has to stop at the step from ProgID to class id.
                      qn::TRegistry(TRegRoot::CurrentUser).DeleteKey("\\Software\\Classes\\QnTest.TestServer");
                    },
                    "No CLSID is registered for QnTest.TestServer"},
        ProblemCase{"BadClsid",
                    [](const QString&) {
                      writeString(TRegRoot::CurrentUser, "\\Software\\Classes\\QnTest.TestServer\\CLSID", "", "{nope}");
                    },
                    "is not a class id: \"{nope}\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
