// TQnDocFilterPass: the outline filter's pass over one tree, set-based.
#include "QnDocFilterPassU.h"

#include "QnDocListU.h"
#include "QnDocU.h"

#include <algorithm>

void TQnDocFilterPass::Reindex(TQnDoc* aRoot) {
  FById.clear();
  FMatches.clear();
  FWithHits.clear();
  FShown.clear();
  if (!aRoot) return;
  TQnDocList nodes;
  aRoot->GetChildList_ChildFirst(nodes, true, TQnDocTypes{});  // every type
  FById.reserve(size_t(nodes.Count()) + 1);
  FById.emplace(aRoot->DocId(), aRoot);
  for (qint32 i = 0; i < nodes.Count(); ++i) FById.emplace(nodes[i]->DocId(), nodes[i]);
}

const std::unordered_set<TQnDoc*>& TQnDocFilterPass::Run(IDocsDb& aDb, const QString& aFilterStr,
                                                         bool aReadMatchingSnippets) {
  // Asked first: a syntax error raises before anything in the tree changes.
  TQnDocMatches matches = aDb.DocsMatchingSearchString(aFilterStr, aReadMatchingSnippets);
  FMatches.clear();
  FShown.clear();
  std::vector<TQnDoc*> withHits;
  for (TQnDocMatch& m : matches) {
    const auto found = FById.find(m.DocId);
    if (found == FById.end()) continue;
    TQnDoc* doc = found->second;
    FMatches.push_back(doc);
    if (aReadMatchingSnippets) {
      doc->SetSearchResults(std::move(m.Hits));
      withHits.push_back(doc);
    }
    // Up to the first node already shown: its ancestors are shown too.
    for (TQnDoc* n = doc; n && FShown.insert(n).second; n = n->Parent()) {
    }
  }
  // A document that does not match loses the hits an earlier run gave it;
  // one that matches keeps them when hits were not asked for this time.
  const auto byId = [](const TQnDoc* a, const TQnDoc* b) { return a->DocId() < b->DocId(); };
  std::vector<TQnDoc*> stillMatching;
  for (TQnDoc* doc : FWithHits) {
    if (std::binary_search(FMatches.begin(), FMatches.end(), doc, byId))
      stillMatching.push_back(doc);
    else
      doc->ClearSearchResults();
  }
  FWithHits = aReadMatchingSnippets ? std::move(withHits) : std::move(stillMatching);
  return FShown;
}
