/*
 * Turns typed arguments into text, converts between day counts and calendar times, parses numbers
 * and splits paths. Format walks its pattern once, taking arguments through a cursor and checking
 * each one's kind before reading its value, so a mismatch ends in EConvertError instead of a
 * silent conversion. FormatUTF8 accepts every kind and relies on the argument's own text. The date
 * functions share one epoch and one rule for negative values, which must stay the same in both
 * directions. The path functions are pure text operations that split at '/' and never look at the
 * disk.
 */
#include "SysUtilsU.h"

#include "clock/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

// ---------------------------------------------------------------- TVarRec

TVarRec::Kind TVarRec::kind() const {
  // A pointer is stored as quint64, so the flag must be tested before the variant index or it
  // would pass for vkUnsigned.
  if (FIsPointer) return vkPointer;
  switch (FValue.index()) {
    case 0: return vkInteger;
    case 1: return vkUnsigned;
    case 2: return vkExtended;
    case 3: return vkString;
    default: return vkBoolean;
  }
}

// Reads only the integer alternatives: a double, text or boolean gives 0 instead of being
// converted, and an unsigned value above the signed range keeps its bits but turns negative.
qint64 TVarRec::toInt64() const {
  if (auto* v = std::get_if<qint64>(&FValue)) return *v;
  if (auto* u = std::get_if<quint64>(&FValue)) return qint64(*u);
  return 0;
}

quint64 TVarRec::toUInt64() const { return quint64(toInt64()); }

double TVarRec::toDouble() const {
  if (auto* d = std::get_if<double>(&FValue)) return *d;
  if (auto* v = std::get_if<qint64>(&FValue)) return double(*v);
  if (auto* u = std::get_if<quint64>(&FValue)) return double(*u);
  return 0;
}

QString TVarRec::toString() const {
  switch (kind()) {
    case vkInteger: return QString::number(std::get<qint64>(FValue));
    case vkUnsigned: return QString::number(std::get<quint64>(FValue));
    case vkExtended: return QString::number(std::get<double>(FValue), 'g', 15);
    case vkString: return std::get<QString>(FValue);
    case vkBoolean: return std::get<bool>(FValue) ? QStringLiteral("True") : QStringLiteral("False");
    case vkPointer: return QString::number(std::get<quint64>(FValue), 16).toUpper();
  }
  return {};
}

// ---------------------------------------------------------------- Format

namespace {

[[noreturn]] void formatError(const QString& pattern) {
  throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(pattern));
}

// Puts a comma wherever a multiple of three integer digits remains: -1234567.50 becomes
// -1,234,567.50, with sign and fraction copied as they are.
QString groupThousands(const QString& digits) {
  // digits: optional '-', integer part, optional fraction
  int start = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
  int dot = digits.indexOf(QLatin1Char('.'));
  int intEnd = dot < 0 ? digits.size() : dot;
  QString out = digits.left(start);
  for (int i = start; i < intEnd; ++i) {
    out += digits[i];
    int left = intEnd - i - 1;
    if (left > 0 && left % 3 == 0) out += QLatin1Char(',');
  }
  out += digits.mid(intEnd);
  return out;
}

// prec counts significant digits, hence one fewer decimals: 1500 with prec 3 is first 1.50E+03 and
// then 1.50E+003.
QString formatExponent(double v, int prec) {
  // Delphi: d.ddd...E+ddd with at least three exponent digits.
  QString s = QString::number(v, 'E', qMax(0, prec - 1));
  int e = s.indexOf(QLatin1Char('E'));
  if (e < 0) return s;
  QString mant = s.left(e);
  QChar sign = s[e + 1];
  QString exp = s.mid(e + 2);
  while (exp.size() < 3) exp.prepend(QLatin1Char('0'));
  return mant + QLatin1Char('E') + sign + exp;
}

}  // namespace

QString Format(const QString& pattern, TVarRecs argList) {
  const std::vector<TVarRec> args(argList);
  QString out;
  out.reserve(pattern.size() + 16);
  int argIdx = 0;
  const int n = pattern.size();
  auto takeArg = [&]() -> const TVarRec& {
    if (argIdx < 0 || argIdx >= int(args.size())) formatError(pattern);
    return args[size_t(argIdx++)];
  };
  // An integer argument standing in for '*' (index, width or precision);
  // bounded like the numbers written in the pattern.
  auto takeStarArg = [&]() -> int {
    const TVarRec& a = takeArg();
    if (!a.isInteger() || a.toInt64() > 1000000 || a.toInt64() < -1000000) formatError(pattern);
    return int(a.toInt64());
  };
  auto readNumber = [&](int& i, int& value) -> bool {
    int start = i;
    qint64 v = 0;
    while (i < n && pattern[i].isDigit() && pattern[i].unicode() < 128) {
      v = v * 10 + (pattern[i].unicode() - '0');
      // Checked after each digit, so v stays far below overflow however long the digit run is.
      if (v > 1000000) formatError(pattern);
      ++i;
    }
    value = int(v);
    return i > start;
  };

  for (int i = 0; i < n; ++i) {
    QChar c = pattern[i];
    if (c != QLatin1Char('%')) { out += c; continue; }
    ++i;
    if (i >= n) formatError(pattern);
    if (pattern[i] == QLatin1Char('%')) { out += QLatin1Char('%'); continue; }

    // [index ":"]
    int save = i, num = 0;
    if (pattern[i] == QLatin1Char('*') && i + 1 < n && pattern[i + 1] == QLatin1Char(':')) {
      argIdx = takeStarArg();
      i += 2;
    } else if (readNumber(i, num) && i < n && pattern[i] == QLatin1Char(':')) {
      // The index counts from 0 and moves the cursor for good: after "%1:s" a plain "%s" takes
      // argument 2.
      argIdx = num;
      ++i;
    } else {
      // Digits without a colon were the width; going back lets the width step below read them, as
      // in "%5d".
      i = save;
    }
    bool leftAlign = false;
    if (i < n && pattern[i] == QLatin1Char('-')) { leftAlign = true; ++i; }
    int width = -1;
    if (i < n && pattern[i] == QLatin1Char('*')) {
      width = takeStarArg();
      ++i;
    } else if (readNumber(i, num)) {
      width = num;
    }
    int prec = -1;
    if (i < n && pattern[i] == QLatin1Char('.')) {
      ++i;
      if (i < n && pattern[i] == QLatin1Char('*')) {
        prec = takeStarArg();
        ++i;
      } else if (!readNumber(i, prec)) {
        // A point without digits means precision 0, so "%.s" yields an empty text.
        prec = 0;
      }
    }
    if (i >= n) formatError(pattern);
    const QChar type = pattern[i].toLower();
    QString piece;
    switch (type.unicode()) {
      case 'd': {
        const TVarRec& a = takeArg();
        if (!a.isInteger()) formatError(pattern);
        qint64 v = a.kind() == TVarRec::vkUnsigned ? qint64(a.toUInt64()) : a.toInt64();
        // Negated as unsigned because the lowest qint64 has no positive counterpart. The sign is
        // added after zero-filling, so -7 with "%.4d" gives -0007.
        QString digits = QString::number(v < 0 ? -(quint64)v : (quint64)v);
        if (prec > 0 && digits.size() < prec) digits = QString(prec - digits.size(), QLatin1Char('0')) + digits;
        piece = (v < 0 ? QStringLiteral("-") : QString()) + digits;
        break;
      }
      case 'u': {
        const TVarRec& a = takeArg();
        if (!a.isInteger()) formatError(pattern);
        quint64 v = a.toUInt64();
        // A negative value that fits 32 bits is shown as its 32-bit pattern: -1 gives 4294967295,
        // not the 64-bit 18446744073709551615.
        if (a.kind() == TVarRec::vkInteger && a.toInt64() < 0 && a.toInt64() >= INT32_MIN)
          v = quint32(qint32(a.toInt64()));
        piece = QString::number(v);
        if (prec > 0 && piece.size() < prec) piece = QString(prec - piece.size(), QLatin1Char('0')) + piece;
        break;
      }
      case 'x': {
        const TVarRec& a = takeArg();
        if (!a.isInteger()) formatError(pattern);
        qint64 s = a.toInt64();
        quint64 v = (a.kind() == TVarRec::vkInteger && s < 0 && s >= INT32_MIN) ? quint64(quint32(qint32(s)))
                                                                                 : quint64(s);
        piece = QString::number(v, 16).toUpper();
        if (prec > 0 && piece.size() < prec) piece = QString(prec - piece.size(), QLatin1Char('0')) + piece;
        break;
      }
      case 'f':
      case 'n':
      case 'm': {
        const TVarRec& a = takeArg();
        if (a.kind() != TVarRec::vkExtended) formatError(pattern);
        double v = a.toDouble();
        piece = QString::number(v, 'f', prec < 0 ? 2 : qMin(prec, 18));
        if (type != QLatin1Char('f')) piece = groupThousands(piece);
        break;
      }
      case 'e': {
        const TVarRec& a = takeArg();
        if (a.kind() != TVarRec::vkExtended) formatError(pattern);
        piece = formatExponent(a.toDouble(), prec < 0 ? 15 : qBound(1, prec, 18));
        break;
      }
      case 'g': {
        const TVarRec& a = takeArg();
        if (a.kind() != TVarRec::vkExtended) formatError(pattern);
        piece = QString::number(a.toDouble(), 'g', prec <= 0 ? 15 : qMin(prec, 18));
        break;
      }
      case 's': {
        const TVarRec& a = takeArg();
        if (a.kind() != TVarRec::vkString) formatError(pattern);
        piece = a.toString();
        // For text the precision is a maximum length in UTF-16 units; 0 leaves nothing and an
        // absent one (-1) cuts nothing.
        if (prec >= 0 && piece.size() > prec) piece.truncate(prec);
        break;
      }
      case 'p': {
        const TVarRec& a = takeArg();
        if (a.kind() != TVarRec::vkPointer) formatError(pattern);
        piece = QStringLiteral("%1").arg(a.toUInt64(), 16, 16, QLatin1Char('0')).toUpper();
        break;
      }
      default:
        formatError(pattern);
    }
    if (width > piece.size()) {
      QString pad(width - piece.size(), QLatin1Char(' '));
      piece = leftAlign ? piece + pad : pad + piece;
    }
    out += piece;
  }
  return out;
}

// There is no escape here: "%%" takes two arguments, and arguments beyond the last "%" are
// ignored.
QString FormatUTF8(const QString& pattern, TVarRecs argList) {
  QString out;
  out.reserve(pattern.size() + 16);
  auto it = argList.begin();
  for (QChar c : pattern) {
    if (c != QLatin1Char('%')) { out += c; continue; }
    if (it != argList.end()) out += (it++)->toString();
  }
  return out;
}

// ---------------------------------------------------------------- dates

namespace {
const QDate kEpoch(1899, 12, 30);
}

// The fraction's sign is dropped because it counts forward from the start of the day: -1.25 is day
// -1 plus 6 hours, 1899-12-29 06:00. NaN and infinity give an invalid QDateTime.
QDateTime DateTimeToQDateTime(TDateTime value, Qt::TimeSpec timeSpec) {
  if (!std::isfinite(value)) return {};
  double days = std::trunc(value);
  double frac = std::fabs(value - days);
  qint64 ms = qint64(std::llround(frac * MSecsPerDay));
  if (ms >= qint64(MSecsPerDay)) { ms -= qint64(MSecsPerDay); days += 1; }  // the next calendar day, also before 1899
  QDate d = kEpoch.addDays(qint64(days));
  return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)), timeSpec);
}

// An invalid value gives 0, which is also the epoch itself, so callers who need the difference
// must test validity first.
TDateTime QDateTimeToDateTime(const QDateTime& value) {
  if (!value.isValid()) return 0;
  double days = double(kEpoch.daysTo(value.date()));
  double frac = value.time().msecsSinceStartOfDay() / MSecsPerDay;
  // Before the epoch the fraction is subtracted, the mirror of DateTimeToQDateTime: day -1 at
  // 06:00 is -1.25, whereas adding would give -0.75, a time on day 0.
  return days >= 0 ? days + frac : days - frac;
}

TDateTime RoundDateTimeToMSecs(TDateTime value) {
  if (!std::isfinite(value)) return 0;
  double days = std::trunc(value);
  qint64 ms = qint64(std::llround(std::fabs(value - days) * MSecsPerDay));
  if (ms >= qint64(MSecsPerDay)) { ms -= qint64(MSecsPerDay); days += 1; }
  const double frac = double(ms) / MSecsPerDay;
  // -0.25 truncates to negative zero, which passes this test, so it comes back as 0.25, the same
  // moment.
  return days >= 0 ? days + frac : days - frac;
}

TDateTime Now() { return QDateTimeToDateTime(qn::Clock().Now().toLocalTime()); }
TDateTime Date() { return std::trunc(Now()); }

// ---------------------------------------------------------------- misc

int StrToInt(const QString& s) {
  bool ok = false;
  int v = s.trimmed().toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
  return v;
}

int StrToIntDef(const QString& s, int def) {
  bool ok = false;
  int v = s.trimmed().toInt(&ok);
  return ok ? v : def;
}

qint64 StrToInt64Def(const QString& s, qint64 def) {
  bool ok = false;
  qint64 v = s.trimmed().toLongLong(&ok);
  return ok ? v : def;
}

QString IntToStr(qint64 v) { return QString::number(v); }

QString IncludeTrailingPathDelimiter(const QString& path) {
  return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Removes a whole run of slashes but keeps the first character, so "/" stays the root and "/a//"
// becomes "/a".
QString ExcludeTrailingPathDelimiter(const QString& path) {
  QString p = path;
  while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
  return p;
}

QString ExtractFileName(const QString& path) {
  int i = path.lastIndexOf(QLatin1Char('/'));
  return path.mid(i + 1);
}

QString ExtractFilePath(const QString& path) {
  int i = path.lastIndexOf(QLatin1Char('/'));
  return path.left(i + 1);
}

QString ExtractFileDir(const QString& path) {
  int i = path.lastIndexOf(QLatin1Char('/'));
  if (i < 0) return {};
  // Directly under the root the slash itself is the folder; cutting it would leave an empty text,
  // the answer for a bare name.
  return i == 0 ? QStringLiteral("/") : path.left(i);
}

// Searching the name alone keeps a dot in a folder from counting: "/a.b/c" has no extension. A
// name such as ".profile" is all extension.
QString ExtractFileExt(const QString& path) {
  const QString name = ExtractFileName(path);
  int i = name.lastIndexOf(QLatin1Char('.'));
  return i < 0 ? QString() : name.mid(i);
}

// ext must bring its own dot; an empty one strips the extension. Only the last extension is
// replaced: "a.tar.gz" with ".zip" gives "a.tar.zip".
QString ChangeFileExt(const QString& path, const QString& ext) {
  const QString name = ExtractFileName(path);
  int i = name.lastIndexOf(QLatin1Char('.'));
  const QString dir = ExtractFilePath(path);
  return dir + (i < 0 ? name : name.left(i)) + ext;
}
