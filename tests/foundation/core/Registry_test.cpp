/*
 * Tests a registry kept in JSON files, one per root, in a folder below the platform's
 * configuration folder. The fixture deletes that folder before each test, and many tests write
 * through one object and read through another, so what they see has passed through shared storage.
 * Part of the tests use the registry class directly, others the helper functions built on it. The
 * last section starts this same program as child processes that join the parent's root and write
 * at the same time as it reads.
 */
#include "FileTestHelpers.h"
#include "ZuRegistryUtilsU.h"
#include "ZuSysUtils.h"
#include "paths/PlatformPaths.h"
#include "registry/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using qn::ERegistryException;
using qn::TRegDataType;
using qn::TRegistry;
using qn::TRegRoot;

class Registry : public ::testing::Test {
protected:
  void SetUp() override {
    // Each test starts from empty roots.
    QDir(registryFolder()).removeRecursively();
  }
  static QString registryFolder() { return qn::PlatformFolder(qn::TPlatformFolder::Config) + "/registry"; }
  static QString rootFile(const char* name) { return registryFolder() + "/" + name + ".json"; }
};

// Returns the exception's text for comparison. The fallback text equals none of the expected
// messages, so a call that wrongly succeeds fails the comparison too; exceptions of other types
// pass through.
QString messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ERegistryException& e) {
    return e.Message();
  }
  return "no exception";
}

TEST_F(Registry, TypedValuesRoundTrip) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Maker\\App", true));
  // The explicit length of 4 keeps the zero bytes at both ends. Without it the array would be read
  // as a C string and stop at the first byte.
  const QByteArray blob("\0\1\xff\0", 4);
  reg.WriteString("Name", QString::fromUtf8("caf\xc3\xa9"));
  reg.WriteInteger("Count", -5);
  reg.WriteBool("Flag", true);
  reg.WriteInt64("Big", 9007199254740993LL);  // beyond a double's 53 bits
  reg.WriteBinaryData("Blob", blob);
  reg.WriteString("", "default");

  // A second object shows that the values do not live in the first one. The leading backslash in
  // its path means the root and leads to the same key.
  TRegistry again;
  ASSERT_TRUE(again.OpenKeyReadOnly("\\Software\\Maker\\App"));
  EXPECT_EQ(again.ReadString("Name"), QString::fromUtf8("caf\xc3\xa9"));
  EXPECT_EQ(again.ReadInteger("Count"), -5);
  EXPECT_TRUE(again.ReadBool("Flag"));
  EXPECT_EQ(again.ReadInt64("Big"), 9007199254740993LL);
  EXPECT_EQ(again.ReadBinaryData("Blob"), blob);
  EXPECT_EQ(again.ReadString(""), "default");
  EXPECT_EQ(again.GetDataType("Count"), TRegDataType::DWord);
  EXPECT_EQ(again.GetDataType("Missing"), TRegDataType::None);
  // Names come back in the order they were first written, and the key's default value is listed
  // under an empty name.
  EXPECT_EQ(again.GetValueNames(), (QStringList{"Name", "Count", "Flag", "Big", "Blob", ""}));
  // Only the owner may read or write the file.
  EXPECT_EQ(qntest::PermissionBits(rootFile("HKEY_CURRENT_USER")), 0600);
}

TEST_F(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Office\\Word\\Addins\\Inkharbor.CoInkharbor", true));
  reg.WriteInteger("LoadBehavior", 3);
  // Differs from the name above only in case, so it replaces the 3 with 0 instead of adding a
  // second value.
  reg.WriteInteger("LOADBEHAVIOR", 0);
  EXPECT_EQ(reg.GetValueNames(), QStringList{"LoadBehavior"});
  EXPECT_EQ(reg.ReadInteger("loadbehavior"), 0);

  TRegistry other;
  EXPECT_TRUE(other.KeyExists("SOFTWARE\\microsoft\\office\\WORD\\addins\\inkharbor.coinkharbor"));
  // Asking to create a key that exists in another spelling opens that key; had it made a new one,
  // the key names listed next would be empty.
  ASSERT_TRUE(other.OpenKey("software", true));
  EXPECT_EQ(other.GetKeyNames(), QStringList{"Microsoft"});
  ASSERT_TRUE(other.OpenKey("MICROSOFT", false));  // relative to the open key
  EXPECT_EQ(other.CurrentPath(), "software\\MICROSOFT");  // as asked
  EXPECT_TRUE(other.HasSubKeys());
}

TEST_F(Registry, MissingAndMistypedValues) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("K", true));
  reg.WriteInteger("Number", 1);
  reg.WriteString("Text", "x");
  EXPECT_EQ(reg.ReadString("Missing"), "");
  // A missing string reads as empty, but a missing integer raises, because no number could stand
  // for its absence.
  EXPECT_EQ(messageOf([&] { reg.ReadInteger("Missing"); }), "Failed to get data for 'Missing'");
  EXPECT_EQ(messageOf([&] { reg.ReadInteger("Text"); }), "Invalid data type for 'Text'");
  EXPECT_EQ(messageOf([&] { reg.ReadString("Number"); }), "Invalid data type for 'Number'");
  EXPECT_EQ(messageOf([&] { reg.ReadBool("Text"); }), "Invalid data type for 'Text'");
  EXPECT_FALSE(reg.OpenKey("Nope", false));
}

TEST_F(Registry, DeletingKeysAndValues) {
  TRegistry reg;
  // Creates the missing parents too, so A\B can be opened next without being allowed to create it.
  ASSERT_TRUE(reg.CreateKey("A\\B\\C"));
  ASSERT_TRUE(reg.OpenKey("A\\B", false));
  reg.WriteString("v", "1");
  EXPECT_TRUE(reg.DeleteValue("V"));
  // The first call removed the value in spite of the different case, so the repeat finds nothing
  // and reports false.
  EXPECT_FALSE(reg.DeleteValue("V"));
  reg.CloseKey();
  EXPECT_TRUE(reg.DeleteKey("a"));  // with everything under it
  EXPECT_FALSE(reg.KeyExists("A\\B\\C"));
  EXPECT_FALSE(reg.DeleteKey("a"));
}

TEST_F(Registry, WritesNeedAWritableExistingKey) {
  TRegistry writer, readOnly;
  ASSERT_TRUE(writer.OpenKey("K", true));
  ASSERT_TRUE(readOnly.OpenKeyReadOnly("K"));
  EXPECT_EQ(messageOf([&] { readOnly.WriteString("v", "x"); }), "Failed to set data for 'v'");
  // The key is deleted through another object while writer still has it open. The write that
  // follows has to notice this and fail with the same message as a write through a read-only key.
  TRegistry().DeleteKey("K");
  EXPECT_EQ(messageOf([&] { writer.WriteString("v", "x"); }), "Failed to set data for 'v'");
  EXPECT_FALSE(TRegistry().KeyExists("K"));  // a deleted key is not brought back
}

TEST_F(Registry, RootsAreSeparateFiles) {
  const struct { TRegistryRootType type; const char* file; } roots[] = {
      {rrtClassesRoot, "HKEY_CLASSES_ROOT"}, {rrtLocalMachine, "HKEY_LOCAL_MACHINE"},
      {rrtCurrentUser, "HKEY_CURRENT_USER"}, {rrtUsers, "HKEY_USERS"},
      {rrtCurrentConfig, "HKEY_CURRENT_CONFIG"},
      // A value past the named ones falls back to the user's root. 5 is
      // within the range the enum's values span (0..7); a larger one would
      // be undefined behaviour.
      {TRegistryRootType(5), "HKEY_CURRENT_USER"},
  };
  for (const auto& r : roots) {
    SCOPED_TRACE(r.file);
    // Each round needs an empty folder: the listing must show the one file just written, and the
    // user's root comes up twice in the table.
    QDir(registryFolder()).removeRecursively();
    ASSERT_TRUE(TZuRegistryUtils::SaveIntegerValue("Key", "Value", 7, r.type));
    EXPECT_EQ(QDir(registryFolder()).entryList({"*.json"}), QStringList{QString(r.file) + ".json"});
  }
}

TEST_F(Registry, DamagedFileIsKeptAsideNotOverwritten) {
  // SetUp removed the folder, so it has to exist again before a file can be planted in it.
  QDir().mkpath(registryFolder());
  qntest::WriteFile(rootFile("HKEY_CURRENT_USER"), "{ not json");
  TRegistry reg;
  // An unreadable file counts as an empty root: asking for a key answers false instead of raising.
  EXPECT_FALSE(reg.KeyExists("Anything"));
  ASSERT_TRUE(reg.OpenKey("Fresh", true));
  reg.WriteString("v", "1");
  // The first write starts a new file, while the old bytes remain under the added ending and can
  // still be recovered.
  EXPECT_EQ(qntest::ReadFile(rootFile("HKEY_CURRENT_USER") + ".damaged"), "{ not json");
  EXPECT_EQ(TRegistry().KeyExists("Fresh"), true);
}

TEST_F(Registry, UtilsGiveDefaultsForAMissingKey) {
  // The starting values differ from the defaults, so the checks show that the outputs are
  // overwritten even when the call returns false.
  int i = 7;
  bool b = true;
  QString s = "stale";
  EXPECT_FALSE(TZuRegistryUtils::ReadIntegerValue("Software\\Missing", "LoadBehavior", i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(TZuRegistryUtils::ReadBooleanValue("Software\\Missing", "Flag", b));
  EXPECT_FALSE(b);
  EXPECT_FALSE(TZuRegistryUtils::ReadStringValue("Software\\Missing", "Name", s));
  EXPECT_EQ(s, "");
  EXPECT_EQ(TZuRegistryUtils::OpenKeyForReading("Software\\Missing"), nullptr);
  EXPECT_FALSE(TRegistry().KeyExists("Software\\Missing"));  // reading never creates
}

TEST_F(Registry, UtilsReadWhatTheyWrote) {
  // The trailing backslash is part of the test: the helpers must accept it for writing and for
  // reading.
  const QString key = "Software\\VellBugServer\\BugUploader\\";
  EXPECT_TRUE(TZuRegistryUtils::SaveStringValue(key, "UserEmailAddress", "a@b.example"));
  QString s;
  EXPECT_TRUE(TZuRegistryUtils::ReadStringValue(key, "UserEmailAddress", s));
  EXPECT_EQ(s, "a@b.example");
  // The key exists, so this succeeds with an empty string, where a missing key above returned
  // false.
  EXPECT_TRUE(TZuRegistryUtils::ReadStringValue(key, "Missing", s));
  EXPECT_EQ(s, "");

  EXPECT_TRUE(TZuRegistryUtils::SaveIntegerValue(key, "Count", 1));
  int i = 0;
  bool b = false;
  EXPECT_TRUE(TZuRegistryUtils::ReadIntegerValue(key, "Count", i));
  EXPECT_EQ(i, 1);
  // A boolean is read from the same kind of value as an integer, so the stored 1 reads as true.
  EXPECT_TRUE(TZuRegistryUtils::ReadBooleanValue(key, "Count", b));
  EXPECT_TRUE(b);
  // An existing key with a missing or mistyped integer raises.
  EXPECT_THROW(TZuRegistryUtils::ReadIntegerValue(key, "Missing", i), ERegistryException);
  // It held 1 from the earlier read, so the output is set to its default before the exception
  // leaves the call.
  EXPECT_EQ(i, 0);
  EXPECT_THROW(TZuRegistryUtils::ReadBooleanValue(key, "UserEmailAddress", b), ERegistryException);

  EXPECT_TRUE(TZuRegistryUtils::ForcesKeyPath("Software\\A\\B\\C", rrtLocalMachine));
  // Opening the root by its other enumeration shows that both name the same file.
  EXPECT_TRUE(TRegistry(TRegRoot::LocalMachine).KeyExists("Software\\A\\B\\C"));
}

TEST_F(Registry, AppPathsOfAProgram) {
  EXPECT_EQ(GetAppPathsExe(""), "");
  EXPECT_FALSE(QFile::exists(rootFile("HKEY_LOCAL_MACHINE")));  // not even looked at
  EXPECT_EQ(GetAppPathsExe("winword.exe"), "");
  TRegistry reg(TRegRoot::LocalMachine);
  ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WINWORD.EXE", true));
  // The unnamed value of a program's key holds its path. The key is in capitals and the lookup in
  // lower case, so this relies on names ignoring case.
  reg.WriteString("", "/opt/word/winword");
  EXPECT_EQ(GetAppPathsExe("winword.exe"), "/opt/word/winword");
}

// ---------------------------------------------------------------- several processes

// Runs this test program again as a child that executes one of the child
// routines below against the parent's platform root.
std::unique_ptr<QProcess> startChild(const char* routine, int id, int count) {
  auto p = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QN_TEST_SHARED_ROOT", qn::PlatformRoot());
  env.insert("QN_TEST_CHILD_ID", QString::number(id));
  env.insert("QN_TEST_CHILD_COUNT", QString::number(count));
  env.insert(qntest::kChildRoutineVariable, routine);
  p->setProcessEnvironment(env);
  // Joins error output to standard output, so that a failed child's complete text can be shown
  // with its exit code.
  p->setProcessChannelMode(QProcess::MergedChannels);
  p->start(QCoreApplication::applicationFilePath(), {});
  return p;
}

// Waiting on a process that has already ended returns false, so the wait is made only for one
// still running. An ASSERT here leaves just this helper; the calling test goes on.
void expectFinishedWell(QProcess& p) {
  if (p.state() != QProcess::NotRunning) {
    ASSERT_TRUE(p.waitForFinished(120000));
  }
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

TEST_F(Registry, AValueWrittenByAChildIsReadByTheParent) {
  auto child = startChild("RegistryWriteOne", 1, 1);
  expectFinishedWell(*child);
  QString s;
  EXPECT_TRUE(TZuRegistryUtils::ReadStringValue("Software\\Shared", "FromChild", s));
  EXPECT_EQ(s, "written by child 1");
}

TEST_F(Registry, ProcessesWritingAtOnceLoseNothing) {
  // Three children write 40 values each under names that cannot clash, so 120 must be there at the
  // end. If one process saved over another's changes, the total would fall short.
  const int children = 3, each = 40;
  std::vector<std::unique_ptr<QProcess>> procs;
  for (int i = 0; i < children; ++i) procs.push_back(startChild("RegistryWriteMany", i, each));
  // Meanwhile the parent keeps reading: it must never meet half a file.
  int seen = 0;
  auto running = [&] {
    for (auto& p : procs)
      if (p->state() != QProcess::NotRunning) return true;
    return false;
  };
  while (running()) {
    TRegistry reg;
    if (reg.OpenKeyReadOnly("Software\\Shared\\Many")) {
      const int n = reg.GetValueNames().size();
      // The children only add values, so a smaller count than before would mean that a read met an
      // incomplete file or that a write was lost.
      EXPECT_GE(n, seen);
      seen = n;
    }
    // QProcess learns of a child's end through the event loop; without this call the states would
    // stay at running and the loop would not end.
    QCoreApplication::processEvents();
  }
  for (auto& p : procs) expectFinishedWell(*p);
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Shared\\Many"));
  EXPECT_EQ(reg.GetValueNames().size(), children * each);
  // Each value encodes its writer and its index, so a mix-up shows: child 2 stores 2039 as c2_39.
  for (int c = 0; c < children; ++c)
    for (int n = 0; n < each; ++n)
      EXPECT_EQ(reg.ReadInteger(QString("c%1_%2").arg(c).arg(n)), c * 1000 + n);
  // A file set aside as damaged would mean that some process had read it half written.
  EXPECT_TRUE(QDir(registryFolder()).entryList({"*.damaged*"}).isEmpty());
}

// The children's side: routines the test main runs instead of the tests
// when a parent started this program for one, against the parent's root.
int childId() { return qEnvironmentVariableIntValue("QN_TEST_CHILD_ID"); }

// Has to run before the first registry call of a routine, so that the child's files are the
// parent's and not those of a root of its own.
void joinSharedRoot() { qputenv("QN_PLATFORM_ROOT", qgetenv("QN_TEST_SHARED_ROOT")); }

// The result becomes the child's exit code, where the parent expects 0.
int writeOne() {
  joinSharedRoot();
  return TZuRegistryUtils::SaveStringValue("Software\\Shared", "FromChild",
                                           QString("written by child %1").arg(childId()))
             ? 0
             : 1;
}

int writeMany() {
  joinSharedRoot();
  const int count = qEnvironmentVariableIntValue("QN_TEST_CHILD_COUNT");
  for (int n = 0; n < count; ++n) {
    // The key is opened anew for each value, which gives the other children room to write in
    // between. A null result ends the child with code 1 and so fails the parent's test.
    auto reg = TZuRegistryUtils::OpenKeyForWriting("Software\\Shared\\Many");
    if (!reg) return 1;
    reg->WriteInteger(QString("c%1_%2").arg(childId()).arg(n), childId() * 1000 + n);
  }
  return 0;
}

// Initialising this constant registers the routines before main runs, so they are known when the
// test main looks for the one named in the environment.
const bool childRoutines = qntest::RegisterChildRoutine("RegistryWriteOne", writeOne) &&
                           qntest::RegisterChildRoutine("RegistryWriteMany", writeMany);

}  // namespace
