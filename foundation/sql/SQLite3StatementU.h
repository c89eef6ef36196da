// A prepared SQLite statement with bound parameters, and incremental blob
// I/O on one cell. Parameters are numbered from 1, columns from 0.
#pragma once

#include "SQLite3DbU.h"

#include <QIODevice>

#include <map>

struct sqlite3_stmt;
struct sqlite3_blob;

class TSqlDbStatement {
public:
  TSqlDbStatement(TSqlDbConnection& connection, sqlite3_stmt* stmt, QString sql);
  ~TSqlDbStatement();
  TSqlDbStatement(const TSqlDbStatement&) = delete;
  TSqlDbStatement& operator=(const TSqlDbStatement&) = delete;

  const QString& Sql() const { return FSql; }
  TSqlDbConnection& Connection() const { return FConnection; }
  int ParamCount() const;

  // Binding. Texts go to SQLite as UTF-8; QByteArray blobs are shared with
  // the statement, not copied, until the next reset or rebind; sizes beyond
  // 2 GB use the 64-bit call.
  void Bind(int param, const TSqlValue& value);
  void BindInt64(int param, qint64 value);
  void BindDouble(int param, double value);
  void BindText(int param, const QString& value);
  void BindNull(int param);
  void BindBlob(int param, const QByteArray& value);
  // The caller keeps the bytes alive until the statement is reset or freed.
  void BindBlobRef(int param, const void* data, qint64 size);
  // A blob of zeros, to be filled afterwards through TSqlDbBlob.
  void BindZeroBlob(int param, qint64 size);
  // Binds values to parameters 1..n in order.
  void BindAll(const TSqlValues& values);
  void ClearBindings();

  // One step. True while a row is there, false when done; raises
  // ESQLite3Exception on an SQLite error. LastStepReturnedValue holds the
  // code either way.
  bool Step();
  // One step without raising; SQLite's result code.
  int StepCode();
  // Runs the statement to its end (raises on error).
  void ExecutePrepared();
  // Makes the statement ready to run again (bindings kept). Binding after a
  // step resets by itself.
  void Reset();

  // The result code of the last step: SqliteCode::Row or Done after
  // success, SQLite's error code otherwise, 0 before the first step.
  int LastStepReturnedValue() const { return FLastStepCode; }
  // SQLite's message for the last failed step (empty after success).
  const QString& LastStepErrorMessage() const { return FLastStepError; }

  int ColumnCount() const;
  QString ColumnName(int col) const;
  bool ColumnNull(int col) const;
  qint64 ColumnInt(int col) const;
  double ColumnDouble(int col) const;
  QString ColumnText(int col) const;
  QByteArray ColumnUTF8(int col) const;
  QByteArray ColumnBlob(int col) const;
  // The column's value by its stored type (NULL -> invalid QVariant).
  QVariant ColumnVariant(int col) const;
  // The index of a result column by name (case-insensitive); -1 when absent.
  int ColumnIndex(const QString& name) const;

private:
  void prepareBind();
  void checkBind(int rc, int param);
  TSqlDbConnection& FConnection;
  sqlite3_stmt* FStmt = nullptr;
  QString FSql;
  int FLastStepCode = 0;
  bool FNeedsReset = false;
  QString FLastStepError;
  // Bound texts and blobs live here while SQLite points at them.
  std::map<int, QByteArray> FHeld;
};

// Reads and writes one blob cell in pieces, without loading it whole.
class TSqlDbBlob {
public:
  explicit TSqlDbBlob(sqlite3_blob* blob) : FBlob(blob) {}
  ~TSqlDbBlob();
  TSqlDbBlob(const TSqlDbBlob&) = delete;
  TSqlDbBlob& operator=(const TSqlDbBlob&) = delete;

  qint64 Size() const;
  void Read(void* buffer, int count, qint64 offset);
  void Write(const void* buffer, int count, qint64 offset);
  // Copies the device (from its current position) into the blob from
  // offset 0 in chunks; the blob must be at least that large.
  void WriteFrom(QIODevice& source);
  // Copies the whole blob to the device in chunks.
  void ReadTo(QIODevice& dest);

private:
  sqlite3_blob* FBlob = nullptr;
};
