// The Docs row of a document: its 37 values in the order the row statements
// bind them (DocId follows them), taken from a node or read from the file,
// and what the file is known to hold for a node, so that a save writes a row
// only when the node's values differ from it.
#pragma once

#include "QnDocU.h"

#include <QString>

#include <array>
#include <bit>

class TSqlDbStatement;

class TDocsDbRow {
public:
  static constexpr int cColumnCount = 37;

  // "insert into Docs (<columns>,DocId) values (?,..)" and "update Docs set
  // <column>=?,.. where DocId=?": the row values bind to 1..37, DocId to 38.
  static const QString& InsertSql();
  // The insert with the content too, bound to 39 (after DocId).
  static const QString& InsertWithContentSql();
  static const QString& UpdateSql();
  // The column names in bind order, comma-separated, each prefixed with
  // aTable and a dot when aTable is not empty.
  static QString ColumnList(const QString& aTable);

  // The values a save writes for aDoc under the parent id aParentId (the four
  // count getters, so a folder stores its totals; the node's own targets;
  // PageBreakBefore always 0; dates as Julian numbers).
  static TDocsDbRow Of(const TQnDoc& aDoc, qint64 aParentId);
  // The values of the columns aFirst..aFirst+36 of a row that selects them
  // in bind order.
  static TDocsDbRow Read(const TSqlDbStatement& aRow, int aFirst);

  // Binds the values to the parameters 1..37.
  void Bind(TSqlDbStatement& aStmt) const;
  // Fills a node from the values, in the order the loaded node expects
  // (DocType before the rest; ModifiedTime before FileContentModifiedTime,
  // so a stored content time, when not 0, becomes ModifiedTime). ParentId,
  // Idx and PageBreakBefore (superseded by BreakBefore) are not applied:
  // the tree gives the first two.
  void ApplyTo(TQnDoc& aDoc) const;

  qint64 ParentId() const;
  qint64 DocType() const;
  // Same values; a NULL the file holds in a number column differs from any
  // number, an empty text equals a NULL one.
  bool operator==(const TDocsDbRow& aOther) const;
  bool operator!=(const TDocsDbRow& aOther) const { return !(*this == aOther); }

private:
  // Each number column by its position (a real as its bits, so rows
  // compare bit for bit: the file must get exactly what a save binds); the
  // three text columns in their order.
  std::array<qint64, cColumnCount> FNums{};
  std::array<QString, 3> FTexts;
  // Number columns the file holds NULL in (one bit per column).
  quint64 FNulls = 0;

  qint64 i(int aCol) const { return FNums[size_t(aCol)]; }
  double r(int aCol) const { return std::bit_cast<double>(FNums[size_t(aCol)]); }
  void setI(int aCol, qint64 aValue) { FNums[size_t(aCol)] = aValue; }
  void setR(int aCol, double aValue) { FNums[size_t(aCol)] = std::bit_cast<qint64>(aValue); }
  const QString& t(int aCol) const;
  void setT(int aCol, const QString& aValue);
};

// The row a connection of the project file last read or wrote for a node.
// It vouches for the file only while that write was not rolled back, no row
// was deleted since, and the node still has the same id.
class TDocsDbStoredRow : public TQnDocStoredState {
public:
  TDocsDbRow Row;
  qint64 DocId = -1;
  quint64 Connection = 0;
  quint64 TransactionSerial = 0;
  quint64 DeletionGeneration = 0;
};
