// The rows of the document tree as the tree query returns them, held in
// memory: read while the open's page check runs, built into nodes when the
// project loads.
#pragma once

#include "DocsDbRowU.h"

#include <QString>

#include <vector>

class TSqlDbConnection;
class TSqlDbStatement;

struct TDocsDbTreeRow {
  qint64 Id = 0;
  TDocsDbRow Row;
  QString Title, Ext, Author, Synopsis, Notes;

  // The row a statement of the tree query stands on.
  static TDocsDbTreeRow Read(const TSqlDbStatement& aRow);
};

struct TDocsDbTreeRows {
  std::vector<TDocsDbTreeRow> Rows;
  // What the file was when they were read: PRAGMA data_version (other
  // connections' commits) and the connection's own changes. Rows read under
  // another stamp are out of date.
  qint64 DataVersion = -1;
  qint64 OwnChanges = -1;

  // Every row of the tree query on aConnection, with the stamp.
  static TDocsDbTreeRows ReadAll(TSqlDbConnection& aConnection, const QString& aTreeSql);
  // The stamp of the file on aConnection now.
  static std::pair<qint64, qint64> StampOf(TSqlDbConnection& aConnection);
  bool IsCurrentOn(TSqlDbConnection& aConnection) const;
};
