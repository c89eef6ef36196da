/*
 * Takes a compiled statement through binding, stepping and reading columns, and moves large blob
 * cells in pieces through a separate handle. Texts and byte arrays are bound by pointer, so FHeld
 * keeps their bytes until the parameter is rebound or cleared. StepCode sets FNeedsReset and the
 * next bind resets the statement, so callers can alternate binding and running without calling
 * Reset. When the wrapper is destroyed the statement goes back to its connection, which pools or
 * finalizes it.
 */
#include "SQLite3StatementU.h"

#include <sqlite3.h>

#include <algorithm>

namespace {
constexpr int cBlobChunk = 1 << 20;
}

TSqlDbStatement::TSqlDbStatement(TSqlDbConnection& connection, sqlite3_stmt* stmt, QString sql)
    : FConnection(connection), FStmt(stmt), FSql(std::move(sql)) {}

// Runs before FHeld is destroyed, so the connection can clear the bindings while their bytes still
// exist. FConnection is a reference: the connection object has to outlive this one.
TSqlDbStatement::~TSqlDbStatement() { FConnection.release(FStmt, FSql); }

int TSqlDbStatement::ParamCount() const { return sqlite3_bind_parameter_count(FStmt); }

void TSqlDbStatement::prepareBind() {
  // A statement that has run must be reset before it takes new values.
  if (FNeedsReset) Reset();
}

void TSqlDbStatement::checkBind(int rc, int param) {
  if (rc != SQLITE_OK)
    FConnection.Check(rc, Format(QStringLiteral("Binding parameter %d of \"%s\""), {param, FSql}));
}

void TSqlDbStatement::Bind(int param, const TSqlValue& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) BindNull(param);
        else if constexpr (std::is_same_v<T, qint64>) BindInt64(param, v);
        else if constexpr (std::is_same_v<T, double>) BindDouble(param, v);
        else if constexpr (std::is_same_v<T, QString>) BindText(param, v);
        else if constexpr (std::is_same_v<T, QByteArray>) BindBlob(param, v);
        else BindBlobRef(param, v.Data, v.Size);
      },
      value.Value());
}

void TSqlDbStatement::BindInt64(int param, qint64 value) {
  prepareBind();
  FHeld.erase(param);
  checkBind(sqlite3_bind_int64(FStmt, param, value), param);
}

void TSqlDbStatement::BindDouble(int param, double value) {
  prepareBind();
  FHeld.erase(param);
  checkBind(sqlite3_bind_double(FStmt, param, value), param);
}

void TSqlDbStatement::BindText(int param, const QString& value) {
  prepareBind();
  // SQLITE_STATIC makes SQLite use these bytes in place, so a temporary UTF-8 array would be gone
  // by the first step.
  const QByteArray& held = FHeld[param] = value.toUtf8();
  checkBind(sqlite3_bind_text64(FStmt, param, held.constData(), sqlite3_uint64(held.size()),
                                SQLITE_STATIC, SQLITE_UTF8),
            param);
}

void TSqlDbStatement::BindNull(int param) {
  prepareBind();
  FHeld.erase(param);
  checkBind(sqlite3_bind_null(FStmt, param), param);
}

void TSqlDbStatement::BindBlob(int param, const QByteArray& value) {
  prepareBind();
  // Holding a shallow copy keeps the bytes alive without copying them.
  const QByteArray& held = FHeld[param] = value;
  // An empty blob is still a blob, not NULL.
  const char* data = held.isEmpty() ? "" : held.constData();
  checkBind(sqlite3_bind_blob64(FStmt, param, data, sqlite3_uint64(held.size()), SQLITE_STATIC), param);
}

void TSqlDbStatement::BindBlobRef(int param, const void* data, qint64 size) {
  prepareBind();
  FHeld.erase(param);
  // A null pointer would bind NULL; the empty string makes it a blob of length zero. A negative
  // size counts as zero.
  checkBind(sqlite3_bind_blob64(FStmt, param, data ? data : "", sqlite3_uint64(std::max<qint64>(0, size)),
                                SQLITE_STATIC),
            param);
}

void TSqlDbStatement::BindZeroBlob(int param, qint64 size) {
  prepareBind();
  FHeld.erase(param);
  // Reserves a cell of zeros whose size is then fixed; a writable TSqlDbBlob can fill it in
  // pieces.
  checkBind(sqlite3_bind_zeroblob64(FStmt, param, sqlite3_uint64(std::max<qint64>(0, size))), param);
}

void TSqlDbStatement::BindAll(const TSqlValues& values) {
  // SQLite numbers parameters from 1, so values[0] goes to parameter 1. Parameters beyond the list
  // keep what they had, NULL on a fresh statement; a value too many raises.
  for (size_t i = 0; i < values.size(); ++i) Bind(int(i) + 1, values[i]);
}

void TSqlDbStatement::ClearBindings() {
  prepareBind();
  sqlite3_clear_bindings(FStmt);
  FHeld.clear();
}

int TSqlDbStatement::StepCode() {
  FNeedsReset = true;
  FLastStepCode = sqlite3_step(FStmt);
  if (FLastStepCode == SQLITE_ROW || FLastStepCode == SQLITE_DONE) {
    FLastStepError.clear();
  } else {
    // Copied before the reset and kept in a field, because Step builds its exception only after
    // StepCode has returned.
    FLastStepError = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(FStmt)));
    // A failed statement must be reset before it can run again; the reset
    // repeats the error code, which is already recorded.
    sqlite3_reset(FStmt);
  }
  return FLastStepCode;
}

bool TSqlDbStatement::Step() {
  const int rc = StepCode();
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw ESQLite3Exception(Format(QStringLiteral("%s (%d) in \"%s\""), {FLastStepError, rc, FSql}), rc);
}

void TSqlDbStatement::ExecutePrepared() {
  while (Step()) {
  }
}

void TSqlDbStatement::Reset() {
  // Bindings survive a reset, so the statement can run again with the same values. The code
  // returned here only repeats a failure of the last step.
  sqlite3_reset(FStmt);
  FNeedsReset = false;
}

int TSqlDbStatement::ColumnCount() const { return sqlite3_column_count(FStmt); }

QString TSqlDbStatement::ColumnName(int col) const {
  return QString::fromUtf8(sqlite3_column_name(FStmt, col));
}

bool TSqlDbStatement::ColumnNull(int col) const { return sqlite3_column_type(FStmt, col) == SQLITE_NULL; }

qint64 TSqlDbStatement::ColumnInt(int col) const { return sqlite3_column_int64(FStmt, col); }

double TSqlDbStatement::ColumnDouble(int col) const { return sqlite3_column_double(FStmt, col); }

QByteArray TSqlDbStatement::ColumnUTF8(int col) const {
  // sqlite3_column_text comes before sqlite3_column_bytes because it may convert the value, and
  // the length must be that of the UTF-8 text. NULL comes out as an empty array; ColumnNull tells
  // the two apart.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, col));
  return QByteArray(p ? p : "", sqlite3_column_bytes(FStmt, col));
}

QString TSqlDbStatement::ColumnText(int col) const { return QString::fromUtf8(ColumnUTF8(col)); }

QByteArray TSqlDbStatement::ColumnBlob(int col) const {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(FStmt, col));
  return QByteArray(p ? p : "", sqlite3_column_bytes(FStmt, col));
}

QVariant TSqlDbStatement::ColumnVariant(int col) const {
  switch (sqlite3_column_type(FStmt, col)) {
    case SQLITE_INTEGER: return QVariant(ColumnInt(col));
    case SQLITE_FLOAT: return QVariant(ColumnDouble(col));
    case SQLITE_TEXT: return QVariant(ColumnText(col));
    case SQLITE_BLOB: return QVariant(ColumnBlob(col));
    default: return {};
  }
}

int TSqlDbStatement::ColumnIndex(const QString& name) const {
  // When names repeat, as in a join, the first column wins.
  for (int i = 0, n = ColumnCount(); i < n; ++i)
    if (ColumnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// ---------------------------------------------------------------- TSqlDbBlob

TSqlDbBlob::~TSqlDbBlob() { sqlite3_blob_close(FBlob); }

qint64 TSqlDbBlob::Size() const { return sqlite3_blob_bytes(FBlob); }

void TSqlDbBlob::Read(void* buffer, int count, qint64 offset) {
  const int rc = sqlite3_blob_read(FBlob, buffer, count, int(offset));
  if (rc != SQLITE_OK) throw ESQLite3Exception(QStringLiteral("Reading a blob failed"), rc);
}

void TSqlDbBlob::Write(const void* buffer, int count, qint64 offset) {
  const int rc = sqlite3_blob_write(FBlob, buffer, count, int(offset));
  if (rc != SQLITE_OK) throw ESQLite3Exception(QStringLiteral("Writing a blob failed"), rc);
}

void TSqlDbBlob::WriteFrom(QIODevice& source) {
  QByteArray chunk;
  qint64 offset = 0;
  while (!(chunk = source.read(cBlobChunk)).isEmpty()) {
    // Checked before writing because incremental I/O cannot grow a blob. Chunks already written
    // stay, and a shorter source leaves the rest of the blob as it was.
    if (offset + chunk.size() > Size())
      throw ESQLite3Exception(QStringLiteral("The stream is larger than the blob it is written to"));
    Write(chunk.constData(), int(chunk.size()), offset);
    offset += chunk.size();
  }
}

void TSqlDbBlob::ReadTo(QIODevice& dest) {
  QByteArray chunk;
  for (qint64 offset = 0, size = Size(); offset < size; offset += chunk.size()) {
    // The last piece is cut to what remains: 2500000 bytes go as 1048576, 1048576 and 402848.
    chunk.resize(int(std::min<qint64>(cBlobChunk, size - offset)));
    Read(chunk.data(), int(chunk.size()), offset);
    if (dest.write(chunk) != chunk.size()) throw EInOutError(QStringLiteral("Writing a blob to a stream failed"));
  }
}
