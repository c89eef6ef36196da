/*
 * Checks date and time conversions, day texts, stopwatch texts, parsing and format patterns. The
 * results depend on the current time, the time zone and the language, so the tests that need them
 * fixed install a scoped zone, a fake clock or a text hook. The zone has to come before a clock
 * that is set from local time.
 */
#include "DateTimeFormatU.h"
#include "FileTestHelpers.h"
#include "ZuDateTimeUtilsU.h"
#include "ZuLangUtilsU.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using U = TZuDateTimeUtils;

// A TDateTime carries no zone, so this serves for local and UTC values alike. Building it as UTC
// keeps the fields exactly as given, even for a local time that daylight saving skips.
TDateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return QDateTimeToDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC));
}

// Local wall-clock time on the fake clock, expressed as the clock's UTC.
std::shared_ptr<qn::TFakeClock> clockAtLocal(int y, int mo, int d, int h, int mi, int s) {
  // The local time is converted with the zone in force at the moment of the call, so a scoped time
  // zone must already be in place.
  return std::make_shared<qn::TFakeClock>(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime).toUTC());
}

TEST(DateTimeUtils, DayOfWeekNumbering) {
  for (int iso = 1; iso <= 7; ++iso) {
    const int delphi = U::ConvertISO860FirstDayOfWeekToDelphi(iso);
    // ISO counts from Monday as 1 to Sunday as 7, Delphi from Sunday as 1 to Saturday as 7. Each
    // day moves up by one, and Sunday wraps to 1.
    EXPECT_EQ(delphi, iso == 7 ? 1 : iso + 1);
    EXPECT_EQ(U::ConvertDelphiFirstDayOfWeekToISO(delphi), iso);
  }
}

TEST(DateTimeUtils, JulianDays) {
  // Day 0 is midnight on 30 December 1899. Julian days begin at noon, hence the half; noon on 1
  // January 2000 is 36526.5 days later, which gives 2451545.
  EXPECT_EQ(DateTimeToJulianDate(0), 2415018.5);
  EXPECT_EQ(JulianDateToDateTime(2415018.5), 0.0);
  EXPECT_EQ(DateTimeToJulianDate(dt(2000, 1, 1, 12)), 2451545.0);

  qntest::TScopedTimeZone tz("Europe/Berlin");
  qn::TScopedClock clock(std::make_shared<qn::TFakeClock>(
      QDateTime(QDate(2026, 7, 15), QTime(9, 41, 27, 123), Qt::UTC)));
  const TDateTime now = Now();
  const TDateTime back = JulianDateToDateTime(DateTimeToJulianDate(now));
  // At this size a double resolves a day only to about 0.04 ms, so the raw values may differ
  // slightly. They are compared as QDateTime, which counts in whole milliseconds.
  EXPECT_EQ(DateTimeToQDateTime(back), DateTimeToQDateTime(now));
  EXPECT_EQ(DateTimeToQDateTime(back).toString("yyyy-MM-dd HH:mm:ss.zzz"), "2026-07-15 11:41:27.123");
}

TEST(DateTimeUtils, SafeJulianDateToDateTime) {
  // A value that no valid row produces, so a fallback cannot be mistaken for a converted date.
  const TDateTime def = 42.5;
  struct Case { double julian; double expected; };
  const Case cases[] = {
      {2415018.5, 0},
      {2451545.0, dt(2000, 1, 1, 12)},
      {DateTimeToJulianDate(MinDateTime), MinDateTime},
      {DateTimeToJulianDate(MinDateTime) - 1, def},
      {DateTimeToJulianDate(dt(9999, 12, 31, 23, 59, 59, 999)), dt(9999, 12, 31, 23, 59, 59, 999)},
      {DateTimeToJulianDate(2958466.0), def},
      {0, def},
      {1e300, def},
      {std::nan(""), def},
  };
  for (const Case& c : cases) EXPECT_EQ(U::SafeJulianDateToDateTime(def, c.julian), c.expected) << c.julian;
  EXPECT_THROW(JulianDateToDateTime(-1), EConvertError);
}

TEST(DateTimeUtils, UtcAndLocalInAPinnedZone) {
  qntest::TScopedTimeZone tz("Europe/Berlin");
  // The first argument chooses what happens on failure: false lets the exception out, true returns
  // 0. Berlin is one hour ahead of UTC in January and two in July.
  EXPECT_EQ(U::UtcToLocal(false, dt(2026, 1, 10, 12)), dt(2026, 1, 10, 13));
  EXPECT_EQ(U::UtcToLocal(false, dt(2026, 7, 10, 12)), dt(2026, 7, 10, 14));
  EXPECT_EQ(U::LocalToUtc(false, dt(2026, 1, 10, 13)), dt(2026, 1, 10, 12));
  EXPECT_EQ(U::LocalToUtc(false, dt(2026, 7, 10, 14, 0, 0, 250)), dt(2026, 7, 10, 12, 0, 0, 250));
  // Here the flag has another meaning: it tells whether the value is UTC at all, and with false
  // the value comes back unchanged.
  EXPECT_EQ(U::UtcToLocalTimeIfItIsUtcTime(true, dt(2026, 1, 10, 12)), dt(2026, 1, 10, 13));
  EXPECT_EQ(U::UtcToLocalTimeIfItIsUtcTime(false, dt(2026, 1, 10, 12)), dt(2026, 1, 10, 12));

  // 02:30 on the last Sunday of March does not exist there.
  EXPECT_THROW(U::LocalToUtc(false, dt(2026, 3, 29, 2, 30)), ELocalTimeInvalid);
  EXPECT_EQ(U::LocalToUtc(true, dt(2026, 3, 29, 2, 30)), 0);
  EXPECT_THROW(U::UtcToLocal(false, std::nan("")), EConvertError);
  EXPECT_EQ(U::UtcToLocal(true, 1e12), 0);

  qn::TScopedClock clock(std::make_shared<qn::TFakeClock>(
      QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC)));  // 02:30 local, the repeated hour
  // Local 02:30 occurs twice that night, at 00:30 and at 01:30 UTC, so UTC worked out from the
  // local time could be an hour off.
  EXPECT_EQ(U::NowUtc(), dt(2026, 10, 25, 0, 30));
  EXPECT_EQ(U::GetDateUtc(), dt(2026, 10, 25));
}

TEST(DateTimeUtils, TodayAndYesterdayAcrossMidnight) {
  // The zones lie on both sides of UTC, so a comparison by UTC date would show. One second past
  // midnight on 2 January in Tokyo is still 1 January in UTC.
  for (const char* zone : {"UTC", "America/New_York", "Asia/Tokyo"}) {
    SCOPED_TRACE(zone);
    qntest::TScopedTimeZone tz(zone);
    auto clock = clockAtLocal(2026, 1, 2, 0, 0, 1);
    qn::TScopedClock scoped(clock);
    const TDateTime lateLastNight = dt(2026, 1, 1, 23, 59, 59);
    EXPECT_TRUE(U::IsYesterday(lateLastNight));
    EXPECT_FALSE(U::IsToday(lateLastNight));
    EXPECT_TRUE(U::IsToday(dt(2026, 1, 2)));
    clock->Advance(qint64(24) * 3600 * 1000);
    EXPECT_FALSE(U::IsYesterday(lateLastNight));
    EXPECT_TRUE(U::IsYesterday(dt(2026, 1, 2, 0, 0, 0)));
  }
}

// The hook receives the name of a text and its default, and returns the default for names it does
// not know.
QString germanDays(const QString& name, const QString& def) {
  if (name == "lngToday") return "Heute";
  if (name == "lngYesterday") return "Gestern";
  return def;
}

TEST(DateTimeUtils, UserFriendlyText) {
  qntest::TScopedTimeZone tz("UTC");
  qn::TScopedClock scoped(clockAtLocal(2026, 5, 20, 18, 0, 0));
  // The first argument decides whether seconds are shown.
  EXPECT_EQ(U::DateTimeToUserFriendlyStr(true, dt(2026, 5, 20, 7, 8, 9)), "Today 07:08:09");
  EXPECT_EQ(U::DateTimeToUserFriendlyStr(false, dt(2026, 5, 19, 23, 59, 59)), "Yesterday 23:59");
  const TDateTime older = dt(2026, 5, 18, 13, 14, 15);
  EXPECT_EQ(U::DateTimeToUserFriendlyStr(true, older),
            QLocale().toString(QDate(2026, 5, 18), QLocale::ShortFormat) + " 13:14:15");

  // The hook is global, so the previous one is put back at the end; otherwise later tests would
  // read German texts.
  const TLocalizedTextLookup previous = SetLocalizedTextHook(&germanDays);
  EXPECT_EQ(U::DateTimeToUserFriendlyStr(false, dt(2026, 5, 20, 7, 8)), "Heute 07:08");
  EXPECT_EQ(U::DateTimeToUserFriendlyStr(false, dt(2026, 5, 19, 7, 8)), "Gestern 07:08");
  SetLocalizedTextHook(previous);
}

TEST(DateTimeUtils, StopwatchTexts) {
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  TStopwatch w = TStopwatch::StartNew();
  clock->Advance(1500);
  EXPECT_EQ(U::GetStopWatchEllapsedTimeString(w), "00:00:01:500");
  w.Stop();
  clock->Advance(1000);
  EXPECT_EQ(w.ElapsedMilliseconds(), 1500);
  // Starting again continues the count. The second spent stopped is left out, so 1.5 s plus
  // 1:02:03 gives 1:02:04.5.
  w.Start();
  clock->Advance((3600 + 2 * 60 + 3) * 1000);
  EXPECT_EQ(U::GetStopWatchEllapsedTimeString(w), "01:02:04:500");
  // The last millisecond before a full day, the largest value that still has the plain hour form.
  EXPECT_EQ(U::ElapsedMsToString(86399999), "23:59:59:999");
  // From a day on: the date-and-time text of the elapsed days.
  EXPECT_EQ(U::ElapsedMsToString(qint64(25) * 3600 * 1000), DateTimeToStr(25.0 / 24));
  EXPECT_TRUE(DateTimeToStr(25.0 / 24).endsWith(" 01:00:00"));
}

TEST(DateTimeUtils, SmallConversions) {
  EXPECT_EQ(U::DateToInteger(dt(2026, 2, 3, 23, 59)), 20260203);
  EXPECT_EQ(U::MilliSecondsToDateTime(43200000), 0.5);
  // The milliseconds are dropped along with the old second, and a second above 59 is held at 59.
  EXPECT_EQ(U::ReplaceSecond(42, dt(2026, 2, 3, 4, 5, 6, 789)), dt(2026, 2, 3, 4, 5, 42));
  EXPECT_EQ(U::ReplaceSecond(99, dt(2026, 2, 3, 4, 5, 6)), dt(2026, 2, 3, 4, 5, 59));
  EXPECT_EQ(U::FormatDateAsFixedWidthString("yyyymmdd", dt(2026, 2, 3)), "20260203");
  EXPECT_EQ(U::FormatDateTimeAsFixedWidthString("yyyy-mm-dd hh:nn:ss.zzz", dt(2026, 2, 3, 4, 5, 6, 7)),
            "2026-02-03 04:05:06.007");
}

TEST(DateTimeUtils, SafeAnyStringToDateTime) {
  const TDateTime def = -1;
  struct Case { QString text; double expected; };
  // A time alone gives only the fraction of a day, with no date added. A month of 13 is refused
  // and not carried into the next year.
  const Case cases[] = {
      {"2026-02-03T04:05:06", dt(2026, 2, 3, 4, 5, 6)},
      {"2026-02-03 04:05", dt(2026, 2, 3, 4, 5)},
      {"2026-02-03", dt(2026, 2, 3)},
      {"  12:30 ", 0.5 + 30.0 / 1440},
      {QLocale().toString(QDate(2026, 2, 3), QLocale::ShortFormat), dt(2026, 2, 3)},
      {"", def},
      {"no date", def},
      {"2026-13-45", def},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(U::SafeAnyStringToDateTime(c.text, def), c.expected) << c.text.toStdString();
}

TEST(DateTimeFormat, RunTimeLibraryPatterns) {
  const TDateTime v = dt(2026, 3, 4, 15, 6, 7, 89);
  struct Case { QString format; QString expected; };
  // Quoted text is copied as it stands. In 'o''clock' the doubled quote ends one quoted run and
  // begins the next, so no apostrophe appears. Hours run to 23 unless the pattern asks for am/pm,
  // which turns 15 into 3.
  const Case cases[] = {
      {"yyyymmddhhnn", "202603041506"},
      {"hh:mm", "15:06"},  // m after an hour is the minute
      {"d/m/yy", "4/3/26"},
      {"'at' hh 'o''clock'", "at 15 oclock"},
      {"h:nn am/pm", "3:06 pm"},
      {"hh:nn:ss:zzz", "15:06:07:089"},
      {"HH:NN:SS", "15:06:07"},
      {"\"year\" yyyy", "year 2026"},
      {"mmmm", QLocale().monthName(3, QLocale::LongFormat)},
      {"dddd", QLocale().dayName(3, QLocale::LongFormat)},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, v), c.expected) << c.format.toStdString();
}

}  // namespace
