// The small routines every statement on a project or user-options file leans
// on: the test of a statement's last step, the exception for an unexpected
// step, table and column probes, the next free integer key, counts, a
// single-value query, VACUUM, binding a stream as a blob, and the parser of
// the full-text index's offsets(). Plain routines without state.
//
// Table and column names are quoted with QuoteSqlIdentifier; conditions are
// program text with '?' placeholders whose values are bound, never formatted
// into the statement.
#pragma once

#include "SQLite3DbU.h"
#include "SQLite3StatementU.h"

#include <QIODevice>
#include <QSet>

#include <vector>

QN_DECLARE_EXCEPTION(EBaseMormotException, Exception)
QN_DECLARE_EXCEPTION(EMormotConnectionFailed, EBaseMormotException)
QN_DECLARE_EXCEPTION(EUnexpectedUpdateCount, EBaseMormotException)
QN_DECLARE_EXCEPTION(EUnexpectedStepCode, EBaseMormotException)

// One hit of a full-text search inside a text.
struct TOffsetInfo {
  qint32 f = 0;        // column number of the hit
  qint32 TermIdx = 0;  // index of the query term
  qint32 o = 0;        // offset of the hit in UTF-16 code units, from 0
  qint32 l = 0;        // length of the hit in UTF-16 code units
  bool operator==(const TOffsetInfo&) const = default;
};
using TOffsetInfoArray = std::vector<TOffsetInfo>;

// False exactly when the code lies in SQLite's error range 1..99; true for 0,
// for SQLITE_ROW/SQLITE_DONE and above, and for negative codes.
bool IsLastStepOk(int stepCode);
bool IsLastStepOk(const TSqlDbStatement& stmt);

// Raises EUnexpectedStepCode "Expected Step code: %d" with the statement's
// failing step code, followed by the expected code and SQLite's message.
[[noreturn]] void RaiseUnexpectedStepCode(const TSqlDbStatement& stmt, int expectedCode);

bool TableExistsInDb(TSqlDbConnectionProperties& db, const QString& tableName);
// Compared after upper-casing both names.
bool TableFieldExists(TSqlDbConnectionProperties& db, const QString& tableName, const QString& fieldName);
// The names of a table's columns, in upper case (none for a missing table).
QSet<QString> TableFieldNamesUpper(TSqlDbConnectionProperties& db, const QString& tableName);

// Max(column) + 1 over the rows the optional condition selects; 0 when no
// row has a value in the column (an empty table yields 0, not 1).
// `where` is a condition without the WHERE keyword; its '?' take `values`.
// Raises "aDb is not connected!" when the main connection is closed.
qint64 GetNextIdFromDb(TSqlDbConnectionProperties& db, const QString& tableName,
                       const QString& fieldName, const QString& where = {},
                       const TSqlValues& values = {});
// Rows of the table (selected by the optional condition). Raises
// "GetRecordCountFromDb: aDb is not connected!" when closed.
qint64 GetRecordCountFromDb(TSqlDbConnectionProperties& db, const QString& tableName,
                            const QString& where = {}, const TSqlValues& values = {});
// "VACUUM;" on the main connection; the number of changed rows SQLite reports.
int VacuumDb(TSqlDbConnectionProperties& db);

// The first column of the first row as a 64-bit integer; raises
// "SQL (%s) returned no value!" when no row comes.
qint64 SelectInt64(TSqlDbConnection& connection, const QString& sql, const TSqlValues& values = {});

// Binds the stream's bytes from its current position to its end as a blob;
// the position is put back afterwards. A buffer at position 0 hands over its
// bytes without a copy.
void BindBlobFromStream(TSqlDbStatement& stmt, int param, QIODevice& stream);

// Converts FTS4's offsets() text (four integers per hit: column, term, byte
// offset and byte length in the UTF-8 form of the column's text) into hits
// counted in UTF-16 code units of `text`. Fewer than four numbers leave
// `result` as it was; otherwise it holds exactly the hits parsed before the
// first position that is no number.
void ParseFtsOffsets(const QByteArray& offsets, const QString& text, TOffsetInfoArray& result);

// The first and the last character are a double quote (a lone '"' counts).
bool IsDoubleQuoted(const QString& s);
// The text holds no blank.
bool IsSingleWord(const QString& s);
