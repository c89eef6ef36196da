// Plain string routines. Positions are 1-based, as in the rest of the
// system's string helpers. Including this unit brings StrUtilsEx too.
#pragma once

#include "StrUtilsEx.h"
#include "ZuUtils.h"

#include <QString>
#include <QStringList>

#include <exception>

// Keeps characters of code 32 and above; TAB unless aRemoveTab; CR and LF
// unless aRemoveLineBreaks; drops every other control character.
QString StripControlChars(const QString& S, bool aRemoveTab, bool aRemoveLineBreaks);
// 1-based position of the last occurrence of SubStr in S; 0 when none or
// when SubStr is empty.
int LastPos(const QString& SubStr, const QString& S);
// S without Suffix when it ends with it (case-sensitive), else S.
QString RemoveSuffix(const QString& S, const QString& Suffix);
// S without its last N characters when it has at least N, else S.
QString DeleteLastChars(const QString& S, int N);
// A + Sep + B, or just B when A is empty.
QString AddWithSeparator(const QString& A, const QString& B, const QString& Sep);
// The lines joined by the separator.
QString JoinStrings(const QStringList& aStrings, const QString& aSeparator);
// A new GUID in registry form, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with
// upper-case digits; without the braces when asked.
QString NewGuidStr(bool aWithoutBraces = false);
// "<class name>: <message>".
QString ExceptionToStr(const std::exception& E);
// "Unknown", "32-Bit", "64-Bit".
QString BinaryBitnessToStr(TBinaryBitness aBitness);
