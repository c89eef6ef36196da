/*
 * Keeps the records of a model in one SQLite file: it brings the tables up to the model and runs
 * writes, reads and named options. Open must come first, as it connects and creates what is
 * missing. Single-record writes run inside runInOwnTransaction and batches inside BatchSend, and
 * both hand each entry to EngineRun, which makes one SQL statement of it. They share a recursive
 * mutex and the id of the thread that began the current transaction, so a write made within that
 * thread's transaction joins it. With a thread pool set, a write may instead be queued, and its
 * result then says only that it was accepted.
 */
#include "ZuSQLRestServerDBU.h"

#include "ZuLogger.h"
#include "ZuMormotUtils.h"
#include "ZuOptionRecordU.h"
#include "clock/Clock.h"
#include "crash/CrashReporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The two overloads let runInOwnTransaction judge ids and plain yes/no results alike; for an id, 0
// and negative numbers mean failure.
bool succeeded(qint64 r) { return r > 0; }
bool succeeded(bool r) { return r; }

// SQLite derives a column's affinity from these words: "FLOAT" gives REAL, and booleans share
// INTEGER. Any kind not listed is kept as TEXT.
QString columnType(TZuColumnKind kind) {
  switch (kind) {
    case TZuColumnKind::Integer:
    case TZuColumnKind::Boolean: return QStringLiteral("INTEGER");
    case TZuColumnKind::Float: return QStringLiteral("FLOAT");
    case TZuColumnKind::Blob: return QStringLiteral("BLOB");
    default: return QStringLiteral("TEXT");
  }
}

// Used for new tables and for added columns alike, so both get the same definition. It carries
// neither NOT NULL nor a default, so SQLite accepts it for a table that already has rows; those
// rows read NULL there.
QString columnDefinition(const TZuRecordClass& cls, const TZuColumn& c) {
  QString def = QuoteSqlIdentifier(c.Name) + QLatin1Char(' ') + columnType(c.Kind);
  const QString collation = cls.CollationOf(c);
  if (!collation.isEmpty()) def += QStringLiteral(" COLLATE ") + collation;
  return def;
}

QString quotedList(const QStringList& names) {
  QStringList quoted;
  for (const QString& n : names) quoted << QuoteSqlIdentifier(n);
  return quoted.join(QStringLiteral(", "));
}

const QString cId = QStringLiteral("ID");

}  // namespace

TZuSQLRestServerDB::TZuSQLRestServerDB(std::shared_ptr<TZuSQLModel> aModel, QString aDbFileName, int aPageSize,
                                       int aPageCacheSize)
    : FModel(std::move(aModel)), FDbFileName(std::move(aDbFileName)), FPageSize(aPageSize),
      FPageCacheSize(aPageCacheSize), FProps(FDbFileName) {}

TZuSQLRestServerDB::~TZuSQLRestServerDB() { Shutdown(); }

void TZuSQLRestServerDB::Open() {
  Connection().Connect();
  try {
    // A failure while preparing the file closes the connection again, so a failed Open leaves
    // nothing half set up.
    InitializeEngine();
  } catch (...) {
    Connection().Disconnect();
    throw;
  }
}

void TZuSQLRestServerDB::Shutdown() {
  std::lock_guard<std::recursive_mutex> g(FPrivateTransLocker);
  // Work not yet committed is discarded. This has to happen before the disconnect, and the tracer
  // is removed before the log it writes to is released.
  Connection().RollbackNoThrow();
  Connection().SetStatementTracer(nullptr);
  Connection().Disconnect();
  FActivePrivateTransID = {};
  FDetailedLog.reset();
}

QString TZuSQLRestServerDB::LastErrorMessage() const {
  std::lock_guard<std::recursive_mutex> g(FPrivateTransLocker);
  return FLastError;
}

void TZuSQLRestServerDB::InitializeEngine() {
  TSqlDbConnection& c = Connection();
  // The timeout comes first, so that the settings below already wait for locks held by other
  // connections.
  c.SetBusyTimeout(cBusyTimeoutMs);
  if (FPageSize > 0) c.SetPageSize(FPageSize);  // takes effect on a new file
  if (FPageCacheSize > 0) c.SetCacheSize(FPageCacheSize);
  // WAL mode is recorded in the database file itself, so a file can arrive with it from an earlier
  // use; it is switched back to a rollback journal. The synchronous setting, by contrast, belongs
  // to the connection and must be set at each opening.
  if (c.JournalMode().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) c.SetJournalMode(TSqlJournalMode::Delete);
  c.SetSynchronous(TSqlSynchronous::Normal);
  UpgradeDbStructure();
}

// Creates missing tables and adds missing columns; it does not drop, rename or retype existing
// ones. All of that is one transaction, so an error halfway leaves the schema as it was.
bool TZuSQLRestServerDB::UpgradeDbStructure() {
  const TZuInitializeTableOptions options = GetInitializeTableOptions();
  WrapWithTransaction([&] {
    for (const TZuRecordClass* cls : FModel->Tables()) {
      const QString table = QuoteSqlIdentifier(cls->TableName);
      if (!TableExistsInDb(FProps, cls->TableName)) {
        // An INTEGER PRIMARY KEY is SQLite's row id under another name. EngineRun depends on this
        // when it returns the last inserted row id as the record's new ID.
        QStringList defs{QuoteSqlIdentifier(cId) + QStringLiteral(" INTEGER PRIMARY KEY")};
        for (const auto& c : cls->Columns) defs << columnDefinition(*cls, c);
        Connection().ExecuteNoResult(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") +
                                     defs.join(QStringLiteral(", ")) + QLatin1Char(')'));
      } else if (!options.NoCreateMissingField) {
        // SQLite adds one column per ALTER TABLE, hence a statement for each missing one.
        for (const auto& c : cls->Columns)
          if (!TableFieldExists(FProps, cls->TableName, c.Name))
            Connection().ExecuteNoResult(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") +
                                         columnDefinition(*cls, c));
      }
    }
  });
  // Indexes come last because they may name columns that were only just added.
  CreateAllTableSpecificIndexes();
  return true;
}

void TZuSQLRestServerDB::CreateAllTableSpecificIndexes() {
  for (const TZuRecordClass* cls : FModel->Tables())
    if (cls->CreateTableSpecificIndexes) cls->CreateTableSpecificIndexes(*this);
}

void TZuSQLRestServerDB::CreateSQLIndex(const TZuRecordClass& aClass, const QStringList& aColumns, bool aUnique) {
  // The unique index of ZuOptionRecord on OptionId is thus called "IndexZuOptionRecordOptionId".
  // IF NOT EXISTS looks at the name alone, so changing aUnique for the same columns does not alter
  // an index that is already there.
  const QString name = QStringLiteral("Index") + aClass.TableName + aColumns.join(QString());
  Connection().ExecuteNoResult((aUnique ? QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ")
                                        : QStringLiteral("CREATE INDEX IF NOT EXISTS ")) +
                               QuoteSqlIdentifier(name) + QStringLiteral(" ON ") +
                               QuoteSqlIdentifier(aClass.TableName) + QStringLiteral(" (") + quotedList(aColumns) +
                               QLatin1Char(')'));
}

// ---------------------------------------------------------------- transactions

bool TZuSQLRestServerDB::TransactionBeginWait(const TZuRecordClass*, int aWaitMilliSecs, int aSleepMs, bool* aBegan) {
  // True means that a transaction is open for the caller, not that this call began it; aBegan
  // tells the two apart, and only the one who began it may commit or roll back.
  if (aBegan) *aBegan = false;
  // Time is counted in sleeps, after each try. If the cap is not reached, a wait of 100 with a
  // sleep of 30 gives four tries and false after 120 ms. A wait of 0 still tries once.
  qint64 remaining = std::min(aWaitMilliSecs, cMaxTransWaitMs);
  // At least 1 ms, or the remaining time would never shrink and the loop would not end.
  const qint64 sleepMs = std::max(1, aSleepMs);
  const std::thread::id me = std::this_thread::get_id();
  for (;;) {
    {
      std::lock_guard<std::recursive_mutex> g(FPrivateTransLocker);
      // If another thread owns the transaction, neither branch returns and the loop goes on to
      // sleep.
      if (Connection().InTransaction()) {
        // A transaction begun outside this server belongs to its caller.
        if (FActivePrivateTransID == me || FActivePrivateTransID == std::thread::id()) return true;
      } else {
        const int rc = Connection().TryStartTransaction(true);
        if (rc == SqliteCode::Ok) {
          FActivePrivateTransID = me;
          if (aBegan) *aBegan = true;
          return true;
        }
        // Busy and Locked may pass by themselves and are waited out; any other code goes to Check.
        if (rc != SqliteCode::Busy && rc != SqliteCode::Locked) Connection().Check(rc, QStringLiteral("BEGIN"));
      }
    }
    // The lock is released by now. Sleeping with it held would keep the owning thread from
    // committing, and the wait could not succeed.
    qn::Clock().SleepMs(sleepMs);
    remaining -= sleepMs;
    if (remaining <= 0) return false;
  }
}

bool TZuSQLRestServerDB::InTransaction() const { return FProps.MainConnection().InTransaction(); }

void TZuSQLRestServerDB::Commit() {
  std::lock_guard<std::recursive_mutex> g(FPrivateTransLocker);
  Connection().Commit();
  // Cleared only after the commit went through. If the commit throws, the id stays until the
  // caller's SilentRollback removes it.
  FActivePrivateTransID = {};
}

void TZuSQLRestServerDB::SilentRollback(bool aNoExceptions) {
  std::lock_guard<std::recursive_mutex> g(FPrivateTransLocker);
  // Cleared first, so that ownership ends even when the rollback throws.
  FActivePrivateTransID = {};
  try {
    // SQLite rolls back by itself after some errors, for example a full disk, and a second
    // ROLLBACK would then fail.
    if (Connection().InTransaction()) Connection().Rollback();
  } catch (...) {
    if (!aNoExceptions) throw;
  }
}

// When the thread is already in a transaction, aProc simply joins it: nothing is committed here,
// and an exception passes on to whoever began it. A failing Commit also ends in the rollback
// below.
void TZuSQLRestServerDB::WrapWithTransaction(const std::function<void()>& aProc) {
  bool began = false;
  if (!TransactionBeginWait(nullptr, cTransWaitMs, cTransSleepMs, &began))
    throw EBaseMormotException(Format(QStringLiteral("The database %s is busy"), {FDbFileName}));
  try {
    aProc();
    if (began) Commit();
  } catch (...) {
    if (began) SilentRollback(true);
    throw;
  }
}

// Runs aOp in the current transaction or in one of its own. Unlike WrapWithTransaction it answers
// a busy database with aFailure instead of an exception, and it undoes its transaction on a
// failing result as well as on an exception.
template <class R>
R TZuSQLRestServerDB::runInOwnTransaction(const TZuRecordClass& aClass, R aFailure, const std::function<R()>& aOp) {
  bool began = false;
  if (!TransactionBeginWait(&aClass, cTransWaitMs, cTransSleepMs, &began)) return aFailure;
  // Taken only after the wait, for the same reason that the wait sleeps unlocked. Holding it
  // across aOp and the commit keeps other threads' statements out of this transaction.
  std::lock_guard<std::recursive_mutex> g(FPrivateTransLocker);
  try {
    const R result = aOp();
    if (!began) return succeeded(result) ? result : aFailure;  // the caller's transaction decides
    if (!succeeded(result)) {
      SilentRollback(true);
      return aFailure;
    }
    Commit();
    return result;
  } catch (...) {
    if (began) SilentRollback(true);
    throw;
  }
}

// ---------------------------------------------------------------- writes

qint64 TZuSQLRestServerDB::EngineRun(const TZuRestBatch::TEntry& e) {
  // Runs one entry and yields the new id for an add, 200 for an update or delete, or 0 for a
  // refusal. It opens no transaction, so the caller decides whether the change lasts.
  std::lock_guard<std::recursive_mutex> g(FPrivateTransLocker);
  const TZuRecordClass& cls = *e.Class;
  const QString table = QuoteSqlIdentifier(cls.TableName);
  TSqlValues values;
  // The column's kind decides how a record value is bound; a name the class does not have raises
  // an exception before any statement runs.
  auto columnValue = [&](int i) {
    const TZuColumn* c = cls.FindColumn(e.Columns[i]);
    if (!c) throw EBaseMormotException(Format(QStringLiteral("%s has no field %s"), {cls.TableName, e.Columns[i]}));
    return ZuColumnToSql(c->Kind, e.Values[size_t(i)]);
  };
  try {
    switch (e.Kind) {
      case TZuRestBatch::TKind::Add: {
        QStringList names;
        // Without a valid id the column is left out and SQLite assigns the key.
        if (e.SendId && TZuBaseRecord::IsIdValid(e.ID)) {
          names << cId;
          values.push_back(e.ID);
        }
        for (int i = 0; i < e.Columns.size(); ++i) {
          names << e.Columns[i];
          values.push_back(columnValue(i));
        }
        QStringList marks;
        // One mark for each name, in the order of the values: ID, OptionId and OptionValue give
        // "?, ?, ?". With no names at all DEFAULT VALUES is needed, because SQLite does not accept
        // an empty column list.
        for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        Connection().ExecuteNoResult(names.isEmpty() ? QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES")
                                                     : QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                                                           quotedList(names) + QStringLiteral(") VALUES (") +
                                                           marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                     values);
        return Connection().LastInsertRowId();
      }
      case TZuRestBatch::TKind::Update: {
        QStringList sets;
        for (int i = 0; i < e.Columns.size(); ++i) {
          sets << QuoteSqlIdentifier(e.Columns[i]) + QStringLiteral(" = ?");
          values.push_back(columnValue(i));
        }
        // The id is bound last, since its mark stands in the WHERE clause behind those of the SET
        // list. With no columns to write, the statement sets ID to itself: nothing changes, yet
        // SQLite counts the row, so its existence is still tested.
        values.push_back(e.ID);
        // An update of a row that is not there is a failure, not a success.
        const QString sql = sets.isEmpty()
                                ? QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + QuoteSqlIdentifier(cId) +
                                      QStringLiteral(" = ") + QuoteSqlIdentifier(cId) + QStringLiteral(" WHERE ") +
                                      QuoteSqlIdentifier(cId) + QStringLiteral(" = ?")
                                : QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                                      sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                                      QuoteSqlIdentifier(cId) + QStringLiteral(" = ?");
        return Connection().ExecuteNoResult(sql, values) > 0 ? cZuHttpSuccess : 0;
      }
      case TZuRestBatch::TKind::Delete:
        Connection().ExecuteNoResult(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") +
                                         QuoteSqlIdentifier(cId) + QStringLiteral(" = ?"),
                                     {e.ID});
        // Deleting a row that is not there counts as success, unlike an update of one.
        return cZuHttpSuccess;
    }
  } catch (const ESQLite3Exception& ex) {
    // A broken constraint, such as a second row with the same OptionId, is an ordinary refusal:
    // the text is kept for LastErrorMessage and 0 is returned. Every other SQLite error goes to
    // the caller.
    if (ex.ErrorCode != SqliteCode::Constraint) throw;
    FLastError = ex.Message();
  }
  return 0;
}

bool TZuSQLRestServerDB::queueAsync(bool aAsyncSave, const TZuBaseRecord& aRecord,
                                    std::function<void(TZuSQLRestServerDB&, TZuBaseRecord&)> aWork) {
  // False means that nothing was queued and the caller must do the work itself.
  if (!aAsyncSave || !FThreadPool) return false;
  // The task works on a copy, so the caller may change or free its record at once. The server
  // itself is captured by plain pointer and must live until the task has run.
  std::shared_ptr<TZuBaseRecord> copy = aRecord.CloneAsNewCopy();
  FThreadPool([this, copy, work = std::move(aWork)] {
    qn::RunGuarded([&] { work(*this, *copy); }, QStringLiteral("TZuSQLRestServerDB asynchronous save"));
  });
  return true;
}

qint64 TZuSQLRestServerDB::AddSingleRecordToDb(TZuBaseRecord& aRecord, bool aAsyncSave) {
  // The id is fixed before the record is copied for the queue, so an asynchronous caller already
  // gets the id the row will have.
  if (!aRecord.HasValidId()) aRecord.ID = TZuBaseRecord::GenerateUID();
  if (queueAsync(aAsyncSave, aRecord, [](TZuSQLRestServerDB& s, TZuBaseRecord& r) { s.AddSingleRecordToDb(r); }))
    return aRecord.ID;
  return runInOwnTransaction<qint64>(aRecord.RecordClass(), 0,
                                     [&] { return EngineRun(TZuRestBatch::AddEntry(aRecord, true)); });
}

bool TZuSQLRestServerDB::UpdateSingleRecord(TZuBaseRecord& aRecord, const QString& aCustomFieldsCsv, bool aAsyncSave) {
  if (queueAsync(aAsyncSave, aRecord, [aCustomFieldsCsv](TZuSQLRestServerDB& s, TZuBaseRecord& r) {
        s.UpdateSingleRecord(r, aCustomFieldsCsv);
      }))
    return true;
  // Built before the wait for a transaction, so the values written are those the record had at the
  // time of the call.
  const TZuRestBatch::TEntry entry = TZuRestBatch::UpdateEntry(aRecord, aCustomFieldsCsv);
  return runInOwnTransaction<bool>(aRecord.RecordClass(), false, [&] { return EngineRun(entry) > 0; });
}

bool TZuSQLRestServerDB::DeleteSingleRecord(const TZuRecordClass& aRecordClass, qint64 aId, bool aAsyncSave) {
  if (aAsyncSave && FThreadPool) {
    // The class is captured by reference and must outlive the task; the static object returned by
    // a record's Class() does.
    FThreadPool([this, &aRecordClass, aId] {
      qn::RunGuarded([&] { DeleteSingleRecord(aRecordClass, aId); }, QStringLiteral("TZuSQLRestServerDB asynchronous delete"));
    });
    return true;
  }
  return runInOwnTransaction<bool>(aRecordClass, false,
                                   [&] { return EngineRun(TZuRestBatch::DeleteEntry(aRecordClass, aId)) > 0; });
}

bool TZuSQLRestServerDB::TransDeleteRecords(const TZuRecordClass& aRecordClass, const QString& aWhere,
                                            const TSqlValues& aWhereParamValues) {
  // A blank condition is refused, so this routine cannot be used to empty a table by leaving the
  // condition out. Otherwise the result is true even when no row matched.
  if (aWhere.trimmed().isEmpty()) return false;
  return runInOwnTransaction<bool>(aRecordClass, false, [&] {
    Connection().ExecuteNoResult(QStringLiteral("DELETE FROM ") + QuoteSqlIdentifier(aRecordClass.TableName) +
                                     QStringLiteral(" WHERE (") + aWhere + QLatin1Char(')'),
                                 aWhereParamValues);
    return true;
  });
}

qint64 TZuSQLRestServerDB::BatchAddSingleRecord(TZuBaseRecord& aRecord, bool aGenIdBeforeSend, bool aAsyncSave) {
  if (aGenIdBeforeSend && !aRecord.HasValidId()) aRecord.ID = TZuBaseRecord::GenerateUID();
  if (queueAsync(aAsyncSave, aRecord, [aGenIdBeforeSend](TZuSQLRestServerDB& s, TZuBaseRecord& r) {
        TZuMormotUtils::BatchAddSingleRecord(s, r, aGenIdBeforeSend);
      }))
    return aRecord.ID;
  return TZuMormotUtils::BatchAddSingleRecord(*this, aRecord, aGenIdBeforeSend);
}

bool TZuSQLRestServerDB::BatchUpdateSingleRecord(TZuBaseRecord& aRecord, const QString& aCustomFieldsCsv,
                                                 bool aAsyncSave, bool aDoNotUpdateAutoComputedFields) {
  // One piece of work serves both paths: run at once its result is returned, run from the queue
  // the result is dropped.
  auto work = [aCustomFieldsCsv, aDoNotUpdateAutoComputedFields](TZuSQLRestServerDB& s, TZuBaseRecord& r) {
    return TZuMormotUtils::BatchUpdateSingleRecord(s, r, aDoNotUpdateAutoComputedFields, aCustomFieldsCsv);
  };
  if (queueAsync(aAsyncSave, aRecord, work)) return true;
  return work(*this, aRecord);
}

bool TZuSQLRestServerDB::BatchDeleteSingleRecord(TZuBaseRecord& aRecord, bool aAsyncSave) {
  auto work = [](TZuSQLRestServerDB& s, TZuBaseRecord& r) { return TZuMormotUtils::BatchDeleteSingleRecord(s, r); };
  if (queueAsync(aAsyncSave, aRecord, work)) return true;
  return work(*this, aRecord);
}

bool TZuSQLRestServerDB::BatchDeleteMultipleRecords(const TZuRecordClass& aRecordClass, const TZuIdList& aIds,
                                                    bool aAsyncSave) {
  // An empty list is not queued but goes the direct way, which answers false.
  if (aAsyncSave && FThreadPool && !aIds.empty()) {
    FThreadPool([this, &aRecordClass, aIds] {
      qn::RunGuarded([&] { TZuMormotUtils::BatchDeleteMultipleRecords(*this, aRecordClass, aIds); },
                     QStringLiteral("TZuSQLRestServerDB asynchronous delete"));
    });
    return true;
  }
  return TZuMormotUtils::BatchDeleteMultipleRecords(*this, aRecordClass, aIds);
}

int TZuSQLRestServerDB::BatchSend(TZuRestBatch& aBatch, std::vector<qint64>& aResults) {
  // All entries take effect or none does. If the second of three is refused, the status is 500,
  // the first is undone, and aResults holds two values, the second of them 0 or less; they must
  // not be read as stored rows.
  aResults.clear();
  if (aBatch.Count() == 0) return cZuHttpBadRequest;
  bool began = false;
  if (!TransactionBeginWait(nullptr, cTransWaitMs, cTransSleepMs, &began)) {
    std::lock_guard<std::recursive_mutex> g(FPrivateTransLocker);
    FLastError = Format(QStringLiteral("The database %s is busy"), {FDbFileName});
    return cZuHttpBusy;
  }
  std::lock_guard<std::recursive_mutex> g(FPrivateTransLocker);
  // Inside the caller's transaction the batch is still one unit.
  const bool nested = !began;
  try {
    // A savepoint allows a failed batch to be undone alone, leaving what the caller did earlier in
    // its transaction.
    if (nested) Connection().ExecuteScript(QStringLiteral("SAVEPOINT zu_batch"));
    for (const auto& entry : aBatch.Entries()) {
      const qint64 value = EngineRun(entry);
      aResults.push_back(value);
      // Throwing sends a refused entry down the same undo path as an SQL error.
      if (value <= 0)
        throw EBaseMormotException(Format(QStringLiteral("Row %d of %s was refused"), {entry.ID, entry.Class->TableName}));
    }
    if (nested) Connection().ExecuteScript(QStringLiteral("RELEASE zu_batch"));
    else Commit();
    FLastError.clear();
    return cZuHttpSuccess;
  } catch (const std::exception& ex) {
    FLastError = ExceptionMessage(ex);
    if (nested) {
      try {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow. An
        // error here is swallowed, and the batch still reports failure.
        Connection().ExecuteScript(QStringLiteral("ROLLBACK TO zu_batch; RELEASE zu_batch"));
      } catch (...) {
      }
    } else {
      SilentRollback(true);
    }
    if (auto log = TZuLogger::GlobalLogger()) log->LogException(ex);
    return cZuHttpServerError;
  }
}

// ---------------------------------------------------------------- reads

bool TZuSQLRestServerDB::Retrieve(const QVariant& aID, TZuBaseRecord& Value, const QString& aCustomFieldsCsv, bool,
                                  const QString& aIdFieldName) {
  const TZuRecordClass& cls = Value.RecordClass();
  // Stays null when the search is by ID, which is then bound as a plain 64-bit integer; any other
  // key is converted by its column's kind.
  const TZuColumn* keyColumn = nullptr;
  QString key = cId;
  if (aIdFieldName.compare(cId, Qt::CaseInsensitive) != 0) {
    keyColumn = cls.FindColumn(aIdFieldName);
    if (!keyColumn) throw EBaseMormotException(Format(QStringLiteral("%s has no field %s"), {cls.TableName, aIdFieldName}));
    key = keyColumn->Name;
  }
  const QStringList columns = QStringList{cId} + cls.ResolveColumns(aCustomFieldsCsv);
  std::lock_guard<std::recursive_mutex> g(FPrivateTransLocker);
  auto stmt = Connection().Prepare(QStringLiteral("SELECT ") + quotedList(columns) + QStringLiteral(" FROM ") +
                                   QuoteSqlIdentifier(cls.TableName) + QStringLiteral(" WHERE ") +
                                   QuoteSqlIdentifier(key) + QStringLiteral(" = ? LIMIT 1"));
  // Parameters are numbered from 1, the result columns below from 0.
  stmt->Bind(1, keyColumn ? ZuColumnToSql(keyColumn->Kind, aID) : TSqlValue(aID.toLongLong()));
  // Value has not been touched when no row matches.
  if (!stmt->Step()) return false;
  std::vector<QVariant> row;
  for (int i = 0; i < columns.size(); ++i) row.push_back(stmt->ColumnVariant(i));
  Value.FillFromRow(columns, row);
  return true;
}

void TZuSQLRestServerDB::FillPrepare(TZuBaseRecord& aRecord, const QString& aWhere, const TSqlValues& aValues) {
  const TZuRecordClass& cls = aRecord.RecordClass();
  // The whole result is read into memory, so the record can step through the rows after the lock
  // and the statement are gone.
  auto table = std::make_shared<TZuSQLTable>();
  table->Columns = QStringList{cId} + cls.ResolveColumns({});
  QString sql = QStringLiteral("SELECT ") + quotedList(table->Columns) + QStringLiteral(" FROM ") +
                QuoteSqlIdentifier(cls.TableName);
  // A blank condition selects every row. The parentheses keep an OR in the condition together.
  if (!aWhere.trimmed().isEmpty()) sql += QStringLiteral(" WHERE (") + aWhere + QLatin1Char(')');
  sql += QStringLiteral(" ORDER BY ") + QuoteSqlIdentifier(cId);
  std::lock_guard<std::recursive_mutex> g(FPrivateTransLocker);
  auto stmt = Connection().Prepare(sql);
  stmt->BindAll(aValues);
  while (stmt->Step()) {
    std::vector<QVariant> row;
    for (int i = 0; i < table->Columns.size(); ++i) row.push_back(stmt->ColumnVariant(i));
    table->Rows.push_back(std::move(row));
  }
  aRecord.FillPrepare(std::move(table));
}

// ---------------------------------------------------------------- options

bool TZuSQLRestServerDB::ReadStringOption(const QString& aOptionId, QString& aValue) {
  // Emptied first, so a missing option gives false with an empty text, while an option stored as
  // empty gives true.
  aValue.clear();
  TSQLZuOptionRecord option;
  if (!Retrieve(aOptionId, option, {}, false, QStringLiteral("OptionId"))) return false;
  aValue = option.OptionValue;
  return true;
}

bool TZuSQLRestServerDB::ReadBoolOption(const QString& aOptionId, bool& aValue) {
  QString text;
  const bool found = ReadStringOption(aOptionId, text);
  // Exactly "1" is true; any other text, and a missing option, is false.
  aValue = text == QLatin1String("1");
  return found;
}

bool TZuSQLRestServerDB::ReadIntegerOption(const QString& aOptionId, int& aValue) {
  // A missing option gives 0 with false, a stored "0" gives 0 with true.
  aValue = 0;
  QString text;
  if (!ReadStringOption(aOptionId, text)) return false;
  aValue = StrToInt(text);
  return true;
}

bool TZuSQLRestServerDB::SaveStringOption(const QString& aOptionKey, const QString& aValue, bool aAsyncSave) {
  std::unique_ptr<TSQLZuOptionRecord> option = TSQLZuOptionRecord::AllocFromPool();
  bool ok;
  // A hit also loads the row's ID into the record, and the update finds its row by that ID. Only
  // OptionValue is written.
  if (Retrieve(aOptionKey, *option, {}, false, QStringLiteral("OptionId"))) {
    option->OptionValue = aValue;
    ok = BatchUpdateSingleRecord(*option, QStringLiteral("OptionValue"), aAsyncSave);
  } else {
    option->ID = TZuBaseRecord::GenerateUID();
    option->OptionId = aOptionKey;
    option->OptionValue = aValue;
    ok = BatchAddSingleRecord(*option, true, aAsyncSave) > 0;
  }
  // The record can go back even if the save was queued, because the queue holds its own copy.
  TSQLZuOptionRecord::ReturnToPool(std::move(option));
  return ok;
}

bool TZuSQLRestServerDB::SaveBoolOption(const QString& aOptionKey, bool aValue, bool aAsyncSave) {
  // These are the texts ReadBoolOption compares with, so the two must change together.
  return SaveStringOption(aOptionKey, aValue ? QStringLiteral("1") : QStringLiteral("0"), aAsyncSave);
}

bool TZuSQLRestServerDB::SaveIntegerOption(const QString& aOptionKey, int aValue, bool aAsyncSave) {
  return SaveStringOption(aOptionKey, QString::number(aValue), aAsyncSave);
}

// ---------------------------------------------------------------- schema and misc

quint32 TZuSQLRestServerDB::ReadDbSchemaVersionNum() { return Connection().UserVersion(); }

void TZuSQLRestServerDB::WriteDbSchemaVersionNum(quint32 aVer) { Connection().SetUserVersion(aVer); }

bool TZuSQLRestServerDB::PerformDbStructureUpgradeIfDbVersionNumIsLow() {
  const quint32 required = GetRequiredDbSchemaVersionNum();
  // With the file at 3 and 5 required, the tables are upgraded, 5 is written and the result is
  // true; a file at 5 or above gives false. The number is written last, so an upgrade that throws
  // is tried again at the next call.
  if (ReadDbSchemaVersionNum() >= required || !UpgradeDbStructure()) return false;
  WriteDbSchemaVersionNum(required);
  return true;
}

bool TZuSQLRestServerDB::ExecMultiSQL(const QString& aMultiSql, const QString& aDelimiter) {
  std::lock_guard<std::recursive_mutex> g(FPrivateTransLocker);
  // The text is cut at every occurrence of the delimiter, even inside a literal or a trigger body,
  // so it must be one that the statements do not contain. No transaction is opened here: outside
  // one, pieces run before a failing piece stay in effect.
  for (const QString& piece : aMultiSql.split(aDelimiter)) {
    const QString sql = piece.trimmed();
    if (!sql.isEmpty()) Connection().ExecuteNoResult(sql);
  }
  return true;
}

void TZuSQLRestServerDB::EnableDetailedLogsForDebugging(const QString& aLogFolder, int aFlushSeconds) {
  if (QDir().mkpath(aLogFolder))
    QFile::setPermissions(aLogFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Only the last suffix is dropped from the database name: "a.b.db" logs to "a.b-sql.log".
  auto log = std::make_shared<TZuLogger>(IncludeTrailingPathDelimiter(aLogFolder) +
                                         QFileInfo(FDbFileName).completeBaseName() + QStringLiteral("-sql.log"));
  // A negative interval becomes 0. Widening before the multiplication keeps a large number of
  // seconds from overflowing an int.
  log->SetFlushIntervalMs(qint64(std::max(0, aFlushSeconds)) * 1000);
  std::lock_guard<std::recursive_mutex> g(FPrivateTransLocker);
  FDetailedLog = log;
  // FDetailedLog is the lasting owner. The tracer holds a weak reference, so it does not keep the
  // log alive and does nothing once Shutdown has released it.
  std::weak_ptr<TZuLogger> weak = log;
  Connection().SetStatementTracer([weak](const QString& sql) {
    if (auto l = weak.lock()) l->Log(sql, TZuLogLevel::SQL);
  });
}
