// The process's debug log, "Quillnest-Debug.log" on the user's desktop: every
// level on, an existing file overwritten, written lines flushed to the file
// at least once a second. Exceptions are logged where they are caught (while
// the global logger runs, the crash reporter hands every report to
// LogCaughtException) and from the terminate hook; EConvertError and EAbort
// are not logged there.
//
// Texts pass through RedactSecrets before they reach the file, so values of
// passwords, tokens, keys and hashes never stand in the log.
#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <mutex>

class QTimer;

enum class TZuLogLevel {
  Info, Debug, Trace, Warning, Error, Enter, Leave, LastError, Exception, ExceptionOS,
  Fail, SQL, Custom1, Custom2, Custom3, Custom4,
};

class TZuLogger {
public:
  static constexpr const char* cLogFileName = "Quillnest-Debug.log";

  // Creates (or overwrites) the file, owner-only, and writes the header.
  explicit TZuLogger(QString aLogFilePath);
  ~TZuLogger();
  TZuLogger(const TZuLogger&) = delete;
  TZuLogger& operator=(const TZuLogger&) = delete;

  const QString& LogFilePath() const { return FLogFilePath; }
  // Empty while the file is writable; else why it is not.
  QString OpenError() const;

  // Adds EConvertError and EAbort to the classes whose exceptions the
  // automatic exception logging leaves out (the constructor does it).
  void IgnoreCommonlyIgnorableExceptions();
  bool IsIgnoredException(const QString& className) const;

  void Log(const QString& aText, TZuLogLevel aLevel = TZuLogLevel::Info);
  // The JSON text at the third custom level.
  void LogJson(const QString& aJsonString);
  // "[OK] done!" at the info level, or "[Error] failed!" at the error level.
  void LogBoolean(bool aOK);
  // "[<class>] <message>" at the error level.
  void LogException(const std::exception& aException);

  // Writes what is buffered; with forceDiskWrite also to the disk itself.
  void Flush(bool forceDiskWrite = false);
  void SetFlushIntervalMs(qint64 ms);

  // The global logger: the first call creates it (an empty path means the
  // desktop folder); later calls change nothing.
  static void InitGlobalLogger(const QString& path = {});
  static std::shared_ptr<TZuLogger> GlobalLogger();
  // Flushes to disk and frees the global logger (process end).
  static void FinalizeGlobalLogger();
  // Where the log goes for a desktop folder; an unknown desktop (empty
  // text) falls back to the per-user application folder.
  static QString DefaultLogFilePath(const QString& desktopFolder);
  // The catch sites' entry: logs "[<class>] <message> (in <where>)" to the
  // global logger unless the class is ignored. Never throws.
  static void LogCaughtException(const QString& className, const QString& message,
                                 const QString& where) noexcept;

private:
  void write(TZuLogLevel level, const QString& text);
  void flushLocked(bool forceDiskWrite);

  const QString FLogFilePath;
  mutable std::mutex FLock;
  int FFd = -1;
  QString FOpenError;
  QByteArray FPending;
  qint64 FLastFlushMs = 0;
  qint64 FFlushIntervalMs = 1000;
  QStringList FIgnoredExceptions;
  std::unique_ptr<QTimer> FFlushTimer;
};

// Masks the values of passwords, tokens, secrets, API keys, authorization
// headers and hashes in a text ("password=abc" -> "password=***").
QString RedactSecrets(const QString& text);
