// The exception root of the whole system and the basic exceptions of the
// run-time. They sit at the very bottom, below the platform stand-ins, so
// that the stand-ins and everything above them raise and catch one
// hierarchy. The class names appear in logs and issue reports, so each class
// reports its own.
#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <string>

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
