/*
 * Checks how the add-in functions change Word's registry keys, by calling them and then comparing
 * the registry file itself. Each test starts from an empty registry, prepares keys through the
 * small write helpers and looks at both what changed and what had to stay. The last tests block
 * writes to separate the outcomes: false when a key cannot be created, an exception when a write
 * or delete on an existing key is refused, and success when there is nothing to do.
 */
#include "RegistryFile.h"
#include "ZuMsWordUtils.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using qntest::DisabledItemsKey;
using qntest::DoNotDisableKey;
using qntest::WriteDisabledItems;

const QString kProgId = QStringLiteral("Inkharbor.CoInkharbor");
// This key has no Office version in its path, unlike the Resiliency keys, which exist once per
// version.
const QString kAddinKey = QStringLiteral("Software\\Microsoft\\Office\\Word\\Addins\\Inkharbor.CoInkharbor");

void WriteInteger(const QString& key, const QString& name, int value) {
  qn::TRegistry reg;
  // A failed ASSERT marks the test as failed but returns only from this helper; the test itself
  // carries on.
  ASSERT_TRUE(reg.OpenKey(key, true));
  reg.WriteInteger(name, value);
}

void WriteString(const QString& key, const QString& name, const QString& value) {
  qn::TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(key, true));
  reg.WriteString(name, value);
}

class WordAddinRegistry : public ::testing::Test {
protected:
  // Cleared before as well as after, so that a file left by an interrupted run cannot influence
  // the first test.
  void SetUp() override { qntest::ClearRegistry(); }
  void TearDown() override { qntest::ClearRegistry(); }
};

TEST_F(WordAddinRegistry, EnableOnAnEmptyRegistryCreatesTheAddinKeyWithLoadBehaviorThree) {
  EXPECT_TRUE(TZuMsWordUtils::EnableAddin(kProgId));
  EXPECT_EQ(qntest::RegistryFileValues(kAddinKey), QStringList{"LoadBehavior=REG_DWORD:3"});
  // Enabling must not touch the per-version keys; not even their common parent for 16.0 may
  // appear.
  EXPECT_FALSE(qntest::RegistryFileHasKey(QStringLiteral("Software\\Microsoft\\Office\\16.0")));
  EXPECT_TRUE(TZuMsWordUtils::IsAddinSetAsAutoLoad(kProgId));
}

TEST_F(WordAddinRegistry, EnableTwiceLeavesOneValue) {
  EXPECT_TRUE(TZuMsWordUtils::EnableAddin(kProgId));
  EXPECT_TRUE(TZuMsWordUtils::EnableAddin(kProgId));
  EXPECT_EQ(qntest::RegistryFileValues(kAddinKey), QStringList{"LoadBehavior=REG_DWORD:3"});
}

TEST_F(WordAddinRegistry, DisableWritesZeroAndLeavesTheResiliencyListsAlone) {
  WriteInteger(kAddinKey, QStringLiteral("LoadBehavior"), 3);
  WriteInteger(DoNotDisableKey("16.0"), kProgId, 1);
  WriteDisabledItems("15.0");
  // Both lists are recorded before the call, because they have to come out unchanged and not
  // merely still exist.
  const QStringList listBefore = qntest::RegistryFileValues(DoNotDisableKey("16.0"));
  const QStringList disabledBefore = qntest::RegistryFileValues(DisabledItemsKey("15.0"));

  EXPECT_TRUE(TZuMsWordUtils::DisableAddin(kProgId));

  EXPECT_EQ(qntest::RegistryFileValues(kAddinKey), QStringList{"LoadBehavior=REG_DWORD:0"});
  EXPECT_EQ(qntest::RegistryFileValues(DoNotDisableKey("16.0")), listBefore);
  EXPECT_EQ(qntest::RegistryFileValues(DisabledItemsKey("15.0")), disabledBefore);
  // The value list of a key does not show its subkeys, so "Details" needs a check of its own.
  EXPECT_TRUE(qntest::RegistryFileHasKey(DisabledItemsKey("15.0") + QStringLiteral("\\Details")));
  EXPECT_FALSE(TZuMsWordUtils::IsAddinSetAsAutoLoad(kProgId));
}

TEST_F(WordAddinRegistry, DisableWithoutTheKeyCreatesItWithZero) {
  EXPECT_TRUE(TZuMsWordUtils::DisableAddin(kProgId));
  EXPECT_EQ(qntest::RegistryFileValues(kAddinKey), QStringList{"LoadBehavior=REG_DWORD:0"});
}

TEST_F(WordAddinRegistry, TheNeverDisableListGetsThreeKeysWithTheProgIdSetToOne) {
  // Another add-in already on one list keeps its entry.
  WriteInteger(DoNotDisableKey("15.0"), QStringLiteral("Other.Addin"), 1);

  EXPECT_TRUE(TZuMsWordUtils::AddAddinTo_ResiliencyDoNotDisableAddinList(kProgId));

  EXPECT_EQ(qntest::RegistryFileValues(DoNotDisableKey("14.0")), QStringList{"Inkharbor.CoInkharbor=REG_DWORD:1"});
  // Values are listed in file order, so the new entry has to come after the one that was there; a
  // rewritten list would have lost "Other.Addin".
  EXPECT_EQ(qntest::RegistryFileValues(DoNotDisableKey("15.0")),
            (QStringList{"Other.Addin=REG_DWORD:1", "Inkharbor.CoInkharbor=REG_DWORD:1"}));
  EXPECT_EQ(qntest::RegistryFileValues(DoNotDisableKey("16.0")), QStringList{"Inkharbor.CoInkharbor=REG_DWORD:1"});
  // The list stops at 14.0, although the removal of disabled items also covers 13.0.
  EXPECT_FALSE(qntest::RegistryFileHasKey(DoNotDisableKey("13.0")));
  EXPECT_FALSE(qntest::RegistryFileHasKey(kAddinKey));
}

TEST_F(WordAddinRegistry, RemovingDisabledItemsDeletesTheFourKeysWithTheirValuesAndNothingElse) {
  // Each key gets a value and a subkey, so the removal has to delete a whole tree and not just an
  // empty key.
  for (const char* v : {"13.0", "14.0", "15.0", "16.0"}) WriteDisabledItems(v);
  WriteInteger(DoNotDisableKey("16.0"), kProgId, 1);
  // Version 12.0 lies just outside the four that are cleaned, so its key has to survive.
  WriteString(QStringLiteral("Software\\Microsoft\\Office\\12.0\\Word\\Resiliency\\DisabledItems"),
              QStringLiteral("Old"), QStringLiteral("kept"));

  EXPECT_TRUE(TZuMsWordUtils::RemoveWordDisabledItemsRegistryEntry());

  for (const char* v : {"13.0", "14.0", "15.0", "16.0"}) {
    EXPECT_FALSE(qntest::RegistryFileHasKey(DisabledItemsKey(v))) << v;
    // Only "DisabledItems" itself may go; its parent stays, since "DoNotDisableAddinList" lives
    // under it too.
    EXPECT_TRUE(qntest::RegistryFileHasKey(
        QStringLiteral("Software\\Microsoft\\Office\\%1\\Word\\Resiliency").arg(v))) << v;
  }
  EXPECT_EQ(qntest::RegistryFileValues(DoNotDisableKey("16.0")), QStringList{"Inkharbor.CoInkharbor=REG_DWORD:1"});
  EXPECT_TRUE(qntest::RegistryFileHasKey(DisabledItemsKey("12.0")));
}

TEST_F(WordAddinRegistry, RemovingDisabledItemsSkipsTheMissingOnes) {
  WriteDisabledItems("14.0");
  // Keys for 13.0, 15.0 and 16.0 do not exist here, and that must not turn the result into a
  // failure.
  EXPECT_TRUE(TZuMsWordUtils::RemoveWordDisabledItemsRegistryEntry());
  EXPECT_FALSE(qntest::RegistryFileHasKey(DisabledItemsKey("14.0")));
}

TEST_F(WordAddinRegistry, RemovingDisabledItemsWhenThereAreNoneChangesNothing) {
  EXPECT_TRUE(TZuMsWordUtils::RemoveWordDisabledItemsRegistryEntry());
  EXPECT_TRUE(qntest::RegistryFileBytes().isEmpty()) << "no registry file is created";

  // The second half repeats the call with a registry file present. Identical bytes show that the
  // file's content was left exactly as it was.
  WriteInteger(kAddinKey, QStringLiteral("LoadBehavior"), 3);
  WriteInteger(DoNotDisableKey("16.0"), kProgId, 1);
  const QByteArray before = qntest::RegistryFileBytes();
  EXPECT_TRUE(TZuMsWordUtils::RemoveWordDisabledItemsRegistryEntry());
  EXPECT_EQ(qntest::RegistryFileBytes(), before);
}

TEST_F(WordAddinRegistry, OnlyLoadBehaviorThreeIsAutoLoad) {
  struct Case {
    const char* Name;
    std::optional<int> Value;  // none: the add-in key does not exist
    int Expected;
    bool AutoLoad;
  };
  // A missing key reads as 0. The 16 is there because a test for "3 or more" would wrongly accept
  // it, while 1 and 2 rule out a test for "not zero".
  const Case cases[] = {
      {"missing key", std::nullopt, 0, false}, {"0", 0, 0, false}, {"1", 1, 1, false},
      {"2", 2, 2, false},                      {"3", 3, 3, true},  {"16", 16, 16, false},
  };
  for (const Case& c : cases) {
    // Each case starts from nothing, so the value of the previous one cannot answer for it.
    qntest::ClearRegistry();
    if (c.Value) WriteInteger(kAddinKey, QStringLiteral("LoadBehavior"), *c.Value);
    EXPECT_EQ(TZuMsWordUtils::GetAddinLoadBehavior(kProgId), c.Expected) << c.Name;
    EXPECT_EQ(TZuMsWordUtils::IsAddinSetAsAutoLoad(kProgId), c.AutoLoad) << c.Name;
  }
}

TEST_F(WordAddinRegistry, ALoadBehaviorThatIsNoIntegerOrMissingRaises) {
  // The text "3" looks like the right number but is stored as a string, and it must be refused
  // rather than converted.
  WriteString(kAddinKey, QStringLiteral("LoadBehavior"), QStringLiteral("3"));
  EXPECT_THROW(TZuMsWordUtils::GetAddinLoadBehavior(kProgId), qn::ERegistryException);
  EXPECT_THROW(TZuMsWordUtils::IsAddinSetAsAutoLoad(kProgId), qn::ERegistryException);

  qntest::ClearRegistry();
  // Here the key exists and only the value is missing. That raises, whereas a missing key simply
  // counts as 0.
  WriteString(kAddinKey, QStringLiteral("Description"), QStringLiteral("no load behaviour yet"));
  EXPECT_THROW(TZuMsWordUtils::GetAddinLoadBehavior(kProgId), qn::ERegistryException);
}

TEST_F(WordAddinRegistry, AKeyThatCannotBeCreatedGivesFalse) {
  // The registry is still empty, so the very first step, creating the key, is what fails, and the
  // functions report that as false.
  qntest::TRegistryWriteBlocker blocked;
  EXPECT_FALSE(TZuMsWordUtils::EnableAddin(kProgId));
  EXPECT_FALSE(TZuMsWordUtils::DisableAddin(kProgId));
  EXPECT_FALSE(TZuMsWordUtils::AddAddinTo_ResiliencyDoNotDisableAddinList(kProgId));
  EXPECT_TRUE(qntest::RegistryFileBytes().isEmpty());
}

TEST_F(WordAddinRegistry, AWriteRefusedOnAnExistingKeyRaises) {
  // The key exists beforehand, so opening it works and only writing the value is refused; that
  // raises instead of returning false. Starting at 0 makes sure that enabling has something to
  // change.
  WriteInteger(kAddinKey, QStringLiteral("LoadBehavior"), 0);
  const QByteArray before = qntest::RegistryFileBytes();
  {
    qntest::TRegistryWriteBlocker blocked;
    EXPECT_THROW(TZuMsWordUtils::EnableAddin(kProgId), qn::ERegistryException);
  }
  EXPECT_EQ(qntest::RegistryFileBytes(), before);
}

// Word keeps an add-in it disabled itself disabled until "DisabledItems" is
// gone: a key that stays must not end in a success.
TEST_F(WordAddinRegistry, ADisabledItemsKeyTheRegistryCannotDeleteRaises) {
  // Written before the blocker is in place, since preparing the key is a change of the registry as
  // well.
  WriteDisabledItems("16.0");
  const QByteArray before = qntest::RegistryFileBytes();
  {
    qntest::TRegistryWriteBlocker blocked;
    EXPECT_THROW(TZuMsWordUtils::RemoveWordDisabledItemsRegistryEntry(), qn::ERegistryException);
  }
  EXPECT_EQ(qntest::RegistryFileBytes(), before);
  EXPECT_TRUE(qntest::RegistryFileHasKey(DisabledItemsKey("16.0")));
}

TEST_F(WordAddinRegistry, WithNothingToDeleteABlockedRegistryIsNoError) {
  qntest::TRegistryWriteBlocker blocked;
  // Missing keys are skipped, so no change is attempted and the blocked lock file does not matter.
  EXPECT_TRUE(TZuMsWordUtils::RemoveWordDisabledItemsRegistryEntry());
}

}  // namespace
