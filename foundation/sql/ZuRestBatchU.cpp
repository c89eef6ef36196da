/*
 * Turns records into batch entries and sends small batches through any IZuRest, reducing the
 * answer to an id or a yes/no. The static builders copy the column values, so a later change to
 * the record does not reach a queued entry; Add, Update and Delete pass their result to Append.
 * Each single-record helper fills a local batch, calls BatchSend once and judges the status, and
 * adds and updates also judge the value returned per entry.
 */
#include "ZuRestBatchU.h"

TZuRestBatch::TEntry TZuRestBatch::AddEntry(const TZuBaseRecord& aRecord, bool aSendId) {
  TEntry e;
  e.Kind = TKind::Add;
  // Only a pointer is kept, so the record class must outlive the batch.
  e.Class = &aRecord.RecordClass();
  e.ID = aRecord.ID;
  e.SendId = aSendId;
  // Columns and Values grow in step: Values[i] belongs to Columns[i], and readers of an entry rely
  // on that pairing.
  for (const auto& c : e.Class->Columns) {
    e.Columns << c.Name;
    e.Values.push_back(c.Get(aRecord));
  }
  return e;
}

TZuRestBatch::TEntry TZuRestBatch::UpdateEntry(const TZuBaseRecord& aRecord, const QString& aCustomFieldsCsv,
                                               bool aDoNotUpdateAutoComputedFields) {
  TEntry e;
  e.Kind = TKind::Update;
  e.Class = &aRecord.RecordClass();
  e.ID = aRecord.ID;
  e.Columns = e.Class->ResolveColumns(aCustomFieldsCsv);
  // The lookup result is used without a null test, so every name ResolveColumns yields must be a
  // column of this class.
  for (const QString& name : e.Columns) e.Values.push_back(e.Class->FindColumn(name)->Get(aRecord));
  e.DoNotUpdateAutoComputedFields = aDoNotUpdateAutoComputedFields;
  return e;
}

TZuRestBatch::TEntry TZuRestBatch::DeleteEntry(const TZuRecordClass& aClass, qint64 aId) {
  TEntry e;
  e.Kind = TKind::Delete;
  e.Class = &aClass;
  e.ID = aId;
  return e;
}

int TZuRestBatch::Add(const TZuBaseRecord& aRecord, bool aSendId) {
  return Append(AddEntry(aRecord, aSendId));
}

int TZuRestBatch::Update(const TZuBaseRecord& aRecord, const QString& aCustomFieldsCsv,
                         bool aDoNotUpdateAutoComputedFields) {
  return Append(UpdateEntry(aRecord, aCustomFieldsCsv, aDoNotUpdateAutoComputedFields));
}

int TZuRestBatch::Delete(const TZuRecordClass& aClass, qint64 aId) { return Append(DeleteEntry(aClass, aId)); }

int TZuRestBatch::Append(TEntry aEntry) {
  FEntries.push_back(std::move(aEntry));
  return Count() - 1;
}

bool TZuMormotUtils::sendAndCheck(IZuRest& aDb, TZuRestBatch& aBatch, std::vector<qint64>& aResults) {
  if (aDb.BatchSend(aBatch, aResults) != cZuHttpSuccess) return false;
  // An empty result list passes this loop, which is why BatchAddSingleRecord tests for emptiness
  // itself before it reads the first value.
  for (qint64 v : aResults)
    if (v <= 0) return false;
  return true;
}

qint64 TZuMormotUtils::BatchAddSingleRecord(IZuRest& aDb, TZuBaseRecord& aRecord, bool aGenIdBeforeSend) {
  if (aGenIdBeforeSend && !aRecord.HasValidId()) aRecord.ID = TZuBaseRecord::GenerateUID();
  TZuRestBatch batch;
  batch.Add(aRecord, aRecord.HasValidId());
  std::vector<qint64> results;
  if (!sendAndCheck(aDb, batch, results) || results.empty()) return 0;
  return aRecord.HasValidId() ? aRecord.ID : results.front();
}

bool TZuMormotUtils::BatchUpdateSingleRecord(IZuRest& aDb, const TZuBaseRecord& aRecord,
                                             bool aDoNotUpdateAutoComputedFields, const QString& aCustomFieldsCsv) {
  TZuRestBatch batch;
  batch.Update(aRecord, aCustomFieldsCsv, aDoNotUpdateAutoComputedFields);
  std::vector<qint64> results;
  return sendAndCheck(aDb, batch, results);
}

bool TZuMormotUtils::BatchDeleteSingleRecord(IZuRest& aDb, const TZuBaseRecord& aRecord) {
  return BatchDeleteSingleRecord(aDb, aRecord.RecordClass(), aRecord.ID);
}

bool TZuMormotUtils::BatchDeleteSingleRecord(IZuRest& aDb, const TZuRecordClass& aRecordClass, qint64 aId) {
  TZuRestBatch batch;
  batch.Delete(aRecordClass, aId);
  std::vector<qint64> results;
  // Only the status decides here; the values per entry are not examined, unlike in sendAndCheck.
  return aDb.BatchSend(batch, results) == cZuHttpSuccess;
}

bool TZuMormotUtils::BatchDeleteMultipleRecords(IZuRest& aDb, const TZuRecordClass& aRecordClass,
                                                const TZuIdList& aIds) {
  if (aIds.empty()) return false;
  TZuRestBatch batch;
  for (qint64 id : aIds) batch.Delete(aRecordClass, id);
  std::vector<qint64> results;
  return aDb.BatchSend(batch, results) == cZuHttpSuccess;
}
