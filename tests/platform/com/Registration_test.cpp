/*
 * Checks what a ComServer writes to the registry and removes from it, and when it agrees to let
 * its library be unloaded. The registration tests put one declared class into a server, register
 * it per user or for all users, and compare a dump of each root with a full list of values, so a
 * stray value fails as well as a missing one. The registry outlives a single server, so the
 * fixture clears it around a test and the looping tests clear it again per round. The last test
 * leaves the registry aside and follows the factories, objects and locks that hold the server.
 */
#include "ComServer.h"
#include "ComTestSupport.h"
#include "SysUtilsU.h"
#include "registry/Registry.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using comtest::DumpRegistry;
using qn::TRegRoot;

// The servers below and the expected values are built from this same path, so the dump comparisons
// hold only while both use it.
const QString kLibrary = QStringLiteral("/opt/quillnest/lib/Inkharbor64.so");

// The creator returns null because registering a class creates no object; the unload test puts a
// real creator in its place. allUsers is captured by value, since the server calls the function
// long after this one has returned.
com::ClassDecl InkharborDecl(bool allUsers = true) {
  return {*com::Guid::Parse(u"{915FE8A6-B8F6-49BD-AA75-B46654A167AE}"), QStringLiteral("Inkharbor.CoInkharbor"),
          QStringLiteral("TCoInkharbor"), [] { return nullptr; },
          [allUsers] {
            return com::RegistrationInfo{QStringLiteral("CoInkharbor"),
                                         QStringLiteral("Quillnest for Word- Turn Word into an all-in-one writing software"),
                                         allUsers};
          }};
}

// Reads kLibrary while it is initialized, so it has to stay below it: definitions in one file are
// initialized in their order.
const QStringList kInkharborValues = comtest::InkharborRegistryValues(kLibrary);

// Works on a copy, so the shared list of expected values is not reordered. Both sides of a
// comparison need one order because the lists are compared element by element.
QStringList sorted(QStringList l) {
  l.sort();
  return l;
}

class Registration : public ::testing::Test {
protected:
  void SetUp() override { comtest::ClearRegistry(); }
  void TearDown() override { comtest::ClearRegistry(); }

  // Creates the key if it is missing and leaves a value in it, which shows up in a dump as
  // "key|Keep=me". A failing ASSERT leaves just this helper, not the test that called it.
  static void writeOther(TRegRoot root, const QString& key) {
    qn::TRegistry reg(root);
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString("Keep", "me");
  }
};

TEST_F(Registration, EachScopeGetsExactlyTheThreeKeys) {
  for (com::RegScope scope : {com::RegScope::PerUser, com::RegScope::AllUsers}) {
    // Without this the first round's values would still be in CurrentUser, which is the root that
    // has to be empty in the second round.
    comtest::ClearRegistry();
    com::ComServer server(kLibrary);
    server.AddClass(InkharborDecl());
    ASSERT_TRUE(server.UpdateRegistryAll(true, scope));
    const TRegRoot written = scope == com::RegScope::PerUser ? TRegRoot::CurrentUser : TRegRoot::LocalMachine;
    const TRegRoot other = scope == com::RegScope::PerUser ? TRegRoot::LocalMachine : TRegRoot::CurrentUser;
    EXPECT_EQ(DumpRegistry(written), sorted(kInkharborValues));
    EXPECT_TRUE(DumpRegistry(other).isEmpty());
    // The values read back through the registry object with their types.
    qn::TRegistry reg(written);
    // The path is given from the root with a leading backslash, while the dump lists keys without
    // one.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Microsoft\\Office\\Word\\Addins\\Inkharbor.CoInkharbor"));
    EXPECT_EQ(reg.ReadInteger("LoadBehavior"), 3);
    EXPECT_EQ(reg.ReadInteger("CommandLineSafe"), 0);
  }
}

TEST_F(Registration, UnregistrationRemovesExactlyItsKeysInItsScope) {
  com::ComServer server(kLibrary);
  server.AddClass(InkharborDecl());
  // Both roots get the same values, so the removal in one can be told apart from a removal in
  // both.
  ASSERT_TRUE(server.UpdateRegistryAll(true, com::RegScope::PerUser));
  ASSERT_TRUE(server.UpdateRegistryAll(true, com::RegScope::AllUsers));
  // Stored pane states live under the add-in's key and go with it.
  writeOther(TRegRoot::CurrentUser, "\\Software\\Microsoft\\Office\\Word\\Addins\\Inkharbor.CoInkharbor\\ADXWDForm");
  // Three neighbours that a careless removal would take along: another add-in under the same
  // parent key, a name that shares the "Inkharbor." prefix, and another class under CLSID.
  writeOther(TRegRoot::CurrentUser, "\\Software\\Microsoft\\Office\\Word\\Addins\\Other.Addin");
  writeOther(TRegRoot::CurrentUser, "\\Software\\Classes\\Inkharbor.Other");
  writeOther(TRegRoot::CurrentUser, "\\Software\\Classes\\CLSID\\{00000000-0000-0000-0000-000000000001}");

  ASSERT_TRUE(server.UpdateRegistryAll(false, com::RegScope::PerUser));
  EXPECT_EQ(DumpRegistry(TRegRoot::CurrentUser),
            sorted({"Software\\Microsoft\\Office\\Word\\Addins\\Other.Addin|Keep=me",
                    "Software\\Classes\\Inkharbor.Other|Keep=me",
                    "Software\\Classes\\CLSID\\{00000000-0000-0000-0000-000000000001}|Keep=me"}));
  EXPECT_EQ(DumpRegistry(TRegRoot::LocalMachine), sorted(kInkharborValues));
  // Unregistering what is not there is no failure.
  EXPECT_TRUE(server.UpdateRegistryAll(false, com::RegScope::PerUser));
}

TEST_F(Registration, TheStandardRegistrationFollowsTheModulesDeclaration) {
  for (bool allUsers : {true, false}) {
    comtest::ClearRegistry();
    com::ComServer server(kLibrary);
    server.AddClass(InkharborDecl(allUsers));
    EXPECT_EQ(server.StandardRegistration(true), com::S_OK);
    // With allUsers true the values go to LocalMachine, so its isEmpty() is false, which equals
    // !allUsers; CurrentUser is the mirror image.
    EXPECT_EQ(DumpRegistry(TRegRoot::LocalMachine).isEmpty(), !allUsers);
    EXPECT_EQ(DumpRegistry(TRegRoot::CurrentUser).isEmpty(), allUsers);
    EXPECT_EQ(server.StandardRegistration(false), com::S_OK);
    EXPECT_TRUE(DumpRegistry(TRegRoot::LocalMachine).isEmpty());
    EXPECT_TRUE(DumpRegistry(TRegRoot::CurrentUser).isEmpty());
  }
}

TEST_F(Registration, AFailingDeclarationGivesTheClassErrorAndNothingThrown) {
  comtest::ReportCollector reports;
  com::ComServer server(kLibrary);
  com::ClassDecl decl = InkharborDecl();
  // Stands in for a module that cannot be asked: the exception has to become a result code inside
  // the server and must not reach the caller.
  decl.registrationInfo = []() -> com::RegistrationInfo { throw EInvalidOperation("no module"); };
  server.AddClass(decl);
  EXPECT_EQ(server.StandardRegistration(true), com::SELFREG_E_CLASS);
  // Counted before the next call, so the one report belongs to StandardRegistration alone.
  EXPECT_EQ(reports.reports.size(), 1u);
  EXPECT_FALSE(server.UpdateRegistryAll(true, com::RegScope::PerUser));
  EXPECT_TRUE(DumpRegistry(TRegRoot::CurrentUser).isEmpty());
}

struct IniCase {
  const char* content;  // nullptr: no INI file
  bool perUser;
};
// GoogleTest finds this by its name and prints the case with it. The null check is needed because
// streaming a null char pointer is undefined.
void PrintTo(const IniCase& c, std::ostream* os) { *os << (c.content ? c.content : "(no file)"); }

// Takes the registry clearing from Registration and adds the parameter, so each row of the table
// starts with empty roots.
class RegistrationIni : public Registration, public ::testing::WithParamInterface<IniCase> {};

TEST_P(RegistrationIni, AnIniBesideTheLibraryCanAskForTheCurrentUser) {
  const IniCase c = GetParam();
  QTemporaryDir dir;
  // The library's file name decides the INI's: Inkharbor64.so goes with Inkharbor64.ini in the
  // same folder.
  const QString library = dir.filePath("Inkharbor64.so");
  qntest::WriteFile(library, "not loaded here");
  if (c.content) qntest::WriteFile(dir.filePath("Inkharbor64.ini"), c.content);
  EXPECT_EQ(com::IniAsksPerUserRegistration(library), c.perUser);

  com::ComServer server(library);
  // The declaration asks for all users, so values under CurrentUser can come only from the INI's
  // request.
  server.AddClass(InkharborDecl());
  EXPECT_EQ(server.RegisterAsConfigured(true), com::S_OK);
  EXPECT_EQ(DumpRegistry(TRegRoot::CurrentUser).isEmpty(), !c.perUser);
  EXPECT_EQ(DumpRegistry(TRegRoot::LocalMachine).isEmpty(), c.perUser);
  // The INI is still in place, so the removal works on the same scope as the registration did.
  EXPECT_EQ(server.RegisterAsConfigured(false), com::S_OK);
  EXPECT_TRUE(DumpRegistry(TRegRoot::CurrentUser).isEmpty());
  EXPECT_TRUE(DumpRegistry(TRegRoot::LocalMachine).isEmpty());
}

// Section, key and value match in any case and with spaces around the equals sign. Another value,
// another section or an empty file counts the same as no file: all users.
INSTANTIATE_TEST_SUITE_P(Table, RegistrationIni,
                         ::testing::Values(IniCase{nullptr, false}, IniCase{"[CONFIG]\nPRIVILEGES=USER\n", true},
                                           IniCase{"[CONFIG]\nPRIVILEGES=user\n", true},
                                           IniCase{"[config]\nprivileges = User\n", true},
                                           IniCase{"[CONFIG]\nPRIVILEGES=ADMIN\n", false},
                                           IniCase{"[OTHER]\nPRIVILEGES=USER\n", false},
                                           IniCase{"", false}));

// ------------------------------------------------------ the unload count

class NullObject final : public com::IUnknown {
public:
  explicit NullObject(com::ComServer& s) : FLife(s) {}
  com::HRESULT QueryInterface(const com::Guid& iid, void** out) override {
    if (!(iid == com::IID_IUnknown)) return com::E_NOINTERFACE;
    *out = this;
    AddRef();
    return com::S_OK;
  }
  uint32_t AddRef() override { return ++FRefs; }
  // Returns a literal 0 after the delete, because FRefs is gone with the object by then.
  uint32_t Release() override {
    if (--FRefs == 0) {
      delete this;
      return 0;
    }
    return FRefs;
  }

  // Public, unlike the destructor of a purely counted object, so that the test can also keep one
  // on the stack. Such an object must not be released down to zero.
  ~NullObject() = default;

private:
  // Counts this object as live in the server for as long as the object exists.
  com::ServerObjectLife FLife;
  // Starts at one: that reference belongs to whoever created the object.
  uint32_t FRefs = 1;
};

TEST(ComServerCount, ObjectsLocksAndFactoriesKeepTheLibrary) {
  com::ComServer server(kLibrary);
  com::ClassDecl decl = InkharborDecl();
  decl.create = [&server] { return new NullObject(server); };
  server.AddClass(decl);
  EXPECT_EQ(server.CanUnloadNow(), com::S_OK);

  com::ComPtr<com::IClassFactory> factory;
  EXPECT_EQ(server.GetClassObject(*com::Guid::Parse(u"{00000000-0000-0000-0000-000000000009}"),
                                  com::IID_IClassFactory, factory.PutVoid()),
            com::CLASS_E_CLASSNOTAVAILABLE);
  ASSERT_EQ(server.GetClassObject(decl.clsid, com::IID_IClassFactory, factory.PutVoid()), com::S_OK);
  EXPECT_EQ(server.CanUnloadNow(), com::S_FALSE) << "a factory reference";

  com::ComPtr<com::IUnknown> object;
  // Counts as a live object itself from here to the end of the test.
  NullObject outer(server);  // any non-null outer is refused
  EXPECT_EQ(factory->CreateInstance(&outer, com::IID_IUnknown, object.PutVoid()), com::CLASS_E_NOAGGREGATION);
  // The creator has already run when the interface turns out to be missing. That object has to be
  // destroyed again, or the count at the end would be 2 instead of 1.
  EXPECT_EQ(factory->CreateInstance(nullptr, com::IID_IClassFactory, object.PutVoid()), com::E_NOINTERFACE);
  ASSERT_EQ(factory->CreateInstance(nullptr, com::IID_IUnknown, object.PutVoid()), com::S_OK);
  EXPECT_EQ(factory->LockServer(true), com::S_OK);
  factory.Reset();
  EXPECT_EQ(server.CanUnloadNow(), com::S_FALSE) << "an object and a lock";
  object.Reset();
  EXPECT_EQ(server.CanUnloadNow(), com::S_FALSE) << "a lock";
  EXPECT_EQ(server.Locks(), 1);
  // The lock belongs to the server, not to the factory that took it, so a newly fetched factory
  // can give it back.
  ASSERT_EQ(server.GetClassObject(decl.clsid, com::IID_IClassFactory, factory.PutVoid()), com::S_OK);
  factory->LockServer(false);
  factory.Reset();
  EXPECT_EQ(server.LiveObjects(), 1) << "the stack object outer";
}

}  // namespace
