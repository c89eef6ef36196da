// TZuHelper: dates, times and file times in local time. Time-zone work and
// the relative days are the date-time utilities' (ZuDateTimeUtilsU).
#include "TobrinUtils.h"

#include "DateTimeFormatU.h"
#include "ZuDateTimeUtilsU.h"

#include <QLocale>

#include <algorithm>
#include <cstdlib>

namespace {

// The wall-clock fields of a date-time, with no time zone applied.
QDateTime fields(TDateTime value) { return DateTimeToQDateTime(value, Qt::UTC); }

// Reads the fields as UTC, as fields() does, so the pair round-trips exactly and no
// daylight-saving change can move or invalidate an hour.
TDateTime fromFields(const QDate& date, const QTime& time) {
  return QDateTimeToDateTime(QDateTime(date, time, Qt::UTC));
}

}  // namespace

// Gives 19 characters with the fields at the offsets StrToDateTime reads, so that method can read
// the text back. In this format nn stands for minutes, since mm is the month.
QString TZuHelper::DateTimeToStr(TDateTime aDateTime) {
  return FormatDateTime(QStringLiteral("yyyy_mm_dd_hh_nn_ss"), aDateTime);
}

// The clock time is not shifted: aUtcOffset is only appended as text, and left out with its space
// when empty. The fixed English locale keeps month names the same whatever the user's language.
QString TZuHelper::DateTimeToUTCString(const QString& aUtcOffset, TDateTime aDateTime) {
  const QString text = QLocale(QLocale::English, QLocale::UnitedStates)
                           .toString(fields(aDateTime), QStringLiteral("dd-MMM-yyyy HH:mm:ss"));
  return aUtcOffset.isEmpty() ? text : text + QLatin1Char(' ') + aUtcOffset;
}

// Packs the MS-DOS date and time, the date in the high 16 bits. 2024-03-15 10:30:45 gives 0x586F
// for the date and 0x53D6 for the time, together 0x586F53D6.
quint32 TZuHelper::DateTimeToZipMasterFileDate(TDateTime aDateTime) {
  const QDateTime dt = fields(aDateTime);
  const QDate d = dt.date();
  const QTime t = dt.time();
  // The year has seven bits counted from 1980, so 2107 is the last that fits. Outside that range
  // the result is 0, which no valid date produces because month and day start at 1.
  if (!dt.isValid() || d.year() < 1980 || d.year() > 2107) return 0;
  const quint32 date = quint32((d.year() - 1980) << 9 | d.month() << 5 | d.day());
  // Seconds have five bits and are stored halved, so 45 is kept as 22 and reads back as 44.
  const quint32 time = quint32(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
  return date << 16 | time;
}

// Only the digits are read; the five separators are skipped unchecked, so "2024-03-15 10:30:45"
// and "2024_03_15_10_30_45" give the same value. A wrong length, a non-number or an impossible
// date or time throws EConvertError.
TDateTime TZuHelper::StrToDateTime(const QString& aStr) {
  auto wrong = [&]() { return EConvertError(Format(QStringLiteral("wrong date time AnsiString: %s"), {aStr})); };
  if (aStr.size() != 19) throw wrong();
  bool allOk = true;
  auto field = [&](int from, int length) {
    bool ok = false;
    const int v = aStr.mid(from, length).toInt(&ok);
    // Failures accumulate across all six fields, so the order in which the constructor arguments
    // are evaluated does not matter.
    allOk = allOk && ok;
    return v;
  };
  const QDate date(field(0, 4), field(5, 2), field(8, 2));
  const QTime time(field(11, 2), field(14, 2), field(17, 2));
  if (!allOk || !date.isValid() || !time.isValid()) throw wrong();
  return fromFields(date, time);
}

// Only blank text returns false. Unreadable parts count as 0 and large ones are clamped: "25:70"
// gives 23:59, "7" gives 7:00, and anything after a second colon is ignored.
bool TZuHelper::StrToTime(const QString& aTimeStr, int& aHour, int& aMinute) {
  aHour = aMinute = 0;
  const QString text = aTimeStr.trimmed();
  if (text.isEmpty()) return false;
  const QStringList parts = text.split(QLatin1Char(':'));
  aHour = std::clamp(StrToIntDef(parts[0].trimmed(), 0), 0, 23);
  if (parts.size() > 1) aMinute = std::clamp(StrToIntDef(parts[1].trimmed(), 0), 0, 59);
  return true;
}

// The difference is absolute, so the order of the two dates does not matter. 90061001 ms splits
// into 1 day, 1 hour, 1 minute, 1 second and 1 ms.
TTimeDiff TZuHelper::GetTimeDiff(TDateTime Date2, TDateTime Date1) {
  // Through milliseconds since the epoch, so dates before 1899 (whose
  // fraction counts forward from the day's start) subtract correctly.
  qint64 ms = std::llabs(fields(Date2).toMSecsSinceEpoch() - fields(Date1).toMSecsSinceEpoch());
  TTimeDiff diff;
  diff.MilliSeconds = int(ms % 1000);
  ms /= 1000;
  diff.Seconds = int(ms % 60);
  ms /= 60;
  diff.Minutes = int(ms % 60);
  ms /= 60;
  diff.Hours = int(ms % 24);
  diff.Days = ms / 24;
  return diff;
}

// Days are folded into the hours and milliseconds are dropped: 2 days and 3 hours start with
// "51:". Two digits is a minimum width, so 100 hours or more simply take more.
QString TZuHelper::GetTimeDiffStr(TDateTime aTime2, TDateTime aTime1) {
  const TTimeDiff d = GetTimeDiff(aTime2, aTime1);
  const QLatin1Char zero('0');
  return QStringLiteral("%1:%2:%3")
      .arg(d.Days * 24 + d.Hours, 2, 10, zero)
      .arg(d.Minutes, 2, 10, zero)
      .arg(d.Seconds, 2, 10, zero);
}

// Moves the date to the first month of its quarter at midnight but keeps the day of the month: 15
// May becomes 15 April, not 1 April.
TDateTime TZuHelper::StartOfTheQuarter(TDateTime aDate) {
  const QDate d = fields(aDate).date();
  // Integer division rounds down to a quarter: May gives (5 - 1) / 3 * 3 + 1 = 4.
  const int month = (d.month() - 1) / 3 * 3 + 1;
  // The target month can be shorter, so 31 May is capped to 30 April instead of forming an invalid
  // date.
  const int day = std::min(d.day(), QDate(d.year(), month, 1).daysInMonth());
  return fromFields(QDate(d.year(), month, day), QTime(0, 0));
}

bool TZuHelper::IsToday(TDateTime aDateTime) { return TZuDateTimeUtils::IsToday(aDateTime); }

bool TZuHelper::IsYesterday(TDateTime aDateTime) { return TZuDateTimeUtils::IsYesterday(aDateTime); }

QString TZuHelper::DateTimeToFriendlyStr(TDateTime aDateTime) {
  return TZuDateTimeUtils::UserFriendlyDayText(aDateTime) + QLatin1Char(' ') +
         FormatDateTime(QStringLiteral("t"), aDateTime);
}

QString TZuHelper::GetCurrThreadShortDateFmt() {
  // Qt writes months as 'M'; the run-time library's letters are
  // case-insensitive and read "m" as the month in a date. Quoted text stays.
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  // Each apostrophe flips the state, so a doubled one, Qt's escape for a literal apostrophe,
  // leaves it as it was.
  bool quoted = false;
  for (QChar& c : format) {
    if (c == u'\'') quoted = !quoted;
    else if (!quoted && c == u'M') c = u'm';
  }
  return format;
}

// Returns 1 for metric and 2 for everything else, which covers both the US and the UK imperial
// systems of Qt.
int TZuHelper::GetUserDefaultMeasureUnit() {
  return QLocale().measurementSystem() == QLocale::MetricSystem ? 1 : 2;
}

// ---------------------------------------------------------------- file times in local time

TDateTime TZuHelper::GMTToLocalTime(TDateTime GMTTime) { return TZuDateTimeUtils::UtcToLocal(false, GMTTime); }

// The three times succeed or fail together: they are converted in place, and if one conversion
// throws, all are zeroed so that no mix of UTC and local values gets out.
bool TZuHelper::GetFileLocalTimes(const QString& fileName, TDateTime& creationTime,
                                  TDateTime& lastModificationTime, TDateTime& lastAccessTime) {
  if (!GetFileUTCTimes(fileName, creationTime, lastModificationTime, lastAccessTime)) return false;
  try {
    creationTime = GMTToLocalTime(creationTime);
    lastModificationTime = GMTToLocalTime(lastModificationTime);
    lastAccessTime = GMTToLocalTime(lastAccessTime);
    return true;
  } catch (const Exception&) {
    creationTime = lastModificationTime = lastAccessTime = 0;
    return false;
  }
}

// Returns 0 when the times cannot be read, so callers must treat 0 as "unknown" rather than as a
// date.
TDateTime TZuHelper::GetFileModifedTime(const QString& aFileName) {
  TDateTime created = 0, modified = 0, accessed = 0;
  return GetFileLocalTimes(aFileName, created, modified, accessed) ? modified : 0;
}
