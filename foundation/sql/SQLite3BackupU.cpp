/*
 * Copies a database on a detached worker thread: into a part file beside the destination, then an
 * integrity check, then a rename over the destination. Each backup keeps its result under its own
 * lock and wakes its waiters through finish, which both success and failure reach. A separate
 * process-wide count, under its own lock, lets WaitForAll block until the workers are done.
 */
#include "SQLite3BackupU.h"

#include "SQLite3DbU.h"
#include "clock/Clock.h"
#include "crash/CrashReporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cstdio>
#include <thread>

namespace {

// Backups still running, so the process can wait for them before it ends.
std::mutex gRunningLock;
std::condition_variable gRunningChanged;
// Guarded by gRunningLock; gRunningChanged signals each decrease.
int gRunning = 0;

// The copy is written next to the destination, so the final rename stays on
// one file system and replaces the destination in one step.
QString newPartFile(const QString& dest) {
  QTemporaryFile tmp(QFileInfo(dest).absolutePath() + QStringLiteral("/.") +
                     QFileInfo(dest).fileName() + QStringLiteral(".part-XXXXXX"));
  // The file must outlive this object, whose destructor would otherwise delete it; run renames or
  // removes it.
  tmp.setAutoRemove(false);
  if (!tmp.open())
    throw EFCreateError(Format(QStringLiteral("Cannot create a file beside %s: %s"), {dest, tmp.errorString()}));
  return tmp.fileName();  // created exclusively, owner-only
}

}  // namespace

TSqlDbBackup::TSqlDbBackup(QString source, QString dest, TOptions options)
    : FSource(std::move(source)), FDest(std::move(dest)), FOptions(std::move(options)) {}

std::shared_ptr<TSqlDbBackup> TSqlDbBackup::Start(const QString& sourceFile, const QString& destFile,
                                                  TOptions options) {
  auto backup = std::make_shared<TSqlDbBackup>(sourceFile, destFile, std::move(options));
  {
    std::lock_guard<std::mutex> g(gRunningLock);
    // Counted before the thread starts, so a WaitForAll right after Start already waits for this
    // backup.
    ++gRunning;
  }
  // The captured shared_ptr keeps the object alive when the caller drops its handle.
  std::thread([backup] {
    qn::RunGuarded([&] { backup->run(); }, QStringLiteral("TSqlDbBackup worker"));
    // Without this, a run that ended before reaching finish would leave WaitFor blocked for good.
    if (!backup->IsFinished()) backup->finish(false, QStringLiteral("The backup worker failed"));
    std::lock_guard<std::mutex> g(gRunningLock);
    --gRunning;
    gRunningChanged.notify_all();
  }).detach();
  return backup;
}

void TSqlDbBackup::run() {
  QString part;
  try {
    if (!QFileInfo::exists(FSource))
      throw EFileNotFoundException(Format(QStringLiteral("The database %s does not exist"), {FSource}));
    part = newPartFile(FDest);
    {
      // Both connections live in this inner block, so they are closed before the part file is
      // renamed or, after an error, removed.
      TSqlDbConnection source(FSource);
      source.Connect(/*mustExist=*/true);
      source.SetBusyTimeout(5000);
      TSqlDbConnection dest(part);
      dest.Connect();
      sqlite3_backup* b = sqlite3_backup_init(dest.Handle(), "main", source.Handle(), "main");
      if (!b) dest.Check(sqlite3_errcode(dest.Handle()), QStringLiteral("Starting the backup"));
      int rc = SQLITE_OK;
      bool stopped = false;
      // Busy and locked are temporary, so the same step is tried again; other errors end the loop.
      while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        rc = sqlite3_backup_step(b, FOptions.PagesPerStep);
        if (rc == SQLITE_DONE) break;
        // Asked after a busy step too, so a backup waiting on a lock can still be stopped. With
        // PagesPerStep -1 a successful first step leaves the loop above, and only the final call
        // below reports progress.
        if (FOptions.OnProgress &&
            !FOptions.OnProgress(sqlite3_backup_remaining(b), sqlite3_backup_pagecount(b))) {
          stopped = true;
          break;
        }
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) qn::Clock().SleepMs(10);
      }
      // The answer is ignored, since the copy is already complete. The page count has to be read
      // before sqlite3_backup_finish frees the handle.
      if (rc == SQLITE_DONE && FOptions.OnProgress) FOptions.OnProgress(0, sqlite3_backup_pagecount(b));
      // Comes before any throw, so a stopped or failed backup also releases its handle.
      const int finishRc = sqlite3_backup_finish(b);
      if (stopped) throw EAbort(QStringLiteral("The backup was stopped"));
      if (rc != SQLITE_DONE) dest.Check(rc == SQLITE_OK ? finishRc : rc, QStringLiteral("Backup"));
      // Checked before the rename, so a damaged copy does not replace an older good file.
      const QStringList check = dest.IntegrityCheck();
      if (check != QStringList{QStringLiteral("ok")})
        throw ESQLite3Exception(QStringLiteral("The backup copy is damaged: ") + check.join(QLatin1Char(' ')));
      // Closing checkpoints the copy's own journal into it.
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(FDest).constData()) != 0)
      RaiseLastOSError(-1, Format(QStringLiteral("Cannot replace %s"), {FDest}));
    finish(true, {});
  } catch (const std::exception& e) {
    // Still empty when the source was missing or the part file could not be created; then there is
    // nothing to remove.
    if (!part.isEmpty()) {
      QFile::remove(part);
      QFile::remove(part + QStringLiteral("-wal"));
      QFile::remove(part + QStringLiteral("-shm"));
      QFile::remove(part + QStringLiteral("-journal"));
    }
    finish(false, ExceptionMessage(e));
  }
}

// Stores the result, runs the callback without holding FLock, and only then marks the backup
// finished. The callback may therefore read ErrorMessage, but IsFinished and Succeeded still
// answer false during it, and a WaitFor made from it would block its own worker.
void TSqlDbBackup::finish(bool ok, const QString& error) {
  {
    std::lock_guard<std::mutex> g(FLock);
    FSucceeded = ok;
    FError = error;
  }
  // The callback runs before waiters wake, so a waiter sees its effects.
  if (FOptions.OnFinished)
    qn::RunGuarded([&] { FOptions.OnFinished(ok, error); }, QStringLiteral("TSqlDbBackup finished"));
  std::lock_guard<std::mutex> g(FLock);
  FFinished = true;
  FDone.notify_all();
}

bool TSqlDbBackup::WaitFor() {
  std::unique_lock<std::mutex> g(FLock);
  // The predicate returns at once when the backup has already finished and ignores spurious
  // wake-ups.
  FDone.wait(g, [this] { return FFinished; });
  return FSucceeded;
}

bool TSqlDbBackup::IsFinished() const {
  std::lock_guard<std::mutex> g(FLock);
  return FFinished;
}

bool TSqlDbBackup::Succeeded() const {
  std::lock_guard<std::mutex> g(FLock);
  return FFinished && FSucceeded;
}

QString TSqlDbBackup::ErrorMessage() const {
  std::lock_guard<std::mutex> g(FLock);
  return FError;
}

void TSqlDbBackup::WaitForAll() {
  std::unique_lock<std::mutex> g(gRunningLock);
  gRunningChanged.wait(g, [] { return gRunning == 0; });
}
