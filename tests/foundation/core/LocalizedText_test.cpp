/*
 * Checks how a name becomes a text: lookup in the language manager, formatting with arguments, the
 * replaceable LocalizedTextHook and overrides from a language file. Manager and hook are
 * process-wide, so the fixture loads English before each test, then removes the hook and loads
 * English again to undo what the test set.
 */
#include "LocalizedConstU.h"
#include "ZuLangUtilsDkLangProviderU.h"
#include "ZuLangUtilsU.h"
#include "lang/LangManager.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class LocalizedText : public ::testing::Test {
protected:
  void SetUp() override { TLangManager::Instance().LoadEnglish(); }
  void TearDown() override {
    SetLocalizedTextHook(nullptr);
    TLangManager::Instance().LoadEnglish();
  }
};

TEST_F(LocalizedText, UnknownNameGivesTheFallbackText) {
  EXPECT_EQ(GetLocalizedConst("sNoSuchConstant"), "Can't find language AnsiString for ID sNoSuchConstant");
  EXPECT_EQ(GetLocalizedConst("lngToday"), "Today");
}

TEST_F(LocalizedText, FormatFailuresGiveTheFallbackNeverAPartialText) {
  // With "%d files", 3 gives "3 files", while no argument or the text "three" gives the whole
  // fallback.
  TLangManager::Instance().SetConstant("sXFiles", "%d files");
  EXPECT_EQ(GetLocalizedConstFmt("sXFiles", {3}), "3 files");
  EXPECT_EQ(GetLocalizedConstFmt("sXFiles", {}), "Can't find language AnsiString for ID sXFiles");
  EXPECT_EQ(GetLocalizedConstFmt("sXFiles", {"three"}), "Can't find language AnsiString for ID sXFiles");
  TLangManager::Instance().SetConstant("sBad", "%s %n %d %x");
  EXPECT_EQ(GetLocalizedConstFmt("sBad", {"a"}), "Can't find language AnsiString for ID sBad");
  EXPECT_EQ(GetLocalizedConstFmt("sMissing", {1}), "Can't find language AnsiString for ID sMissing");
}

TEST_F(LocalizedText, HookBeforeAndAfterTheProvider) {
  // Before the provider is installed the hook returns the default text, or the name itself when
  // that is empty.
  EXPECT_EQ(LocalizedTextHook("lngToday", "Today"), "Today");
  EXPECT_EQ(LocalizedTextHook("lngToday", ""), "lngToday");

  InstallDkLangLocalizedTextProvider();
  TLangManager::Instance().SetConstant("lngEmpty", "");
  // A known constant wins even when its text is empty. An unknown one gives the default, or the
  // name after "ERR-" when the default is empty.
  EXPECT_EQ(LocalizedTextHook("lngEmpty", "Default"), "");
  EXPECT_EQ(LocalizedTextHook("lngNope", "Today"), "Today");
  EXPECT_EQ(LocalizedTextHook("lngNope", ""), "ERR-lngNope");
  EXPECT_EQ(LocalizedTextHook("lngAllFiles", "x"), "All Files");
}

TEST_F(LocalizedText, LanguageFileOverridesEnglishAndKeepsTheRest) {
  const QString dir = TLangManager::LanguageFolder();
  QDir().mkpath(dir);
  const QString path = dir + "/Deutsch.lng";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Only entries under [Constants] count, so lngYesterday keeps its English text. The file holds a
  // backslash and an n, which loading turns into a line break.
  f.write("; test\n[Constants]\nlngToday=Heute\nsTwoLines=a\\nb\n[Other]\nlngYesterday=ignored\n");
  f.close();
  ASSERT_TRUE(TLangManager::Instance().LoadLanguageFile(path));
  EXPECT_EQ(GetLocalizedConst("lngToday"), "Heute");
  EXPECT_EQ(GetLocalizedConst("sTwoLines"), "a\nb");
  EXPECT_EQ(GetLocalizedConst("lngYesterday"), "Yesterday");
  EXPECT_FALSE(TLangManager::Instance().LoadLanguageFile(dir + "/missing.lng"));
}

}  // namespace
