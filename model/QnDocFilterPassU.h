// TQnDocFilterPass: the outline filter's pass over one tree, set-based.
//
// The outline shows each document whose content matches the filter, with
// the folders above it. Asking the project file node by node costs a call per
// node however few documents match; this pass asks once
// (IDocsDb::DocsMatchingSearchString) and walks only from the matches up, so
// it costs in proportion to the matches and the depth of the tree.
//
// The id index is built once for a tree: make a new pass (or call Reindex)
// after documents were added, removed or moved.
#pragma once

#include "QnDocsDbIntfU.h"

#include <QString>

#include <unordered_map>
#include <unordered_set>

class TQnDoc;

class TQnDocFilterPass {
public:
  explicit TQnDocFilterPass(TQnDoc* aRoot) { Reindex(aRoot); }
  void Reindex(TQnDoc* aRoot);

  // Runs the filter. With aReadMatchingSnippets each matching document gets
  // its hits as its search results; a document this pass gave hits before and
  // that no longer matches loses them (as DoesDocMatchSearchString clears a
  // document that does not match). Returns the nodes the outline must show:
  // each matching document of the tree and its ancestors up to the root.
  // Matches of ids not in the tree are left out.
  const std::unordered_set<TQnDoc*>& Run(IDocsDb& aDb, const QString& aFilterStr, bool aReadMatchingSnippets);

  // The matching documents of the last Run, in ascending id order.
  const std::vector<TQnDoc*>& Matches() const { return FMatches; }
  const std::unordered_set<TQnDoc*>& Shown() const { return FShown; }

private:
  std::unordered_map<qint64, TQnDoc*> FById;
  std::vector<TQnDoc*> FMatches;
  std::vector<TQnDoc*> FWithHits;  // the documents the last Run gave hits
  std::unordered_set<TQnDoc*> FShown;
};
