// The in-process REST/ORM server over one SQLite file of the per-user data:
// the record tables of a model, single-record writes in transactions of
// their own, batches, named options, the schema version, and a bounded wait
// when another writer holds the file.
//
// Transactions belong to the thread that began them. A single-record write
// or a batch inside a transaction its thread already holds runs inside it
// and leaves the commit or rollback to whoever began it; a transaction held
// by another thread or another connection is waited for (3000 ms in steps
// of 100 ms on qn::Clock()), and the write then reports failure.
#pragma once

#include "ZuRestBatchU.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class TZuLogger;

// The record classes of one database and the root of its REST address.
class TZuSQLModel {
public:
  TZuSQLModel(QString aRoot, std::vector<const TZuRecordClass*> aTables)
      : FRoot(std::move(aRoot)), FTables(std::move(aTables)) {}
  const QString& Root() const { return FRoot; }
  const std::vector<const TZuRecordClass*>& Tables() const { return FTables; }

private:
  QString FRoot;
  std::vector<const TZuRecordClass*> FTables;
};

struct TZuInitializeTableOptions {
  // Existing tables keep their columns (no missing column is added).
  bool NoCreateMissingField = false;
};

// Runs work later on another thread (a thread pool's queue).
using TZuAsyncRunner = std::function<void(std::function<void()>)>;

class TZuSQLRestServerDB : public IZuRest {
public:
  static constexpr int cBusyTimeoutMs = 3000;
  static constexpr int cTransWaitMs = 3000;
  static constexpr int cTransSleepMs = 100;
  static constexpr int cMaxTransWaitMs = 10000;

  // The server over aDbFileName; Open makes it usable. A page size and a
  // page cache of 0 keep SQLite's defaults.
  TZuSQLRestServerDB(std::shared_ptr<TZuSQLModel> aModel, QString aDbFileName, int aPageSize = 0,
                     int aPageCacheSize = 0);
  ~TZuSQLRestServerDB() override;

  // Constructs a server of class T and opens it.
  template <class T, class... Args>
  static std::unique_ptr<T> Create(Args&&... args) {
    auto server = std::make_unique<T>(std::forward<Args>(args)...);
    server->Open();
    return server;
  }
  // Connects the file and runs InitializeEngine; raises when it cannot.
  void Open();
  // Closes the file (waiting for nothing: no work is queued meanwhile).
  void Shutdown();

  const TZuSQLModel& Model() const { return *FModel; }
  const QString& DbFileName() const { return FDbFileName; }
  TSqlDbConnectionProperties& ConnectionProperties() { return FProps; }
  TSqlDbConnection& Connection() { return FProps.MainConnection(); }
  // The message of the last batch that failed (empty after success).
  QString LastErrorMessage() const;

  // Busy time-out, no WAL journal, synchronous NORMAL, then
  // UpgradeDbStructure (on every opening).
  virtual void InitializeEngine();
  virtual quint32 GetRequiredDbSchemaVersionNum() { return 0; }
  virtual TZuInitializeTableOptions GetInitializeTableOptions() { return {}; }
  // Creates the model's missing tables (and missing columns), then the
  // table-specific indexes; true.
  virtual bool UpgradeDbStructure();
  virtual void CreateAllTableSpecificIndexes();
  // Creates an index named after the table and columns when it is missing.
  void CreateSQLIndex(const TZuRecordClass& aClass, const QStringList& aColumns, bool aUnique);

  // Single-record writes in their own transaction (see above).
  qint64 AddSingleRecordToDb(TZuBaseRecord& aRecord, bool aAsyncSave = false);
  bool UpdateSingleRecord(TZuBaseRecord& aRecord, const QString& aCustomFieldsCsv = {}, bool aAsyncSave = false);
  bool DeleteSingleRecord(const TZuRecordClass& aRecordClass, qint64 aId, bool aAsyncSave = false);
  // Deletes the rows a condition selects ('?' take the values); an empty
  // condition deletes nothing and returns false.
  bool TransDeleteRecords(const TZuRecordClass& aRecordClass, const QString& aWhere, const TSqlValues& aWhereParamValues);

  qint64 BatchAddSingleRecord(TZuBaseRecord& aRecord, bool aGenIdBeforeSend = true, bool aAsyncSave = false);
  bool BatchUpdateSingleRecord(TZuBaseRecord& aRecord, const QString& aCustomFieldsCsv = {}, bool aAsyncSave = false,
                               bool aDoNotUpdateAutoComputedFields = false);
  bool BatchDeleteSingleRecord(TZuBaseRecord& aRecord, bool aAsyncSave = false);
  bool BatchDeleteMultipleRecords(const TZuRecordClass& aRecordClass, const TZuIdList& aIds, bool aAsyncSave = false);

  // Fills the record from the row whose column aIdFieldName equals aID.
  bool Retrieve(const QVariant& aID, TZuBaseRecord& Value, const QString& aCustomFieldsCsv = {},
                bool ForUpdate = false, const QString& aIdFieldName = QStringLiteral("ID"));
  // Gives the record a fill table of the rows the condition selects.
  void FillPrepare(TZuBaseRecord& aRecord, const QString& aWhere = {}, const TSqlValues& aValues = {});

  // Options (TSQLZuOptionRecord rows). Reads clear the output first and
  // return whether the option exists.
  bool ReadStringOption(const QString& aOptionId, QString& aValue);
  // True only for the stored text "1".
  bool ReadBoolOption(const QString& aOptionId, bool& aValue);
  // Raises EConvertError for a stored text that is no integer.
  bool ReadIntegerOption(const QString& aOptionId, int& aValue);
  bool SaveStringOption(const QString& aOptionKey, const QString& aValue, bool aAsyncSave = false);
  bool SaveBoolOption(const QString& aOptionKey, bool aValue, bool aAsyncSave = false);
  bool SaveIntegerOption(const QString& aOptionKey, int aValue, bool aAsyncSave = false);

  quint32 ReadDbSchemaVersionNum();
  void WriteDbSchemaVersionNum(quint32 aVer);
  // Writes the required version when the file's is lower and the upgrade
  // succeeded; true when it wrote.
  bool PerformDbStructureUpgradeIfDbVersionNumIsLow();

  // True when this thread may write: a transaction of its own is open
  // already (*aBegan false), or one could be begun within the wait (*aBegan
  // true). The wait is capped at 10000 ms.
  bool TransactionBeginWait(const TZuRecordClass* aTable = nullptr, int aWaitMilliSecs = cTransWaitMs,
                            int aSleepMs = cTransSleepMs, bool* aBegan = nullptr);
  bool InTransaction() const;
  void Commit();
  // Rolls back; with aNoExceptions a failing rollback is swallowed.
  void SilentRollback(bool aNoExceptions = true);
  // Runs aProc in a transaction it opens only when this thread holds none;
  // commits what it opened; on an exception rolls that back and re-raises.
  // Raises EBaseMormotException when the file stays busy.
  void WrapWithTransaction(const std::function<void()>& aProc);
  // Runs each non-empty piece of program text between delimiters; true.
  bool ExecMultiSQL(const QString& aMultiSql, const QString& aDelimiter = QStringLiteral(";"));

  // Logs every statement (its text, never bound values) into aLogFolder.
  void EnableDetailedLogsForDebugging(const QString& aLogFolder, int aFlushSeconds);

  // Work of aAsyncSave calls goes to the runner on a copy of the record.
  void AttachThreadPool(TZuAsyncRunner aRunner) { FThreadPool = std::move(aRunner); }
  bool HasThreadPool() const { return bool(FThreadPool); }

  int BatchSend(TZuRestBatch& aBatch, std::vector<qint64>& aResults) override;

  // Runs one batch entry inside whatever transaction is open: the new id of
  // an add, 200 for an update or delete, 0 when a constraint refused the
  // row or an update found none. Other errors raise.
  qint64 EngineRun(const TZuRestBatch::TEntry& aEntry);

private:
  template <class R>
  R runInOwnTransaction(const TZuRecordClass& aClass, R aFailure, const std::function<R()>& aOp);
  // Queues the work on a copy of the record when a pool is attached.
  bool queueAsync(bool aAsyncSave, const TZuBaseRecord& aRecord,
                  std::function<void(TZuSQLRestServerDB&, TZuBaseRecord&)> aWork);

  std::shared_ptr<TZuSQLModel> FModel;
  QString FDbFileName;
  int FPageSize;
  int FPageCacheSize;
  TSqlDbConnectionProperties FProps;
  TZuAsyncRunner FThreadPool;
  mutable std::recursive_mutex FPrivateTransLocker;
  std::thread::id FActivePrivateTransID;  // the thread whose transaction is open
  QString FLastError;
  std::shared_ptr<TZuLogger> FDetailedLog;
};
