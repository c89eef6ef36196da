// The thin layer over SQLite's C API every database of the system goes
// through: a connection to one file, the connection properties that own a
// file's main connection, bound values, transactions whose state is asked of
// SQLite itself, and the pragmas the callers set. No header of this layer
// includes sqlite3.h, so nothing above it calls SQLite directly.
#pragma once

#include "SysUtilsU.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// SQLite's primary result codes the callers compare with (the layer never
// switches on extended codes, so these are what steps return).
namespace SqliteCode {
constexpr int Ok = 0;
constexpr int Error = 1;
constexpr int Busy = 5;
constexpr int Locked = 6;
constexpr int ReadOnly = 8;
constexpr int IoErr = 10;
constexpr int Corrupt = 11;
constexpr int CantOpen = 14;
constexpr int TooBig = 18;
constexpr int Constraint = 19;
constexpr int NotADb = 26;
constexpr int Row = 100;
constexpr int Done = 101;
}  // namespace SqliteCode

// An SQLite call failed; carries SQLite's result code.
class ESQLite3Exception : public Exception {
public:
  explicit ESQLite3Exception(QString message = {}, int errorCode = SqliteCode::Error)
      : Exception(std::move(message)), ErrorCode(errorCode) {}
  QString ClassName() const override { return QStringLiteral("ESQLite3Exception"); }
  Exception* Clone() const override { return new ESQLite3Exception(*this); }
  [[noreturn]] void Raise() const override { throw *this; }
  int ErrorCode = SqliteCode::Error;
};

// A blob the caller keeps alive until the statement is reset or destroyed:
// bound without any copy.
struct TSqlBlobRef {
  const void* Data = nullptr;
  qint64 Size = 0;
};

// One value bound to a statement parameter or read from a column.
class TSqlValue {
public:
  TSqlValue() = default;  // NULL
  TSqlValue(std::nullptr_t) {}
  TSqlValue(int v) : FValue(qint64(v)) {}
  TSqlValue(long v) : FValue(qint64(v)) {}
  TSqlValue(long long v) : FValue(qint64(v)) {}
  TSqlValue(unsigned v) : FValue(qint64(v)) {}
  TSqlValue(bool v) : FValue(qint64(v ? 1 : 0)) {}
  TSqlValue(double v) : FValue(v) {}
  TSqlValue(const QString& v) : FValue(v) {}
  TSqlValue(const char* v) : FValue(QString::fromUtf8(v)) {}
  // A QByteArray is a blob; it is shared, not copied, while bound.
  TSqlValue(const QByteArray& v) : FValue(v) {}
  TSqlValue(TSqlBlobRef v) : FValue(v) {}
  // NULL for an invalid QVariant; integers, doubles, Booleans, texts and byte
  // arrays by their kind; anything else as its text.
  static TSqlValue FromVariant(const QVariant& v);

  bool IsNull() const { return std::holds_alternative<std::monostate>(FValue); }
  const auto& Value() const { return FValue; }

private:
  std::variant<std::monostate, qint64, double, QString, QByteArray, TSqlBlobRef> FValue;
};

using TSqlValues = std::vector<TSqlValue>;

class TSqlDbStatement;
class TSqlDbBlob;

enum class TSqlJournalMode { Delete, Truncate, Persist, Memory, Wal, Off };
enum class TSqlSynchronous { Off, Normal, Full, Extra };

// One open connection to an SQLite file. Connections are used by one thread
// at a time; the online backup opens a connection of its own.
//
// Busy waits (another connection holds the lock a statement needs) run
// through qn::Clock(), so tests advance time instead of waiting.
class TSqlDbConnection {
public:
  explicit TSqlDbConnection(QString fileName);
  ~TSqlDbConnection();
  TSqlDbConnection(const TSqlDbConnection&) = delete;
  TSqlDbConnection& operator=(const TSqlDbConnection&) = delete;

  const QString& FileName() const { return FFileName; }
  // Opens the file (creating it unless readOnly/mustExist); raises
  // ESQLite3Exception when it cannot. Connecting a connected object does
  // nothing. Every connection knows the "WIN32CASE" collation.
  void Connect(bool mustExist = false, bool readOnly = false);
  void Disconnect();
  bool IsConnected() const { return FDb != nullptr; }

  // A prepared statement; raises ESQLite3Exception on an SQL error. The
  // statement must not outlive the connection's next Disconnect.
  std::unique_ptr<TSqlDbStatement> Prepare(const QString& sql);
  // Runs one statement to its end with the values bound in order; returns
  // the number of rows it changed. Raises on any error.
  int ExecuteNoResult(const QString& sql, const TSqlValues& values = {});
  // Runs several statements separated by ';' (program text only: nothing
  // from outside may reach this). Raises on the first error.
  void ExecuteScript(const QString& sql);

  // Transactions. The state is SQLite's own (autocommit off), so a COMMIT or
  // ROLLBACK that SQLite performed or refused is seen as it is.
  bool InTransaction() const;
  // BEGIN; immediate takes the write lock at once (and fails with
  // SQLITE_BUSY, without the busy wait, when another connection holds it).
  void StartTransaction(bool immediate = false);
  // The same without raising: SQLite's result code.
  int TryStartTransaction(bool immediate);
  void Commit();
  void Rollback();
  // Rollback that never raises (used on paths already handling an error).
  void RollbackNoThrow() noexcept;

  // Savepoints nest inside an open transaction (raises when none is open):
  // a savepoint's writes can be undone without ending the transaction.
  // ReleaseSavepoint keeps the innermost savepoint's writes as part of the
  // enclosing one; RollbackSavepoint undoes them and ends the savepoint
  // (it does nothing once the whole transaction has ended, as SQLite then
  // dropped every savepoint with it). A COMMIT or ROLLBACK ends all of them.
  void StartSavepoint();
  void ReleaseSavepoint();
  void RollbackSavepoint();
  // Savepoints open in the current transaction.
  int SavepointDepth() const;

  // Pragmas with typed values; names and values never come from outside.
  void SetBusyTimeout(int ms);
  int BusyTimeout() const { return FBusyTimeoutMs; }
  // Returns the journal mode SQLite reports after the change.
  QString SetJournalMode(TSqlJournalMode mode);
  QString JournalMode();
  void SetSynchronous(TSqlSynchronous mode);
  int Synchronous();
  void SetLockingModeNormal(bool normal = true);
  void SetPageSize(int bytes);
  void SetCacheSize(int pages);
  quint32 UserVersion();
  void SetUserVersion(quint32 version);
  // The first column of "PRAGMA <name>"; the name must be a plain identifier.
  QString PragmaText(const QString& name);
  // "PRAGMA integrity_check" lines ("ok" when sound).
  QStringList IntegrityCheck();
  // "PRAGMA quick_check" lines, at most maxErrors of them ("ok" when sound):
  // every page and record of the file is read and its structure checked,
  // without comparing indexes with their tables. Only reads.
  QStringList QuickCheck(int maxErrors = 10);
  // The file was opened (or fell back to) read-only: no statement can write.
  bool IsReadOnly() const;
  // When off, closing the connection leaves a write-ahead log as it is
  // instead of copying it into the file (for files that must not be written).
  void SetCheckpointOnClose(bool on);
  // Guards a file that may come from elsewhere: SQLite's defensive mode (no
  // writes to the schema table or shadow tables through SQL) and no SQL
  // functions or virtual tables from the schema that are not innocuous.
  void HardenForUntrustedFile();
  // The largest string or blob SQLite accepts on this connection.
  qint64 MaxValueLength() const;

  // Telling whether a write is still in the file. Each transaction and each
  // savepoint begun through this object gets a new serial; a caller tags
  // what it wrote with TransactionSerial() and later asks IsRolledBack(tag):
  // true once SQLite rolled that transaction back (a ROLLBACK, a failure
  // SQLite undid on its own, a disconnect inside it), or that savepoint or
  // one it was nested in. Writes outside a transaction share the serial of
  // the one before, so a rollback may also flag some that were kept; never
  // the other way round.
  quint64 TransactionSerial() const { return FTxnSerial; }
  bool IsRolledBack(quint64 serial) const;
  // A number no other connection of this process carries, new with every
  // Connect (0 before the first): what was known of the file through an
  // earlier connection is not vouched for by this one.
  quint64 InstanceId() const { return FInstanceId; }
  // This connection's rows written since it connected (SQLite's
  // total_changes(), without a statement).
  qint64 TotalChanges() const;
  // Makes the statement running on this connection stop with SQLITE_INTERRUPT;
  // the one call that may come from another thread while it runs.
  void Interrupt();

  qint64 LastInsertRowId() const;
  int Changes() const;
  QString LastErrorMessage() const;

  // Called with the text of every statement as it starts (its '?' stay
  // unfilled, so bound values never reach the tracer). Empty: off.
  void SetStatementTracer(std::function<void(const QString&)> tracer);

  // Incremental blob I/O on one cell (for blobs too large to hold twice).
  std::unique_ptr<TSqlDbBlob> OpenBlob(const QString& table, const QString& column,
                                       qint64 rowId, bool writable);

  // For this layer's own units only.
  sqlite3* Handle() const { return FDb; }
  // Raises ESQLite3Exception for a failed result code with SQLite's message.
  void Check(int rc, const QString& context) const;

private:
  friend class TSqlDbStatement;
  // Takes back a statement its TSqlDbStatement is done with: kept, reset,
  // for the next Prepare of the same SQL (the project file runs the same
  // few statements for every document), else finalized.
  void release(sqlite3_stmt* stmt, const QString& sql);
  void finalizeIdle();

  QString FFileName;
  sqlite3* FDb = nullptr;
  QHash<QString, sqlite3_stmt*> FIdle;  // prepared, reset, not in use
  int FBusyTimeoutMs = 0;
  qint64 FBusySince = 0;
  std::function<void(const QString&)> FTracer;
  quint64 FInstanceId = 0;
  quint64 FTxnSerial = 1;
  quint64 FLastSerial = 1;
  std::vector<quint64> FRolledBack;  // ascending
  // The serials the open savepoints were begun in, outermost first: the
  // serial of the transaction, then of each savepoint but the innermost.
  std::vector<quint64> FSavepoints;
  // A savepoint's serial -> the serial it was begun in.
  QHash<quint64, quint64> FEnclosing;
  static int busyHandler(void* self, int count);
  static void rollbackHook(void* self);
  void noteRollback();
  void markRolledBack(quint64 serial);
  // Forgets the savepoints once SQLite has no transaction open.
  void dropEndedSavepoints();
  QByteArray savepointSql(const char* verb) const;
  void applyTracer();
};

// The connection properties of one database file: it owns the file's main
// connection, which callers connect and disconnect as they need.
class TSqlDbConnectionProperties {
public:
  explicit TSqlDbConnectionProperties(QString fileName)
      : FFileName(std::move(fileName)), FMain(std::make_unique<TSqlDbConnection>(FFileName)) {}
  const QString& FileName() const { return FFileName; }
  TSqlDbConnection& MainConnection() { return *FMain; }
  const TSqlDbConnection& MainConnection() const { return *FMain; }
  // A new connection to the same file (not connected), e.g. for a worker.
  std::unique_ptr<TSqlDbConnection> NewConnection() const {
    return std::make_unique<TSqlDbConnection>(FFileName);
  }

private:
  QString FFileName;
  std::unique_ptr<TSqlDbConnection> FMain;
};

// The first bytes of every SQLite database file ("SQLite format 3" and a
// zero byte); a file that does not start with them is no database.
bool IsSqliteFileHeader(const QByteArray& firstBytes);
constexpr int cSqliteHeaderSize = 16;

// Quotes an SQL identifier (table, column, index name): the one routine every
// statement built from names goes through. "a""b" for a"b.
QString QuoteSqlIdentifier(const QString& name);
