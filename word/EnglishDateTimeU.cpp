/*
 * Turns a TDateTime into a fixed month/day/year text and back without asking the system locale.
 * The whole part of the value counts days from a shared day zero and the fraction is the time of
 * day. Both directions follow the same rule for negative values, so a text written by one is read
 * by the other to the whole second.
 */
#include "EnglishDateTimeU.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace word {

namespace {

const QDate kDayZero(1899, 12, 30);

// Whole seconds of the day part of a TDateTime (negative values count back
// from day zero but keep a positive time, as the date type does).
qint64 SecondsOfDay(TDateTime aTime) {
  // The sign is dropped: -1.25 is day -1 (12/29/1899) and 0.25 of a day, 21600 seconds, so 6:00:00
  // AM.
  const double frac = std::fabs(aTime - std::trunc(aTime));
  qint64 secs = std::llround(frac * 86400.0);
  // A fraction within half a second of midnight rounds to 86400. The date was already taken from
  // the whole part, so the time stays at 23:59:59 instead of wrapping to 0.
  return secs >= 86400 ? 86399 : secs;
}

}  // namespace

QString DateTimeToEnglishStr(TDateTime aTime) {
  const QDate date = kDayZero.addDays(static_cast<qint64>(std::trunc(aTime)));
  QString text = QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year(), 4, 10, QLatin1Char('0'));
  const qint64 secs = SecondsOfDay(aTime);
  if (secs == 0) return text;
  const int h24 = int(secs / 3600), m = int(secs / 60 % 60), s = int(secs % 60);
  // Hours 0 and 12 both show as 12; 13 shows as 1.
  const int h12 = h24 % 12 == 0 ? 12 : h24 % 12;
  return text + QStringLiteral(" %1:%2:%3 %4")
                    .arg(h12)
                    .arg(m, 2, 10, QLatin1Char('0'))
                    .arg(s, 2, 10, QLatin1Char('0'))
                    .arg(h24 < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

TDateTime EnglishStrToDateTime(const QString& aText) {
  static const QRegularExpression re(QStringLiteral(
      R"(^\s*(\d{1,2})/(\d{1,2})/(\d{1,4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?(?:\s*([AaPp][Mm]))?)?\s*$)"));
  const QRegularExpressionMatch m = re.match(aText);
  // 0 is also the value of day zero at midnight, so a caller cannot tell that date from unreadable
  // text.
  if (!m.hasMatch()) return 0;
  const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
  if (!date.isValid()) return 0;
  int hour = 0, minute = 0, second = 0;
  if (m.hasCaptured(4)) {
    hour = m.captured(4).toInt();
    minute = m.captured(5).toInt();
    second = m.hasCaptured(6) ? m.captured(6).toInt() : 0;
    if (m.hasCaptured(7)) {
      if (hour < 1 || hour > 12) return 0;
      const bool pm = m.captured(7).toUpper() == QStringLiteral("PM");
      // The remainder makes 12 AM hour 0 and 12 PM hour 12; 1 PM becomes 13.
      hour = hour % 12 + (pm ? 12 : 0);
    }
    if (!QTime::isValid(hour, minute, second)) return 0;
  }
  // "12/29/1899 6:00" gives -1 days and 0.25, joined below as -1.25.
  const double days = double(kDayZero.daysTo(date));
  const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
  // Before day zero the time still counts forwards within its day.
  return days < 0 ? days - time : days + time;
}

}  // namespace word
