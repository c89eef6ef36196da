// The base of every stored record of the per-user databases: a 64-bit ID,
// the class's static column table (name, kind, getter, setter), JSON of the
// values, field-wise copies and a fill table to walk query results.
//
// Declaring a record class:
//   class TSQLFoo : public TZuBaseRecord {
//   public:
//     QString Name;
//     static const TZuRecordClass& Class() {
//       static const TZuRecordClass c = TZuRecordClass::Of<TSQLFoo>(
//           QStringLiteral("Foo"), {ZuColumn("Name", &TSQLFoo::Name)});
//       return c;
//     }
//     const TZuRecordClass& RecordClass() const override { return Class(); }
//   };
#pragma once

#include "SQLite3DbU.h"
#include "ZuObjectU.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class TZuBaseRecord;
class TZuRestBatch;
class TZuSQLRestServerDB;
class IZuRest;

using TZuIdList = std::vector<qint64>;

// How a column is stored. Texts are UTF-8 in SQLite; date-times are stored as
// ISO 8601 text; Booleans as 0 and 1.
enum class TZuColumnKind { Integer, Float, Boolean, AnsiText, UTF8Text, DateTime, Blob };

struct TZuColumn {
  QString Name;
  TZuColumnKind Kind = TZuColumnKind::UTF8Text;
  // Values as the record holds them: qint64, double, bool, QString,
  // QByteArray, and TDateTime (double) for date-times.
  std::function<QVariant(const TZuBaseRecord&)> Get;
  std::function<void(TZuBaseRecord&, const QVariant&)> Set;
};

// A column over a data member of record class R; the kind follows the
// member's type unless given (pass DateTime for a TDateTime member).
template <class R, class T>
TZuColumn ZuColumn(const char* name, T R::*member, std::optional<TZuColumnKind> kind = std::nullopt) {
  TZuColumnKind k;
  if constexpr (std::is_same_v<T, bool>) k = TZuColumnKind::Boolean;
  else if constexpr (std::is_integral_v<T>) k = TZuColumnKind::Integer;
  else if constexpr (std::is_floating_point_v<T>) k = TZuColumnKind::Float;
  else if constexpr (std::is_same_v<T, QByteArray>) k = TZuColumnKind::Blob;
  else k = TZuColumnKind::UTF8Text;
  TZuColumn c;
  c.Name = QString::fromUtf8(name);
  c.Kind = kind.value_or(k);
  c.Get = [member](const TZuBaseRecord& r) { return QVariant::fromValue(static_cast<const R&>(r).*member); };
  c.Set = [member](TZuBaseRecord& r, const QVariant& v) { static_cast<R&>(r).*member = v.value<T>(); };
  return c;
}

// A record class: its table, columns and class operations.
struct TZuRecordClass {
  QString TableName;
  std::vector<TZuColumn> Columns;
  // The same columns, with "ID" first, as the field table through which
  // records are read and written by name like any other object.
  std::shared_ptr<const TZuFieldTable> Fields;
  std::function<std::unique_ptr<TZuBaseRecord>()> Create;
  // IsCaselessRecord: text columns compare with "WIN32CASE", date-times
  // with "NOCASE".
  bool Caseless = true;
  // CreateTableSpecificIndexes: empty in the base.
  std::function<void(TZuSQLRestServerDB&)> CreateTableSpecificIndexes;

  // The class name defaults to "TSQL" followed by the table name.
  template <class R>
  static TZuRecordClass Of(QString tableName, std::vector<TZuColumn> columns, QString className = {}) {
    TZuRecordClass c;
    c.TableName = std::move(tableName);
    c.Columns = std::move(columns);
    c.Create = [] { return std::unique_ptr<TZuBaseRecord>(new R); };
    c.Fields = MakeFieldTable(className.isEmpty() ? QStringLiteral("TSQL") + c.TableName : className, c.Columns);
    return c;
  }
  static std::shared_ptr<const TZuFieldTable> MakeFieldTable(const QString& className,
                                                             const std::vector<TZuColumn>& columns);
  // Case-insensitive; nullptr / -1 when absent ("ID" is not a column here).
  const TZuColumn* FindColumn(const QString& name) const;
  int ColumnIndex(const QString& name) const;
  // "WIN32CASE", "NOCASE" or empty.
  QString CollationOf(const TZuColumn& column) const;
  // Column names of a comma-separated list (all when empty); raises
  // EBaseMormotException on an unknown name.
  QStringList ResolveColumns(const QString& csv) const;
};

// Conversions between a column's record value and what SQLite stores.
TSqlValue ZuColumnToSql(TZuColumnKind kind, const QVariant& value);
QVariant ZuColumnFromSql(TZuColumnKind kind, const QVariant& stored);

// A query's result held in memory: column names and rows of stored values.
struct TZuSQLTable {
  QStringList Columns;
  std::vector<std::vector<QVariant>> Rows;
  int RowCount() const { return int(Rows.size()); }
  int ColumnIndex(const QString& name) const;  // case-insensitive, -1 when absent
};

class TZuBaseRecord : public TZuObject {
public:
  // The smallest valid id; a reset record has id 0.
  static constexpr qint64 cMinValidId = 1;

  TZuBaseRecord() = default;
  // Copies hold the values, not the fill table.
  TZuBaseRecord(const TZuBaseRecord& other) : TZuObject(other), ID(other.ID) {}
  TZuBaseRecord& operator=(const TZuBaseRecord& other);
  ~TZuBaseRecord() override = default;

  virtual const TZuRecordClass& RecordClass() const = 0;
  const TZuFieldTable& FieldTable() const override { return *RecordClass().Fields; }
  TZuObject* NewInstance() const override { return RecordClass().Create().release(); }

  qint64 ID = 0;

  // Queues a delete of every row of the fill table; returns false.
  virtual bool AddAllRowsToBatchDeleteQueue(TZuRestBatch& aBatch);
  virtual void AddToBatchDeleteQueue(TZuRestBatch& aBatch) const;
  // One delete batch of every row of the fill table, sent to aClient; true
  // when it answers 200. False without a fill table.
  virtual bool BatchDeleteAllPreparedRows(IZuRest& aClient);
  // The ID and the values as one indented JSON object.
  virtual QString GetDataAsJsonString(const QString& aItemSeparator = {}) const;
  virtual std::unique_ptr<TZuBaseRecord> CloneAsNewCopy() const;
  // Copies the ID, then every column (or every column not in the list).
  virtual void AssignPublishedPropsFrom(const TZuBaseRecord& aSrc, const QString& aExcludedFieldsCSV = {});
  // Sets the ID to 0; the values stay.
  virtual void ResetFieldValues();
  // {"fieldCount":n,"values":["ID",<names>...,<id>,<values>...]}, compact.
  virtual QString GetFieldValuesAsJsonString() const;
  virtual bool ValidateData(QString& aErrMsg, bool aFillDefaultValuesIfNotYet = false);
  // A new id from the foundation's id generator (base year 2000).
  static qint64 GenerateUID();

  bool HasValidId() const { return IsIdValid(ID); }
  static bool IsIdValid(qint64 aId) { return aId >= cMinValidId; }
  QString GetIdAsString() const { return QString::number(ID); }

  // By column name ("ID" included); an invalid QVariant / false when unknown.
  QVariant GetFieldValue(const QString& aName) const;
  bool SetFieldValue(const QString& aName, const QVariant& aValue);

  // The fill table: query results the record walks through.
  void FillPrepare(std::shared_ptr<const TZuSQLTable> aTable);
  bool FillRewind();
  // The next row into the record; false at the end (or without a table).
  bool FillOne();
  bool FillRow(int aRow);
  // Takes the values of one result row ("ID" and columns by name).
  void FillFromRow(const QStringList& aColumns, const std::vector<QVariant>& aRow);
  void FillClose();
  bool LocateByID(qint64 aId);
  // The first row from aStartRow whose column equals the value; the row
  // then fills the record. aFieldIndex counts the fill table's columns.
  bool LocateRow(const QVariant& aValue, int aFieldIndex, bool aCaseSensitive, int aStartRow = 0);
  bool LocateRow(const QVariant& aValue, const QString& aFieldName, bool aCaseSensitive, int aStartRow = 0);
  int GetRowCount() const;
  const TZuSQLTable* GetInternalTable() const { return FFillTable.get(); }
  // Rewinds, then adds the named value of every row as text; true when at
  // least one line resulted.
  bool IterateToEndAndFillWithFieldValue(QStringList& aStrings, const QString& aFieldName);
  QString GetFieldValueAsCSVStringForAllRow(const QString& aFieldName, const QString& aSeparator);

private:
  std::shared_ptr<const TZuSQLTable> FFillTable;
  int FFillCurrentRow = 0;  // the next row FillOne reads
};
