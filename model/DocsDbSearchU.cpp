// TDocsDb: the content search.
//
// The outline filter asks DoesDocMatchSearchString once per document. One
// MATCH query per document costs a pass over the term's whole index each
// time (quadratic for a common word), so the answer comes from one
// project-wide query per filter text: the set of matching documents and,
// when snippets are asked for, every document's hits, built in that one pass
// from the offsets and the content it returns. The answer is kept while the
// filter text and the file stay the same:
// - this connection's own writes move SQLite's total_changes(), read through
//   the C interface at every call (a rolled-back write still counts, which
//   only drops the answer early);
// - a commit of another connection moves data_version; asking for it starts
//   a read transaction, which would cost more than the answer itself, so it
//   is asked through one statement prepared for the connection at most every
//   TDocsDb::cOtherWritersCheckMs (the clock itself, dearer than an answer,
//   is read once every TDocsDb::cAnswersPerClockRead answers);
// - a reconnect drops the answer.
// DocsMatchingSearchString hands the whole answer over in one call (the
// matching ids, ascending, kept sorted for it), so a pass that wants only the
// matches pays for the matches, not for every node of the tree.
// Inside a transaction the answer is neither used nor built, so a rollback
// can never leave it stale; documents are then asked one by one.
#include "DocsDbU.h"

#include "DocsDbSnippetsU.h"
#include "QnDocU.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"
#include "clock/Clock.h"

#include <algorithm>
#include <unordered_map>

namespace {

const char* const cMatchJoin =
    " from ContentFts inner join DocFtsIds on DocFtsIds.ContentId = ContentFts.rowid where ";

}  // namespace

// What one project-wide query for a filter text found.
struct TDocsDbSearchAnswer {
  // Ascending: a document is found by a binary search, and a whole pass
  // takes them as they stand (a hash set would cost an allocation per match
  // to build and another to drop).
  std::vector<qint64> SortedIds;
  bool Contains(qint64 aDocId) const { return std::binary_search(SortedIds.begin(), SortedIds.end(), aDocId); }
  std::unordered_map<qint64, TQnSearchResultArray> Hits;
};

class TDocsDbSearchCache {
public:
  explicit TDocsDbSearchCache(TSqlDbConnection& aConnection)
      : DataVersion(aConnection.Prepare(QStringLiteral("pragma data_version"))) {}

  // The answer for Filter, valid while the stamps below hold.
  QString Filter;
  bool Valid = false;
  bool WithHits = false;
  TDocsDbSearchAnswer Answer;

  qint64 TotalChanges = -1;
  qint64 LastDataVersion = -1;
  qint64 DataVersionAskedAt = 0;
  int AnswersUntilClockRead = 0;
  std::unique_ptr<TSqlDbStatement> DataVersion;

  qint64 AskDataVersion() {
    DataVersion->Step();
    const qint64 v = DataVersion->ColumnInt(0);
    DataVersion->Reset();
    return v;
  }
};

namespace {

// The hits of one content row, with the row id that orders the rows of a
// document the way the per-document query returns them.
struct TRowHits {
  qint64 ContentId;
  TQnSearchResultArray Hits;
};

// The hits of one content row; false when its offsets name no hit at all.
bool rowHits(const QByteArray& aOffsets, const QString& aText, qint32 aPageNum, const QString& aFilterStr,
             TQnSearchResultArray& aHits) {
  TOffsetInfoArray offsets;
  ParseFtsOffsets(aOffsets, aText, offsets);
  if (offsets.empty()) return false;
  aHits = TDocsDbSnippets::Build(offsets, aText, aPageNum, aFilterStr);
  return true;
}

}  // namespace

TDocsDbSearchCache& TDocsDb::searchCache() {
  if (!FSearchCache) FSearchCache = std::make_shared<TDocsDbSearchCache>(Connection());
  return *FSearchCache;
}

bool TDocsDb::searchAnswerCurrent(const QString& aFilterStr, bool aWithHits) {
  TDocsDbSearchCache& cache = searchCache();
  TSqlDbConnection& c = FProps->MainConnection();
  if (!cache.Valid || !(cache.Filter.isSharedWith(aFilterStr) || cache.Filter == aFilterStr) ||
      (aWithHits && !cache.WithHits) ||
      cache.TotalChanges != c.TotalChanges())
    return false;
  if (--cache.AnswersUntilClockRead > 0) return true;
  cache.AnswersUntilClockRead = cAnswersPerClockRead;
  const qint64 now = qn::Clock().MonotonicMs();
  if (now - cache.DataVersionAskedAt < cOtherWritersCheckMs) return true;
  cache.DataVersionAskedAt = now;
  return cache.AskDataVersion() == cache.LastDataVersion;
}

namespace {

// Runs the project-wide query for aFilterStr into aAnswer (every matching
// document, and each one's hits when aWithHits). A syntax error in the
// filter raises here, as the per-document query would.
void queryAnswer(TSqlDbConnection& aConnection, const QString& aFilterStr, bool aWithHits,
                 TDocsDbSearchAnswer& aAnswer) {
  auto r = aConnection.Prepare(
      aWithHits ? QStringLiteral("select DocFtsIds.DocId, ContentFts.rowid, offsets(ContentFts), DocFtsIds.PageNum, "
                                 "ContentFts.Content") +
                      QLatin1String(cMatchJoin) + QStringLiteral("ContentFts match ?")
                : QStringLiteral("select distinct DocFtsIds.DocId") + QLatin1String(cMatchJoin) +
                      QStringLiteral("ContentFts match ?"));
  r->BindText(1, aFilterStr);
  std::unordered_map<qint64, std::vector<TRowHits>> rows;
  while (r->Step()) {
    const qint64 docId = r->ColumnInt(0);
    aAnswer.SortedIds.push_back(docId);
    if (!aWithHits) continue;
    TRowHits row{r->ColumnInt(1), {}};
    rowHits(r->ColumnUTF8(2), r->ColumnText(4), qint32(r->ColumnInt(3)), aFilterStr, row.Hits);
    rows[docId].push_back(std::move(row));
  }
  // With hits a document comes once per matching content row.
  std::sort(aAnswer.SortedIds.begin(), aAnswer.SortedIds.end());
  aAnswer.SortedIds.erase(std::unique(aAnswer.SortedIds.begin(), aAnswer.SortedIds.end()), aAnswer.SortedIds.end());
  for (auto& [docId, list] : rows) {
    std::sort(list.begin(), list.end(), [](const TRowHits& a, const TRowHits& b) { return a.ContentId < b.ContentId; });
    TQnSearchResultArray& all = aAnswer.Hits[docId];
    if (list.size() == 1) {
      all = std::move(list.front().Hits);
      continue;
    }
    for (const TRowHits& row : list) all.append(row.Hits);
  }
}

}  // namespace

void TDocsDb::buildSearchAnswer(const QString& aFilterStr, bool aWithHits) {
  TDocsDbSearchCache& cache = searchCache();
  TSqlDbConnection& c = FProps->MainConnection();
  cache.Valid = false;
  cache.Answer = {};
  // A failed query leaves no answer behind.
  queryAnswer(c, aFilterStr, aWithHits, cache.Answer);
  cache.Filter = aFilterStr;
  cache.WithHits = aWithHits;
  cache.TotalChanges = c.TotalChanges();
  cache.DataVersionAskedAt = qn::Clock().MonotonicMs();
  cache.AnswersUntilClockRead = cAnswersPerClockRead;
  cache.LastDataVersion = cache.AskDataVersion();
  cache.Valid = true;
}

const TDocsDbSearchAnswer& TDocsDb::keptSearchAnswer(const QString& aFilterStr, bool aWithHits) {
  if (!FLastSearchText.isSharedWith(aFilterStr)) FLastSearchText = aFilterStr;
  if (!searchAnswerCurrent(aFilterStr, aWithHits)) buildSearchAnswer(aFilterStr, aWithHits);
  return FSearchCache->Answer;
}

TQnDocMatches TDocsDb::DocsMatchingSearchString(const QString& aFilterStr, bool aReadMatchingSnippets) {
  TSqlDbConnection& c = Connection();
  // Inside a transaction nothing is kept (see above): the same query, once.
  TDocsDbSearchAnswer fresh;
  if (c.InTransaction()) {
    if (!FLastSearchText.isSharedWith(aFilterStr)) FLastSearchText = aFilterStr;
    queryAnswer(c, aFilterStr, aReadMatchingSnippets, fresh);
  }
  const TDocsDbSearchAnswer& answer = c.InTransaction() ? fresh : keptSearchAnswer(aFilterStr, aReadMatchingSnippets);
  TQnDocMatches matches(answer.SortedIds.size());
  for (size_t i = 0; i < matches.size(); ++i) {
    matches[i].DocId = answer.SortedIds[i];
    if (!aReadMatchingSnippets) continue;
    const auto hits = answer.Hits.find(matches[i].DocId);
    if (hits != answer.Hits.end()) matches[i].Hits = hits->second;
  }
  return matches;
}

bool TDocsDb::DoesDocMatchSearchString(TQnDoc* aDoc, const QString& aFilterStr, bool aReadMatchingSnippets) {
  TSqlDbConnection& c = Connection();
  if (!c.InTransaction()) {
    const TDocsDbSearchAnswer& answer = keptSearchAnswer(aFilterStr, aReadMatchingSnippets);
    const qint64 id = aDoc->DocId();
    if (!answer.Contains(id)) {
      aDoc->ClearSearchResults();
      return false;
    }
    if (aReadMatchingSnippets) {
      const auto hits = answer.Hits.find(id);
      aDoc->SetSearchResults(hits == answer.Hits.end() ? TQnSearchResultArray() : hits->second);
    }
    return true;
  }
  if (!FLastSearchText.isSharedWith(aFilterStr)) FLastSearchText = aFilterStr;

  // Inside a transaction: the rows of this document, with what the hits are
  // built from, in the order the project-wide answer gives them.
  if (aReadMatchingSnippets) aDoc->ClearSearchResults();
  auto r = c.Prepare(
      aReadMatchingSnippets
          ? QStringLiteral("select distinct ContentFts.rowid, offsets(ContentFts), DocFtsIds.PageNum, "
                           "ContentFts.Content") +
                QLatin1String(cMatchJoin) +
                QStringLiteral("DocFtsIds.DocId = ? and ContentFts match ? order by ContentFts.rowid")
          : QStringLiteral("select distinct ContentFts.rowid") + QLatin1String(cMatchJoin) +
                QStringLiteral("DocFtsIds.DocId = ? and ContentFts match ?"));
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
  TQnSearchResultArray hits;
  if (!rowHits(aSqliteOffsets, aTextContent, aPageNum, aFilterStr, hits)) return false;
  TQnSearchResultArray results = aDoc->SearchResults();
  results.append(hits);
  aDoc->SetSearchResults(results);
  return true;
}
