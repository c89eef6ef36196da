/*
 * Each message becomes a stamped, redacted UTF-8 line that collects in FPending under FLock. The
 * buffer goes to the file once the flush interval has passed, on a timer, on an explicit flush or
 * at destruction. One shared instance sits behind gGlobalLock; InitGlobalLogger also hooks it into
 * std::terminate and the crash reporter's log of caught exceptions, and FinalizeGlobalLogger
 * undoes both before the last flush.
 */
#include "ZuLogger.h"

#include "SysUtilsU.h"
#include "clock/Clock.h"
#include "crash/CrashReporter.h"
#include "paths/PlatformPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::mutex gGlobalLock;
std::shared_ptr<TZuLogger> gGlobal;
std::terminate_handler gPreviousTerminate = nullptr;

// The table is indexed by the enum's numeric value, so its order and length must follow
// TZuLogLevel; a level added there needs its name at the same position here.
const char* levelName(TZuLogLevel level) {
  static const char* names[] = {"info", "debug", "trace", "warn", "ERROR", "enter", "leave", "OSERR",
                                "EXC", "EXCOS", "fail", "SQL", "cust1", "cust2", "cust3", "cust4"};
  return names[int(level)];
}

void writeAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  // One write may take only part of the buffer: if 60 of 100 bytes are accepted, p moves on by 60
  // and the next round offers the remaining 40.
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk must not take the program down
    p += n;
    left -= n;
  }
}

// Logs the exception that ends the process, then lets it end as before.
[[noreturn]] void onTerminate() {
  if (std::exception_ptr current = std::current_exception()) {
    try {
      // Rethrowing is how the type and text behind an exception_ptr are reached. The pointer is
      // null when terminate was called without an active exception.
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      TZuLogger::LogCaughtException(ExceptionClassName(e), ExceptionMessage(e), QStringLiteral("terminate"));
    } catch (...) {
      TZuLogger::LogCaughtException(QStringLiteral("unknown"), QStringLiteral("Unknown exception"),
                                    QStringLiteral("terminate"));
    }
  }
  // std::abort runs no destructors, so lines still buffered would be lost without this flush.
  if (auto logger = TZuLogger::GlobalLogger()) logger->Flush(true);
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

}  // namespace

QString RedactSecrets(const QString& text) {
  // Group 1 is the key with its separator, where the sensitive word may be part of a longer name
  // such as db_password_old. Group 2 is the value: a quoted string, or a run up to a space, comma,
  // semicolon, ampersand or closing bracket.
  static const QRegularExpression keyValue(
      QStringLiteral(R"((["']?[\w.-]*(?:password|passwd|pwd|token|secret|api[_-]?key|authorization|hash)[\w.-]*["']?\s*[:=]\s*)("[^"]*"|'[^']*'|[^\s,;&}\]]+))"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression bearer(QStringLiteral(R"(\b(Bearer|Basic)\s+[A-Za-z0-9._~+/=-]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
  QString source = text;
  // Has to come before the key pass, which ends an unquoted value at a space: in "Authorization:
  // Bearer abc" it would see only "Bearer" as the value and leave abc standing.
  source.replace(bearer, QStringLiteral("\\1 ***"));
  QString result;
  // End of the source text already copied. A skipped match leaves it alone, so that match's text
  // goes out unchanged with the next copy.
  qsizetype last = 0;
  for (auto it = keyValue.globalMatch(source); it.hasNext();) {
    const auto m = it.next();
    const QString value = m.captured(2);
    // "Authorization: Bearer ***" is masked already.
    if (value.compare(QLatin1String("Bearer"), Qt::CaseInsensitive) == 0 ||
        value.compare(QLatin1String("Basic"), Qt::CaseInsensitive) == 0)
      continue;
    // Quotes are kept around the mask, so {"token": "abc"} becomes {"token": "***"} and still
    // reads as JSON.
    const QChar quote = value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\'')) ? value.front() : QChar();
    result += QStringView(source).mid(last, m.capturedStart(2) - last);
    result += quote.isNull() ? QStringLiteral("***") : quote + QStringLiteral("***") + quote;
    last = m.capturedEnd(2);
  }
  result += QStringView(source).mid(last);
  return result;
}

TZuLogger::TZuLogger(QString aLogFilePath) : FLogFilePath(std::move(aLogFilePath)) {
  IgnoreCommonlyIgnorableExceptions();
  FLastFlushMs = qn::Clock().MonotonicMs();
  const QByteArray native = QFile::encodeName(FLogFilePath);
  // Overwrites an earlier log, never follows a planted link, and keeps the
  // log readable by its owner only.
  FFd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  // A failed open leaves an object that can still be called; its lines are dropped at each flush
  // and OpenError gives the reason.
  if (FFd < 0) {
    FOpenError = QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  ::fchmod(FFd, 0600);
  const QString app = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
  FPending += Format(QStringLiteral("Quillnest debug log of %s (process %d), started %s\n"),
                     {app, int(::getpid()), qn::Clock().Now().toLocalTime().toString(Qt::ISODateWithMs)})
                  .toUtf8();
  // Called without FLock, as no other thread can know the object before its constructor has ended.
  flushLocked(false);
}

TZuLogger::~TZuLogger() {
  // The timer's slot calls Flush on this object, so it goes before the file is closed.
  FFlushTimer.reset();
  std::lock_guard<std::mutex> g(FLock);
  flushLocked(true);
  if (FFd >= 0) ::close(FFd);
}

QString TZuLogger::OpenError() const {
  std::lock_guard<std::mutex> g(FLock);
  return FOpenError;
}

void TZuLogger::IgnoreCommonlyIgnorableExceptions() {
  std::lock_guard<std::mutex> g(FLock);
  for (const QString& name : {QStringLiteral("EConvertError"), QStringLiteral("EAbort")})
    if (!FIgnoredExceptions.contains(name)) FIgnoredExceptions << name;
}

bool TZuLogger::IsIgnoredException(const QString& className) const {
  std::lock_guard<std::mutex> g(FLock);
  return FIgnoredExceptions.contains(className);
}

// The line is built before the lock is taken, so threads wait for each other only while appending
// or flushing. Two lines may therefore land slightly out of time order.
void TZuLogger::write(TZuLogLevel level, const QString& text) {
  const QString stamp = qn::Clock().Now().toLocalTime().toString(QStringLiteral("yyyyMMdd hh:mm:ss.zzz"));
  const QByteArray line = (stamp + QLatin1Char(' ') + QLatin1String(levelName(level)) + QLatin1Char(' ') +
                           RedactSecrets(text) + QLatin1Char('\n'))
                              .toUtf8();
  std::lock_guard<std::mutex> g(FLock);
  FPending += line;
  // At an interval of 1000 ms, a line arriving 400 ms after the last flush stays buffered, and one
  // arriving at 1000 ms writes out the whole backlog.
  if (qn::Clock().MonotonicMs() - FLastFlushMs >= FFlushIntervalMs) flushLocked(false);
}

void TZuLogger::Log(const QString& aText, TZuLogLevel aLevel) { write(aLevel, aText); }

void TZuLogger::LogJson(const QString& aJsonString) { write(TZuLogLevel::Custom3, aJsonString); }

void TZuLogger::LogBoolean(bool aOK) {
  if (aOK) write(TZuLogLevel::Info, QStringLiteral("[OK] done!"));
  else write(TZuLogLevel::Error, QStringLiteral("[Error] failed!"));
}

// The ignored classes are not consulted here; only LogCaughtException filters by them.
void TZuLogger::LogException(const std::exception& aException) {
  write(TZuLogLevel::Error,
        FormatUTF8(QStringLiteral("[%] %"), {ExceptionClassName(aException), ExceptionMessage(aException)}));
}

// Expects FLock to be held, because write calls it inside its own locked section and the mutex is
// not recursive.
void TZuLogger::flushLocked(bool forceDiskWrite) {
  FLastFlushMs = qn::Clock().MonotonicMs();
  if (FFd < 0) {
    // Without a file the backlog is discarded, or it would grow as long as the process logs.
    FPending.clear();
    return;
  }
  if (!FPending.isEmpty()) {
    writeAll(FFd, FPending);
    FPending.clear();
  }
  if (forceDiskWrite) ::fsync(FFd);
}

void TZuLogger::Flush(bool forceDiskWrite) {
  std::lock_guard<std::mutex> g(FLock);
  flushLocked(forceDiskWrite);
}

void TZuLogger::SetFlushIntervalMs(qint64 ms) {
  std::lock_guard<std::mutex> g(FLock);
  FFlushIntervalMs = ms;
}

QString TZuLogger::DefaultLogFilePath(const QString& desktopFolder) {
  QString folder = desktopFolder;
  if (folder.isEmpty()) {
    folder = qn::PlatformFolder(qn::TPlatformFolder::RoamingAppData) + QStringLiteral("/Quillnest");
    if (QDir().mkpath(folder))
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  return IncludeTrailingPathDelimiter(folder) + QLatin1String(cLogFileName);
}

void TZuLogger::InitGlobalLogger(const QString& path) {
  std::lock_guard<std::mutex> g(gGlobalLock);
  if (gGlobal) return;
  const QString file = path.isEmpty() ? DefaultLogFilePath(qn::PlatformFolder(qn::TPlatformFolder::Desktop)) : path;
  gGlobal = std::make_shared<TZuLogger>(file);
  gGlobal->SetFlushIntervalMs(1000);
  // Lines written while nothing else is logged still reach the file within
  // a second, on the starting thread's event loop.
  if (QCoreApplication::instance() && QThread::currentThread()->eventDispatcher()) {
    gGlobal->FFlushTimer = std::make_unique<QTimer>();
    gGlobal->FFlushTimer->setInterval(1000);
    // The slot gets a raw pointer, because a shared_ptr held by a timer that the logger itself
    // owns would form a cycle and keep both alive.
    TZuLogger* logger = gGlobal.get();
    QObject::connect(gGlobal->FFlushTimer.get(), &QTimer::timeout, [logger] { logger->Flush(); });
    gGlobal->FFlushTimer->start();
  }
  gPreviousTerminate = std::set_terminate(&onTerminate);
  qn::SetCaughtExceptionLog(&TZuLogger::LogCaughtException);
}

std::shared_ptr<TZuLogger> TZuLogger::GlobalLogger() {
  std::lock_guard<std::mutex> g(gGlobalLock);
  return gGlobal;
}

void TZuLogger::FinalizeGlobalLogger() {
  std::shared_ptr<TZuLogger> logger;
  {
    std::lock_guard<std::mutex> g(gGlobalLock);
    // Taken out under the lock but flushed after its release, so a slow disk does not hold up
    // threads calling GlobalLogger, which get null from now on.
    logger.swap(gGlobal);
    if (logger) {
      std::set_terminate(gPreviousTerminate);
      qn::SetCaughtExceptionLog(nullptr);
    }
    gPreviousTerminate = nullptr;
  }
  if (logger) logger->Flush(true);
}

void TZuLogger::LogCaughtException(const QString& className, const QString& message,
                                   const QString& where) noexcept {
  try {
    // This shared_ptr keeps the logger alive through the write even if FinalizeGlobalLogger runs
    // meanwhile.
    auto logger = GlobalLogger();
    if (!logger || logger->IsIgnoredException(className)) return;
    QString text = FormatUTF8(QStringLiteral("[%] %"), {className, message});
    if (!where.isEmpty()) text += QStringLiteral(" (in ") + where + QLatin1Char(')');
    logger->write(TZuLogLevel::Exception, text);
  } catch (...) {
    // Logging must never add a failure of its own.
  }
}
