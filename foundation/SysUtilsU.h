// The run-time basics every unit of the system relies on: the exception
// hierarchy (its class names appear in logs and issue reports, so each class
// reports its own), the checked Delphi-style Format and the "%"-placeholder
// FormatUTF8, and TDateTime as days since 1899-12-30.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <variant>

// ---------------------------------------------------------------- exceptions

class Exception : public std::exception {
public:
  explicit Exception(QString message = {}) : FMessage(std::move(message)) { sync(); }
  ~Exception() override = default;

  virtual QString ClassName() const { return QStringLiteral("Exception"); }
  // A copy of the same class, so a caught exception can be kept and raised
  // again elsewhere (retry history, cross-thread hand-over).
  virtual Exception* Clone() const { return new Exception(*this); }
  [[noreturn]] virtual void Raise() const { throw *this; }

  const QString& Message() const { return FMessage; }
  void SetMessage(const QString& m) { FMessage = m; sync(); }
  const char* what() const noexcept override { return FUtf8.c_str(); }

private:
  void sync() { FUtf8 = FMessage.toStdString(); }
  QString FMessage;
  std::string FUtf8;
};

// Declares an exception class with its given name; Base must derive from Exception.
#define QN_DECLARE_EXCEPTION(Name, Base)                                          \
  class Name : public Base {                                                      \
  public:                                                                         \
    using Base::Base;                                                             \
    QString ClassName() const override { return QStringLiteral(#Name); }          \
    Exception* Clone() const override { return new Name(*this); }                 \
    [[noreturn]] void Raise() const override { throw *this; }                     \
  };

QN_DECLARE_EXCEPTION(EAbort, Exception)
QN_DECLARE_EXCEPTION(EConvertError, Exception)
QN_DECLARE_EXCEPTION(EArgumentException, Exception)
QN_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException)
QN_DECLARE_EXCEPTION(EListError, Exception)
QN_DECLARE_EXCEPTION(EInvalidOperation, Exception)
QN_DECLARE_EXCEPTION(EInvalidCast, Exception)
QN_DECLARE_EXCEPTION(EInOutError, Exception)
QN_DECLARE_EXCEPTION(EFileNotFoundException, Exception)
QN_DECLARE_EXCEPTION(EFCreateError, Exception)
QN_DECLARE_EXCEPTION(EFOpenError, Exception)
QN_DECLARE_EXCEPTION(ENotSupportedException, Exception)
QN_DECLARE_EXCEPTION(ENotImplemented, Exception)

// An operating-system call failed; carries the error number.
class EOSError : public Exception {
public:
  explicit EOSError(QString message = {}, int errorCode = 0)
      : Exception(std::move(message)), ErrorCode(errorCode) {}
  QString ClassName() const override { return QStringLiteral("EOSError"); }
  Exception* Clone() const override { return new EOSError(*this); }
  [[noreturn]] void Raise() const override { throw *this; }
  int ErrorCode = 0;
};

// A failed call into an automation server; ErrorCode is its HRESULT.
class EOleSysError : public Exception {
public:
  explicit EOleSysError(QString message = {}, int32_t errorCode = 0)
      : Exception(std::move(message)), ErrorCode(errorCode) {}
  QString ClassName() const override { return QStringLiteral("EOleSysError"); }
  Exception* Clone() const override { return new EOleSysError(*this); }
  [[noreturn]] void Raise() const override { throw *this; }
  int32_t ErrorCode = 0;
};

// An error the automation server reported itself, with the server's name.
class EOleException : public EOleSysError {
public:
  EOleException(QString message = {}, int32_t errorCode = 0, QString source = {})
      : EOleSysError(std::move(message), errorCode), Source(std::move(source)) {}
  QString ClassName() const override { return QStringLiteral("EOleException"); }
  Exception* Clone() const override { return new EOleException(*this); }
  [[noreturn]] void Raise() const override { throw *this; }
  QString Source;
};

// Raises EOSError with strerror-style text for errno (or the given code).
[[noreturn]] void RaiseLastOSError(int errorCode = -1, const QString& context = {});

// Raises EAbort, the silent exception: handlers neither show nor log it.
[[noreturn]] void Abort();

// The class name of any caught exception: ClassName() for ours, a generic
// name for foreign std::exceptions.
QString ExceptionClassName(const std::exception& e);
QString ExceptionMessage(const std::exception& e);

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
