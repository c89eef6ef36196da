/*
 * Replaces text in two passes: FindMatches collects the positions, then FastStringReplace builds
 * the result from them in one go. Since the search sees only the original string, inserted text is
 * never searched again. The two ReplaceAll functions only choose the flags.
 */
#include "StrUtilsEx.h"

namespace {

// A pattern without cased characters (digits, punctuation) matches the same
// way with or without regard to case; the case-sensitive search is cheaper.
bool hasCase(const QString& s) { return s.toUpper() != s.toLower(); }

}  // namespace

QList<qsizetype> FindMatches(const QString& S, const QString& aPattern, TReplaceFlags aFlags) {
  QList<qsizetype> positions;
  if (S.isEmpty() || aPattern.isEmpty() || aPattern.size() > S.size()) return positions;
  const Qt::CaseSensitivity cs =
      aFlags.testFlag(rfIgnoreCase) && hasCase(aPattern) ? Qt::CaseInsensitive : Qt::CaseSensitive;
  const bool all = aFlags.testFlag(rfReplaceAll);
  if (all) positions.reserve(32);
  qsizetype from = 0;
  while (from <= S.size() - aPattern.size()) {
    const qsizetype at = S.indexOf(aPattern, from, cs);
    if (at < 0) break;
    positions.append(at);
    if (!all) break;
    // Continues behind the match, which keeps matches apart: "aa" in "aaa" is found at 0 only.
    from = at + aPattern.size();
  }
  return positions;
}

QString FastStringReplace(const QString& S, const QString& aOldPattern, const QString& aNewPattern,
                          TReplaceFlags aFlags) {
  const QList<qsizetype> matches = FindMatches(S, aOldPattern, aFlags);
  if (matches.isEmpty()) return S;
  const qsizetype oldLen = aOldPattern.size();
  // With equal lengths no character moves, so the copy is overwritten in place; data() detaches it
  // from S first.
  if (aNewPattern.size() == oldLen) {
    QString result = S;
    QChar* data = result.data();
    for (qsizetype at : matches) std::copy(aNewPattern.cbegin(), aNewPattern.cend(), data + at);
    return result;
  }
  QString result;
  // This is the exact final length: 10 characters with two matches of 3 replaced by 5 give 10 + 2
  // * 2 = 14.
  result.reserve(S.size() + (aNewPattern.size() - oldLen) * matches.size());
  qsizetype piece = 0;
  for (qsizetype at : matches) {
    result.append(QStringView(S).mid(piece, at - piece));
    result.append(aNewPattern);
    piece = at + oldLen;
  }
  result.append(QStringView(S).mid(piece));
  return result;
}

QString ReplaceAllStr(const QString& S, const QString& aOld, const QString& aNew) {
  return FastStringReplace(S, aOld, aNew, rfReplaceAll);
}

QString ReplaceAllText(const QString& S, const QString& aOld, const QString& aNew) {
  return FastStringReplace(S, aOld, aNew, rfReplaceAll | rfIgnoreCase);
}
