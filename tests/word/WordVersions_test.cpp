// Versions, names, file types, heading styles and the installed program's
// bitness: the parts of the Word helpers that are plain decisions.
#include "MockWordApp.h"
#include "WordHelperU.h"
#include "ZuMsOfficeUtilsU.h"
#include "ZuRegistryUtilsU.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wordtest;
using testing::Return;
using testing::Throw;

namespace {

// Checks the decisions the Word helpers base on a version number, a file extension, a heading
// level or a program file. Mostly tables of cases are run through static helpers, with MockApp
// standing in for a Word that reports a given version. AppWithConverters adds a fixed converter
// list for the extension tests, and LocaleGuard switches the default locale for one scope. The
// last test writes small files and registers them one after another, so it changes the registry
// store shared with other tests.
class LocaleGuard {
public:
  explicit LocaleGuard(const QLocale& l) { QLocale::setDefault(l); }
  ~LocaleGuard() { QLocale::setDefault(FPrev); }

private:
  // Initialised before the constructor body runs, so it holds the old default by the time
  // setDefault replaces it. Moving this into the body after that call would save the new locale
  // instead.
  QLocale FPrev = QLocale();
};

TEST(WordVersions, VersionTextIsReadWithAFullStopWhateverTheUsersSeparator) {
  LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
  // Without a comma as separator the cases below would prove nothing about the locale, so the test
  // stops here.
  ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
  // Blanks around the number are accepted. Text that is no number gives -1, and so does "16,0",
  // although the user's locale would read it as sixteen.
  struct Case {
    const char* text;
    float expected;
  } cases[] = {{"16.0", 16.0f}, {"11.0", 11.0f}, {"14.5", 14.5f}, {" 12.0 ", 12.0f},
               {"abc", -1.0f},  {"", -1.0f},      {"16,0", -1.0f}};
  for (const auto& c : cases) {
    EXPECT_EQ(TMSWordHelper::GetWordVer(QString::fromLatin1(c.text)), c.expected) << c.text;
    // Both helpers must give the same answer for every text.
    EXPECT_EQ(TMSWordHelper::ParseWordVerNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
  }
}

TEST(WordVersions, VersionNamesGoByTheMajorVersion) {
  // The fraction is cut off, not rounded: 16.9 is still Word 2016 and 17.5 is shown as (17). 13
  // has no name of its own and gets the general one with its number.
  struct Case {
    float version;
    const char* name;
  } cases[] = {{9, "Word 2000"},          {10, "Word 2002"},
               {11, "Word 2003"},         {12, "Word 2007"},
               {13, "Word 2019 or Above (13)"},
               {14, "Word 2010"},         {15, "Word 2013"},
               {16, "Word 2016"},         {16.9f, "Word 2016"},
               {17.5f, "Word 2019 or Above (17)"}};
  for (const auto& c : cases)
    EXPECT_EQ(TMSWordHelper::VersionNumToVersionName(c.version), QString::fromLatin1(c.name)) << c.version;
}

TEST(WordVersions, ReadableVersionKnowsOnlyTheOlderWords) {
  // Versions 15 and 16 are unknown here although VersionNumToVersionName has names for them, so
  // the two helpers cannot replace each other.
  struct Case {
    const char* version;
    const char* name;
  } cases[] = {{"9.0", "Word 2000"}, {"11.0", "Word 2003"},       {"14.0", "Word 2010"},
               {"15.0", "Unknown version"}, {"16.0", "Unknown version"}};
  for (const auto& c : cases)
    EXPECT_EQ(TMSWordHelper::GetWordReadableVersion(MockApp(QString::fromLatin1(c.version))),
              QString::fromLatin1(c.name))
        << c.version;
}

TEST(WordVersions, VersionTestsCompareTheNumber) {
  // Each row sits at or next to a limit. The "greater than" tests leave out the version they name:
  // 15.0 is Word 2013 itself and so is not above 2013.
  struct Case {
    const char* version;
    bool is2003, is2003OrAbove, is2007OrAbove, above2010, above2013;
  } cases[] = {{"10.0", false, false, false, false, false},
               {"11.0", true, true, false, false, false},
               {"12.0", false, true, true, false, false},
               {"15.0", false, true, true, true, false},
               {"16.0", false, true, true, true, true}};
  for (const auto& c : cases) {
    auto app = MockApp(QString::fromLatin1(c.version));
    EXPECT_EQ(TMSWordHelper::IsWord2003(app), c.is2003) << c.version;
    EXPECT_EQ(TMSWordHelper::IsWord2003OrAbove(app), c.is2003OrAbove) << c.version;
    EXPECT_EQ(TMSWordHelper::IsWord2007OrAbove(app), c.is2007OrAbove) << c.version;
    EXPECT_EQ(TMSWordHelper::IsGreaterThanWord2010(app), c.above2010) << c.version;
    EXPECT_EQ(TMSWordHelper::IsGreaterThanWord2013(app), c.above2013) << c.version;
  }
}

TEST(WordVersions, AFailingVersionReadCountsAsNewWordOnlyWhereThatIsTheRule) {
  auto app = MockApp(QStringLiteral("16.0"));
  // Replaces the answer MockApp set up, so every read of the version fails.
  ON_CALL(*app, Version())
      .WillByDefault(Throw(word::WordError(word::WordError::CommandFailed, QStringLiteral("busy"))));
  // These two take an unreadable version as a new Word and answer True. The two below let the
  // error through, so their callers have to be ready for it.
  EXPECT_TRUE(TMSWordHelper::IsWord2007OrAbove(app));
  EXPECT_TRUE(TMSWordHelper::IsGreaterThanWord2010(app));
  EXPECT_THROW(TMSWordHelper::IsGreaterThanWord2013(app), EOleException);
  EXPECT_THROW(TMSWordHelper::IsWord2003OrAbove(app), EOleException);
}

TEST(WordVersions, HeadingStylesByLevel) {
  // The style number is -(level + 1): level 1 gives -2 and level 9 gives -10. Level 10 does not
  // continue to -11 but falls back to Normal, which is -1.
  struct Case {
    int level, style;
    const char* name;
  } cases[] = {{0, -1, "Heading 0"}, {1, -2, "Heading 1"}, {5, -6, "Heading 5"},
               {9, -10, "Heading 9"}, {10, -1, "Normal"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TMSWordHelper::GetHeadingStyleByLevel(c.level), c.style) << c.level;
    EXPECT_EQ(TMSWordHelper::GetHeadingStyleNameByLevel(c.level), QString::fromLatin1(c.name)) << c.level;
  }
}

TEST(WordVersions, DefaultExtensionsAndFormatFollowTheVersion) {
  // 11 and 12 lie on either side of the change from the old file formats to the new ones.
  auto w2003 = MockApp(QStringLiteral("11.0"));
  auto w2007 = MockApp(QStringLiteral("12.0"));
  // The flag decides only whether the dot is included.
  EXPECT_EQ(TMSWordHelper::GetWordDocDefaultExt(w2003, true), QStringLiteral(".doc"));
  EXPECT_EQ(TMSWordHelper::GetWordDocDefaultExt(w2003, false), QStringLiteral("doc"));
  EXPECT_EQ(TMSWordHelper::GetWordDocDefaultExt(w2007, true), QStringLiteral(".docx"));
  EXPECT_EQ(TMSWordHelper::GetWordTemplateFileDefaultExt(w2003, true), QStringLiteral(".dot"));
  EXPECT_EQ(TMSWordHelper::GetWordTemplateFileDefaultExt(w2007, false), QStringLiteral("dotx"));
  // 0 is the format that belongs to .doc and 12 the one for .docx, the same numbers the extension
  // lookup below returns.
  EXPECT_EQ(TMSWordHelper::GetWordAPISaveAsFormat_ByCurrWordVer(w2003), 0);
  EXPECT_EQ(TMSWordHelper::GetWordAPISaveAsFormat_ByCurrWordVer(w2007), 12);
}

// Word's converters: "doc" opens only, "odt" opens and saves as 23,
// "htm html" saves only as 8.
std::shared_ptr<testing::NiceMock<MockApplication>> AppWithConverters() {
  auto app = MockApp(QStringLiteral("16.0"));
  // The list is built anew on every call, so no helper sees a collection that another has already
  // walked through.
  ON_CALL(*app, FileConverters()).WillByDefault([] {
    // Each entry holds the extensions separated by blanks, whether it can open, whether it can
    // save, and its save format.
    return std::make_shared<FixedConverters>(std::vector<ConverterSpec>{
        {QStringLiteral("doc"), true, false, 0},
        {QStringLiteral("odt"), true, true, 23},
        {QStringLiteral("htm html"), false, true, 8},
    });
  });
  return app;
}

TEST(WordVersions, SaveFormatByExtension) {
  auto app = AppWithConverters();
  // Case and leading dots do not matter: "ODT" and ".odt" both give 23, and "..html" finds the
  // second word of "htm html". The .doc, .docx, .rtf and .txt rows do not need a converter that
  // saves, and -1 means no format was found.
  struct Case {
    const char* ext;
    int format;
  } cases[] = {{".docx", 12}, {".doc", 0},  {".rtf", 6},  {".RTF", 6},  {".txt", 7},  {".TXT", 7},
               {".odt", 23},  {"ODT", 23},  {"..html", 8}, {".HTM", 8}, {".xyz", -1}, {"", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(TMSWordHelper::GetWordAPISaveAsFormat_ByFileExt(QString::fromLatin1(c.ext), app), c.format) << c.ext;
}

TEST(WordVersions, SupportedFileTypesTakeTheShortcutOnlyForExactSpelling) {
  auto app = AppWithConverters();
  // Unlike the format lookup above, the built-in types are matched with their case: .RTF has a
  // save format there but is not supported here.
  struct Case {
    const char* ext;
    bool open, save;
  } cases[] = {
      {".doc", true, true},    // built-in
      {".DOC", true, false},   // not built-in: the converters decide ("doc" opens only)
      {".RTF", false, false},  // no converter lists rtf
      {".rtf", true, true},   {".txt", true, true}, {".odt", true, true},
      {"html", false, true},  {".xyz", false, false},
  };
  for (const auto& c : cases) {
    // Opening and saving are answered separately, as "html" shows: its converter only saves.
    EXPECT_EQ(TMSWordHelper::CanWordOpenFileType(app, QString::fromLatin1(c.ext)), c.open) << c.ext;
    EXPECT_EQ(TMSWordHelper::CanWordSaveFileType(app, QString::fromLatin1(c.ext)), c.save) << c.ext;
  }
  EXPECT_TRUE(TMSWordHelper::GetWordSupportedFileTypeList(app).isEmpty());
}

TEST(WordVersions, OfficeNames) {
  // The first is the name a COM connection is made with, the second the file name the registry key
  // in the next test is built from.
  EXPECT_EQ(TZuMsOfficeUtils::GetOleServerNameByAppType(oatWord), QStringLiteral("Word.Application"));
  EXPECT_EQ(TZuMsOfficeUtils::GetExeNameByAppType(oatWord), QStringLiteral("winword.exe"));
}

TEST(WordVersions, BitnessOfTheRegisteredProgram) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // 52 bytes is the size of a 32-bit ELF header, so the file is complete as far as a header check
  // goes.
  QByteArray elf32(52, '\0');
  // The literal is split because E is a hex digit and would be read as part of \x7f. The fifth
  // byte is the ELF class, where 1 means 32-bit.
  elf32.replace(0, 5, QByteArray("\x7f" "ELF\x01", 5));
  const QString elf32Path = dir.filePath(QStringLiteral("word32"));
  const QString textPath = dir.filePath(QStringLiteral("notes.txt"));
  const QString shortPath = dir.filePath(QStringLiteral("short"));
  // The third file ends inside the ELF signature, so a reader has to cope with fewer bytes than it
  // asks for.
  for (const auto& [path, bytes] : {std::pair{elf32Path, elf32}, std::pair{textPath, QByteArray("plain text\n")},
                                    std::pair{shortPath, QByteArray("\x7f" "EL")}}) {
    // Closed at the end of each round, which writes the bytes out before any bitness is read.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  const QString key = TZuMsOfficeUtils::AppPathsKey(QStringLiteral("winword.exe"));
  // Has to run before the first SaveStringValue below, while nothing is registered.
  EXPECT_EQ(TZuMsOfficeUtils::GetInstalledOfficeAppBitness(oatWord), bbUnknown);  // no key yet
  // The running test program serves as the 64-bit sample, so this row needs a 64-bit build. A file
  // that is missing and an empty path give Unknown, not an error.
  struct Case {
    QString path;
    TBinaryBitness bitness;
    const char* name;
  } cases[] = {{QCoreApplication::applicationFilePath(), bb64bit, "64-Bit"},
               {elf32Path, bb32bit, "32-Bit"},
               {textPath, bbUnknown, "Unknown"},
               {shortPath, bbUnknown, "Unknown"},
               {dir.filePath(QStringLiteral("missing")), bbUnknown, "Unknown"},
               {QString(), bbUnknown, "Unknown"}};
  for (const auto& c : cases) {
    // Every round overwrites the same value, so the helper must read the registry and the file
    // again each time; a remembered answer would fail in the second row.
    ASSERT_TRUE(TZuRegistryUtils::SaveStringValue(key, QString(), c.path, rrtLocalMachine));
    EXPECT_EQ(TZuMsOfficeUtils::GetInstalledOfficeAppBitness(oatWord), c.bitness) << c.path.toStdString();
    EXPECT_EQ(TZuMsOfficeUtils::GetInstalledOfficeAppBitnessName(oatWord), QString::fromLatin1(c.name));
  }
}

}  // namespace
