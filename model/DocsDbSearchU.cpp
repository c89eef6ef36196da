// TDocsDb: the content search.
//
// The outline filter asks DoesDocMatchSearchString once per document. One
// MATCH query per document costs a pass over the term's whole index each
// time, so the answer comes from one project-wide query per filter text: the
// set of matching documents is kept until the file changes. Whether it
// changed is asked of SQLite: total_changes() counts every row this
// connection wrote (a rolled-back write still counts, which only drops the
// set early), data_version moves when another connection commits, and a
// reconnect drops the set. Inside a transaction the set is neither used nor
// built, so a rollback can never leave it stale.
#include "DocsDbU.h"

#include "DocsDbSnippetsU.h"
#include "QnDocU.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

#include <unordered_set>

class TDocsDbSearchCache {
public:
  QString Filter;
  qint64 TotalChanges = -1;
  qint64 DataVersion = -1;
  std::unordered_set<qint64> DocIds;
};

namespace {

struct TChangeStamp {
  qint64 TotalChanges = 0;
  qint64 DataVersion = 0;
};

TChangeStamp changeStamp(TSqlDbConnection& aConnection) {
  auto r = aConnection.Prepare(
      QStringLiteral("select total_changes(), (select data_version from pragma_data_version())"));
  r->Step();
  return {r->ColumnInt(0), r->ColumnInt(1)};
}

}  // namespace

bool TDocsDb::matchingDocsCached(const QString& aFilterStr, qint64 aDocId, bool& aMatches) {
  TSqlDbConnection& c = Connection();
  if (c.InTransaction()) return false;
  const TChangeStamp stamp = changeStamp(c);
  TDocsDbSearchCache* cache = FSearchCache.get();
  if (!cache || cache->Filter != aFilterStr || cache->TotalChanges != stamp.TotalChanges ||
      cache->DataVersion != stamp.DataVersion) {
    auto fresh = std::make_shared<TDocsDbSearchCache>();
    // A syntax error in the filter raises here, as the per-document query
    // would, and leaves no set behind.
    auto r = c.Prepare(QStringLiteral(
        "select distinct DocFtsIds.DocId from ContentFts inner join DocFtsIds on DocFtsIds.ContentId = "
        "ContentFts.rowid where ContentFts match ?"));
    r->BindText(1, aFilterStr);
    while (r->Step()) fresh->DocIds.insert(r->ColumnInt(0));
    fresh->Filter = aFilterStr;
    fresh->TotalChanges = stamp.TotalChanges;
    fresh->DataVersion = stamp.DataVersion;
    FSearchCache = fresh;
    cache = fresh.get();
  }
  aMatches = cache->DocIds.count(aDocId) > 0;
  return true;
}

bool TDocsDb::DoesDocMatchSearchString(TQnDoc* aDoc, const QString& aFilterStr, bool aReadMatchingSnippets) {
  FLastSearchText = aFilterStr;
  // Hits of an earlier search never pile up under this one.
  if (aReadMatchingSnippets) aDoc->ClearSearchResults();
  bool matches = false;
  if (matchingDocsCached(aFilterStr, aDoc->DocId(), matches) && !matches) {
    aDoc->ClearSearchResults();
    return false;
  }
  if (!aReadMatchingSnippets && matches) return true;

  // The rows of this document, with what the hits are built from.
  auto r = Connection().Prepare(
      aReadMatchingSnippets
          ? QStringLiteral("select distinct ContentFts.rowid, offsets(ContentFts), DocFtsIds.PageNum, "
                           "ContentFts.Content from ContentFts inner join DocFtsIds on DocFtsIds.ContentId = "
                           "ContentFts.rowid where DocFtsIds.DocId = ? and ContentFts match ?")
          : QStringLiteral("select distinct ContentFts.rowid from ContentFts inner join DocFtsIds on "
                           "DocFtsIds.ContentId = ContentFts.rowid where DocFtsIds.DocId = ? and ContentFts match ?"));
  r->BindAll({aDoc->DocId(), aFilterStr});
  bool found = false;
  while (r->Step()) {
    found = true;
    if (aReadMatchingSnippets)
      ReadDocFTSMatchingSnippets(aDoc, r->ColumnUTF8(1), r->ColumnText(3), qint32(r->ColumnInt(2)), aFilterStr);
  }
  if (!found) aDoc->ClearSearchResults();
  return found;
}

bool TDocsDb::ReadDocFTSMatchingSnippets(TQnDoc* aDoc, const QByteArray& aSqliteOffsets, const QString& aTextContent,
                                         qint32 aPageNum, const QString& aFilterStr) {
  TOffsetInfoArray offsets;
  ParseFtsOffsets(aSqliteOffsets, aTextContent, offsets);
  if (offsets.empty()) return false;
  TQnSearchResultArray results = aDoc->SearchResults();
  results.append(TDocsDbSnippets::Build(offsets, aTextContent, aPageNum, aFilterStr));
  aDoc->SetSearchResults(results);
  return true;
}
