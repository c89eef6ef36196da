// Fast string replacement with the contract of the run-time's StringReplace:
// replace the first match or all of them, with or without regard to case.
#pragma once

#include <QFlags>
#include <QList>
#include <QString>

enum TReplaceFlag {
  rfReplaceAll = 0x1,
  rfIgnoreCase = 0x2,
};
Q_DECLARE_FLAGS(TReplaceFlags, TReplaceFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TReplaceFlags)

// The 0-based start of each match of aPattern in S, left to right; matches
// never overlap, and an empty pattern never matches. Without rfReplaceAll only
// the first match is reported. Ignoring case compares character by character
// (case folding that keeps every character one character long), so positions
// always refer to S itself even where a full case mapping would change the
// length ("ß" upper-cases to "SS").
QList<qsizetype> FindMatches(const QString& S, const QString& aPattern, TReplaceFlags aFlags);

// Replaces the matches of aOldPattern in S by aNewPattern (see FindMatches).
// The unchanged pieces are always taken from S.
QString FastStringReplace(const QString& S, const QString& aOldPattern, const QString& aNewPattern,
                          TReplaceFlags aFlags);
// Every match, case-sensitive.
QString ReplaceAllStr(const QString& S, const QString& aOld, const QString& aNew);
// Every match, ignoring case.
QString ReplaceAllText(const QString& S, const QString& aOld, const QString& aNew);
