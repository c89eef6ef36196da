// The content index of a project file: the plain text of each document (one
// row per page for paged files, page -1 otherwise) in the full-text table
// ContentFts, tied to its document by DocFtsIds.
#pragma once

#include <QString>

class TSqlDbConnection;

class TDocsDbContentIndex {
public:
  // Stores aContent as the text of page aPageNum of document aDocId,
  // replacing the text stored for that page before. No transaction of its
  // own; a failed write raises.
  static void IndexContent(TSqlDbConnection& aConnection, const QString& aContent, qint32 aPageNum,
                           qint64 aDocId);
  // The text of the first content row of the document; false (and aText
  // unchanged) when it has none.
  static bool ReadFirstText(TSqlDbConnection& aConnection, qint64 aDocId, QString& aText);
};
