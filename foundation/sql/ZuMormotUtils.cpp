/*
 * Helpers over prepared SQLite statements: schema checks, counts and next ids, blob binding from
 * streams, and the translation of full-text hit positions. The database queries run on the main
 * connection of the properties passed in, except where the caller hands over a connection, and
 * values are bound as parameters while identifiers are quoted. The hit parser reads numbers in
 * groups of four and walks the text once alongside them, turning UTF-8 byte positions into the
 * UTF-16 units that QString counts in.
 */
#include "ZuMormotUtils.h"

#include <QBuffer>

#include <limits>

// Codes 1 to 99 are errors. Subtracting 1 makes a single unsigned comparison do: 0 (no step yet)
// wraps to 4294967295 and passes, as do 100 (row) and 101 (done), while 19 becomes 18 and fails.
bool IsLastStepOk(int stepCode) { return quint32(stepCode - 1) >= 99u; }

bool IsLastStepOk(const TSqlDbStatement& stmt) { return IsLastStepOk(stmt.LastStepReturnedValue()); }

// Does not return. The message gives the code the statement returned, then the expected one, then
// SQLite's own text if there is one.
void RaiseUnexpectedStepCode(const TSqlDbStatement& stmt, int expectedCode) {
  QString msg = Format(QStringLiteral("Expected Step code: %d"), {stmt.LastStepReturnedValue()});
  msg += Format(QStringLiteral(" (expected %d)"), {expectedCode});
  if (!stmt.LastStepErrorMessage().isEmpty()) msg += QStringLiteral(": ") + stmt.LastStepErrorMessage();
  throw EUnexpectedStepCode(msg);
}

bool TableExistsInDb(TSqlDbConnectionProperties& db, const QString& tableName) {
  // Views do not count, and the name is compared exactly, including case.
  auto stmt = db.MainConnection().Prepare(
      QStringLiteral("select 1 from sqlite_master where type = 'table' and name = ?"));
  stmt->BindText(1, tableName);
  return stmt->Step();
}

QSet<QString> TableFieldNamesUpper(TSqlDbConnectionProperties& db, const QString& tableName) {
  auto stmt = db.MainConnection().Prepare(QStringLiteral("select name from pragma_table_info(?)"));
  stmt->BindText(1, tableName);
  QSet<QString> names;
  while (stmt->Step()) names.insert(stmt->ColumnText(0).toUpper());
  return names;
}

bool TableFieldExists(TSqlDbConnectionProperties& db, const QString& tableName, const QString& fieldName) {
  return TableFieldNamesUpper(db, tableName).contains(fieldName.toUpper());
}

namespace {

// Takes the condition without the keyword: "a = ?" becomes " where (a = ?)", and a blank one adds
// nothing. The text goes in as it is, so data belongs in the bound values.
QString whereSuffix(const QString& where) {
  return where.trimmed().isEmpty() ? QString() : QStringLiteral(" where (") + where + QLatin1Char(')');
}

// The first column of the first row, or `none` when no row comes.
qint64 firstInt(TSqlDbConnection& c, const QString& sql, const TSqlValues& values, qint64 none) {
  auto stmt = c.Prepare(sql);
  stmt->BindAll(values);
  return stmt->Step() ? stmt->ColumnInt(0) : none;
}

}  // namespace

// With ids 3 and 7 the count is 2 and the result is 8. Nothing reserves that number, so a second
// call before an insert returns it again.
qint64 GetNextIdFromDb(TSqlDbConnectionProperties& db, const QString& tableName, const QString& fieldName,
                       const QString& where, const TSqlValues& values) {
  TSqlDbConnection& c = db.MainConnection();
  if (!c.IsConnected()) throw Exception(QStringLiteral("aDb is not connected!"));
  const QString from = QStringLiteral(" from ") + QuoteSqlIdentifier(tableName) + whereSuffix(where);
  const QString column = QuoteSqlIdentifier(fieldName);
  const qint64 count = firstInt(c, QStringLiteral("select count(") + column + QLatin1Char(')') + from, values, 0);
  // Max over no values is NULL, so this case is settled first: without any non-NULL value in the
  // field the result is 0, not 1.
  if (count <= 0) return count;
  return firstInt(c, QStringLiteral("select Max(") + column + QStringLiteral(") + 1") + from, values, count);
}

qint64 GetRecordCountFromDb(TSqlDbConnectionProperties& db, const QString& tableName, const QString& where,
                            const TSqlValues& values) {
  TSqlDbConnection& c = db.MainConnection();
  if (!c.IsConnected()) throw Exception(QStringLiteral("GetRecordCountFromDb: aDb is not connected!"));
  return firstInt(c, QStringLiteral("select count(*) from ") + QuoteSqlIdentifier(tableName) + whereSuffix(where),
                  values, 0);
}

// SQLite refuses VACUUM inside an open transaction, so none may be pending on the main connection.
int VacuumDb(TSqlDbConnectionProperties& db) {
  return db.MainConnection().ExecuteNoResult(QStringLiteral("VACUUM;"));
}

qint64 SelectInt64(TSqlDbConnection& connection, const QString& sql, const TSqlValues& values) {
  auto stmt = connection.Prepare(sql);
  stmt->BindAll(values);
  // A query without a row raises here, so a returned 0 does come from a row.
  if (!stmt->Step()) throw Exception(Format(QStringLiteral("SQL (%s) returned no value!"), {sql}));
  return stmt->ColumnInt(0);
}

void BindBlobFromStream(TSqlDbStatement& stmt, int param, QIODevice& stream) {
  // A buffer at its start can share its whole byte array with the statement, which saves reading
  // it into a second one.
  if (auto* buffer = qobject_cast<QBuffer*>(&stream); buffer && buffer->pos() == 0) {
    stmt.BindBlob(param, buffer->data());
    return;
  }
  const qint64 pos = stream.pos();
  const QByteArray bytes = stream.readAll();
  // Puts the stream back where it was; sequential devices cannot seek. At position 10 of 100
  // bytes, 90 are bound and the position is 10 again.
  if (!stream.isSequential()) stream.seek(pos);
  stmt.BindBlob(param, bytes);
}

// ---------------------------------------------------------------- FTS offsets

namespace {

// Reads the next decimal number after blanks; -1 when there is none (or it
// does not fit a 32-bit signed integer).
class TNumberReader {
public:
  explicit TNumberReader(const QByteArray& s) : FText(s) {}
  qint64 Next() {
    while (FPos < FText.size() && FText[FPos] == ' ') ++FPos;
    // Does not advance, so once a non-digit is met further calls keep returning -1.
    if (FPos >= FText.size() || FText[FPos] < '0' || FText[FPos] > '9') return -1;
    qint64 v = 0;
    while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') {
      v = v * 10 + (FText[FPos++] - '0');
      // Checked after each digit, so v stays far below the 64-bit limit however long the number
      // is.
      if (v > std::numeric_limits<qint32>::max()) return -1;
    }
    return v;
  }

private:
  // Only a reference, so the byte array must outlive the reader.
  const QByteArray& FText;
  qsizetype FPos = 0;
};

// Walks a UTF-16 text while counting the bytes its UTF-8 form takes.
class TUtf8Walker {
public:
  explicit TUtf8Walker(const QString& s) : FText(s) {}
  // Consumes whole characters until `targetByte` bytes are used up or the
  // text ends. A hit that starts before the walk's position (hits of
  // another column, or out of order) starts the walk over.
  void AdvanceTo(qint64 targetByte, bool hitStart) {
    // Only a hit's start may restart the walk. Its end can lie below FBytes when the start fell
    // inside a character; the walk then stays put and the length is 0 instead of negative.
    if (hitStart && targetByte < FBytes) FBytes = FUnits = 0;
    while (FBytes < targetByte && FUnits < FText.size()) {
      const char16_t c = FText[FUnits].unicode();
      // A surrogate pair is one character of 4 bytes but 2 units; taking it whole keeps a position
      // from landing between its halves.
      if (QChar::isHighSurrogate(c) && FUnits + 1 < FText.size() && QChar::isLowSurrogate(FText[FUnits + 1].unicode())) {
        FBytes += 4;
        FUnits += 2;
      } else {
        FBytes += c < 0x80 ? 1 : (c < 0x800 ? 2 : 3);
        FUnits += 1;
      }
    }
  }
  qint32 Units() const { return qint32(FUnits); }

private:
  const QString& FText;
  qint64 FBytes = 0;
  qsizetype FUnits = 0;
};

}  // namespace

// For the text "é cat" and offsets "0 0 3 3", é takes 2 bytes and the blank 1, so byte 3 is unit 2
// and byte 6 is unit 5: o is 2 and l is 3.
void ParseFtsOffsets(const QByteArray& offsets, const QString& text, TOffsetInfoArray& result) {
  int count = 0;
  for (TNumberReader counter(offsets); counter.Next() >= 0;) ++count;
  // Without one full group the caller's result stays as it was; it is not cleared.
  if (count < 4) return;

  result.clear();
  result.reserve(size_t(count / 4));
  TNumberReader reader(offsets);
  TUtf8Walker walker(text);
  // The division drops trailing numbers that do not fill a group of four.
  for (int i = 0; i < count / 4; ++i) {
    // Declarators are evaluated from left to right, so their order here must match the order of
    // the numbers in the input.
    const qint64 column = reader.Next(), term = reader.Next(), byteOffset = reader.Next(), byteLength = reader.Next();
    if (column < 0 || term < 0 || byteOffset < 0 || byteLength < 0) break;
    TOffsetInfo hit;
    hit.f = qint32(column);
    hit.TermIdx = qint32(term);
    walker.AdvanceTo(byteOffset, true);
    hit.o = walker.Units();
    walker.AdvanceTo(byteOffset + byteLength, false);
    hit.l = walker.Units() - hit.o;
    result.push_back(hit);
  }
}

bool IsDoubleQuoted(const QString& s) {
  // The empty check has to come first, as front() and back() need at least one character.
  return !s.isEmpty() && s.front() == QLatin1Char('"') && s.back() == QLatin1Char('"');
}

// Only a blank separates words here: a tab does not, and an empty string counts as a single word.
bool IsSingleWord(const QString& s) { return !s.contains(QLatin1Char(' ')); }
