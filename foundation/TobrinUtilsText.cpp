// TZuHelper: texts, wrapping, numbering, hashes and the address tests.
#include "TobrinUtils.h"

#include "ZuFileUtils.h"
#include "ZuStrUtils.h"

#include <QCryptographicHash>

#include <algorithm>

const QString DefaultWrapBreakChars = QStringLiteral("\t ,-.");

// ---------------------------------------------------------------- wrapping

QString WrapTextOutsideQuotes(const QString& Line, const QString& BreakStr, const QString& BreakChars,
                              int MaxCol, bool aQuotesProtect) {
  // Positions count UTF-16 units. lineStart is where the current output line begins, breakPos the
  // last break character seen on it (-1 for none), and col the 1-based column of the next
  // character.
  const qsizetype n = Line.size();
  auto isBreakChar = [&](QChar c) { return BreakChars.contains(c); };
  auto isQuote = [&](QChar c) { return aQuotesProtect && (c == u'\'' || c == u'"'); };
  // An empty BreakStr must match nothing: startsWith is true for an empty text, and the main loop
  // would then move by 0 characters forever.
  auto breakStrAt = [&](qsizetype p) {
    return !BreakStr.isEmpty() && QStringView(Line).mid(p).startsWith(BreakStr);
  };
  auto lineBreakAt = [&](qsizetype p) -> qsizetype {  // length of a line break at p
    if (breakStrAt(p)) return BreakStr.size();
    if (Line[p] == u'\r' && p + 1 < n && Line[p + 1] == u'\n') return 2;
    return Line[p] == u'\n' || Line[p] == u'\r' ? 1 : 0;
  };

  QString result;
  qsizetype pos = 0, lineStart = 0, breakPos = -1;
  int col = 1;
  QChar quote;  // null outside quotes
  while (pos < n) {
    const QChar c = Line[pos];
    // A break already in the text ends the line as it stands and restarts the column count. Inside
    // quotes it is copied like other text.
    if (quote.isNull() && breakStrAt(pos)) {  // an existing break
      pos += BreakStr.size();
      result += QStringView(Line).mid(lineStart, pos - lineStart);
      lineStart = pos;
      breakPos = -1;
      col = 1;
      continue;
    }
    // Break characters are tested before quotes, so a quote listed in BreakChars never opens a
    // quotation. Inside a quotation the other quote character is plain text, and one that is never
    // closed stops wrapping up to the end.
    if (quote.isNull() && isBreakChar(c))
      breakPos = pos;
    else if (isQuote(c))
      quote = c == quote ? QChar() : (quote.isNull() ? c : quote);
    ++pos;
    ++col;
    // The test runs after the character is counted, so a line is cut as soon as it holds MaxCol
    // characters and has a break character past its first column. With MaxCol 5 and blanks as
    // break characters, "aa bb cc" is cut after "aa " and again after "bb ". Without a break
    // character the line just grows.
    if (quote.isNull() && col > MaxCol && breakPos > lineStart) {
      result += QStringView(Line).mid(lineStart, breakPos - lineStart + 1);
      qsizetype next = breakPos + 1;
      // Break characters and line breaks that follow the cut are dropped, so the new line starts
      // with text. If nothing but those is left, no BreakStr is added and the result does not end
      // in an empty line.
      while (next < n) {
        if (isBreakChar(Line[next])) {
          ++next;
        } else if (const qsizetype len = lineBreakAt(next)) {
          next += len;
        } else {
          break;
        }
      }
      if (next < n) result += BreakStr;
      // Scanning goes back to the start of the new line: the characters between the cut and the
      // old pos are read again and counted from column 1.
      lineStart = pos = next;
      breakPos = -1;
      col = 1;
    }
  }
  result += QStringView(Line).mid(lineStart);
  return result;
}

// Quotes get no protection here, so an apostrophe in running text does not hold up the wrapping.
QString TZuHelper::MyWideWrapText(const QString& Line, int MaxCol, const QString& BreakChars,
                                  const QString& BreakStr) {
  return WrapTextOutsideQuotes(Line, BreakStr, BreakChars, MaxCol, false);
}

// The width is measured on the decoded text: MaxCol counts UTF-16 units, not UTF-8 bytes.
QByteArray TZuHelper::MyWrapText(const QByteArray& Line, int MaxCol, const QString& BreakChars,
                                 const QString& BreakStr) {
  return MyWideWrapText(QString::fromUtf8(Line), MaxCol, BreakChars, BreakStr).toUtf8();
}

// Asks the wrapper itself instead of comparing lengths, so a long line that offers no place to cut
// does not count. The CR of a CR LF is taken off first, as it would use up a column.
bool TZuHelper::ShouldTextBeWrapped(const QString& aStr, int aMaxCol) {
  for (QString line : aStr.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (MyWideWrapText(line, aMaxCol) != line) return true;
  }
  return false;
}

// ---------------------------------------------------------------- line lists

void TZuHelper::AddPrefixAndAppendix(QStringList& aLines, const QString& aPrefix, bool aTrimeEachLineFirst,
                                     int aStartFrom, const QString& aPostfix) {
  // A negative start means the first line, and one past the end changes nothing. Empty lines get
  // the prefix and postfix too.
  for (qsizetype i = std::max(0, aStartFrom); i < aLines.size(); ++i) {
    QString line = aTrimeEachLineFirst ? TrimBlanksAndControls(aLines[i]) : aLines[i];
    aLines[i] = aPrefix + line + aPostfix;
  }
}

void TZuHelper::TrimStrList(QStringList& aStrList, bool keepIndent) {
  if (!keepIndent) {
    for (QString& line : aStrList) line = TrimBlanksAndControls(line);
    return;
  }
  // Two passes, because the smallest indent must be known before anything is cut. Indents of 4, 2
  // and 6 lose 2 each and become 2, 0 and 4, so the lines keep their relative layout. A tab counts
  // as one character.
  int indent = -1;
  for (QString& line : aStrList) {
    while (!line.isEmpty() && line.back().unicode() <= 32) line.chop(1);
    const int lead = GetSpaceCount(line);
    indent = indent < 0 ? lead : std::min(indent, lead);
  }
  if (indent <= 0) return;
  for (QString& line : aStrList)
    if (line.size() >= indent) line.remove(0, indent);
}

// CR, LF and CR LF each end one line. With aCount 2, "a", CR LF, "b", LF, "c" moves pos from 0 to
// 3 to 5 and returns "c". A text with fewer line ends than aCount gives an empty result; a count
// of 0 or less returns it whole.
QString TZuHelper::RemoveLeadingLines(const QString& aLines, int aCount) {
  qsizetype pos = 0;
  for (int i = 0; i < aCount; ++i) {
    while (pos < aLines.size() && aLines[pos] != u'\n' && aLines[pos] != u'\r') ++pos;
    if (pos >= aLines.size()) return {};
    pos += aLines[pos] == u'\r' && pos + 1 < aLines.size() && aLines[pos + 1] == u'\n' ? 2 : 1;
  }
  return aLines.mid(pos);
}

int TZuHelper::MaxLineLen(const QStringList& aList) {
  qsizetype longest = 0;
  for (const QString& line : aList) longest = std::max(longest, line.size());
  return int(longest);
}

// Counts tabs and other control characters like blanks, one each. A line of nothing else gives its
// full length.
int TZuHelper::GetSpaceCount(const QString& aText) {
  int n = 0;
  while (n < aText.size() && aText[n].unicode() <= 32) ++n;
  return n;
}

// ---------------------------------------------------------------- characters and case

QString TZuHelper::RemoveXmlUnsupportedCtrlChar(const QString& aText) {
  return StripControlChars(aText, false, false);
}

QString TZuHelper::ReverseStr(const QString& aText) {
  QString out;
  out.reserve(aText.size());
  for (qsizetype i = aText.size() - 1; i >= 0; --i) {
    // Going backwards, the low half of a pair comes first. Both halves are copied at once and the
    // extra step skips the high one; swapped halves would no longer be a valid character.
    if (aText[i].isLowSurrogate() && i > 0 && aText[i - 1].isHighSurrogate()) {
      out += aText[i - 1];  // a pair stays in its order
      out += aText[i];
      --i;
    } else {
      out += aText[i];
    }
  }
  return out;
}

QString TZuHelper::SentenceCase(const QString& aText) {
  if (aText.isEmpty()) return aText;
  return aText.left(1).toUpper() + aText.mid(1);
}

// A letter is raised when no letter stands before it, so digits and punctuation also start a word:
// "hELLO wORLD-2b" becomes "Hello World-2B".
QString TZuHelper::WideTitleCase(const QString& aText) {
  QString out = aText.toLower();
  for (qsizetype i = 0; i < out.size(); ++i)
    if (out[i].isLetter() && (i == 0 || !out[i - 1].isLetter())) out[i] = out[i].toUpper();
  return out;
}

QChar TZuHelper::WideUpperChar(QChar C) { return C.toUpper(); }

// The position counts from 1, and no letter gives -1, unlike WidePos, which reports a miss as 0.
int TZuHelper::WideFirstAlphaInString(const QString& S) {
  for (qsizetype i = 0; i < S.size(); ++i)
    if (S[i].isLetter()) return int(i) + 1;
  return -1;
}

// Takes off one pair at most. A text of just two quotes stays as it is, since the size must exceed
// 2.
void TZuHelper::RemoveQuotedChar(QString& aText, QChar aQuote) {
  if (aText.size() > 2 && aText.front() == aQuote && aText.back() == aQuote) aText = aText.mid(1, aText.size() - 2);
}

void TZuHelper::AnsiRemoveQuotedChar(QByteArray& aText, char aQuote) {
  if (aText.size() > 2 && aText.front() == aQuote && aText.back() == aQuote) aText = aText.mid(1, aText.size() - 2);
}

// ---------------------------------------------------------------- searching and matching

int TZuHelper::WidePos(const QString& SubStr, const QString& S) {
  // Counts from 1; a miss turns indexOf's -1 into 0. The empty search text is handled apart
  // because indexOf would find it at 0 and report position 1.
  return SubStr.isEmpty() ? 0 : int(S.indexOf(SubStr)) + 1;
}

bool TZuHelper::WideContainsStr(const QString& aStr, const QString& aSubStr, bool CaseSensitive) {
  // QString::contains would find an empty text everywhere; here it counts as not contained.
  if (aSubStr.isEmpty()) return false;
  return CaseSensitive ? aStr.contains(aSubStr) : aStr.toLower().contains(aSubStr.toLower());
}

bool TZuHelper::WideStrEndsWith(const QString& Str, const QString& SubStr) { return Str.endsWith(SubStr); }

// The mask must cover S from the 1-based Index to its end. "?" stands for one character, "*" for
// any run, also an empty one. The order of the checks matters: a blank mask throws, a lone "*"
// matches even an empty S with any Index, and another mask on an empty S is false before Index is
// looked at.
bool TZuHelper::WideStrMatches(const QString& aSubstrWithMask, const QString& S, int Index) {
  if (aSubstrWithMask.isEmpty())
    throw EArgumentException(QStringLiteral("TZuHelper.WideStrMatches: aSubstrWithMask cannot be blank"));
  if (aSubstrWithMask == QLatin1String("*")) return true;
  if (S.isEmpty()) return false;
  if (Index < 1 || Index > S.size())
    throw EArgumentOutOfRangeException(QStringLiteral("TZuHelper.WideStrMatches: Index out of range"));
  const QString& mask = aSubstrWithMask;
  // star is the last asterisk met and resume the place in S where its run currently ends. Mask
  // "a*c" on "abcac" first matches the "c" at index 2, has text left over, and moves resume on to
  // 4, where the final "c" fits.
  qsizetype s = Index - 1, m = 0, star = -1, resume = 0;
  while (s < S.size()) {
    if (m < mask.size() && (mask[m] == u'?' || (mask[m] != u'*' && mask[m] == S[s]))) {
      ++s;
      ++m;
    } else if (m < mask.size() && mask[m] == u'*') {
      star = m++;
      resume = s;
    } else if (star >= 0) {  // back to the last asterisk: let it take one more character
      m = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

bool TZuHelper::ContainsNoneASCIICharacter(const QByteArray& aText) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
  // comparison.
  return std::any_of(aText.begin(), aText.end(), [](char c) { return quint8(c) >= 0x80; });
}

// ---------------------------------------------------------------- addresses

namespace {

// What neither a URL nor a mail address can be.
bool refusedAsAddress(const QString& t) {
  if (t.size() < 5 || t.endsWith(QLatin1Char('.')) || t.contains(QLatin1String(".."))) return true;
  // Only printable ASCII passes, so a blank, a line break or an accented letter rules the text
  // out.
  return std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 33 || c.unicode() > 126; });
}

}  // namespace

// A mail address counts as a URL too. The http, https and ftp schemes are accepted anywhere in the
// text, not just at its start.
bool TZuHelper::IsUrl(const QString& aText) {
  if (refusedAsAddress(aText)) return false;
  const QString t = aText.toLower();
  if (t.startsWith(QLatin1String("www.")) || IsEmail(aText)) return true;
  if (t.startsWith(QLatin1String("news:")) && t.size() > 6) return true;
  for (const char* scheme : {"http://", "https://", "ftp://"})
    if (t.contains(QLatin1String(scheme))) return true;
  return t.contains(QLatin1String("ftps://")) && t.size() > 10 && t.indexOf(QLatin1Char('.')) + 1 > 7;
}

bool TZuHelper::IsEmail(const QString& aText) {
  if (refusedAsAddress(aText)) return false;
  if (aText.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) return true;
  if (aText.size() < 13) return false;
  // 1-based positions; the period is the first one of the domain, so a
  // period in the local part ("jane.doe@...") does not count against it.
  const qsizetype at = aText.indexOf(QLatin1Char('@')) + 1;
  // 0 means there is no "@", 1 that nothing stands before it.
  if (at <= 1) return false;
  // at, counted from 1, is also the 0-based index just after the "@", so the search starts in the
  // domain. No period gives 0 and fails below; at <= dot - 2 asks for at least one character
  // between the two.
  const qsizetype dot = aText.indexOf(QLatin1Char('.'), at) + 1;
  return dot > 4 && at <= dot - 2;
}

// Without a "<" the result is empty, not the whole address. One pair of double quotes around the
// name is removed.
QString TZuHelper::ExtractNameFromEmailAddr(const QString& aEmailAddr) {
  const qsizetype open = aEmailAddr.indexOf(QLatin1Char('<'));
  if (open < 0) return {};
  QString name = aEmailAddr.left(open).trimmed();
  if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"') name = name.mid(1, name.size() - 2);
  return name;
}

// ---------------------------------------------------------------- numbering

QString TZuHelper::IntToRoman(int Value, bool IsUpperCase) {
  // The values must stay in descending order, with the subtractive pairs among them, for the
  // greedy loop to work: 1994 takes M, CM, XC and IV. Zero and negative values give an empty text,
  // and from 4000 on the M just repeats.
  static const struct {
    int value;
    const char* text;
  } numerals[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                  {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},   {1, "I"}};
  QString out;
  for (const auto& n : numerals)
    for (; Value >= n.value; Value -= n.value) out += QLatin1String(n.text);
  return IsUpperCase ? out : out.toLower();
}

QString TZuHelper::IntToABCNumberingStr(int aValue, bool IsUpperCase) {
  if (aValue <= 0) return {};
  // The letter repeats instead of counting on as in a spreadsheet: 26 is "Z", 27 is "AA", 28 is
  // "BB" and 53 is "AAA".
  const QChar letter(char16_t((IsUpperCase ? u'A' : u'a') + (aValue - 1) % 26));
  return QString((aValue - 1) / 26 + 1, letter);
}

// ---------------------------------------------------------------- hashes and encodings

namespace {

// The top four bits are folded back and cleared in each round, so h stays below 0x10000000 and the
// next shift loses nothing. "ab" gives 0x61, then 0x610 + 0x62 = 0x672.
template <typename Unit>
quint32 elfHash(const Unit* data, qsizetype n) {
  quint32 h = 0;
  for (qsizetype i = 0; i < n; ++i) {
    h = (h << 4) + quint32(data[i]);
    const quint32 high = h & 0xF0000000u;
    if (high) h ^= high >> 24;
    h &= ~high;
  }
  return h;
}

}  // namespace

// Hashes UTF-16 units where ElfHash takes bytes: the two agree on ASCII text but need not on other
// text.
quint32 TZuHelper::StrHash(const QString& aText) { return elfHash(aText.utf16(), aText.size()); }

quint32 TZuHelper::ElfHash(const QByteArray& aText) {
  return elfHash(reinterpret_cast<const quint8*>(aText.constData()), aText.size());
}

QString TZuHelper::MD_5_Hash(const QByteArray& aText) {
  return QString::fromLatin1(QCryptographicHash::hash(aText, QCryptographicHash::Md5).toHex().toUpper());
}

QString TZuHelper::Base64Encode(const QByteArray& aText) { return QString::fromLatin1(aText.toBase64()); }

// The decoded bytes are read as UTF-8, so this suits encoded text, not binary data.
QString TZuHelper::Base64Decode(const QByteArray& aText) { return QString::fromUtf8(QByteArray::fromBase64(aText)); }

// Uses a fixed US layout and does not ask for the user's own. Shift with 0x31 picks index 1 of
// digitsShifted, "!"; the numeric pad ignores Shift. Keys outside the ranges and the table,
// letters among them, give the null character.
QChar TZuHelper::VirtualKeyToChar(int aKey, bool aShift) {
  static const char digitsShifted[] = ")!@#$%^&*(";
  if (aKey >= 0x30 && aKey <= 0x39) return QChar(aShift ? digitsShifted[aKey - 0x30] : char(aKey));
  if (aKey >= 0x60 && aKey <= 0x69) return QChar(char('0' + aKey - 0x60));  // numeric pad digits
  static const struct {
    int key;
    char plain, shifted;
  } keys[] = {
      {0x6A, '*', '*'}, {0x6B, '+', '+'}, {0x6C, ',', ','}, {0x6D, '-', '-'}, {0x6E, '.', '.'},
      {0x6F, '/', '/'}, {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'},
      {0xBE, '.', '>'}, {0xBF, '/', '?'}, {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'},
      {0xDD, ']', '}'}, {0xDE, '\'', '"'},
  };
  for (const auto& k : keys)
    if (k.key == aKey) return QChar(aShift ? k.shifted : k.plain);
  return QChar(0);
}
