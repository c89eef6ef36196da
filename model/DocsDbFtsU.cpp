/*
 * Keeps one text row in ContentFts for each document page and finds it again through DocFtsIds.
 * IndexContent looks up the row of the page, updates it or inserts a new one, and then writes the
 * link between the two tables. ReadFirstText follows the same link from the document to its text.
 */
#include "DocsDbFtsU.h"

#include "DocsDbSqlU.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

void TDocsDbContentIndex::IndexContent(TSqlDbConnection& aConnection, const QString& aContent, qint32 aPageNum,
                                       qint64 aDocId) {
  // Stays -1 when the page has no text row yet. The join also leaves out a link whose text row is
  // gone, so such a page gets a new row instead of an update that would match nothing.
  qint64 contentId = -1;
  {
    auto find = aConnection.Prepare(QStringLiteral(
        "select DocFtsIds.ContentId from DocFtsIds inner join ContentFts on DocFtsIds.ContentId = "
        "ContentFts.RowId where DocFtsIds.DocId=? and DocFtsIds.PageNum=?"));
    find->BindAll({aDocId, aPageNum});
    if (find->Step()) contentId = find->ColumnInt(0);
  }
  if (contentId != -1) {
    ExecChecked(aConnection, QStringLiteral("update ContentFts set Content =? where rowid = ?"), {aContent, contentId});
  } else {
    // The table numbers the new row itself, one above its highest (what
    // Max(RowId) + 1 would give, without reading every row to find it).
    ExecChecked(aConnection, QStringLiteral("insert into ContentFts(Content) values (?)"), {aContent});
    // Must be read before any other insert on this connection, which would replace the number.
    contentId = aConnection.LastInsertRowId();
  }
  if (contentId == -1) throw Exception(QStringLiteral("Error saving content in FullTextIndexContent"));
  // Runs after an update too, where it writes the same link again.
  ExecChecked(aConnection, QStringLiteral("replace into DocFtsIds(DocId, ContentId, PageNum) values (?,?,?)"),
              {aDocId, contentId, aPageNum});
}

bool TDocsDbContentIndex::ReadFirstText(TSqlDbConnection& aConnection, qint64 aDocId, QString& aText) {
  auto stmt = aConnection.Prepare(QStringLiteral(
      "select ContentFts.Content from ContentFts inner join DocFtsIds on DocFtsIds.ContentId = ContentFts.RowId "
      "where DocFtsIds.DocId = ?"));
  stmt->BindInt64(1, aDocId);
  if (!stmt->Step()) return false;
  aText = stmt->ColumnText(0);
  return true;
}
