// TDocsDb: opening and closing, transactions, ids, compaction and backup.
#include "DocsDbU.h"

#include "DocsDbCheckU.h"
#include "DocsDbPageCheckRunU.h"
#include "DocsDbErrorsU.h"
#include "DocsDbSchemaU.h"
#include "DocsDbSqlU.h"
#include "SQLite3BackupU.h"
#include "SQLite3StatementU.h"
#include "ZuLogger.h"
#include "ZuMormotUtils.h"
#include "clock/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <filesystem>
#include <mutex>

namespace {

const char* const cNotConnected = "Not connected to the Docs database!";

// The busy time-out of the main connection, also the longest StartTrans
// waits for another process's write lock.
constexpr int cBusyTimeoutMs = 5000;
constexpr qint64 cBeginRetryMs = 10;

void removeDbFiles(const QString& aFile) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(aFile + QLatin1String(suffix));
}

void logWarning(const QString& aText) {
  if (auto log = TZuLogger::GlobalLogger()) log->Log(aText, TZuLogLevel::Warning);
}

// The same file, also when reached through another name (links, "..").
bool isSameFile(const QString& aA, const QString& aB) {
  std::error_code ec;
  const std::filesystem::path a(QFile::encodeName(aA).toStdString());
  const std::filesystem::path b(QFile::encodeName(aB).toStdString());
  if (std::filesystem::exists(b, ec)) return std::filesystem::equivalent(a, b, ec);
  // A destination that does not exist yet: compare the canonical folder and
  // the name, so a new name in the project's folder is not taken for it.
  const QFileInfo fa(aA), fb(aB);
  return fa.canonicalFilePath() == QFileInfo(fb.absolutePath()).canonicalFilePath() + QLatin1Char('/') + fb.fileName();
}

// The project files connected in this process, by canonical path (a file
// may be connected more than once).
struct TOpenFiles {
  std::mutex Lock;
  QHash<QString, int> Count;
};
TOpenFiles& openFiles() {
  static TOpenFiles files;
  return files;
}
QString openFileKey(const QString& aFile) {
  const QString canonical = QFileInfo(aFile).canonicalFilePath();
  return canonical.isEmpty() ? QFileInfo(aFile).absoluteFilePath() : canonical;
}

}  // namespace

TDocsDb::TDocsDb() = default;

bool TDocsDb::IsFileOpenInThisProcess(const QString& aFile) {
  const QString key = openFileKey(aFile);
  std::lock_guard<std::mutex> guard(openFiles().Lock);
  return openFiles().Count.value(key) > 0;
}

void TDocsDb::disconnectMain() {
  FSearchCache.reset();  // its statement goes before the connection
  FTreePrefetch.reset();
  FProps->MainConnection().Disconnect();
  if (FOpenFileKey.isEmpty()) return;
  std::lock_guard<std::mutex> guard(openFiles().Lock);
  if (--openFiles().Count[FOpenFileKey] <= 0) openFiles().Count.remove(FOpenFileKey);
  FOpenFileKey.clear();
}

TDocsDb::~TDocsDb() {
  if (!FProps || !IsConnected()) return;
  if (FProps->MainConnection().InTransaction())
    logWarning(Format(QStringLiteral("The project file %s was released with a transaction still open; "
                                     "SQLite rolls it back."),
                      {FProps->FileName()}));
  disconnectMain();
}

bool TDocsDb::IsConnected() const { return FProps && FProps->MainConnection().IsConnected(); }

void TDocsDb::CheckConnected() const {
  if (!IsConnected()) throw Exception(QString::fromLatin1(cNotConnected));
}

TSqlDbConnection& TDocsDb::Connection() {
  CheckConnected();
  return FProps->MainConnection();
}

// ---------------------------------------------------------------- opening

void TDocsDb::connectMain(bool aExisting) {
  FSearchCache.reset();  // a new connection restarts SQLite's change counters
  const QString& file = FProps->FileName();
  TSqlDbConnection& c = FProps->MainConnection();
  try {
    c.Connect(aExisting);
  } catch (const ESQLite3Exception& e) {
    // Gone between the look at the file system and SQLite's open.
    if (aExisting && e.ErrorCode == SqliteCode::CantOpen && !QFileInfo::exists(file))
      ProjectFileRefusal::RaiseMissing(file);
    throw;
  }
  try {
    c.HardenForUntrustedFile();
    c.SetBusyTimeout(cBusyTimeoutMs);
    // Everything so far only configured the connection; an existing file is
    // recognised and checked before the first statement that writes.
    if (aExisting && TDocsDbFileCheck::AfterConnect(c, file, true)) {
      checkPagesWhileReadingTree(c, file);
      c.SetCheckpointOnClose(true);
    }
    c.SetJournalMode(TSqlJournalMode::Wal);
    c.SetSynchronous(TSqlSynchronous::Full);
    c.SetLockingModeNormal(true);
  } catch (...) {
    c.Disconnect();
    throw;
  }
}

void TDocsDb::checkPagesWhileReadingTree(TSqlDbConnection& aConnection, const QString& aFile) {
  TDocsDbPageCheckRun check(aFile);
  // Nearly every open is followed by a load of the whole tree. Rows the
  // query cannot read (a file of an older generation, damage where the query
  // reads) are left to the load, which reads again and reports.
  try {
    FTreePrefetch = TDocsDbTreeRows::ReadAll(aConnection, TreeQuerySql());
  } catch (const ESQLite3Exception&) {
    FTreePrefetch.reset();
  }
  QString damage;
  try {
    damage = check.Result();
  } catch (const ESQLite3Exception& e) {
    if (!ProjectFileRefusal::IsDamageCode(e.ErrorCode)) throw;
    damage = e.Message();
  }
  if (!damage.isEmpty()) {
    FTreePrefetch.reset();
    ProjectFileRefusal::RaiseDamaged(aFile, damage);
  }
}

bool TDocsDb::OpenDatabase(const QString& aFile, bool aCreateNewDbIfNotExist, bool aTryUpgradeDbSchema) {
  FLastSearchText.clear();
  const bool existed = QFileInfo::exists(aFile);
  if (!existed && !aCreateNewDbIfNotExist) return false;
  if (!FProps) {
    FProps = std::make_unique<TSqlDbConnectionProperties>(aFile);
  } else if (!IsConnected() && !isSameFile(FProps->FileName(), aFile)) {
    // One object serves one file for its whole life.
    throw EDocsDbStateError(Format(QStringLiteral("This project file object serves %s, not %s."),
                                   {FProps->FileName(), aFile}));
  }
  bool connectedHere = false;
  if (!IsConnected()) {
    if (existed)
      TDocsDbFileCheck::BeforeConnect(aFile);
    else
      TDocsDbFileCheck::BeforeCreate(aFile);
    try {
      connectMain(existed);
    } catch (...) {
      if (!existed) removeDbFiles(aFile);
      throw;
    }
    connectedHere = true;
    if (!existed && !CreateStructureForNewDb(*FProps)) return false;
  }
  if (IsConnected() && FOpenFileKey.isEmpty()) {
    FOpenFileKey = openFileKey(aFile);
    std::lock_guard<std::mutex> guard(openFiles().Lock);
    ++openFiles().Count[FOpenFileKey];
  }
  if (aTryUpgradeDbSchema) {
    try {
      WrapWithTransaction([this] { upgradeSchema(); });
    } catch (const ESQLite3Exception& e) {
      // The check reads every page, but not every record's meaning: a file
      // the upgrade finds damaged is refused like one the check found.
      if (!ProjectFileRefusal::IsDamageCode(e.ErrorCode)) throw;
      if (connectedHere) disconnectMain();
      ProjectFileRefusal::RaiseDamaged(aFile, e.Message());
    }
  }
  return IsConnected();
}

void TDocsDb::upgradeSchema() { TDocsDbSchema::Upgrade(*FProps); }

bool TDocsDb::CreateStructureForNewDb(TSqlDbConnectionProperties& aDb) {
  TSqlDbConnection& c = aDb.MainConnection();
  try {
    c.SetSynchronous(TSqlSynchronous::Full);
    c.SetLockingModeNormal(true);
    c.StartTransaction(true);
    try {
      TDocsDbSchema::CreateAll(aDb);
    } catch (...) {
      c.RollbackNoThrow();
      throw;
    }
    commitOn(c, aDb.FileName());
  } catch (...) {
    c.RollbackNoThrow();
    c.Disconnect();
    removeDbFiles(aDb.FileName());
    throw;
  }
  return true;
}

bool TDocsDb::CloseDatabase() {
  if (!FProps) return true;
  TSqlDbConnection& c = FProps->MainConnection();
  if (c.InTransaction())
    throw EDocsDbStateError(Format(
        QStringLiteral("The project file %s still has a transaction open%s; its changes are kept until it is "
                       "committed or rolled back, so the file was not closed."),
        {FProps->FileName(), FCommitPending ? QStringLiteral(" whose commit failed") : QString()}));
  disconnectMain();
  return !c.IsConnected();
}

bool TDocsDb::IsProjectDbOpened() { return IsConnected(); }

QString TDocsDb::GetDataBaseName() { return FProps ? FProps->FileName() : QString(); }

qint32 TDocsDb::GetDbUserVersion() { return qint32(Connection().UserVersion()); }

void TDocsDb::SetDbUserVersion(qint32 aValue) { Connection().SetUserVersion(quint32(aValue)); }

// ---------------------------------------------------------------- transactions

bool TDocsDb::HasPendingTransaction() const {
  return FCommitPending && IsConnected() && FProps->MainConnection().InTransaction();
}

bool TDocsDb::IsInTransaction() {
  return IsConnected() && FProps->MainConnection().InTransaction() && !HasPendingTransaction();
}

void TDocsDb::StartTrans(bool /*aMaximizeSpeed*/) {
  TSqlDbConnection& c = Connection();
  if (c.InTransaction()) {
    // A transaction whose commit failed is taken over by the caller, who
    // commits it with its own writes.
    FCommitPending = false;
    return;
  }
  FCommitPending = false;
  // The write lock is taken at once, so a transaction never fails halfway
  // because another process wrote meanwhile; a busy file is waited for.
  const qint64 start = qn::Clock().MonotonicMs();
  for (;;) {
    const int rc = c.TryStartTransaction(true);
    if (rc == SqliteCode::Ok) return;
    if ((rc != SqliteCode::Busy && rc != SqliteCode::Locked) ||
        qn::Clock().MonotonicMs() - start >= cBusyTimeoutMs)
      c.Check(rc, QStringLiteral("BEGIN"));
    qn::Clock().SleepMs(cBeginRetryMs);
  }
}

void TDocsDb::commitOn(TSqlDbConnection& aConnection, const QString& aFileName) {
  try {
    aConnection.Commit();
  } catch (const std::exception& e) {
    throw Exception(QStringLiteral(
                        "Please try again! Error saving project file. If the file is stored in a folder that's "
                        "being synced (such as Dropbox/OneDrive folder), try to save it again might solve the "
                        "problem.") +
                    QStringLiteral("\r\n\r\nOriginal error messge: ") + ExceptionMessage(e) +
                    QStringLiteral("\r\n\r\nFile: ") + aFileName);
  }
}

void TDocsDb::CommitTrans() {
  if (!IsConnected()) return;
  TSqlDbConnection& c = FProps->MainConnection();
  if (!c.InTransaction()) return;
  try {
    commitOn(c, FProps->FileName());
  } catch (...) {
    // SQLite keeps the transaction open after a commit it refused (a busy
    // lock); after others (disk full, I/O errors) it may have rolled back.
    FCommitPending = c.InTransaction();
    throw;
  }
  FCommitPending = false;
}

void TDocsDb::RollbackTrans() {
  FCommitPending = false;
  if (IsConnected() && FProps->MainConnection().InTransaction()) FProps->MainConnection().Rollback();
}

void TDocsDb::WrapWithTransaction(const std::function<void()>& aProc) {
  if (IsInTransaction()) {
    aProc();
    return;
  }
  StartTrans(false);
  try {
    aProc();
  } catch (...) {
    FCommitPending = false;
    if (IsConnected()) FProps->MainConnection().RollbackNoThrow();
    throw;
  }
  CommitTrans();
}

void TDocsDb::WrapWithSavepoint(const std::function<void()>& aProc) {
  if (!IsInTransaction()) {
    WrapWithTransaction(aProc);
    return;
  }
  TSqlDbConnection& c = FProps->MainConnection();
  c.StartSavepoint();
  // What cannot be undone by itself is undone with the whole transaction:
  // nothing of aProc may stay.
  auto undo = [&c]() noexcept {
    try {
      c.RollbackSavepoint();
    } catch (...) {
      c.RollbackNoThrow();
    }
  };
  try {
    aProc();
  } catch (...) {
    undo();
    throw;
  }
  try {
    c.ReleaseSavepoint();
  } catch (...) {
    undo();
    throw;
  }
}

// ---------------------------------------------------------------- ids

qint64 TDocsDb::GetNewDocId() {
  CheckConnected();
  qint64 id = 0;
  WrapWithTransaction([&] {
    TSqlDbConnection& c = FProps->MainConnection();
    // Above every id stored and every id handed out on this connection, also
    // those whose allocation was rolled back.
    const int inserted = ExecChecked(
        c,
        QStringLiteral("insert into AllocatedDocIds (Id, Notes) select max(IfNull(Max(Id), 0) + 1, ?), "
                       "DateTime('now') from (select Max(DocId) as Id from Docs union select Max(Id) as Id from "
                       "AllocatedDocIds)"),
        {FHighestIdHandedOut + 1});
    if (inserted != 1) throw EUnexpectedUpdateCount(QStringLiteral("GetNewDocId.cUpdateIdSql failed!"));
    // The row is above every other, so it is the highest: Max(Id) read back.
    id = c.LastInsertRowId();
  });
  FHighestIdHandedOut = std::max(FHighestIdHandedOut, id);
  return id;
}

// ---------------------------------------------------------------- maintenance

void TDocsDb::CleanUpDb() {
  if (IsConnected()) CompactDatabase();
}

void TDocsDb::CompactDatabase() {
  TSqlDbConnection& c = Connection();
  if (c.InTransaction())
    throw EDocsDbStateError(QStringLiteral("The project file cannot be compacted while a transaction is open."));
  // VACUUM runs on the main connection itself; no reconnect is needed.
  c.ExecuteScript(QStringLiteral("VACUUM;"));
}

bool TDocsDb::BackupToFile(const QString& aDestFile, bool aWaitUntilFinished) {
  CheckConnected();
  const QString source = FProps->FileName();
  if (aDestFile.trimmed().isEmpty() || isSameFile(source, aDestFile)) {
    logWarning(Format(QStringLiteral("A backup of %s onto %s was refused: it is the project file itself."),
                      {source, aDestFile}));
    return false;
  }
  // The copy reads the last committed state through a connection of its own:
  // the main connection and any transaction open on it stay as they are.
  FLastBackup = TSqlDbBackup::Start(source, aDestFile);
  if (!aWaitUntilFinished) return true;
  const bool ok = FLastBackup->WaitFor();
  if (!ok) logWarning(Format(QStringLiteral("Backup of %s failed: %s"), {source, FLastBackup->ErrorMessage()}));
  return ok;
}

// ---------------------------------------------------------------- no effect

bool TDocsDb::AddDocRef(qint64, qint32, const QString&, const QString&) { return false; }
bool TDocsDb::AddExternalFileToInbox(TQnDoc*) { return false; }
bool TDocsDb::DeleteDocRef(qint32) { return false; }
bool TDocsDb::DeleteLabel(qint32) { return false; }
bool TDocsDb::DeleteStatus(qint32) { return false; }
bool TDocsDb::PlaceholderCheck(const QString&) { return false; }
bool TDocsDb::ReadDocContentToTempFile(TQnDoc*) { return false; }
