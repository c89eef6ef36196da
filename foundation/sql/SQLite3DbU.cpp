/*
 * Holds one SQLite handle per connection object and hands out prepared statements from it. A
 * statement goes from Prepare to its wrapper and back through release into FIdle, where the next
 * Prepare of the same text finds it. Beside SQLite's own transaction state runs a set of serials:
 * beginning a transaction or savepoint takes a new one, and the rollback hook or RollbackSavepoint
 * marks it as undone. A COMMIT run as plain SQL reports nothing back, so the savepoint methods
 * first bring their list up to date through dropEndedSavepoints.
 */
#include "SQLite3DbU.h"

#include "SQLite3StatementU.h"
#include "clock/Clock.h"

#include <QRegularExpression>
#include <QStringView>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>

namespace {

// How long one busy wait sleeps before SQLite retries the lock.
constexpr qint64 cBusyStepMs = 10;

// Case-insensitive comparison of texts, the way the per-user databases
// compare and index their text columns.
int win32CaseCompare(void*, int len1, const void* p1, int len2, const void* p2) {
  // SQLite passes lengths in bytes, while QStringView counts 16-bit units, so 8 bytes become 4
  // units. Indexes using WIN32CASE are stored in this order; changing the comparison would make
  // lookups in existing files miss rows.
  const QStringView a(static_cast<const char16_t*>(p1), len1 / 2);
  const QStringView b(static_cast<const char16_t*>(p2), len2 / 2);
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool isPlainIdentifier(const QString& name) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(name).hasMatch();
}

}  // namespace

TSqlValue TSqlValue::FromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::Bool: return TSqlValue(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return TSqlValue(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: return TSqlValue(qint64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return TSqlValue(v.toDouble());
    case QMetaType::QByteArray: return TSqlValue(v.toByteArray());
    default: return TSqlValue(v.toString());
  }
}

QString QuoteSqlIdentifier(const QString& name) {
  QString quoted = name;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

TSqlDbConnection::TSqlDbConnection(QString fileName) : FFileName(std::move(fileName)) {}

namespace {
std::atomic<quint64> gLastConnectionId{0};
}  // namespace

// SQLite calls this in the middle of its rollback, when the connection must not be used, so
// noteRollback touches only the object's own fields.
void TSqlDbConnection::rollbackHook(void* self) { static_cast<TSqlDbConnection*>(self)->noteRollback(); }

// IsRolledBack does a binary search, so the list must stay sorted. Serials can arrive out of
// order: with savepoint 4 inside savepoint 3, undoing 4 and then 3 inserts 3 before 4.
void TSqlDbConnection::markRolledBack(quint64 serial) {
  const auto at = std::lower_bound(FRolledBack.begin(), FRolledBack.end(), serial);
  if (at == FRolledBack.end() || *at != serial) FRolledBack.insert(at, serial);
}

// With transaction 2 and savepoints 3 and 4 open, FSavepoints is {2, 3} and FTxnSerial is 4; this
// goes back to 2 and marks only 2.
void TSqlDbConnection::noteRollback() {
  // The whole transaction went, with every savepoint in it: its own serial
  // is the one they all lead to.
  if (!FSavepoints.empty()) FTxnSerial = FSavepoints.front();
  FSavepoints.clear();
  markRolledBack(FTxnSerial);
}

// Climbs from a savepoint's serial to the one it was begun in until it meets a marked one: 4 leads
// to 3, then to 2. The enclosing serial is the older and smaller one, so the climb ends.
bool TSqlDbConnection::IsRolledBack(quint64 serial) const {
  for (;;) {
    if (std::binary_search(FRolledBack.begin(), FRolledBack.end(), serial)) return true;
    const auto enclosing = FEnclosing.constFind(serial);
    if (enclosing == FEnclosing.cend()) return false;
    serial = *enclosing;
  }
}

// A rollback empties FSavepoints through the hook, so entries left while no transaction is open
// come from a commit, and nothing is marked as undone.
void TSqlDbConnection::dropEndedSavepoints() {
  if (FSavepoints.empty() || InTransaction()) return;
  // Ended by a COMMIT: what they wrote is the transaction's.
  FTxnSerial = FSavepoints.front();
  FSavepoints.clear();
}

int TSqlDbConnection::SavepointDepth() const { return InTransaction() ? int(FSavepoints.size()) : 0; }

// The name comes from the current size of FSavepoints, so StartSavepoint pushes before calling
// this and the other two pop only afterwards. With two savepoints open, the innermost is qn_sp2.
QByteArray TSqlDbConnection::savepointSql(const char* verb) const {
  // The names are the layer's own: "qn_sp" and the depth.
  return QByteArray(verb) + " qn_sp" + QByteArray::number(qsizetype(FSavepoints.size()));
}

void TSqlDbConnection::StartSavepoint() {
  dropEndedSavepoints();
  if (!InTransaction())
    throw ESQLite3Exception(Format(QStringLiteral("A savepoint on %s needs an open transaction"), {FFileName}));
  FSavepoints.push_back(FTxnSerial);
  const int rc = sqlite3_exec(FDb, savepointSql("SAVEPOINT").constData(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    FSavepoints.pop_back();
    Check(rc, QStringLiteral("SAVEPOINT"));
  }
  // In transaction 2 the first savepoint gets serial 3 and the link 3 to 2. New serials come from
  // FLastSerial because FTxnSerial returns to older values when a savepoint ends and would give
  // out a number twice.
  FTxnSerial = ++FLastSerial;
  FEnclosing.insert(FTxnSerial, FSavepoints.back());
}

void TSqlDbConnection::ReleaseSavepoint() {
  dropEndedSavepoints();
  if (FSavepoints.empty())
    throw ESQLite3Exception(Format(QStringLiteral("No savepoint is open on %s"), {FFileName}));
  Check(sqlite3_exec(FDb, savepointSql("RELEASE").constData(), nullptr, nullptr, nullptr), QStringLiteral("RELEASE"));
  FTxnSerial = FSavepoints.back();
  FSavepoints.pop_back();
}

void TSqlDbConnection::RollbackSavepoint() {
  dropEndedSavepoints();
  if (FSavepoints.empty()) return;
  Check(sqlite3_exec(FDb, savepointSql("ROLLBACK TO").constData(), nullptr, nullptr, nullptr),
        QStringLiteral("ROLLBACK TO"));
  // Marked before the RELEASE, which can raise: the writes are already undone by then. Writes
  // tagged with the enclosing serial stay unmarked.
  markRolledBack(FTxnSerial);
  // Rolled back to, a savepoint stays open; it is ended here.
  Check(sqlite3_exec(FDb, savepointSql("RELEASE").constData(), nullptr, nullptr, nullptr), QStringLiteral("RELEASE"));
  FTxnSerial = FSavepoints.back();
  FSavepoints.pop_back();
}

qint64 TSqlDbConnection::TotalChanges() const { return FDb ? sqlite3_total_changes64(FDb) : 0; }

void TSqlDbConnection::Interrupt() {
  if (FDb) sqlite3_interrupt(FDb);
}

TSqlDbConnection::~TSqlDbConnection() { Disconnect(); }

void TSqlDbConnection::Connect(bool mustExist, bool readOnly) {
  if (FDb) return;
  int flags = SQLITE_OPEN_FULLMUTEX;
  if (readOnly) flags |= SQLITE_OPEN_READONLY;
  else flags |= SQLITE_OPEN_READWRITE | (mustExist ? 0 : SQLITE_OPEN_CREATE);
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(FFileName.toUtf8().constData(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(db);
    throw ESQLite3Exception(Format(QStringLiteral("Cannot open database %s: %s"), {FFileName, msg}), rc);
  }
  FDb = db;
  FInstanceId = ++gLastConnectionId;
  // Hook, collation, busy handler and tracer belong to the handle, not to the file, so they are
  // set up with every successful open. FDb must be assigned first, as SetBusyTimeout and
  // applyTracer do nothing without it.
  sqlite3_rollback_hook(FDb, &rollbackHook, this);
  sqlite3_create_collation_v2(FDb, "WIN32CASE", SQLITE_UTF16, nullptr, &win32CaseCompare, nullptr);
  SetBusyTimeout(FBusyTimeoutMs);
  applyTracer();
}

void TSqlDbConnection::Disconnect() {
  if (!FDb) return;
  // SQLite drops an open transaction at close without calling the hook.
  if (sqlite3_get_autocommit(FDb) == 0) noteRollback();
  finalizeIdle();
  // Statements still open would keep the file busy; close_v2 defers the
  // close until they are finalized instead of failing.
  sqlite3_close_v2(FDb);
  FDb = nullptr;
}

void TSqlDbConnection::Check(int rc, const QString& context) const {
  // SQLITE_ROW and SQLITE_DONE report progress, not failure. The message is that of the handle's
  // latest failure, so Check has to run before another SQLite call replaces it.
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  const QString msg = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QString::fromUtf8(sqlite3_errstr(rc));
  throw ESQLite3Exception(Format(QStringLiteral("%s: %s (%d)"), {context, msg, rc}), rc);
}

std::unique_ptr<TSqlDbStatement> TSqlDbConnection::Prepare(const QString& sql) {
  if (!FDb) throw ESQLite3Exception(Format(QStringLiteral("Database %s is not connected"), {FFileName}));
  // take removes the statement from the pool, so a second Prepare of the same text while the first
  // is in use compiles its own instead of sharing position and bindings.
  if (sqlite3_stmt* idle = FIdle.take(sql)) return std::make_unique<TSqlDbStatement>(*this, idle, sql);
  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(FDb, utf8.constData(), int(utf8.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    Check(rc, Format(QStringLiteral("Preparing \"%s\""), {sql}));
  }
  if (!stmt) throw ESQLite3Exception(Format(QStringLiteral("No statement in \"%s\""), {sql}));
  return std::make_unique<TSqlDbStatement>(*this, stmt, sql);
}

void TSqlDbConnection::release(sqlite3_stmt* stmt, const QString& sql) {
  // A few dozen distinct statements cover what runs over and over; others
  // (built texts, one-off queries) are finalized as before.
  constexpr qsizetype cMaxIdle = 64;
  // A statement from before a Disconnect belongs to another handle and must not enter the present
  // pool. A second copy of a pooled text is finalized too, as the hash holds one statement per
  // text.
  if (!FDb || sqlite3_db_handle(stmt) != FDb || FIdle.size() >= cMaxIdle || FIdle.contains(sql)) {
    sqlite3_finalize(stmt);
    return;
  }
  // The reset ends a read the statement may still hold open. Clearing matters because texts and
  // blobs are bound by pointer to memory that can go away with the TSqlDbStatement.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  FIdle.insert(sql, stmt);
}

// A pointer left in FIdle after Disconnect would be handed out by Prepare on the next handle,
// hence the clear.
void TSqlDbConnection::finalizeIdle() {
  for (sqlite3_stmt* stmt : std::as_const(FIdle)) sqlite3_finalize(stmt);
  FIdle.clear();
}

int TSqlDbConnection::ExecuteNoResult(const QString& sql, const TSqlValues& values) {
  auto stmt = Prepare(sql);
  stmt->BindAll(values);
  // Counted around the statement, so a statement that changes no rows (DDL,
  // VACUUM) reports 0 instead of the count of an earlier one.
  const qint64 before = sqlite3_total_changes64(FDb);
  stmt->ExecutePrepared();
  return int(sqlite3_total_changes64(FDb) - before);
}

void TSqlDbConnection::ExecuteScript(const QString& sql) {
  if (!FDb) throw ESQLite3Exception(Format(QStringLiteral("Database %s is not connected"), {FFileName}));
  char* err = nullptr;
  const int rc = sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, &err);
  const QString msg = err ? QString::fromUtf8(err) : QString();
  sqlite3_free(err);
  if (rc != SQLITE_OK) throw ESQLite3Exception(Format(QStringLiteral("%s (%d)"), {msg, rc}), rc);
}

bool TSqlDbConnection::InTransaction() const { return FDb && sqlite3_get_autocommit(FDb) == 0; }

int TSqlDbConnection::TryStartTransaction(bool immediate) {
  if (!FDb) return SQLITE_MISUSE;
  // Taking the write lock is tried once; the caller decides how to wait.
  if (immediate) sqlite3_busy_handler(FDb, nullptr, nullptr);
  const int rc = sqlite3_exec(FDb, immediate ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr);
  // Puts the busy handler back whether or not BEGIN succeeded; otherwise later statements would
  // fail at the first lock they meet.
  if (immediate) SetBusyTimeout(FBusyTimeoutMs);
  if (rc == SQLITE_OK) {
    FSavepoints.clear();
    FTxnSerial = ++FLastSerial;
  }
  return rc;
}

void TSqlDbConnection::StartTransaction(bool immediate) {
  Check(TryStartTransaction(immediate), QStringLiteral("BEGIN"));
}

void TSqlDbConnection::Commit() {
  ExecuteScript(QStringLiteral("COMMIT"));
  dropEndedSavepoints();
}

void TSqlDbConnection::Rollback() { ExecuteScript(QStringLiteral("ROLLBACK")); }

void TSqlDbConnection::RollbackNoThrow() noexcept {
  // SQLite may already have rolled back on its own after an error, and a second ROLLBACK would
  // only fail.
  if (FDb && sqlite3_get_autocommit(FDb) == 0)
    sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
}

int TSqlDbConnection::busyHandler(void* p, int count) {
  auto* self = static_cast<TSqlDbConnection*>(p);
  qn::IClock& clock = qn::Clock();
  const qint64 now = clock.MonotonicMs();
  // count is 0 at the first call for a lock, which starts the measured wait. With a timeout of 25
  // ms and exact sleeps the waits are 10, 10 and 5 ms; the fourth call returns 0 and SQLite gives
  // up with SQLITE_BUSY.
  if (count == 0) self->FBusySince = now;
  const qint64 left = self->FBusyTimeoutMs - (now - self->FBusySince);
  if (left <= 0) return 0;
  clock.SleepMs(std::min(left, cBusyStepMs));
  return 1;
}

void TSqlDbConnection::SetBusyTimeout(int ms) {
  FBusyTimeoutMs = std::max(0, ms);
  if (!FDb) return;
  if (FBusyTimeoutMs > 0) sqlite3_busy_handler(FDb, &TSqlDbConnection::busyHandler, this);
  else sqlite3_busy_handler(FDb, nullptr, nullptr);
}

QString TSqlDbConnection::SetJournalMode(TSqlJournalMode mode) {
  static const char* names[] = {"DELETE", "TRUNCATE", "PERSIST", "MEMORY", "WAL", "OFF"};
  auto stmt = Prepare(QStringLiteral("PRAGMA journal_mode=") + QLatin1String(names[int(mode)]));
  return stmt->Step() ? stmt->ColumnText(0) : QString();
}

QString TSqlDbConnection::JournalMode() { return PragmaText(QStringLiteral("journal_mode")); }

void TSqlDbConnection::SetSynchronous(TSqlSynchronous mode) {
  ExecuteScript(QStringLiteral("PRAGMA synchronous=") + QString::number(int(mode)));
}

int TSqlDbConnection::Synchronous() { return PragmaText(QStringLiteral("synchronous")).toInt(); }

void TSqlDbConnection::SetLockingModeNormal(bool normal) {
  auto stmt = Prepare(normal ? QStringLiteral("PRAGMA locking_mode=NORMAL")
                             : QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
  stmt->ExecutePrepared();
}

void TSqlDbConnection::SetPageSize(int bytes) {
  ExecuteScript(QStringLiteral("PRAGMA page_size=") + QString::number(bytes));
}

void TSqlDbConnection::SetCacheSize(int pages) {
  ExecuteScript(QStringLiteral("PRAGMA cache_size=") + QString::number(pages));
}

quint32 TSqlDbConnection::UserVersion() {
  // The signed text is cut back to 32 unsigned bits: 4294967295 is stored as -1, read as "-1", and
  // becomes 4294967295 again.
  return quint32(PragmaText(QStringLiteral("user_version")).toLongLong());
}

void TSqlDbConnection::SetUserVersion(quint32 version) {
  // SQLite keeps the user version as a signed 32-bit field.
  ExecuteScript(QStringLiteral("PRAGMA user_version=") + QString::number(qint32(version)));
}

QString TSqlDbConnection::PragmaText(const QString& name) {
  if (!isPlainIdentifier(name))
    throw ESQLite3Exception(Format(QStringLiteral("Invalid pragma name: %s"), {name}));
  auto stmt = Prepare(QStringLiteral("PRAGMA ") + name);
  return stmt->Step() ? stmt->ColumnText(0) : QString();
}

QStringList TSqlDbConnection::IntegrityCheck() {
  auto stmt = Prepare(QStringLiteral("PRAGMA integrity_check"));
  QStringList lines;
  while (stmt->Step()) lines << stmt->ColumnText(0);
  return lines;
}

QStringList TSqlDbConnection::QuickCheck(int maxErrors) {
  auto stmt = Prepare(QStringLiteral("PRAGMA quick_check(") + QString::number(std::max(1, maxErrors)) +
                      QLatin1Char(')'));
  QStringList lines;
  while (stmt->Step()) lines << stmt->ColumnText(0);
  return lines;
}

bool TSqlDbConnection::IsReadOnly() const { return FDb && sqlite3_db_readonly(FDb, "main") == 1; }

void TSqlDbConnection::SetCheckpointOnClose(bool on) {
  if (!FDb) throw ESQLite3Exception(Format(QStringLiteral("Database %s is not connected"), {FFileName}));
  // SQLite's option is the negative one, hence the swapped 0 and 1. It belongs to the open handle
  // and has to be set again after a reconnect.
  Check(sqlite3_db_config(FDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr),
        QStringLiteral("Checkpoint on close"));
}

bool IsSqliteFileHeader(const QByteArray& firstBytes) {
  // The size is passed because the compared bytes end in a zero, which a plain C string would
  // drop. Input shorter than 16 bytes does not match.
  static const QByteArray magic("SQLite format 3\0", cSqliteHeaderSize);
  return firstBytes.startsWith(magic);
}

void TSqlDbConnection::HardenForUntrustedFile() {
  if (!FDb) throw ESQLite3Exception(Format(QStringLiteral("Database %s is not connected"), {FFileName}));
  Check(sqlite3_db_config(FDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr), QStringLiteral("Defensive mode"));
  ExecuteScript(QStringLiteral("PRAGMA trusted_schema=OFF"));
}

qint64 TSqlDbConnection::MaxValueLength() const {
  return FDb ? sqlite3_limit(FDb, SQLITE_LIMIT_LENGTH, -1) : 0;
}

void TSqlDbConnection::SetStatementTracer(std::function<void(const QString&)> tracer) {
  FTracer = std::move(tracer);
  applyTracer();
}

void TSqlDbConnection::applyTracer() {
  if (!FDb) return;
  // The callback calls FTracer without testing it, so an empty tracer has to be unhooked here;
  // calling an empty std::function would throw into SQLite's C code.
  if (!FTracer) {
    sqlite3_trace_v2(FDb, 0, nullptr, nullptr);
    return;
  }
  sqlite3_trace_v2(
      FDb, SQLITE_TRACE_STMT,
      [](unsigned, void* self, void*, void* sql) -> int {
        // The unexpanded text: parameters stay '?'.
        static_cast<TSqlDbConnection*>(self)->FTracer(QString::fromUtf8(static_cast<const char*>(sql)));
        return 0;
      },
      this);
}

qint64 TSqlDbConnection::LastInsertRowId() const { return FDb ? sqlite3_last_insert_rowid(FDb) : 0; }

// Unlike ExecuteNoResult, this keeps the count of the last INSERT, UPDATE or DELETE through later
// DDL and leaves out rows changed by triggers.
int TSqlDbConnection::Changes() const { return FDb ? sqlite3_changes(FDb) : 0; }

QString TSqlDbConnection::LastErrorMessage() const {
  return FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QString();
}

std::unique_ptr<TSqlDbBlob> TSqlDbConnection::OpenBlob(const QString& table, const QString& column,
                                                      qint64 rowId, bool writable) {
  if (!FDb) throw ESQLite3Exception(Format(QStringLiteral("Database %s is not connected"), {FFileName}));
  sqlite3_blob* blob = nullptr;
  const int rc = sqlite3_blob_open(FDb, "main", table.toUtf8().constData(), column.toUtf8().constData(),
                                   rowId, writable ? 1 : 0, &blob);
  if (rc != SQLITE_OK) {
    sqlite3_blob_close(blob);
    Check(rc, Format(QStringLiteral("Opening blob %s.%s"), {table, column}));
  }
  return std::make_unique<TSqlDbBlob>(blob);
}
