/*
 * Checks the date and time helpers of TZuHelper: fixed text formats, parsing, differences,
 * friendly wording, locale formats and file times. Expected values are mostly built with At from
 * plain calendar parts, then compared with what the helper returns or, for file times, reads back
 * from a temporary file. The clock, the default locale, the text hook and the time zone are state
 * shared by the process, so a test that changes one of them puts it back or leaves that to a scope
 * object. S turns UTF-8 literals into QString throughout.
 */
#include "TobrinUtils.h"

#include "DateTimeFormatU.h"
#include "FileTestHelpers.h"
#include "ZuLangUtilsU.h"
#include "clock/Clock.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// The parts are tagged as UTC, so no daylight saving gap can make a combination invalid on the
// machine that runs the tests.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return QDateTimeToDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC));
}

// Pins the clock to a local time.
class TScopedNow {
public:
  // The fake clock gets its time before it is installed, so code that asks for the time never sees
  // an unset clock.
  explicit TScopedNow(const QDateTime& now) : FClock(std::make_shared<qn::TFakeClock>()) {
    FClock->SetNow(now);
    FScope = std::make_unique<qn::TScopedClock>(FClock);
  }

private:
  std::shared_ptr<qn::TFakeClock> FClock;
  // Declared after FClock and therefore destroyed first: the scope ends while this object still
  // holds the clock.
  std::unique_ptr<qn::TScopedClock> FScope;
};

}  // namespace

TEST(TZuHelperDates, FixedTexts) {
  const TDateTime v = At(2024, 3, 5, 7, 8, 9);
  EXPECT_EQ(TZuHelper::DateTimeToStr(v), S("2024_03_05_07_08_09"));
  EXPECT_EQ(TZuHelper::DateTimeToUTCString(S("+0100"), v), S("05-Mar-2024 07:08:09 +0100"));
  // An empty zone leaves out the separating space as well, so the text ends with the seconds.
  EXPECT_EQ(TZuHelper::DateTimeToUTCString(QString(), At(2024, 12, 25, 23, 0, 0)), S("25-Dec-2024 23:00:00"));
  // The DOS format counts years from 1980, so 2024 is stored as 44, above four bits of month and
  // five bits of day.
  const quint32 dosDate = (44u << 9) | (3u << 5) | 5u;
  // Seconds are kept in steps of two: 9 / 2 gives 4, and the odd second is lost.
  const quint32 dosTime = (7u << 11) | (8u << 5) | (9u / 2);
  EXPECT_EQ(TZuHelper::DateTimeToZipMasterFileDate(v), dosDate << 16 | dosTime);
  // One day before the DOS range begins the result is 0, not a wrapped year.
  EXPECT_EQ(TZuHelper::DateTimeToZipMasterFileDate(At(1979, 12, 31)), 0u);
}

TEST(TZuHelperDates, StrToDateTimeEdges) {
  EXPECT_EQ(TZuHelper::StrToDateTime(S("2024-03-05 07:08:09")), At(2024, 3, 5, 7, 8, 9));
  // This is day zero of TDateTime, so 0.0 is a valid result and cannot stand for a failure; bad
  // input throws instead.
  EXPECT_EQ(TZuHelper::StrToDateTime(S("1899-12-30 00:00:00")), 0.0);
  EXPECT_EQ(TZuHelper::StrToDateTime(S("2024/03/05T07.08.09")), At(2024, 3, 5, 7, 8, 9));  // read by position
  // One character short, one too many, empty, month 13, 30 February, letters for the year, and
  // hour 24. The length has to match exactly, and the parts have to form a real date and time.
  for (const char* bad : {"2024-03-05 07:08:0", "2024-03-05 07:08:090", "", "2024-13-05 07:08:09",
                          "2024-02-30 07:08:09", "abcd-03-05 07:08:09", "2024-03-05 24:00:00"}) {
    // Written out instead of EXPECT_THROW because the message is checked too; it must repeat the
    // rejected text unchanged.
    try {
      TZuHelper::StrToDateTime(S(bad));
      ADD_FAILURE() << "no exception for " << bad;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), S("wrong date time AnsiString: ") + S(bad));
    }
  }
}

TEST(TZuHelperDates, StrToTimeTable) {
  struct TCase {
    const char* Text;
    bool Result;
    int Hour, Minute;
  };
  // Values outside the range are clamped: "25:70" becomes 23:59 and "-3:-1" becomes 0:00. A part
  // that is missing or no number counts as 0, as in "12:" and "x:5". Blank text is the case that
  // returns false, and it still sets both outputs to 0.
  const TCase cases[] = {
      {"25:70", true, 23, 59}, {"", false, 0, 0},   {"   ", false, 0, 0}, {" 7 ", true, 7, 0},
      {"x:5", true, 0, 5},     {"12:", true, 12, 0}, {"-3:-1", true, 0, 0}, {"08:30", true, 8, 30},
  };
  for (const TCase& c : cases) {
    // -1 is no expected result, so a call that leaves an output untouched is noticed.
    int h = -1, m = -1;
    EXPECT_EQ(TZuHelper::StrToTime(S(c.Text), h, m), c.Result) << c.Text;
    EXPECT_EQ(h, c.Hour) << c.Text;
    EXPECT_EQ(m, c.Minute) << c.Text;
  }
}

TEST(TZuHelperDates, TimeDifferences) {
  const TDateTime a = At(2024, 3, 5, 10, 0, 0);
  const TDateTime b = At(2024, 3, 6, 12, 3, 4, 500);
  const TTimeDiff expected{1, 2, 3, 4, 500};
  EXPECT_EQ(TZuHelper::GetTimeDiff(b, a), expected);
  // The order of the arguments does not matter; the difference has no sign.
  EXPECT_EQ(TZuHelper::GetTimeDiff(a, b), expected);
  EXPECT_EQ(TZuHelper::GetTimeDiffStr(At(2024, 3, 5, 11, 2, 3), a), S("01:02:03"));
  // Days are folded into the hours: from 10:00 to 11:00 on the next day is 25 hours, not
  // "01:00:00".
  EXPECT_EQ(TZuHelper::GetTimeDiffStr(a, At(2024, 3, 6, 11, 0, 0)), S("25:00:00"));
  // Before 1899 the fraction counts forward from the day's start.
  EXPECT_EQ(TZuHelper::GetTimeDiff(At(1899, 12, 29, 18, 0), At(1899, 12, 29, 6, 0)), (TTimeDiff{0, 12, 0, 0, 0}));
}

TEST(TZuHelperDates, StartOfTheQuarter) {
  // The month goes back to the first one of its quarter, the day is kept and the time is dropped.
  // Where that month is shorter, the day is cut to its last: 31 May gives 30 April, while 31
  // August can stay the 31st in July.
  EXPECT_EQ(TZuHelper::StartOfTheQuarter(At(2024, 5, 31, 14, 0)), At(2024, 4, 30));
  EXPECT_EQ(TZuHelper::StartOfTheQuarter(At(2024, 2, 15)), At(2024, 1, 15));
  EXPECT_EQ(TZuHelper::StartOfTheQuarter(At(2024, 8, 31)), At(2024, 7, 31));
  EXPECT_EQ(TZuHelper::StartOfTheQuarter(At(2024, 12, 31)), At(2024, 10, 31));
}

TEST(TZuHelperDates, FriendlyTextsOnTheFakeClock) {
  // One second past midnight: lastNight is two seconds earlier and must still count as yesterday,
  // so the calendar day decides and not the hours passed.
  TScopedNow now(QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1), Qt::LocalTime));
  const TDateTime lastNight = At(2024, 3, 4, 23, 59, 59);
  const TDateTime today = At(2024, 3, 5, 9, 30);
  const TDateTime older = At(2024, 3, 2, 9, 30);
  EXPECT_TRUE(TZuHelper::IsToday(today));
  EXPECT_TRUE(TZuHelper::IsYesterday(lastNight));
  EXPECT_FALSE(TZuHelper::IsToday(lastNight));
  // The time part is built with the same "t" format, so the expectation holds under whatever
  // locale the tests run.
  EXPECT_EQ(TZuHelper::DateTimeToFriendlyStr(today), S("Today ") + FormatDateTime(S("t"), today));
  EXPECT_EQ(TZuHelper::DateTimeToFriendlyStr(lastNight), S("Yesterday ") + FormatDateTime(S("t"), lastNight));
  EXPECT_EQ(TZuHelper::DateTimeToFriendlyStr(older), ShortDateText(older) + S(" ") + FormatDateTime(S("t"), older));
  // A language that leaves the word empty still says something.
  const TLocalizedTextLookup previous =
      SetLocalizedTextHook([](const QString&, const QString&) { return QString(); });
  EXPECT_EQ(TZuHelper::DateTimeToFriendlyStr(today), S("Today ") + FormatDateTime(S("t"), today));
  // The hook is global. The check above is an EXPECT, which does not leave the test, so this line
  // is reached even when it fails.
  SetLocalizedTextHook(previous);
}

TEST(TZuHelperDates, LocaleFormats) {
  const TDateTime v = At(2024, 11, 5);
  EXPECT_EQ(FormatDateTime(TZuHelper::GetCurrThreadShortDateFmt(), v), ShortDateText(v));
  // A default-constructed QLocale takes the current default, which the last line of the test sets
  // again.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(TZuHelper::GetUserDefaultMeasureUnit(), 2);
  EXPECT_EQ(FormatDateTime(TZuHelper::GetCurrThreadShortDateFmt(), v), ShortDateText(v));
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(TZuHelper::GetUserDefaultMeasureUnit(), 1);
  EXPECT_EQ(FormatDateTime(TZuHelper::GetCurrThreadShortDateFmt(), v), ShortDateText(v));
  QLocale::setDefault(previous);
}

TEST(TZuHelperDates, FileTimesInLocalTime) {
  // A fixed zone makes the expected hours certain: Berlin is two hours ahead of UTC in July and
  // one in January. The offset must come from the date given, not from today's.
  qntest::TScopedTimeZone zone("Europe/Berlin");
  EXPECT_EQ(TZuHelper::GMTToLocalTime(At(2024, 7, 1, 12, 0)), At(2024, 7, 1, 14, 0));
  EXPECT_EQ(TZuHelper::GMTToLocalTime(At(2024, 1, 1, 12, 0)), At(2024, 1, 1, 13, 0));
  // 1e10 days lies millions of years ahead and has to throw instead of giving some wrong date.
  EXPECT_THROW(TZuHelper::GMTToLocalTime(1e10), EConvertError);

  QTemporaryDir dir;
  const QString file = qntest::WriteFile(dir.filePath(S("f.txt")), "x");
  const TDateTime when = At(2023, 6, 15, 10, 20, 30, 400);
  ASSERT_TRUE(TZuHelper::SetFileModifedTime(file, when));
  // The tolerance is one millisecond as a fraction of a day, since a time stored as a double
  // seldom compares exactly.
  EXPECT_NEAR(TZuHelper::GetFileModifedTime(file), when, 1.0 / MSecsPerDay);
  TDateTime created = 0, modified = 0, accessed = 0;
  ASSERT_TRUE(TZuHelper::GetFileLocalTimes(file, created, modified, accessed));
  EXPECT_NEAR(modified, when, 1.0 / MSecsPerDay);
  TDateTime utcCreated = 0, utcModified = 0, utcAccessed = 0;
  ASSERT_TRUE(TZuHelper::GetFileUTCTimes(file, utcCreated, utcModified, utcAccessed));
  // The same moment in UTC: 10:20 in Berlin's summer time is 08:20.
  EXPECT_NEAR(utcModified, At(2023, 6, 15, 8, 20, 30, 400), 1.0 / MSecsPerDay);

  // For a missing file the reader gives 0.0 and the other calls give false; none of them throws.
  EXPECT_EQ(TZuHelper::GetFileModifedTime(dir.filePath(S("missing"))), 0.0);
  EXPECT_FALSE(TZuHelper::SetFileModifedTime(dir.filePath(S("missing")), when));
  EXPECT_FALSE(TZuHelper::GetFileLocalTimes(dir.filePath(S("missing")), created, modified, accessed));
}
