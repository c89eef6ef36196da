// SQLite's online backup of one database file into another, run on a worker
// thread with connections of its own, so the source may stay open and be
// written meanwhile (in WAL mode readers and the writer do not block).
//
// The copy goes into a new owner-only file beside the destination, which
// replaces the destination only once the copy is complete: a failed backup
// leaves an older file of that name as it was.
#pragma once

#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class TSqlDbBackup {
public:
  struct TOptions {
    // Pages copied per step; -1 copies all pages in one step.
    int PagesPerStep = -1;
    // Called on the worker after each step with the pages still to copy and
    // the total; false stops the backup (it then fails). Default: go on.
    std::function<bool(int remaining, int pageCount)> OnProgress;
    // Called on the worker once the backup has finished, with its result.
    // It must not touch widgets; hand the result to the main thread.
    std::function<void(bool succeeded, const QString& error)> OnFinished;
  };

  // Starts the backup on a new worker and returns at once. The handle may be
  // dropped: the worker keeps what it needs and runs to its end.
  static std::shared_ptr<TSqlDbBackup> Start(const QString& sourceFile, const QString& destFile,
                                             TOptions options);
  static std::shared_ptr<TSqlDbBackup> Start(const QString& sourceFile, const QString& destFile) {
    return Start(sourceFile, destFile, TOptions());
  }

  // Blocks until the worker has finished (the destination is complete and
  // closed, or the backup failed); returns Succeeded().
  bool WaitFor();
  bool IsFinished() const;
  bool Succeeded() const;
  QString ErrorMessage() const;
  const QString& SourceFile() const { return FSource; }
  const QString& DestFile() const { return FDest; }

  // Waits for every backup of the process still running (library unload).
  static void WaitForAll();

  TSqlDbBackup(QString source, QString dest, TOptions options);

private:
  void run();
  void finish(bool ok, const QString& error);

  const QString FSource;
  const QString FDest;
  const TOptions FOptions;
  mutable std::mutex FLock;
  std::condition_variable FDone;
  bool FFinished = false;
  bool FSucceeded = false;
  QString FError;
};
