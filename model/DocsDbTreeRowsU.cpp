/*
 * Reads the tree query into plain rows and stamps them with the state of the file, so a later load
 * can tell whether they still hold. The stamp pairs two counters, and a change in either makes the
 * rows outdated.
 */
#include "DocsDbTreeRowsU.h"

#include "SQLite3DbU.h"
#include "SQLite3StatementU.h"

namespace {
// After DocId come the row's columns, then the texts of DocsFTS.
constexpr int cFirstRowColumn = 1;
constexpr int cFirstTextColumn = cFirstRowColumn + TDocsDbRow::cColumnCount;
}  // namespace

TDocsDbTreeRow TDocsDbTreeRow::Read(const TSqlDbStatement& aRow) {
  TDocsDbTreeRow r;
  r.Id = aRow.ColumnInt(0);
  r.Row = TDocsDbRow::Read(aRow, cFirstRowColumn);
  // The offsets follow the order of the text columns in the tree query's select list; both must
  // change together.
  r.Title = aRow.ColumnText(cFirstTextColumn);
  r.Ext = aRow.ColumnText(cFirstTextColumn + 1);
  r.Author = aRow.ColumnText(cFirstTextColumn + 2);
  r.Synopsis = aRow.ColumnText(cFirstTextColumn + 3);
  r.Notes = aRow.ColumnText(cFirstTextColumn + 4);
  return r;
}

std::pair<qint64, qint64> TDocsDbTreeRows::StampOf(TSqlDbConnection& aConnection) {
  auto version = aConnection.Prepare(QStringLiteral("pragma data_version"));
  const qint64 dataVersion = version->Step() ? version->ColumnInt(0) : -1;
  return {dataVersion, aConnection.TotalChanges()};
}

TDocsDbTreeRows TDocsDbTreeRows::ReadAll(TSqlDbConnection& aConnection, const QString& aTreeSql) {
  TDocsDbTreeRows all;
  // Taken before the query: a write in between makes the rows look outdated, never outdated rows
  // look current.
  std::tie(all.DataVersion, all.OwnChanges) = StampOf(aConnection);
  auto rows = aConnection.Prepare(aTreeSql);
  while (rows->Step()) all.Rows.push_back(TDocsDbTreeRow::Read(*rows));
  return all;
}

bool TDocsDbTreeRows::IsCurrentOn(TSqlDbConnection& aConnection) const {
  return StampOf(aConnection) == std::make_pair(DataVersion, OwnChanges);
}
