// Date-time conversions and texts: Julian day numbers (the project files
// store dates as REAL Julian days), UTC and local time, relative days
// ("Today", "Yesterday"), fixed-width texts. All on TDateTime (days since
// 1899-12-30) and the injectable clock.
#pragma once

#include "StopwatchU.h"
#include "SysUtilsU.h"

// A local time that does not exist (it falls in the hour skipped when
// daylight-saving time starts).
QN_DECLARE_EXCEPTION(ELocalTimeInvalid, EArgumentException)

// The range of TDateTime: 0001-01-01 00:00 to 9999-12-31 23:59:59.999.
constexpr TDateTime MinDateTime = -693593.0;
constexpr TDateTime MaxDateTime = 2958465.99999999;

// TDateTime + 2415018.5.
double DateTimeToJulianDate(TDateTime value);
// False when the Julian day lies outside the range of TDateTime (or is not a
// number).
bool TryJulianDateToDateTime(double julianDate, TDateTime& value);
// Raises EConvertError "Invalid Julian date" outside the range.
TDateTime JulianDateToDateTime(double julianDate);

class TZuDateTimeUtils {
public:
  // ISO counts Monday 1 .. Sunday 7, the run-time library Sunday 1 .. Saturday 7.
  static int ConvertISO860FirstDayOfWeekToDelphi(int aIsoDay);
  static int ConvertDelphiFirstDayOfWeekToISO(int aDelphiDay);

  // The local time of a UTC time in the system's time zone. A value that is
  // not a date-time raises EConvertError, or gives 0 with aSuppressErrors.
  static TDateTime UtcToLocal(bool aSuppressErrors, TDateTime aUtcTime);
  static TDateTime UtcToLocalTimeIfItIsUtcTime(bool aIsUtcTime, TDateTime aDateTime);
  // The local time minus the zone's UTC offset at that local time (whole
  // seconds). A local time in the skipped daylight-saving hour raises
  // ELocalTimeInvalid, or gives 0 with aSuppressErrors.
  static TDateTime LocalToUtc(bool aSuppressErrors, TDateTime aLocalTime);
  // The current UTC time, straight from the clock (also right in the hour
  // that repeats when daylight-saving time ends).
  static TDateTime NowUtc();
  static TDateTime GetDateUtc();  // NowUtc at 00:00

  // The whole-day part equals today's local date, or the day before.
  static bool IsToday(TDateTime aDateTime);
  static bool IsYesterday(TDateTime aDateTime);
  // "Today" / "Yesterday" (localized; the English word when the language
  // gives an empty text) or the short date.
  static QString UserFriendlyDayText(TDateTime aDateTime);
  // "Today" / "Yesterday" (localized) or the short date; a blank; the time
  // as "hh:nn:ss" with seconds, "hh:nn" without.
  static QString DateTimeToUserFriendlyStr(bool aIncludeSeconds, TDateTime aDateTime);

  static TDateTime MilliSecondsToDateTime(qint64 aMilliSeconds);
  // The text read as a date-time (ISO 8601, the locale's short and long
  // formats, "yyyy-mm-dd hh:nn[:ss]", a time alone); aDefaultValue when it
  // is none of these.
  static TDateTime SafeAnyStringToDateTime(const QString& aText, TDateTime aDefaultValue);
  // "hh:nn:ss:zzz" below 24 hours; from 24 hours on DateTimeToStr of the
  // elapsed days.
  static QString GetStopWatchEllapsedTimeString(const TStopwatch& aStopwatch);
  static QString ElapsedMsToString(qint64 aElapsedMs);
  static QString FormatDateAsFixedWidthString(const QString& aFormat, TDateTime aDateTime);
  static QString FormatDateTimeAsFixedWidthString(const QString& aFormat, TDateTime aDateTime);
  // year * 10000 + month * 100 + day.
  static int DateToInteger(TDateTime aDate);
  // The date-time of the Julian day; aDefaultDateTime outside the range.
  static TDateTime SafeJulianDateToDateTime(TDateTime aDefaultDateTime, double aJulianDateTime);
  // Year, month, day, hour and minute kept; the second set to aSecond
  // (clamped to 0..59), milliseconds 0.
  static TDateTime ReplaceSecond(int aSecond, TDateTime aDateTime);
};
