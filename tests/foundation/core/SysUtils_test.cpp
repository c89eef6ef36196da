/*
 * Checks the Delphi-style runtime routines: text formatting, exceptions, dates and path handling.
 * Formatting is tested with tables of patterns, arguments and expected texts, where the table of
 * bad patterns leaves the expected text null because each row must raise. The date tests convert
 * in both directions around the epoch, where negative values follow a rule of their own. The rest
 * compare single calls with fixed results.
 */
#include "SysUtilsU.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FormatCase {
  const char* pattern;
  std::vector<TVarRec> args;
  const char* expected;
};

// The braced lists have a length fixed in the source, so the vector is unpacked according to its
// size. Arguments after the third are not passed on; a longer row needs another case here.
QString run(const char* pattern, const std::vector<TVarRec>& args) {
  switch (args.size()) {
    case 0: return Format(QString::fromUtf8(pattern));
    case 1: return Format(QString::fromUtf8(pattern), {args[0]});
    case 2: return Format(QString::fromUtf8(pattern), {args[0], args[1]});
    default: return Format(QString::fromUtf8(pattern), {args[0], args[1], args[2]});
  }
}

TEST(Format, Conversions) {
  // Some rows fix less obvious rules: %x shows -1 as 32 bits, 2.25 with one decimal rounds its
  // half up to 2.3, a star takes the width from the argument before the value, and 1: or 0: picks
  // an argument by its index.
  const std::vector<FormatCase> cases = {
      {"plain", {}, "plain"},
      {"100%%", {}, "100%"},
      {"%s: %s", {"EAbort", "stop"}, "EAbort: stop"},
      {"%d files", {42}, "42 files"},
      {"%d", {-7}, "-7"},
      {"%.4d", {7}, "0007"},
      {"%5d|%-5d|", {12, 34}, "   12|34   |"},
      {"%x", {255}, "FF"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%u", {3000000000u}, "3000000000"},
      {"%f", {1.5}, "1.50"},
      {"%.1f", {2.25}, "2.3"},
      {"%.0f", {3.7}, "4"},
      {"%n", {1234567.891}, "1,234,567.89"},
      {"%e", {12345.0}, "1.23450000000000E+004"},
      {"%g", {0.5}, "0.5"},
      {"%.3s", {"abcdef"}, "abc"},
      {"%1:s-%0:s", {"a", "b"}, "b-a"},
      {"%*d", {4, 7}, "   7"},
      {"Expected Step code: %d", {101}, "Expected Step code: 101"},
      {"%s (%f) %s", {"Word 2016", 16.0, "64-Bit"}, "Word 2016 (16.00) 64-Bit"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(run(c.pattern, c.args), QString::fromUtf8(c.expected)) << c.pattern;
}

TEST(Format, BadPatternsRaiseConvertError) {
  const std::vector<FormatCase> cases = {
      {"%d", {}, nullptr},            // missing argument
      {"%d and %d", {1}, nullptr},    // one short
      {"%d", {"text"}, nullptr},      // wrong kind
      {"%s", {5}, nullptr},
      {"%f", {5}, nullptr},           // Delphi refuses integers for %f
      {"%q", {1}, nullptr},           // unknown type
      {"trailing %", {}, nullptr},
      {"%5:s", {"a"}, nullptr},       // index past the arguments
      {"%*d", {2000000, 1}, nullptr},  // a width no text needs
      {"%.*f", {-2000000, 1.5}, nullptr},
  };
  for (const auto& c : cases) {
    try {
      run(c.pattern, c.args);
      // Records the failure without leaving the loop, so the remaining patterns are still tried.
      ADD_FAILURE() << "no exception for " << c.pattern;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.ClassName(), "EConvertError");
      // The message has to quote the pattern, which lets a reader find the faulty call.
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.pattern))) << e.what();
    }
  }
}

TEST(FormatUTF8, PlaceholdersTakeArgumentsInOrder) {
  EXPECT_EQ(FormatUTF8("[%] %", {"EAbort", "stop"}), "[EAbort] stop");
  EXPECT_EQ(FormatUTF8("id=% n=%", {7, 2.5}), "id=7 n=2.5");
  // Unlike Format, a placeholder without an argument does not raise; it leaves nothing in the
  // text.
  EXPECT_EQ(FormatUTF8("a % b %", {"x"}), "a x b ");
  EXPECT_EQ(FormatUTF8("%", {true}), "True");
}

TEST(Exceptions, ClassNamesSurviveCopiesAndClones) {
  try {
    throw EOSError("denied", 13);
  } catch (const Exception& e) {
    EXPECT_EQ(e.ClassName(), "EOSError");
    // Cloning through a base reference must keep the derived type. The clone belongs to the
    // caller, hence the owning pointer.
    std::unique_ptr<Exception> copy(e.Clone());
    EXPECT_EQ(copy->ClassName(), "EOSError");
    EXPECT_EQ(copy->Message(), "denied");
    // Throwing the copy through its base pointer must still give the derived type, or a handler
    // for EOSError would miss it.
    EXPECT_THROW(copy->Raise(), EOSError);
  }
  EXPECT_THROW(Abort(), EAbort);
  // A standard exception is named by the common base and not by its own class.
  EXPECT_EQ(ExceptionClassName(std::runtime_error("x")), "std::exception");
  EXPECT_EQ(ExceptionMessage(EConvertError("bad")), "bad");
}

TEST(DateTime, DelphiEpochAndNegativeDates) {
  // The fraction is a time of day that runs forward even when the value is negative: -1.25 is one
  // day before the epoch, 29 December, plus a quarter of a day, so 06:00.
  struct Case { double value; QDateTime expected; } cases[] = {
      {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
      {1.25, QDateTime(QDate(1899, 12, 31), QTime(6, 0))},
      {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
      {46022.5, QDateTime(QDate(2025, 12, 31), QTime(12, 0))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateTimeToQDateTime(c.value), c.expected) << c.value;
    EXPECT_DOUBLE_EQ(QDateTimeToDateTime(c.expected), c.value);
  }
  // Julian days begin at noon, so midnight on 30 December 1899 ends in .5.
  EXPECT_DOUBLE_EQ(0.0 + JulianDayOfDelphiEpoch, 2415018.5);
  // A time that rounds up to midnight belongs to the next calendar day, on
  // both sides of the epoch.
  EXPECT_EQ(DateTimeToQDateTime(0.9999999999999), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
  // Day -1 is 29 December; its fraction rounds to 24:00, which is midnight on the 30th and not on
  // the 28th.
  EXPECT_EQ(DateTimeToQDateTime(-1.9999999999999), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST(PathRoutines, SplitAndJoin) {
  EXPECT_EQ(ExtractFileName("/a/b/c.txt"), "c.txt");
  EXPECT_EQ(ExtractFilePath("/a/b/c.txt"), "/a/b/");
  EXPECT_EQ(ExtractFileDir("/a/b/c.txt"), "/a/b");
  // The dot belongs to a folder name, so the file itself has no extension.
  EXPECT_EQ(ExtractFileExt("/x/a.txt.d/a"), "");
  EXPECT_EQ(ExtractFileExt("/x/a.tar.gz"), ".gz");
  EXPECT_EQ(ChangeFileExt("/x/a.b/c.doc", ".docx"), "/x/a.b/c.docx");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/x"), "/x/");
  // Removes both trailing delimiters, not just the last one.
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/x//"), "/x");
  EXPECT_THROW(StrToInt("12a"), EConvertError);
  EXPECT_EQ(StrToIntDef("12a", 5), 5);
}

}  // namespace
