/*
 * Converts date values, counted in days with the time of day as the fraction, to and from Julian
 * dates, UTC, local time, text and integers. Calendar fields are worked on in QDateTime values
 * marked as UTC, so that no zone shift gets in; UtcToLocal and LocalToUtc apply the local offset.
 * Both check the range first and either throw or, with errors suppressed, return 0. The current
 * UTC time comes from the injectable clock.
 */
#include "ZuDateTimeUtilsU.h"

#include "DateTimeFormatU.h"
#include "ZuLangUtilsU.h"
#include "clock/Clock.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

double DateTimeToJulianDate(TDateTime value) { return value + JulianDayOfDelphiEpoch; }

bool TryJulianDateToDateTime(double julianDate, TDateTime& value) {
  const double dt = julianDate - JulianDayOfDelphiEpoch;
  // The upper bound is the start of the day after the last one, so every time on the last day is
  // accepted. On failure value is left untouched.
  if (!std::isfinite(dt) || dt < MinDateTime || dt >= std::floor(MaxDateTime) + 1) return false;
  // Back to whole milliseconds, so that a stored date reads back as written,
  // in every time zone: no local-time conversion on the way.
  value = RoundDateTimeToMSecs(dt);
  return true;
}

TDateTime JulianDateToDateTime(double julianDate) {
  TDateTime v = 0;
  if (!TryJulianDateToDateTime(julianDate, v))
    throw EConvertError(QStringLiteral("Invalid Julian date"));
  return v;
}

namespace {

bool inRange(TDateTime v) { return std::isfinite(v) && v >= MinDateTime && v < std::floor(MaxDateTime) + 1; }

[[noreturn]] void invalidDateTime(TDateTime v) {
  throw EConvertError(QStringLiteral("Invalid argument to date encode: %1").arg(v, 0, 'g', 17));
}

}  // namespace

// ISO counts Monday as 1 and Sunday as 7, Delphi Sunday as 1 and Saturday as 7. So 7 becomes 1 and
// the rest move up by one; the range is not checked.
int TZuDateTimeUtils::ConvertISO860FirstDayOfWeekToDelphi(int aIsoDay) {
  return aIsoDay == 7 ? 1 : aIsoDay + 1;
}

int TZuDateTimeUtils::ConvertDelphiFirstDayOfWeekToISO(int aDelphiDay) {
  return aDelphiDay == 1 ? 7 : aDelphiDay - 1;
}

TDateTime TZuDateTimeUtils::UtcToLocal(bool aSuppressErrors, TDateTime aUtcTime) {
  if (!inRange(aUtcTime)) {
    // 0 is also a real date value, so a caller that suppresses errors cannot tell the two apart.
    if (aSuppressErrors) return 0;
    invalidDateTime(aUtcTime);
  }
  return QDateTimeToDateTime(DateTimeToQDateTime(aUtcTime, Qt::UTC).toLocalTime());
}

TDateTime TZuDateTimeUtils::UtcToLocalTimeIfItIsUtcTime(bool aIsUtcTime, TDateTime aDateTime) {
  return aIsUtcTime ? UtcToLocal(true, aDateTime) : aDateTime;
}

TDateTime TZuDateTimeUtils::LocalToUtc(bool aSuppressErrors, TDateTime aLocalTime) {
  // One try covers the range check and the skipped hour, so aSuppressErrors turns both into 0.
  try {
    if (!inRange(aLocalTime)) invalidDateTime(aLocalTime);
    const QDateTime wanted = DateTimeToQDateTime(aLocalTime, Qt::UTC);  // the wall-clock fields
    const QDateTime local(wanted.date(), wanted.time(), Qt::LocalTime);
    // Qt moves a time in the skipped hour out of it; such a time never was.
    if (!local.isValid() || local.date() != wanted.date() || local.time() != wanted.time())
      throw ELocalTimeInvalid(QStringLiteral("The given \"%1\" local time is invalid (situated within "
                                             "the missing period prior to DST).")
                                  .arg(wanted.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    // The offset is the one in force at that local time, summer time included. At UTC+2 it is
    // 7,200,000 ms, and 14:00 becomes 12:00.
    const qint64 offsetMs = qint64(local.offsetFromUtc()) * 1000;
    return QDateTimeToDateTime(wanted.addMSecs(-offsetMs));
  } catch (const Exception&) {
    if (aSuppressErrors) return 0;
    throw;
  }
}

TDateTime TZuDateTimeUtils::NowUtc() { return QDateTimeToDateTime(qn::Clock().Now().toUTC()); }

TDateTime TZuDateTimeUtils::GetDateUtc() { return std::trunc(NowUtc()); }

bool TZuDateTimeUtils::IsToday(TDateTime aDateTime) { return std::trunc(aDateTime) == Date(); }

bool TZuDateTimeUtils::IsYesterday(TDateTime aDateTime) {
  return std::trunc(aDateTime) == Date() - 1;
}

QString TZuDateTimeUtils::UserFriendlyDayText(TDateTime aDateTime) {
  // An empty answer from the hook falls back to the English word.
  auto localized = [](const QString& name, const QString& english) {
    const QString text = LocalizedTextHook(name, english);
    return text.isEmpty() ? english : text;
  };
  if (IsToday(aDateTime)) return localized(QStringLiteral("lngToday"), QStringLiteral("Today"));
  if (IsYesterday(aDateTime)) return localized(QStringLiteral("lngYesterday"), QStringLiteral("Yesterday"));
  return ShortDateText(aDateTime);
}

QString TZuDateTimeUtils::DateTimeToUserFriendlyStr(bool aIncludeSeconds, TDateTime aDateTime) {
  // In these formats minutes are "nn", because "mm" stands for the month.
  return UserFriendlyDayText(aDateTime) + QLatin1Char(' ') +
         FormatDateTime(aIncludeSeconds ? QStringLiteral("hh:nn:ss") : QStringLiteral("hh:nn"), aDateTime);
}

TDateTime TZuDateTimeUtils::MilliSecondsToDateTime(qint64 aMilliSeconds) {
  // Half a day, 43,200,000 ms, gives 0.5.
  return double(aMilliSeconds) / MSecsPerDay;
}

// Tries date with time, then a date alone, then a time alone; the first format that fits wins, so
// the order decides how an ambiguous text is read. Blank or unreadable text gives the default.
TDateTime TZuDateTimeUtils::SafeAnyStringToDateTime(const QString& aText, TDateTime aDefaultValue) {
  const QString text = aText.trimmed();
  if (text.isEmpty()) return aDefaultValue;
  const QLocale loc;
  QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
  for (const QString& f : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
                           loc.dateTimeFormat(QLocale::ShortFormat), loc.dateTimeFormat(QLocale::LongFormat)}) {
    // Tested before each attempt, so a valid ISO result is not overwritten.
    if (dt.isValid()) break;
    dt = loc.toDateTime(text, f);
  }
  if (dt.isValid()) return QDateTimeToDateTime(dt);
  for (const QString& f : {QStringLiteral("yyyy-MM-dd"), loc.dateFormat(QLocale::ShortFormat),
                           loc.dateFormat(QLocale::LongFormat)}) {
    const QDate d = loc.toDate(text, f);
    if (d.isValid()) return QDateTimeToDateTime(QDateTime(d, QTime(0, 0), Qt::UTC));
  }
  for (const QString& f : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
    const QTime t = QTime::fromString(text, f);
    // A time alone becomes the fraction of a day without a date: "6:00" gives 0.25.
    if (t.isValid()) return t.msecsSinceStartOfDay() / MSecsPerDay;
  }
  return aDefaultValue;
}

QString TZuDateTimeUtils::ElapsedMsToString(qint64 aElapsedMs) {
  const TDateTime v = MilliSecondsToDateTime(aElapsedMs);
  if (aElapsedMs < qint64(MSecsPerDay)) return FormatDateTime(QStringLiteral("hh:nn:ss:zzz"), v);
  return DateTimeToStr(v);
}

QString TZuDateTimeUtils::GetStopWatchEllapsedTimeString(const TStopwatch& aStopwatch) {
  return ElapsedMsToString(aStopwatch.ElapsedMilliseconds());
}

QString TZuDateTimeUtils::FormatDateAsFixedWidthString(const QString& aFormat, TDateTime aDateTime) {
  return FormatDateTime(aFormat, aDateTime);
}

QString TZuDateTimeUtils::FormatDateTimeAsFixedWidthString(const QString& aFormat, TDateTime aDateTime) {
  return FormatDateTime(aFormat, aDateTime);
}

int TZuDateTimeUtils::DateToInteger(TDateTime aDate) {
  const QDate d = DateTimeToQDateTime(aDate, Qt::UTC).date();
  // 7 March 2024 gives 20240000 + 300 + 7 = 20240307, so the numbers sort like the dates.
  return d.year() * 10000 + d.month() * 100 + d.day();
}

TDateTime TZuDateTimeUtils::SafeJulianDateToDateTime(TDateTime aDefaultDateTime, double aJulianDateTime) {
  TDateTime v = 0;
  return TryJulianDateToDateTime(aJulianDateTime, v) ? v : aDefaultDateTime;
}

TDateTime TZuDateTimeUtils::ReplaceSecond(int aSecond, TDateTime aDateTime) {
  const QDateTime dt = DateTimeToQDateTime(aDateTime, Qt::UTC);
  // A second outside 0 to 59 is clamped, so 75 becomes 59. Milliseconds are not passed on and
  // become 0.
  const QTime t(dt.time().hour(), dt.time().minute(), std::clamp(aSecond, 0, 59));
  return QDateTimeToDateTime(QDateTime(dt.date(), t, Qt::UTC));
}
