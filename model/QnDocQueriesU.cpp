// TQnDoc: navigation, searches in the subtree, list builders and the
// compilation order.
#include "QnDocU.h"

// ---------------------------------------------------------------- siblings and children

TQnDoc* TQnDoc::GetFirstChild(bool aVisibleOnly) const {
  TQnDoc* c = FFirstChild;
  if (aVisibleOnly)
    while (c && !c->IsVisible()) c = c->FNextSibling;
  return c;
}

TQnDoc* TQnDoc::GetNextSibling(bool aVisibleOnly) const {
  TQnDoc* s = FNextSibling;
  if (aVisibleOnly)
    while (s && !s->IsVisible()) s = s->FNextSibling;
  return s;
}

TQnDoc* TQnDoc::GetPrevSibling(bool aVisibleOnly) const {
  TQnDoc* s = FPrevSibling;
  if (aVisibleOnly)
    while (s && !s->IsVisible()) s = s->FPrevSibling;
  return s;
}

TQnDoc* TQnDoc::GetLastVisibleChild() const {
  TQnDoc* c = FLastChild;
  while (c && !c->IsVisible()) c = c->FPrevSibling;
  return c;
}

TQnDoc* TQnDoc::GetFirstChildMatchesFilter() const {
  TQnDoc* c = FFirstChild;
  while (c && !c->MatchesFilter()) c = c->FNextSibling;
  return c;
}

TQnDoc* TQnDoc::GetNextSiblingMatchesFilter() const {
  TQnDoc* s = FNextSibling;
  while (s && !s->MatchesFilter()) s = s->FNextSibling;
  return s;
}

// An index out of range gives nil, whereas GetVisibleChildByIdx raises an exception. Both walks
// trust FChildCount to match the sibling chain; a count too high would run them into a null link.
TQnDoc* TQnDoc::GetChildByIdx(qint32 aIdx) const {
  if (aIdx < 0 || aIdx >= FChildCount) return nullptr;
  // Walk from the nearer end.
  if (aIdx <= FChildCount / 2) {
    TQnDoc* c = FFirstChild;
    for (qint32 i = 0; i < aIdx; ++i) c = c->FNextSibling;
    return c;
  }
  // With 10 children and index 7, the middle test (7 <= 5) fails, so the walk starts at child 9
  // and takes two steps back instead of seven forward.
  TQnDoc* c = FLastChild;
  for (qint32 i = FChildCount - 1; i > aIdx; --i) c = c->FPrevSibling;
  return c;
}

TQnDoc* TQnDoc::GetVisibleChildByIdx(qint32 aIdx) const {
  const qint32 count = GetVisibleChildCount(false);
  if (aIdx < 0 || aIdx >= count)
    throw Exception(FormatUTF8(
        QStringLiteral("Wrong aIdx param for TQnDoc.GetVisibleChildByIdx: aIdx: %, Self.GetVisibleChildCount: %"),
        {aIdx, count}));
  TQnDoc* c = GetFirstVisibleChild();
  for (qint32 i = 0; i < aIdx; ++i) c = c->GetNextVisibleSibling();
  return c;
}

qint32 TQnDoc::GetChildCount(bool aVisibleOnly) const {
  return aVisibleOnly ? GetVisibleChildCount(false) : FChildCount;
}

// The direct count comes from a cache that is renumbered on demand when its valid flag is off. The
// recursive count descends only through visible children, so a hidden child takes its whole
// subtree out of the total. Two visible children, the first with three visible leaves, give (1 +
// 3) + (1 + 0) = 5.
qint32 TQnDoc::GetVisibleChildCount(bool aRecursive) const {
  if (!FVisibleIdxValid) NumberVisibleChildren();
  if (!aRecursive) return FVisibleChildCount;
  qint32 n = 0;
  for (const TQnDoc* c = GetFirstVisibleChild(); c; c = c->GetNextVisibleSibling())
    n += 1 + c->GetVisibleChildCount(true);
  return n;
}

qint32 TQnDoc::GetChildCountOfType(TQnDocType aType, bool aRecursive, bool aIncludeTrash) const {
  qint32 n = 0;
  for (const TQnDoc* c = FFirstChild; c; c = c->FNextSibling) {
    // Skips the trash folder together with everything in it.
    if (!aIncludeTrash && c->IsTrashFolder()) continue;
    if (c->DocType() == aType) ++n;
    // aIncludeTrash covers the direct children only; deeper levels are counted without trash.
    if (aRecursive) n += c->GetChildCountOfType(aType, true, false);
  }
  return n;
}

bool TQnDoc::HasChildOfType(TQnDocType aType, bool aRecursive) const {
  return FindChildByType(aType, aRecursive) != nullptr;
}

bool TQnDoc::HasHiddenChild(TQnDocTypes aDocTypes) const {
  for (const TQnDoc* c = FFirstChild; c; c = c->FNextSibling) {
    if ((aDocTypes.IsEmpty() || aDocTypes.Contains(c->DocType())) && !c->IsVisible()) return true;
    if (c->HasHiddenChild({})) return true;
  }
  return false;
}

// Hits inside a hidden child are not reported, because its branch is never entered.
bool TQnDoc::HasVisibleChildWithSearchResults() const {
  for (const TQnDoc* c = GetFirstVisibleChild(); c; c = c->GetNextVisibleSibling())
    if (c->HasSearchResult() || c->HasVisibleChildWithSearchResults()) return true;
  return false;
}

// Moves the hits from the given index on, as when text before them grew or shrank. A negative
// start means all hits, and one past the end changes nothing. With start 2 and shift -5, a hit at
// index 2 that began at 40 now begins at 35, while hits 0 and 1 stay put.
void TQnDoc::UpdateSearchResultsMatchingPositions(qint32 aStartFromMatchingIdx, qint32 aShiftedCharCount) {
  for (qsizetype i = qMax(0, aStartFromMatchingIdx); i < FSearchResults.size(); ++i)
    FSearchResults[i].MatchStart += aShiftedCharCount;
}

// ---------------------------------------------------------------- searches

TQnDoc* TQnDoc::FindChildById(qint64 aId, bool aRecursive) const {
  // Depth first: a child's whole subtree is searched before its next sibling, and the first match
  // ends the search. The document itself is never tested.
  for (TQnDoc* c = FFirstChild; c; c = c->FNextSibling) {
    if (c->DocId() == aId) return c;
    if (aRecursive)
      if (TQnDoc* d = c->FindChildById(aId, true)) return d;
  }
  return nullptr;
}

TQnDoc* TQnDoc::FindChildByType(TQnDocType aDocType, bool aRecursive) const {
  for (TQnDoc* c = FFirstChild; c; c = c->FNextSibling) {
    if (c->DocType() == aDocType) return c;
    if (aRecursive)
      if (TQnDoc* d = c->FindChildByType(aDocType, true)) return d;
  }
  return nullptr;
}

TQnDoc* TQnDoc::FindChildByDraggingFileName(const QString& aFileName, bool aRecursive) const {
  // Without this test an empty name would match the first document whose own drag-out path is
  // empty.
  if (aFileName.isEmpty()) return nullptr;
  for (TQnDoc* c = FFirstChild; c; c = c->FNextSibling) {
    if (c->FDraggingFile == aFileName) return c;
    if (aRecursive)
      if (TQnDoc* d = c->FindChildByDraggingFileName(aFileName, true)) return d;
  }
  return nullptr;
}

TQnDocList TQnDoc::FindChildrenByDraggingFileNames(QStringList& aFileNames, bool aDelMatchedFileName) const {
  TQnDocList found;
  // Runs backwards because removeAt shifts only the later entries, which are already handled. The
  // documents therefore come out in reverse order of the names: a, b, c, all found, give the
  // documents of c, b, a.
  for (qsizetype i = aFileNames.size() - 1; i >= 0; --i) {
    if (TQnDoc* d = FindChildByDraggingFileName(aFileNames[i], true)) {
      found.Add(d);
      if (aDelMatchedFileName) aFileNames.removeAt(i);
    }
  }
  return found;
}

// ---------------------------------------------------------------- list builders

namespace {

// Walks the children (visible ones when asked) and adds those the filter
// takes, each before (parent first) or after (child first) its descendants.
template <typename Take>
void CollectChildren(const TQnDoc* aParent, TQnDocList& aList, bool aRecursive, bool aVisibleOnly,
                     bool aParentFirst, const Take& aTake) {
  for (TQnDoc* c = aParent->GetFirstChild(aVisibleOnly); c; c = c->GetNextSibling(aVisibleOnly)) {
    // A child the filter rejects is left out, but its descendants are still visited. A hidden
    // child in visible-only mode is different: the iteration passes over it, so its descendants
    // are lost too. For A containing B, parent first gives A, B and child first gives B, A.
    const bool take = aTake(c);
    if (aParentFirst && take) aList.Add(c);
    if (aRecursive) CollectChildren(c, aList, true, aVisibleOnly, aParentFirst, aTake);
    if (!aParentFirst && take) aList.Add(c);
  }
}

// A document that does not match the filter closes off its branch, so a match below it is reached
// only if every document between is marked as matching as well.
void CollectMatching(const TQnDoc* aParent, TQnDocList& aList, bool aRecursive, bool aParentFirst) {
  for (TQnDoc* c = aParent->GetFirstChildMatchesFilter(); c; c = c->GetNextSiblingMatchesFilter()) {
    if (aParentFirst) aList.Add(c);
    if (aRecursive) CollectMatching(c, aList, true, aParentFirst);
    if (!aParentFirst) aList.Add(c);
  }
}

}  // namespace

// An empty type set takes every type. This builder and the ones below append to aDocList without
// clearing it, and the result tells whether the list holds anything at the end; a list that was
// filled beforehand gives true even when nothing was added.
bool TQnDoc::GetChildList_ChildFirst(TQnDocList& aDocList, bool aRecursive, TQnDocTypes aDocTypes) const {
  CollectChildren(this, aDocList, aRecursive, false, false,
                  [&](const TQnDoc* d) { return aDocTypes.IsEmpty() || aDocTypes.Contains(d->DocType()); });
  return !aDocList.IsEmpty();
}

bool TQnDoc::GetVisibleChildList_ChildFirst(TQnDocList& aDocList, bool aRecursive, TQnDocTypes aDocTypes) const {
  CollectChildren(this, aDocList, aRecursive, true, false,
                  [&](const TQnDoc* d) { return aDocTypes.IsEmpty() || aDocTypes.Contains(d->DocType()); });
  return !aDocList.IsEmpty();
}

// The parent-first builders test the type set as given, without the rule that an empty set means
// every type, so the wanted types must be named.
bool TQnDoc::GetChildList_ParentFirst(TQnDocList& aDocList, bool aRecursive, TQnDocTypes aDocTypes) const {
  CollectChildren(this, aDocList, aRecursive, false, true,
                  [&](const TQnDoc* d) { return aDocTypes.Contains(d->DocType()); });
  return !aDocList.IsEmpty();
}

bool TQnDoc::GetVisibleChildList_ParentFirst(TQnDocList& aDocList, bool aRecursive, TQnDocTypes aDocTypes) const {
  CollectChildren(this, aDocList, aRecursive, true, true,
                  [&](const TQnDoc* d) { return aDocTypes.Contains(d->DocType()); });
  return !aDocList.IsEmpty();
}

bool TQnDoc::GetChildListMatchesFilter_ChildFirst(TQnDocList& aDocList, bool aRecursive) const {
  CollectMatching(this, aDocList, aRecursive, false);
  return !aDocList.IsEmpty();
}

bool TQnDoc::GetChildListMatchesFilter_ParentFirst(TQnDocList& aDocList, bool aRecursive) const {
  CollectMatching(this, aDocList, aRecursive, true);
  return !aDocList.IsEmpty();
}

bool TQnDoc::GetAllVisibleNextSiblings(TQnDocList& aDocList) const {
  for (TQnDoc* s = GetNextVisibleSibling(); s; s = s->GetNextVisibleSibling()) aDocList.Add(s);
  return !aDocList.IsEmpty();
}

// ---------------------------------------------------------------- compilation order

namespace {
bool QualifiesForCompilation(const TQnDoc* aDoc, const TQnCompileOptions& aOptions) {
  return !aOptions.ExplicitlyIncludedOnly || aDoc->IncludedInOutput();
}
}  // namespace

TQnDoc* TQnDoc::GetFirstChildForCompilation(const TQnCompileOptions& aOptions) const {
  TQnDoc* c = GetFirstChild(aOptions.VisibleDocsOnly);
  // The first child only starts the search; when it does not qualify, the sibling walk goes on
  // from it under the same options.
  if (c && !QualifiesForCompilation(c, aOptions)) c = c->GetNextSiblingForCompilation(aOptions);
  return c;
}

TQnDoc* TQnDoc::GetNextSiblingForCompilation(const TQnCompileOptions& aOptions) const {
  TQnDoc* s = GetNextSibling(aOptions.VisibleDocsOnly);
  while (s && !QualifiesForCompilation(s, aOptions)) s = s->GetNextSibling(aOptions.VisibleDocsOnly);
  return s;
}

// Lists each parent before its descendants. A document that does not qualify drops its whole
// branch, even if documents inside it are marked for output, since the recursion enters qualifying
// children only.
bool TQnDoc::GetChildList_ForCompilation(TQnDocList& aDocList, const TQnCompileOptions& aOptions,
                                         bool aRecursive) const {
  for (TQnDoc* c = GetFirstChildForCompilation(aOptions); c; c = c->GetNextSiblingForCompilation(aOptions)) {
    aDocList.Add(c);
    if (aRecursive) c->GetChildList_ForCompilation(aDocList, aOptions, true);
  }
  return !aDocList.IsEmpty();
}

// The recursion flag cannot change the answer, as descendants are reached only through a
// qualifying child.
bool TQnDoc::HasChildrenMeetCompilationOptions(const TQnCompileOptions& aOptions, bool /*aRecursive*/) const {
  // The list is non-empty exactly when the first child qualifies.
  return GetFirstChildForCompilation(aOptions) != nullptr;
}

// ---------------------------------------------------------------- ancestors

TQnDoc* TQnDoc::GetTopLevelParent() const {
  // The walk starts at the document itself, so a top-level document is its own answer; nil when
  // the chain ends without finding one.
  const TQnDoc* n = this;
  while (n && !n->IsTopLevel()) n = n->FParent;
  return const_cast<TQnDoc*>(n);
}

// Looks only among the root's direct children, and gives nil when there is no root or no such
// folder.
TQnDoc* TQnDoc::GetTrashFolder() const {
  return FRootDoc ? FRootDoc->FindChildByType(TQnDocType::dtTrashFolder, false) : nullptr;
}

// Counts the steps up to aParent. When aParent is nil or no ancestor, the count runs on to the
// root. In root > A > B > C, C is at level 2 from A and at level 3 from the root or from nil.
qint32 TQnDoc::GetLevelFromParent(const TQnDoc* aParent) const {
  if (IsRoot()) return 0;
  qint32 level = 0;
  for (const TQnDoc* n = this; n->FParent; n = n->FParent) {
    ++level;
    if (n->FParent == aParent) break;
  }
  return level;
}

// Must be asked while the document is still linked in the tree, since it reads the sibling and
// parent links. The next visible sibling comes first, then the previous one, then the parent
// unless only siblings are wanted; a hidden parent gives nil.
TQnDoc* TQnDoc::WhatDocToSelectIfSelfIsDeleted(bool aSiblingsOnly) const {
  if (TQnDoc* s = GetNextVisibleSibling()) return s;
  if (TQnDoc* s = GetPrevVisibleSibling()) return s;
  if (!aSiblingsOnly && FParent && FParent->IsVisible()) return FParent;
  return nullptr;
}
