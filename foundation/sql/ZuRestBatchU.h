// Batches of record operations sent as one unit, the REST object they are
// sent to (the in-process server, or a client of a remote one), and the
// single-record batch operations every server and client shares.
#pragma once

#include "ZuBaseRecordU.h"

#include <climits>

// The status a REST object answers for a batch that went through.
constexpr int cZuHttpSuccess = 200;
constexpr int cZuHttpBadRequest = 400;
constexpr int cZuHttpServerError = 500;
constexpr int cZuHttpBusy = 503;

// Operations queued for one send; the receiver runs them in one transaction.
class TZuRestBatch {
public:
  enum class TKind { Add, Update, Delete };
  struct TEntry {
    TKind Kind = TKind::Add;
    const TZuRecordClass* Class = nullptr;
    qint64 ID = 0;
    bool SendId = false;         // Add: the record's ID goes with it
    QStringList Columns;         // Add/Update: the columns written
    std::vector<QVariant> Values;  // record values of those columns
    bool DoNotUpdateAutoComputedFields = false;
  };

  // The options of every batch of the system: no options, a 64 KB buffer and
  // one transaction for all rows.
  explicit TZuRestBatch(int aBufferSize = 65536, int aAutomaticTransactionPerRow = INT_MAX)
      : FBufferSize(aBufferSize), FAutomaticTransactionPerRow(aAutomaticTransactionPerRow) {}

  // The entries the operations below queue, for receivers that run one at
  // once.
  static TEntry AddEntry(const TZuBaseRecord& aRecord, bool aSendId);
  static TEntry UpdateEntry(const TZuBaseRecord& aRecord, const QString& aCustomFieldsCsv = {},
                            bool aDoNotUpdateAutoComputedFields = false);
  static TEntry DeleteEntry(const TZuRecordClass& aClass, qint64 aId);

  // Each returns the entry's index in the batch.
  int Add(const TZuBaseRecord& aRecord, bool aSendId);
  int Update(const TZuBaseRecord& aRecord, const QString& aCustomFieldsCsv = {},
             bool aDoNotUpdateAutoComputedFields = false);
  int Delete(const TZuRecordClass& aClass, qint64 aId);
  // An entry made elsewhere (a batch that arrived over the wire).
  int Append(TEntry aEntry);

  int Count() const { return int(FEntries.size()); }
  const std::vector<TEntry>& Entries() const { return FEntries; }
  int BufferSize() const { return FBufferSize; }
  int AutomaticTransactionPerRow() const { return FAutomaticTransactionPerRow; }

private:
  int FBufferSize;
  int FAutomaticTransactionPerRow;
  std::vector<TEntry> FEntries;
};

// A REST object of the persistence layer: the in-process server or an HTTP
// client of a remote one.
class IZuRest {
public:
  virtual ~IZuRest() = default;
  // Runs the batch as one unit; the status (cZuHttpSuccess when every entry
  // went through) and one value per entry: the new id of an add, 200 for
  // an update or delete that went through, 0 for an entry that failed.
  virtual int BatchSend(TZuRestBatch& aBatch, std::vector<qint64>& aResults) = 0;
};

// Single-record batches on any REST object.
class TZuMormotUtils {
public:
  // With aGenIdBeforeSend and no valid id the record gets one first; the id
  // is sent only when valid. The record's id, else the id the receiver gave;
  // 0 on failure.
  static qint64 BatchAddSingleRecord(IZuRest& aDb, TZuBaseRecord& aRecord, bool aGenIdBeforeSend);
  static bool BatchUpdateSingleRecord(IZuRest& aDb, const TZuBaseRecord& aRecord,
                                      bool aDoNotUpdateAutoComputedFields = false,
                                      const QString& aCustomFieldsCsv = {});
  static bool BatchDeleteSingleRecord(IZuRest& aDb, const TZuBaseRecord& aRecord);
  static bool BatchDeleteSingleRecord(IZuRest& aDb, const TZuRecordClass& aRecordClass, qint64 aId);
  // One batch for all ids, in list order; false with nothing sent for none.
  static bool BatchDeleteMultipleRecords(IZuRest& aDb, const TZuRecordClass& aRecordClass, const TZuIdList& aIds);

private:
  // Status 200 with every returned value above 0.
  static bool sendAndCheck(IZuRest& aDb, TZuRestBatch& aBatch, std::vector<qint64>& aResults);
};
