/*
 * Moves the values of a stored record between its members, SQLite, JSON and query results held in
 * memory. The class's column table drives this: a column's getter and setter reach the member, and
 * its kind picks the conversion, while the ID is handled apart. To walk a result, FillPrepare
 * hands in the table, then FillOne converts one row after another into the record itself until it
 * returns false. Batch deletes and text lists are built on that walk, so they leave the record
 * holding the last row. The Locate searches fill the record too, but leave the walk's position
 * alone.
 */
#include "ZuBaseRecordU.h"

#include "ZuFastRttiUtilsU.h"
#include "ZuMormotUtils.h"
#include "ZuUtils.h"
#include "ZuRestBatchU.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>


namespace {

const QString cIdName = QStringLiteral("ID");

// Query results may call the ID column by either name, so both are accepted, in any case.
bool isIdName(const QString& name) {
  return name.compare(cIdName, Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("RowID"), Qt::CaseInsensitive) == 0;
}

QJsonValue toJson(TZuColumnKind kind, const QVariant& v) {
  switch (kind) {
    case TZuColumnKind::Integer: return QJsonValue(v.toLongLong());
    case TZuColumnKind::Float: return QJsonValue(v.toDouble());
    case TZuColumnKind::Boolean: return QJsonValue(v.toBool());
    // JSON has no binary type, so the bytes travel as Base64 text.
    case TZuColumnKind::Blob: return QJsonValue(QString::fromLatin1(v.toByteArray().toBase64()));
    case TZuColumnKind::DateTime: {
      // Goes through the stored form so that JSON carries the same ISO text as the database. A
      // zero or invalid date comes out as an empty string.
      const TSqlValue stored = ZuColumnToSql(kind, v);
      const QString* text = std::get_if<QString>(&stored.Value());
      return QJsonValue(text ? *text : QString());
    }
    default: return QJsonValue(v.toString());
  }
}

}  // namespace

// ---------------------------------------------------------------- TZuRecordClass

const TZuColumn* TZuRecordClass::FindColumn(const QString& name) const {
  const int i = ColumnIndex(name);
  // The pointer leads into Columns, so adding or removing columns makes it stale.
  return i < 0 ? nullptr : &Columns[size_t(i)];
}

int TZuRecordClass::ColumnIndex(const QString& name) const {
  for (size_t i = 0; i < Columns.size(); ++i)
    if (Columns[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

// Only text and date-time columns of a caseless class get a collation; an empty result means that
// none is to be named.
QString TZuRecordClass::CollationOf(const TZuColumn& column) const {
  if (!Caseless) return {};
  switch (column.Kind) {
    case TZuColumnKind::AnsiText:
    case TZuColumnKind::UTF8Text: return QStringLiteral("WIN32CASE");
    case TZuColumnKind::DateTime: return QStringLiteral("NOCASE");
    default: return {};
  }
}

// Returns the names in the order of the list but in their declared spelling: with columns Name and
// Code, " code,NAME" gives Code, Name.
QStringList TZuRecordClass::ResolveColumns(const QString& csv) const {
  QStringList names;
  if (csv.trimmed().isEmpty()) {
    for (const auto& c : Columns) names << c.Name;
    return names;
  }
  // Only zero-length parts are skipped. "Name,,Code" passes, while "Name, ,Code" looks up the
  // blank part as an empty name and raises.
  for (const QString& part : csv.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const TZuColumn* c = FindColumn(part.trimmed());
    if (!c) throw EBaseMormotException(Format(QStringLiteral("%s has no field %s"), {TableName, part.trimmed()}));
    names << c->Name;
  }
  return names;
}

TSqlValue ZuColumnToSql(TZuColumnKind kind, const QVariant& v) {
  // Must come before the switch, or a missing value would be stored as 0, false or an empty text.
  if (!v.isValid()) return {};
  switch (kind) {
    case TZuColumnKind::Integer: return TSqlValue(v.toLongLong());
    case TZuColumnKind::Float: return TSqlValue(v.toDouble());
    case TZuColumnKind::Boolean: return TSqlValue(v.toBool());
    case TZuColumnKind::Blob: return TSqlValue(v.toByteArray());
    case TZuColumnKind::DateTime: {
      const double d = v.toDouble();
      // 0 means no date. It is stored as an empty text, which ZuColumnFromSql turns back into 0.0.
      if (d == 0) return TSqlValue(QString());
      return TSqlValue(DateTimeToQDateTime(d).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    }
    default: return TSqlValue(v.toString());
  }
}

// An invalid QVariant, as a NULL is read, becomes the zero value of the kind (0, false, an empty
// text), so a loaded record cannot tell NULL from zero.
QVariant ZuColumnFromSql(TZuColumnKind kind, const QVariant& s) {
  switch (kind) {
    case TZuColumnKind::Integer: return QVariant(s.toLongLong());
    case TZuColumnKind::Float: return QVariant(s.toDouble());
    case TZuColumnKind::Boolean: return QVariant(s.toLongLong() != 0);
    case TZuColumnKind::Blob: return QVariant(s.toByteArray());
    case TZuColumnKind::DateTime: {
      const QString text = s.toString();
      if (text.isEmpty()) return QVariant(0.0);
      const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
      // A text that does not parse as an ISO date counts as no date instead of raising.
      return QVariant(dt.isValid() ? QDateTimeToDateTime(dt) : 0.0);
    }
    default: return QVariant(s.toString());
  }
}

// Wraps each column as a TZuField and puts the ID in front, since Columns does not hold it. Blobs
// share fkString with the text kinds through the default branch.
std::shared_ptr<const TZuFieldTable> TZuRecordClass::MakeFieldTable(const QString& className,
                                                                    const std::vector<TZuColumn>& columns) {
  auto fieldKind = [](TZuColumnKind k) {
    switch (k) {
      case TZuColumnKind::Integer: return TZuFieldKind::fkInteger;
      case TZuColumnKind::Float: return TZuFieldKind::fkFloat;
      case TZuColumnKind::Boolean: return TZuFieldKind::fkBoolean;
      case TZuColumnKind::DateTime: return TZuFieldKind::fkDateTime;
      default: return TZuFieldKind::fkString;
    }
  };
  std::vector<TZuField> fields;
  fields.push_back(ZuField<TZuBaseRecord>(
      cIdName, TZuFieldKind::fkInteger, [](const TZuBaseRecord& r) { return r.ID; },
      [](TZuBaseRecord& r, const QVariant& v) { r.ID = v.toLongLong(); }));
  for (const TZuColumn& c : columns) {
    TZuField f;
    f.Name = c.Name;
    f.Kind = fieldKind(c.Kind);
    // Getter and setter are copied into the lambdas, so the field table does not depend on the
    // lifetime of the column vector. The static_cast checks nothing: these fields may only be used
    // on records of the class the columns were declared for.
    f.Get = [get = c.Get](const TZuObject& o) { return get(static_cast<const TZuBaseRecord&>(o)); };
    f.Set = [set = c.Set](TZuObject& o, const QVariant& v) { set(static_cast<TZuBaseRecord&>(o), v); };
    fields.push_back(std::move(f));
  }
  return std::make_shared<TZuFieldTable>(className, &TZuObject::StaticFieldTable(), std::move(fields));
}

int TZuSQLTable::ColumnIndex(const QString& name) const {
  for (int i = 0; i < Columns.size(); ++i)
    if (Columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// ---------------------------------------------------------------- TZuBaseRecord

qint64 TZuBaseRecord::GenerateUID() { return TUIDUtils::Generate64BitUUIDAndCheckDuplicate(2000); }

// The target keeps its own fill table and walk position.
TZuBaseRecord& TZuBaseRecord::operator=(const TZuBaseRecord& other) {
  TZuObject::operator=(other);
  ID = other.ID;
  return *this;
}

bool TZuBaseRecord::AddAllRowsToBatchDeleteQueue(TZuRestBatch& aBatch) {
  // Fails only without a table; an empty one passes and simply queues nothing.
  if (!FillRewind()) return false;
  while (FillOne()) AddToBatchDeleteQueue(aBatch);
  return false;
}

void TZuBaseRecord::AddToBatchDeleteQueue(TZuRestBatch& aBatch) const { aBatch.Delete(RecordClass(), ID); }

bool TZuBaseRecord::BatchDeleteAllPreparedRows(IZuRest& aClient) {
  if (!FillRewind()) return false;
  TZuRestBatch batch;
  while (FillOne()) AddToBatchDeleteQueue(batch);
  std::vector<qint64> results;
  // Success rests on the status of the batch as a whole; the entries in results are not evaluated.
  return aClient.BatchSend(batch, results) == cZuHttpSuccess;
}

QString TZuBaseRecord::GetDataAsJsonString(const QString&) const {
  QJsonObject o;
  o.insert(cIdName, QJsonValue(ID));
  for (const auto& c : RecordClass().Columns) o.insert(c.Name, toJson(c.Kind, c.Get(*this)));
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

// The ID is copied as well, so the copy needs a new one before it can be stored as a separate
// record. It starts without a fill table.
std::unique_ptr<TZuBaseRecord> TZuBaseRecord::CloneAsNewCopy() const {
  auto copy = RecordClass().Create();
  copy->AssignPublishedPropsFrom(*this);
  return copy;
}

// The ID is copied even when the exclusion list names it, because the list is only checked against
// columns.
void TZuBaseRecord::AssignPublishedPropsFrom(const TZuBaseRecord& aSrc, const QString& aExcludedFieldsCSV) {
  ID = aSrc.ID;
  QStringList excluded;
  for (const QString& s : aExcludedFieldsCSV.split(QLatin1Char(','), Qt::SkipEmptyParts)) excluded << s.trimmed();
  const TZuRecordClass& src = aSrc.RecordClass();
  for (const auto& c : RecordClass().Columns) {
    if (excluded.contains(c.Name, Qt::CaseInsensitive)) continue;
    // The source may be of another record class: columns pair up by name, and one without a
    // partner keeps its value. The value goes from getter to setter unconverted, so columns of the
    // same name need compatible types.
    if (const TZuColumn* from = src.FindColumn(c.Name)) c.Set(*this, from->Get(aSrc));
  }
}

void TZuBaseRecord::ResetFieldValues() { ID = 0; }

// Names and values must follow the same column order, since a reader finds the value of entry i at
// i + fieldCount. With two columns fieldCount is 3 and the array has 6 entries.
QString TZuBaseRecord::GetFieldValuesAsJsonString() const {
  QJsonArray values{cIdName};
  for (const auto& c : RecordClass().Columns) values.append(c.Name);
  values.append(QJsonValue(ID));
  for (const auto& c : RecordClass().Columns) values.append(toJson(c.Kind, c.Get(*this)));
  QJsonObject o;
  o.insert(QStringLiteral("fieldCount"), int(RecordClass().Columns.size()) + 1);
  o.insert(QStringLiteral("values"), values);
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The base accepts every record, and clears the message so that no text of an earlier check
// lingers.
bool TZuBaseRecord::ValidateData(QString& aErrMsg, bool) {
  aErrMsg.clear();
  return true;
}

QVariant TZuBaseRecord::GetFieldValue(const QString& aName) const {
  // The field table knows the ID only as "ID", so RowID is mapped to it before the lookup.
  const TZuField* f = FieldTable().FindField(isIdName(aName) ? cIdName : aName);
  return f && f->CanRead() ? f->Get(*this) : QVariant();
}

bool TZuBaseRecord::SetFieldValue(const QString& aName, const QVariant& aValue) {
  const TZuField* f = FieldTable().FindField(isIdName(aName) ? cIdName : aName);
  if (!f || !f->CanWrite()) return false;
  f->Set(*this, aValue);
  return true;
}

// The table is shared and read-only, so several records can walk the same one, each at its own
// position. The record's values stay until a row is filled.
void TZuBaseRecord::FillPrepare(std::shared_ptr<const TZuSQLTable> aTable) {
  FFillTable = std::move(aTable);
  FFillCurrentRow = 0;
}

bool TZuBaseRecord::FillRewind() {
  FFillCurrentRow = 0;
  return FFillTable != nullptr;
}

void TZuBaseRecord::FillFromRow(const QStringList& aColumns, const std::vector<QVariant>& aRow) {
  const TZuRecordClass& cls = RecordClass();
  // Stops at the shorter of names and values. Result columns the class does not know are skipped,
  // and members whose column is not in the result keep their old values.
  for (int i = 0; i < aColumns.size() && size_t(i) < aRow.size(); ++i) {
    const QString& name = aColumns[i];
    if (isIdName(name)) ID = aRow[size_t(i)].toLongLong();
    else if (const TZuColumn* c = cls.FindColumn(name)) c->Set(*this, ZuColumnFromSql(c->Kind, aRow[size_t(i)]));
  }
}

// Does not move FFillCurrentRow: after FillRow(5), FillOne still goes on from where the walk
// stood.
bool TZuBaseRecord::FillRow(int aRow) {
  if (!FFillTable || aRow < 0 || aRow >= FFillTable->RowCount()) return false;
  FillFromRow(FFillTable->Columns, FFillTable->Rows[size_t(aRow)]);
  return true;
}

bool TZuBaseRecord::FillOne() {
  // The position advances only after a successful fill, so at the end it stays at RowCount and
  // further calls keep returning false.
  if (!FillRow(FFillCurrentRow)) return false;
  ++FFillCurrentRow;
  return true;
}

void TZuBaseRecord::FillClose() { FillPrepare(nullptr); }

bool TZuBaseRecord::LocateByID(qint64 aId) {
  if (!FFillTable) return false;
  int col = FFillTable->ColumnIndex(cIdName);
  // RowID is tried only when the result has no column called ID.
  if (col < 0) col = FFillTable->ColumnIndex(QStringLiteral("RowID"));
  if (col < 0) return false;
  for (int r = 0; r < FFillTable->RowCount(); ++r)
    if (FFillTable->Rows[size_t(r)][size_t(col)].toLongLong() == aId) return FillRow(r);
  return false;
}

bool TZuBaseRecord::LocateRow(const QVariant& aValue, int aFieldIndex, bool aCaseSensitive, int aStartRow) {
  if (!FFillTable || aFieldIndex < 0 || aFieldIndex >= FFillTable->Columns.size()) return false;
  const bool textual = aValue.typeId() == QMetaType::QString;
  const Qt::CaseSensitivity cs = aCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (int r = std::max(0, aStartRow); r < FFillTable->RowCount(); ++r) {
    const QVariant& stored = FFillTable->Rows[size_t(r)][size_t(aFieldIndex)];
    // If either side is a string, both are compared as text, so a stored 5 matches "5" and an
    // empty text matches a NULL cell. aCaseSensitive matters only here; other types use QVariant
    // equality.
    const bool equal = textual || stored.typeId() == QMetaType::QString
                           ? stored.toString().compare(aValue.toString(), cs) == 0
                           : stored == aValue;
    if (equal) return FillRow(r);
  }
  return false;
}

bool TZuBaseRecord::LocateRow(const QVariant& aValue, const QString& aFieldName, bool aCaseSensitive, int aStartRow) {
  // An unknown field name gives index -1, which the overload rejects.
  return FFillTable && LocateRow(aValue, FFillTable->ColumnIndex(aFieldName), aCaseSensitive, aStartRow);
}

int TZuBaseRecord::GetRowCount() const { return FFillTable ? FFillTable->RowCount() : 0; }

bool TZuBaseRecord::IterateToEndAndFillWithFieldValue(QStringList& aStrings, const QString& aFieldName) {
  if (!FillRewind()) return false;
  QStringList lines;
  while (FillOne()) lines << TZuFastRttiUtils::GetPublishedPropValue(this, aFieldName);
  // Entries the caller already had stay in front and do not count towards the return value.
  aStrings << lines;
  return !lines.isEmpty();
}

QString TZuBaseRecord::GetFieldValueAsCSVStringForAllRow(const QString& aFieldName, const QString& aSeparator) {
  QStringList values;
  // The result can be ignored: without a table or rows the list stays empty and the join gives an
  // empty string.
  IterateToEndAndFillWithFieldValue(values, aFieldName);
  return values.join(aSeparator);
}
