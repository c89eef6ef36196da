/*
 * Turns a date-time value into text by walking the format string once from left to right, copying
 * literals and replacing each run of a token letter with a field. The compound tokens c and t call
 * FormatDateTime again with a fixed time pattern, which contains neither letter, so the recursion
 * stops one level down. The one thing remembered between tokens is whether the last one was an
 * hour.
 */
#include "DateTimeFormatU.h"

#include <QLocale>

#include <cmath>

namespace {

// Fills up with zeros but never cuts: pad(5, 2) gives "05", pad(12, 1) gives "12".
QString pad(int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

// How many times the (case-insensitive) letter c repeats at position i.
int runLength(const QString& f, int i) {
  const QChar c = f[i].toLower();
  int n = 1;
  while (i + n < f.size() && f[i + n].toLower() == c) ++n;
  return n;
}

bool startsWithCi(const QString& f, int i, const char* token) {
  return f.mid(i).startsWith(QLatin1String(token), Qt::CaseInsensitive);
}

}  // namespace

QString ShortDateText(TDateTime value) {
  return QLocale().toString(DateTimeToQDateTime(value, Qt::UTC).date(), QLocale::ShortFormat);
}

QString FormatDateTime(const QString& f, TDateTime value) {
  // The wall-clock fields as they are: no time zone may shift them.
  const QDateTime dt = DateTimeToQDateTime(value, Qt::UTC);
  const QDate d = dt.date();
  const QTime t = dt.time();
  const QLocale loc;
  // Looked up ahead of the loop because the hour usually stands before its marker, as in "h:nn
  // am/pm".
  const bool twelveHour = f.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                          f.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
                          f.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
  QString out;
  bool lastWasHour = false;
  for (int i = 0; i < f.size();) {
    const QChar c = f[i];
    const QChar lc = c.toLower();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const int end = f.indexOf(c, i + 1);
      // An unclosed quote takes the rest of the format as literal text.
      const int stop = end < 0 ? int(f.size()) : end;
      out += f.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    // The markers are tested before single letters, or the "m" in them would be read as a month.
    // The case of the first letter sets the case of the result.
    if (startsWithCi(f, i, "am/pm")) {
      const QString ap = t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
      out += f[i].isUpper() ? ap.toUpper() : ap;
      i += 5;
      continue;
    }
    if (startsWithCi(f, i, "a/p")) {
      const QString ap = t.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
      out += f[i].isUpper() ? ap.toUpper() : ap;
      i += 3;
      continue;
    }
    if (startsWithCi(f, i, "ampm")) {
      out += t.hour() < 12 ? loc.amText() : loc.pmText();
      i += 4;
      continue;
    }
    // Literals skip the update of lastWasHour at the loop's end, so in "hh:mm" the colon does not
    // stop "mm" from meaning minutes.
    if (!QStringLiteral("ymdhnszct").contains(lc)) {
      out += c;
      ++i;
      continue;
    }
    const int n = runLength(f, i);
    i += n;
    const bool hourToken = lc == QLatin1Char('h');
    switch (lc.unicode()) {
      case 'y': out += n <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4); break;
      case 'm':
        if (lastWasHour && n <= 2) out += pad(t.minute(), n);
        else if (n <= 2) out += pad(d.month(), n);
        else if (n == 3) out += loc.monthName(d.month(), QLocale::ShortFormat);
        else out += loc.monthName(d.month(), QLocale::LongFormat);
        break;
      case 'd':
        if (n <= 2) out += pad(d.day(), n);
        else if (n == 3) out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
        else if (n == 4) out += loc.dayName(d.dayOfWeek(), QLocale::LongFormat);
        else if (n == 5) out += ShortDateText(value);
        else out += loc.toString(d, QLocale::LongFormat);
        break;
      case 'h': {
        int h = t.hour();
        // Hours 0 and 12 both show as 12, and 15 becomes 3.
        if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
        out += pad(h, std::min(n, 2));
        break;
      }
      case 'n': out += pad(t.minute(), std::min(n, 2)); break;
      case 's': out += pad(t.second(), std::min(n, 2)); break;
      // With 7 milliseconds, "z" and "zz" give "7", "zzz" gives "007".
      case 'z': out += pad(t.msec(), n >= 3 ? 3 : 1); break;
      case 'c':
        out += ShortDateText(value);
        // Exactly midnight counts as having no time part.
        if (t.msecsSinceStartOfDay() != 0) out += QLatin1Char(' ') + FormatDateTime(QStringLiteral("hh:nn:ss"), value);
        break;
      case 't':
        out += FormatDateTime(n == 1 ? QStringLiteral("hh:nn") : QStringLiteral("hh:nn:ss"), value);
        break;
    }
    lastWasHour = hourToken;
  }
  return out;
}

QString DateTimeToStr(TDateTime value) { return FormatDateTime(QStringLiteral("c"), value); }
