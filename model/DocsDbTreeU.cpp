// TDocsDb: reading the document tree.
//
// The whole tree comes from one query (every row, ordered by parent and
// position), built into nodes and linked in memory. A row the root cannot
// reach (its parent is missing, or parents form a loop) is not left out: it
// is placed at the end of the Inbox with whatever hangs below it, a loop
// broken at the first node met twice. Only memory changes; the next save
// writes the new places, as it writes any moved node.
#include "DocsDbU.h"

#include "DocsDbRowU.h"
#include "DocsDbTreeRowsU.h"
#include "QnDocU.h"
#include "SQLite3StatementU.h"
#include "ZuLogger.h"
#include "ZuMormotUtils.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

QString selectDocs(const QString& aRest) {
  return QStringLiteral("select Docs.DocId,") + TDocsDbRow::ColumnList(QStringLiteral("Docs")) +
         QStringLiteral(",Title,Ext,Author,Synopsis,Notes from Docs inner join DocsFTS on Docs.DocId=DocsFTS.RowID ") +
         aRest;
}

}  // namespace

const QString& TDocsDb::TreeQuerySql() {
  static const QString sql = selectDocs(QStringLiteral("order by Docs.ParentId, Docs.Idx"));
  return sql;
}

void TDocsDb::noteDamage(const QString& aText) {
  const QString text = Format(QStringLiteral("Damaged project file %s: %s"), {GetDataBaseName(), aText});
  FLastReadDamage << text;
  if (auto log = TZuLogger::GlobalLogger()) log->Log(text, TZuLogLevel::Warning);
}

std::unique_ptr<TQnDoc> TDocsDb::loadDoc(TQnDoc* aRootDoc, const TDocsDbTreeRow& aRow, qint64& aParentId) {
  const qint64 id = aRow.Id;
  // Real ids start at 2 (1 is the seed of AllocatedDocIds, -1 the root).
  if (id <= 1) {
    noteDamage(Format(QStringLiteral("a document row has the id %d; it was skipped"), {id}));
    return nullptr;
  }
  const TDocsDbRow& row = aRow.Row;
  const qint64 type = row.DocType();
  if (type < 0 || type >= QnDocTypeCount) {
    noteDamage(Format(QStringLiteral("document %d has the unknown type %d; it was skipped"), {id, type}));
    return nullptr;
  }
  auto doc = std::make_unique<TQnDoc>(aRootDoc, TQnDoc::TUnstamped{});
  doc->SetDocId(id);
  row.ApplyTo(*doc);
  doc->SetTitle(aRow.Title);
  doc->SetExt(aRow.Ext);
  doc->SetAuthor(aRow.Author);
  doc->SetSynopsis(aRow.Synopsis);
  doc->SetNotes(aRow.Notes);
  rememberRow(doc.get(), row);
  aParentId = row.ParentId();
  return doc;
}

bool TDocsDb::ReadChildDocs(TQnDoc* aParentDoc, bool aRecursive) {
  CheckConnected();
  FLastReadDamage.clear();
  FLastReadRecovered = 0;
  if (aRecursive && aParentDoc->IsRoot()) {
    readWholeTree(aParentDoc);
    return true;
  }
  // Ids already in memory above the nodes read here: a row pointing back at
  // one of them would make the tree endless.
  std::unordered_set<qint64> visited;
  for (const TQnDoc* d = aParentDoc; d; d = d->Parent()) visited.insert(d->DocId());
  readChildLevel(aParentDoc, aRecursive, visited);
  return true;
}

void TDocsDb::readChildLevel(TQnDoc* aParentDoc, bool aRecursive, std::unordered_set<qint64>& aVisited) {
  auto rows =
      FProps->MainConnection().Prepare(selectDocs(QStringLiteral("where Docs.ParentId=? order by Docs.Idx")));
  // Without recursion in C++: a damaged file may hold very deep chains.
  std::vector<TQnDoc*> pending{aParentDoc};
  while (!pending.empty()) {
    TQnDoc* parent = pending.back();
    pending.pop_back();
    std::vector<TQnDoc*> level;
    rows->BindInt64(1, parent->DocId());
    while (rows->Step()) {
      const qint64 id = rows->ColumnInt(0);
      if (aVisited.count(id)) {
        noteDamage(Format(QStringLiteral("document %d is reached twice (under %d); it was skipped"),
                          {id, parent->DocId()}));
        continue;
      }
      qint64 parentId = 0;
      std::unique_ptr<TQnDoc> doc = loadDoc(aParentDoc->RootDoc(), TDocsDbTreeRow::Read(*rows), parentId);
      if (!doc) continue;
      aVisited.insert(id);
      parent->AddChild(doc.get(), parent->GetLastChild());
      level.push_back(doc.release());
    }
    if (aRecursive)
      for (auto it = level.rbegin(); it != level.rend(); ++it) pending.push_back(*it);
  }
}

void TDocsDb::readWholeTree(TQnDoc* aRoot) {
  // Every row, each parent's children together and in position order.
  std::vector<std::unique_ptr<TQnDoc>> docs;
  std::vector<qint64> ids, parentIds;
  {
    // The rows the open read while it checked the file, when nothing was
    // written since; else read now.
    TSqlDbConnection& c = FProps->MainConnection();
    std::optional<TDocsDbTreeRows> read = std::move(FTreePrefetch);
    FTreePrefetch.reset();
    if (!read || !read->IsCurrentOn(c)) read = TDocsDbTreeRows::ReadAll(c, TreeQuerySql());
    docs.reserve(read->Rows.size());
    for (const TDocsDbTreeRow& row : read->Rows) {
      qint64 parentId = 0;
      if (std::unique_ptr<TQnDoc> doc = loadDoc(aRoot, row, parentId)) {
        ids.push_back(doc->DocId());
        docs.push_back(std::move(doc));
        parentIds.push_back(parentId);
      }
    }
  }
  const size_t count = docs.size();
  // The children of a parent: [first, end) in docs. About one node in ten holds
  // children, so an eighth of the rows is room enough for the parents.
  std::unordered_map<qint64, std::pair<size_t, size_t>> childrenOf;
  childrenOf.reserve(count / 8 + 16);
  for (size_t k = 0; k < count; ++k) {
    auto [it, added] = childrenOf.try_emplace(parentIds[k], k, k + 1);
    if (!added) it->second.second = k + 1;
  }

  // Links a node and everything below it; the tree takes each node over.
  size_t linked = 0;
  auto linkBelow = [&](TQnDoc* aParent, size_t aFirst) {
    std::vector<TQnDoc*> pending{aParent};
    if (aFirst != count) {
      aParent->AddChild(docs[aFirst].get(), aParent->GetLastChild());
      pending.back() = docs[aFirst].release();
      ++linked;
    }
    while (!pending.empty()) {
      TQnDoc* parent = pending.back();
      pending.pop_back();
      const auto range = childrenOf.find(parent->DocId());
      if (range == childrenOf.end()) continue;
      for (size_t k = range->second.first; k < range->second.second; ++k) {
        if (!docs[k]) continue;  // linked already: the link that closed a loop
        TQnDoc* child = docs[k].release();
        parent->AddChild(child, parent->GetLastChild());
        pending.push_back(child);
        ++linked;
      }
    }
  };
  linkBelow(aRoot, count);
  if (linked == count) return;

  // Only a damaged file gets here: the row of each id, to walk up parents.
  std::unordered_map<qint64, size_t> indexOf;
  indexOf.reserve(count);
  for (size_t k = 0; k < count; ++k) indexOf.emplace(ids[k], k);

  // What the root cannot reach goes back into the outline one chain at a
  // time, in file order: a built-in folder (the Inbox itself, say) to the
  // top level, everything else to the end of the Inbox (the top level when
  // the file has none).
  auto topOfChain = [&](size_t aFrom, bool& aLoop) {
    // Up the parents to a row whose parent is not there, or to the first
    // row met twice.
    std::unordered_set<size_t> seen;
    size_t top = aFrom;
    aLoop = false;
    for (;;) {
      seen.insert(top);
      const auto parent = indexOf.find(parentIds[top]);
      if (parent == indexOf.end() || !docs[parent->second]) return top;
      aLoop = seen.count(parent->second) > 0;
      top = parent->second;
      if (aLoop) return top;
    }
  };
  auto placeChains = [&](bool aBuiltIn, TQnDoc* aTarget) {
    for (size_t k = 0; k < count; ++k) {
      if (!docs[k]) continue;
      bool loop = false;
      const size_t top = topOfChain(k, loop);
      if (docs[top]->IsBuiltIn() != aBuiltIn) continue;
      noteDamage(Format(loop ? QStringLiteral("document %d is in a loop of parents (it names %d); it was placed in "
                                              "the %s with the documents below it")
                             : QStringLiteral("document %d names the parent %d, which does not exist; it was placed "
                                              "in the %s with the documents below it"),
                        {docs[top]->DocId(), parentIds[top],
                         aTarget == aRoot ? QStringLiteral("top level") : QStringLiteral("Inbox")}));
      linkBelow(aTarget, top);
    }
  };
  placeChains(true, aRoot);
  TQnDoc* inbox = aRoot->FindChildByType(TQnDocType::dtInbox, false);
  const size_t reached = linked;
  placeChains(false, inbox ? inbox : aRoot);
  FLastReadRecovered = qint32(linked - reached);
}
