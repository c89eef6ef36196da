/*
 * Small text helpers that work on a string and return a new one, keeping no state between calls.
 * Input that does not fit, such as an empty search text or a count that is too large, gives 0 or
 * the unchanged string instead of an error. ExceptionToStr puts the class name in front of the
 * message.
 */
#include "ZuStrUtils.h"

#include <QUuid>

QString StripControlChars(const QString& S, bool aRemoveTab, bool aRemoveLineBreaks) {
  QString result;
  result.reserve(S.size());
  for (QChar c : S) {
    const char16_t u = c.unicode();
    // Works on UTF-16 units; both halves of a surrogate pair lie far above 32, so such characters
    // stay whole.
    if (u >= 32 || (u == 9 && !aRemoveTab) || ((u == 10 || u == 13) && !aRemoveLineBreaks)) result.append(c);
  }
  return result;
}

int LastPos(const QString& SubStr, const QString& S) {
  // An empty SubStr must be caught here, since lastIndexOf would report a match for it.
  if (SubStr.isEmpty() || SubStr.size() > S.size()) return 0;
  // lastIndexOf gives -1 for no match, which becomes 0; "ab" in "abcab" is found at index 3 and
  // gives 4.
  return int(S.lastIndexOf(SubStr)) + 1;
}

QString RemoveSuffix(const QString& S, const QString& Suffix) {
  // One suffix at most is taken off: "a.bak.bak" without ".bak" is "a.bak".
  return !Suffix.isEmpty() && S.endsWith(Suffix, Qt::CaseSensitive) ? S.left(S.size() - Suffix.size()) : S;
}

QString DeleteLastChars(const QString& S, int N) {
  // N equal to the length gives an empty string, while "abc" with N = 5 stays "abc".
  return N > 0 && S.size() >= N ? S.left(S.size() - N) : S;
}

QString AddWithSeparator(const QString& A, const QString& B, const QString& Sep) {
  // Only A is tested, so an empty B still leaves the separator at the end.
  return A.isEmpty() ? B : A + Sep + B;
}

QString JoinStrings(const QStringList& aStrings, const QString& aSeparator) { return aStrings.join(aSeparator); }

QString NewGuidStr(bool aWithoutBraces) {
  const QUuid id = QUuid::createUuid();
  if (id.isNull()) return {};
  return id.toString(aWithoutBraces ? QUuid::WithoutBraces : QUuid::WithBraces).toUpper();
}

QString ExceptionToStr(const std::exception& E) {
  return ExceptionClassName(E) + QStringLiteral(": ") + ExceptionMessage(E);
}

QString BinaryBitnessToStr(TBinaryBitness aBitness) {
  switch (aBitness) {
    case bbUnknown: return QStringLiteral("Unknown");
    case bb32bit: return QStringLiteral("32-Bit");
    case bb64bit: return QStringLiteral("64-Bit");
  }
  // Reached only by a number cast to the enum without being one of its names; 7 gives
  // "TBinaryBitness(7)".
  return QStringLiteral("TBinaryBitness(%1)").arg(int(aBitness));
}
