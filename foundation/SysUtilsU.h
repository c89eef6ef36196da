// The run-time basics every unit of the system relies on: the exception
// hierarchy (kept below the platform stand-ins, in errors/Exception.h, and
// brought in here so every caller keeps its names), the checked Delphi-style
// Format and the "%"-placeholder FormatUTF8, and TDateTime as days since
// 1899-12-30.
#pragma once

#include "errors/Exception.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <variant>

// ---------------------------------------------------------------- formatting

// One argument of Format. The kind decides which conversions accept it, as
// in Delphi: %d/%u/%x need an integer, %f/%e/%g/%n/%m a floating-point value,
// %s a string, %p a pointer.
class TVarRec {
public:
  enum Kind { vkInteger, vkUnsigned, vkExtended, vkString, vkBoolean, vkPointer };
  TVarRec(int v) : FValue(qint64(v)) {}
  TVarRec(long v) : FValue(qint64(v)) {}
  TVarRec(long long v) : FValue(qint64(v)) {}
  TVarRec(unsigned v) : FValue(quint64(v)) {}
  TVarRec(unsigned long v) : FValue(quint64(v)) {}
  TVarRec(unsigned long long v) : FValue(quint64(v)) {}
  TVarRec(double v) : FValue(v) {}
  TVarRec(float v) : FValue(double(v)) {}
  TVarRec(bool v) : FValue(v) {}
  TVarRec(const QString& v) : FValue(v) {}
  TVarRec(const char* v) : FValue(QString::fromUtf8(v)) {}
  TVarRec(const QByteArray& v) : FValue(QString::fromUtf8(v)) {}
  TVarRec(QLatin1StringView v) : FValue(QString(v)) {}
  TVarRec(const void* p) : FValue(reinterpret_cast<quintptr>(p)) , FIsPointer(true) {}

  Kind kind() const;
  bool isInteger() const { return kind() == vkInteger || kind() == vkUnsigned; }
  qint64 toInt64() const;
  quint64 toUInt64() const;
  double toDouble() const;
  QString toString() const;  // the text FormatUTF8 uses for any kind

private:
  std::variant<qint64, quint64, double, QString, bool> FValue;
  bool FIsPointer = false;
};

using TVarRecs = std::initializer_list<TVarRec>;

// Delphi's Format: "%" ["index:"] ["-"] [width] ["." precision] type, with
// '*' for width or precision taken from the arguments, and "%%". A missing
// argument, an argument of the wrong kind or a bad pattern raises
// EConvertError; nothing here ever reads memory it was not given.
QString Format(const QString& pattern, TVarRecs args);
inline QString Format(const QString& pattern) { return Format(pattern, {}); }

// The "%"-placeholder formatting of the persistence framework: each "%" takes
// the text of the next argument; a "%" without an argument left becomes empty.
QString FormatUTF8(const QString& pattern, TVarRecs args);

// ---------------------------------------------------------------- dates

// Days since 1899-12-30 00:00 with the time of day as the fraction.
using TDateTime = double;

constexpr double JulianDayOfDelphiEpoch = 2415018.5;
constexpr double MSecsPerDay = 86400000.0;

// Local wall-clock time of a TDateTime, and back. Times are exact to the
// millisecond; the negative-date rule of the original run-time (the fraction
// counts forward from the day's start even for dates before 1899) holds.
QDateTime DateTimeToQDateTime(TDateTime value, Qt::TimeSpec timeSpec = Qt::LocalTime);
TDateTime QDateTimeToDateTime(const QDateTime& value);
// The value rounded to the whole millisecond, by arithmetic alone: the same
// as a trip through DateTimeToQDateTime and back, but without asking the
// time zone, so a wall-clock time that does not exist locally (a
// daylight-saving gap) or exists twice comes back unchanged.
TDateTime RoundDateTimeToMSecs(TDateTime value);
// The current local time from the injectable clock.
TDateTime Now();
TDateTime Date();

// ---------------------------------------------------------------- misc

// Raises EConvertError "'%s' is not a valid integer value" like StrToInt.
int StrToInt(const QString& s);
int StrToIntDef(const QString& s, int def);
qint64 StrToInt64Def(const QString& s, qint64 def);
QString IntToStr(qint64 v);
QString IncludeTrailingPathDelimiter(const QString& path);
QString ExcludeTrailingPathDelimiter(const QString& path);
QString ExtractFileName(const QString& path);
QString ExtractFilePath(const QString& path);  // with the trailing '/'
QString ExtractFileDir(const QString& path);   // without it
QString ExtractFileExt(const QString& path);   // with the '.', of the file name only
QString ChangeFileExt(const QString& path, const QString& ext);
