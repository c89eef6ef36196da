/*
 * Feeds short literal inputs to the string helpers and compares the whole result, mostly through
 * tables walked by one loop. The replace table goes through FastStringReplace, and FindMatches is
 * checked on its own for the positions at which matches start. Replace texts are decoded from
 * UTF-8 before the call, so positions and lengths count UTF-16 units, not bytes. The tests share
 * no state and can run in any order.
 */
#include "ZuStrUtils.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One replace call with its expected result. The strings are UTF-8 literals, so the table owns
// nothing.
struct TReplaceCase {
  const char* s;
  const char* oldPattern;
  const char* newPattern;
  TReplaceFlags flags;
  const char* expected;
};

TEST(FastStringReplace, Table) {
  const TReplaceFlags all = rfReplaceAll;
  const TReplaceFlags ci = rfIgnoreCase;
  const TReplaceFlags allCi = rfReplaceAll | rfIgnoreCase;
  // Default-constructed flags are empty: case matters and only the first match is replaced.
  const TReplaceFlags none;
  // In "aXbxc" the pattern "x" matches at 1 and 3 without case, but only at 3 with case. That is
  // why none and all give the same "aXbyyc", while ci alone stops after the capital X.
  const std::vector<TReplaceCase> cases = {
      {"aXbxc", "x", "yy", allCi, "ayybyyc"},
      {"aXbxc", "x", "yy", ci, "ayybxc"},
      {"aXbxc", "x", "yy", none, "aXbyyc"},
      {"aXbxc", "x", "yy", all, "aXbyyc"},
      {"aXbxc", "X", "y", allCi, "aybyc"},          // equal lengths: overwritten in place
      {"", "x", "y", allCi, ""},
      {"abc", "", "y", allCi, "abc"},                // an empty pattern never matches
      {"abc", "abcd", "y", allCi, "abc"},
      {"abc", "z", "y", allCi, "abc"},
      {"aaaa", "aa", "b", all, "bb"},                // matches never overlap
      {"aaa", "aa", "b", all, "ba"},
      {"abab", "ab", "", all, ""},
      {"x1y1z", "1", "22", allCi, "x22y22z"},        // digits-only pattern
      {"ß1ß2", "2", "-", ci, "ß1ß-"},                // the text itself is searched, positions stay
      {"ßaßA", "a", "bb", allCi, "ßbbßbb"},          // "ß" upper-cases to two letters: nothing shifts
      {"Straße und STRASSE", "strasse", "Weg", allCi, "Straße und Weg"},
      {"ẞ und ß", "ß", "ss", allCi, "ss und ss"},    // capital and small sharp s are one letter
      {"Äpfel äpfel", "ÄPFEL", "Birnen", allCi, "Birnen Birnen"},
      {"path\\to\\file", "\\", "/", all, "path/to/file"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FastStringReplace(QString::fromUtf8(c.s), QString::fromUtf8(c.oldPattern),
                                QString::fromUtf8(c.newPattern), c.flags),
              QString::fromUtf8(c.expected))
        << c.s << " / " << c.oldPattern;
}

TEST(FastStringReplace, Wrappers) {
  // ReplaceAllStr respects case and leaves the X; ReplaceAllText ignores it.
  EXPECT_EQ(ReplaceAllStr("aXbxc", "x", "-"), "aXb-c");
  EXPECT_EQ(ReplaceAllText("aXbxc", "x", "-"), "a-b-c");
}

TEST(FindMatches, PositionsReferToTheOriginalText) {
  // Each "ß" is one unit here, so the hits are 1, 3 and 4. Searching an upper-cased copy,
  // "SSASSAA", would give 2, 5 and 6 instead.
  EXPECT_EQ(FindMatches(QString::fromUtf8("ßaßAa"), "A", rfReplaceAll | rfIgnoreCase), (QList<qsizetype>{1, 3, 4}));
  // After the hit at 0 the search resumes at 2, so the overlapping one at 1 is not reported.
  EXPECT_EQ(FindMatches("aaaa", "aa", rfReplaceAll), (QList<qsizetype>{0, 2}));
  EXPECT_EQ(FindMatches("aaaa", "aa", {}), (QList<qsizetype>{0}));
  EXPECT_TRUE(FindMatches("aaaa", "", rfReplaceAll).isEmpty());
}

TEST(StripControlChars, FlagsDecideTabAndLineBreaks) {
  // The bell, the backspace and 0x1F go whatever the flags say. The first flag adds the tab, the
  // second adds CR and LF.
  const QString s = QStringLiteral("a\tb\rc\nd\ae\bf\x1fg h");
  EXPECT_EQ(StripControlChars(s, false, false), "a\tb\rc\ndefg h");
  EXPECT_EQ(StripControlChars(s, true, false), "ab\rc\ndefg h");
  EXPECT_EQ(StripControlChars(s, false, true), "a\tbcdefg h");
  EXPECT_EQ(StripControlChars(s, true, true), "abcdefg h");
  EXPECT_EQ(StripControlChars(QString::fromUtf8("é€"), true, true), QString::fromUtf8("é€"));
}

TEST(StringRoutines, SmallHelpers) {
  // Positions are 1-based and 0 means not found: the last "ab" in "abcab" starts at index 3, so 4
  // is expected. An empty search text also gives 0.
  struct { const char* sub; const char* s; int pos; } lastPos[] = {
      {"ab", "abcab", 4}, {"a", "a", 1}, {"", "abc", 0}, {"x", "abc", 0}, {"abcd", "abc", 0}, {"c", "abc", 3},
  };
  for (const auto& c : lastPos) EXPECT_EQ(LastPos(c.sub, c.s), c.pos) << c.sub << " in " << c.s;

  EXPECT_EQ(RemoveSuffix("report.txt", ".txt"), "report");
  EXPECT_EQ(RemoveSuffix("report.TXT", ".txt"), "report.TXT");
  // Only one suffix is taken off, even where the separator occurs earlier in the text.
  EXPECT_EQ(RemoveSuffix("a, b, ", ", "), "a, b");
  EXPECT_EQ(DeleteLastChars("abcdef", 2), "abcd");
  EXPECT_EQ(DeleteLastChars("ab", 2), "");
  // A count above the length leaves the text whole instead of emptying it; a negative count also
  // changes nothing.
  EXPECT_EQ(DeleteLastChars("ab", 3), "ab");
  EXPECT_EQ(DeleteLastChars("ab", -1), "ab");
  EXPECT_EQ(AddWithSeparator("a", "b", "; "), "a; b");
  EXPECT_EQ(AddWithSeparator("", "b", "; "), "b");
  EXPECT_EQ(JoinStrings({"a", "b", "c"}, ", "), "a, b, c");
  // Empty elements are kept, so the separator before the last one remains.
  EXPECT_EQ(JoinStrings({"a", ""}, ","), "a,");
  EXPECT_EQ(JoinStrings({}, ","), "");
}

TEST(StringRoutines, NewGuidStrIsInRegistryForm) {
  const QRegularExpression braced(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
  const QRegularExpression bare(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
  const QString a = NewGuidStr();
  EXPECT_TRUE(braced.match(a).hasMatch()) << a.toStdString();
  EXPECT_TRUE(bare.match(NewGuidStr(true)).hasMatch());
  EXPECT_NE(a, NewGuidStr());
}

TEST(StringRoutines, ExceptionAndBitnessTexts) {
  EXPECT_EQ(ExceptionToStr(EConvertError("bad value")), "EConvertError: bad value");
  // A standard exception is reported under the base name std::exception, not under its own class.
  EXPECT_EQ(ExceptionToStr(std::runtime_error("x")), "std::exception: x");
  EXPECT_EQ(BinaryBitnessToStr(bbUnknown), "Unknown");
  EXPECT_EQ(BinaryBitnessToStr(bb32bit), "32-Bit");
  EXPECT_EQ(BinaryBitnessToStr(bb64bit), "64-Bit");
}

}  // namespace
