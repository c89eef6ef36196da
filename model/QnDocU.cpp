// TQnDoc: construction, properties with rules, tree editing and type tests.
// Navigation and lists are in QnDocQueriesU.cpp, texts, metadata and the
// drag-out copy in QnDocTextsU.cpp.
#include "QnDocU.h"

#include "QnModelFilesU.h"
#include "crash/CrashReporter.h"

#include <limits>
#include <vector>

namespace {
// Keeps the links, counts and position numbers of the tree consistent while nodes are linked,
// moved and freed, and answers questions that depend on a node's type and place. AddChild and
// MoveTo check first, then unlink, then link through LinkChild. Linking and unlinking both end in
// ChildListChanged, which drops the parent's numbering unless the caller has already kept it
// right; Idx and VisibleIdx renumber on the next request. Code that changes a type or the visible
// flag must call VisibilityChanged for the same reason. Totals of folders are computed from their
// visible children on each call.
const QString kFolderExt = QStringLiteral("folder");
}  // namespace

TQnDoc::TQnDoc(TQnDoc* aRootDoc) : TQnDoc(aRootDoc, TUnstamped{}) {
  // One clock reading serves both, so a new node's two times are equal.
  const TDateTime now = Now();
  SetCreatedTime(now);
  SetModifiedTime(now);
}

TQnDoc::TQnDoc(TQnDoc* aRootDoc, TUnstamped) {
  if (aRootDoc) {
    FRootDoc = aRootDoc;
  } else {
    // IsRoot compares this pointer with the node itself, so the self-reference is what marks a
    // root.
    FRootDoc = this;
    FDocType = TQnDocType::dtRootDoc;
  }
}

TQnDoc::~TQnDoc() {
  // Only what this node made itself is removed, and only from the stored
  // paths: asking the getters here would make a folder just to delete it.
  qn::RunGuarded(
      [this] {
        if (!FDraggingFile.isEmpty()) qn::model::DeleteFileIfExists(FDraggingFile);
        if (FMadeDraggingFileFolder) qn::model::DeleteFolderTree(FDraggingFileFolder);
      },
      "TQnDoc destructor");
}

// ---------------------------------------------------------------- properties

qint64 TQnDoc::DocId() const { return FDocType == TQnDocType::dtRootDoc ? -1 : FDocId; }

void TQnDoc::SetDocType(TQnDocType aValue) {
  if (aValue == FDocType) return;
  FDocType = aValue;
  // IsFolder reads FDocType, so the new type must be stored first. Leaving a folder type does not
  // bring the former extension back.
  if (IsFolder() && FExt != kFolderExt) SetExt(kFolderExt);
  VisibilityChanged();
}

qint32 TQnDoc::WordCount() const {
  // For a folder the stored count is ignored, so setting it has no visible effect while the node
  // stays a folder.
  return IsFolder() ? GetTotalWordCountOfVisibleChild(true) : FWordCount;
}

qint32 TQnDoc::CharCount() const {
  return IsFolder() ? GetTotalCharCountOfVisibleChild(true) : FCharCount;
}

qint32 TQnDoc::TargetWordCount() const {
  // 0 means no target of its own. A folder at 0 whose visible documents aim for 500 and 700
  // answers 1200; with its own target of 1000 it answers 1000.
  if (!IsFolder() || FTargetWordCount != 0) return FTargetWordCount;
  return GetTotalTargetWordCountOfVisibleChild(true);
}

qint32 TQnDoc::TargetCharCount() const {
  if (!IsFolder() || FTargetCharCount != 0) return FTargetCharCount;
  return GetTotalTargetCharCountOfVisibleChild(true);
}

bool TQnDoc::IsVisible() const {
  // The stored flag is left alone, so an Inbox comes back by itself with its first child.
  if (FDocType == TQnDocType::dtInbox && !FFirstChild) return false;
  return FIsVisible;
}

void TQnDoc::SetIsVisible(bool aValue) {
  if (aValue == FIsVisible) return;
  FIsVisible = aValue;
  VisibilityChanged();
}

void TQnDoc::SetSynopsis(const QString& aValue) {
  if (aValue != FSynopsis) FSynopsis = aValue;
}

void TQnDoc::SetFileContentModifiedTime(TDateTime aValue) {
  // An unchanged file time must not touch ModifiedTime, which may have moved on since through
  // other edits.
  if (aValue == FFileContentModifiedTime) return;
  FFileContentModifiedTime = aValue;
  SetModifiedTime(aValue);
}

TQnDoc* TQnDoc::TopLevelOrSelf() {
  TQnDoc* top = GetTopLevelParent();
  // Falling back to the node itself lets callers dereference the result without a test, also for
  // the root or a detached node.
  return top ? top : this;
}

const TQnDoc* TQnDoc::TopLevelOrSelf() const {
  const TQnDoc* top = GetTopLevelParent();
  return top ? top : this;
}

bool TQnDoc::EntireTopLevelFolderShareStyles() const {
  return TopLevelOrSelf()->FEntireTopLevelFolderShareStyles;
}

void TQnDoc::SetEntireTopLevelFolderShareStyles(bool aValue) {
  TopLevelOrSelf()->FEntireTopLevelFolderShareStyles = aValue;
}

// Nothing is cached on the descendants, so a node moved to another top-level folder reads that
// folder's value from then on.
QString TQnDoc::TemplateFile() const { return TopLevelOrSelf()->FTemplateFile; }

void TQnDoc::SetTemplateFile(const QString& aValue) { TopLevelOrSelf()->FTemplateFile = aValue; }

// ---------------------------------------------------------------- positions

qint32 TQnDoc::Idx() const {
  if (!FParent) return -1;
  if (!FParent->FChildIdxValid) FParent->NumberChildren();
  return FIdx;
}

qint32 TQnDoc::VisibleIdx() const {
  if (!FParent) return -1;
  if (!FParent->FVisibleIdxValid) FParent->NumberVisibleChildren();
  return FVisibleIdx;
}

// Const because only the mutable numbering changes; the order of the list is untouched.
void TQnDoc::NumberChildren() const {
  qint32 i = 0;
  for (TQnDoc* c = FFirstChild; c; c = c->FNextSibling) c->FIdx = i++;
  FChildIdxValid = true;
}

void TQnDoc::NumberVisibleChildren() const {
  qint32 n = 0;
  for (TQnDoc* c = FFirstChild; c; c = c->FNextSibling) {
    // The number is given before the node itself is counted. Visible, hidden, visible gives 0, 1,
    // 1 and a count of 2.
    c->FVisibleIdx = n;
    if (c->IsVisible()) ++n;
  }
  FVisibleChildCount = n;
  FVisibleIdxValid = true;
}

// Pass true only when the numbers and the visible count have already been brought up to date;
// otherwise both numberings are rebuilt when next asked for.
void TQnDoc::ChildListChanged(bool aPositionsKept) {
  if (!aPositionsKept) {
    FChildIdxValid = false;
    FVisibleIdxValid = false;
  }
  // An Inbox shows only while it has children.
  if (IsInbox()) VisibilityChanged();
}

void TQnDoc::VisibilityChanged() {
  // Only the visible numbering depends on this; Idx counts hidden nodes too and stays valid.
  if (FParent) FParent->FVisibleIdxValid = false;
}

// ---------------------------------------------------------------- tree editing

void TQnDoc::AddChild(TQnDoc* aChild, TQnDoc* aInsertAfter) {
  if (!aChild) throw EArgumentException(QStringLiteral("TQnDoc.AddChild: param aChild is nil"));
  // All tests run before any link changes, so a refused call leaves the tree as it was. Placing a
  // child after itself would make it its own neighbour.
  if (aInsertAfter && (aInsertAfter->FParent != this || aInsertAfter == aChild))
    throw Exception(QStringLiteral("TQnDoc.AddChild: param aInsertAfter must be a child of \"self\""));
  // Only a node with children can be an ancestor of this one; new nodes skip
  // the walk up, so building a deep tree stays linear.
  if (aChild == this || (aChild->FFirstChild && IsChildOf(aChild, true)))
    throw EInvalidOperation(
        QStringLiteral("TQnDoc.AddChild: a node cannot be placed under itself or its own descendant"));
  // A child already under this node is unlinked as well, which makes the call a reordering.
  // Linking without this would leave the old neighbours pointing at it.
  if (aChild->FParent) aChild->ExtractFromTree();
  LinkChild(aChild, aInsertAfter);
}

// Expects an unlinked child, and an aInsertAfter that is null or a child of this node; the callers
// have checked both.
void TQnDoc::LinkChild(TQnDoc* aChild, TQnDoc* aInsertAfter) {
  // Must be read before FLastChild changes. In an empty list both sides are null, so a first child
  // counts as appended.
  const bool appended = aInsertAfter == FLastChild;
  aChild->FParent = this;
  aChild->FPrevSibling = aInsertAfter;
  if (aInsertAfter) {
    // The rest of the list is taken over before the link to it is overwritten on the next line;
    // the other order would lose it.
    aChild->FNextSibling = aInsertAfter->FNextSibling;
    aInsertAfter->FNextSibling = aChild;
  } else {
    aChild->FNextSibling = FFirstChild;
    FFirstChild = aChild;
  }
  if (aChild->FNextSibling)
    aChild->FNextSibling->FPrevSibling = aChild;
  else
    FLastChild = aChild;
  ++FChildCount;

  // Appending keeps every other position; the new child's are known at once.
  if (appended && FChildIdxValid && FVisibleIdxValid) {
    // The count already includes the new child: with three children before, it is now 4 and the
    // position 3. The visible position is the old visible count, which grows only if the child
    // shows.
    aChild->FIdx = FChildCount - 1;
    aChild->FVisibleIdx = FVisibleChildCount;
    if (aChild->IsVisible()) ++FVisibleChildCount;
    ChildListChanged(true);
  } else {
    ChildListChanged(false);
  }
}

void TQnDoc::AddNextSibling(TQnDoc* aSibling) {
  if (!FParent) throw EInvalidOperation(QStringLiteral("TQnDoc.AddNextSibling: the node has no parent"));
  FParent->AddChild(aSibling, this);
}

void TQnDoc::AddPrevSibling(TQnDoc* aSibling) {
  if (!FParent) throw EInvalidOperation(QStringLiteral("TQnDoc.AddPrevSibling: the node has no parent"));
  // For a first child the previous sibling is null, which AddChild takes as the front of the list.
  FParent->AddChild(aSibling, FPrevSibling);
}

void TQnDoc::ExtractFromTree() {
  TQnDoc* parent = FParent;
  if (!parent) return;
  // Read before the relinking below moves the parent's last-child link.
  const bool wasLast = parent->FLastChild == this;
  if (FPrevSibling)
    FPrevSibling->FNextSibling = FNextSibling;
  else
    parent->FFirstChild = FNextSibling;
  if (FNextSibling)
    FNextSibling->FPrevSibling = FPrevSibling;
  else
    parent->FLastChild = FPrevSibling;
  --parent->FChildCount;
  // From here on the node has no position, and Idx and VisibleIdx answer -1.
  FParent = nullptr;

  // Taking the last child away keeps every other position.
  if (wasLast && parent->FChildIdxValid && parent->FVisibleIdxValid) {
    // The visible count is meaningful only while the visible numbering is valid, hence the test
    // above. IsVisible needs no parent, so it still works after unlinking.
    if (IsVisible()) --parent->FVisibleChildCount;
    parent->ChildListChanged(true);
  } else {
    parent->ChildListChanged(false);
  }
}

bool TQnDoc::CanMoveTo(TQnDoc* aNewParent, TQnDoc* aNewPrevSibling) const {
  if (!aNewParent) return false;
  // Staying in place can be asked for in two ways, after the present previous sibling or after the
  // node itself; neither is a move.
  if (aNewParent == FParent && (aNewPrevSibling == FPrevSibling || aNewPrevSibling == this)) return false;
  if (aNewParent->IsChildOf(this, true)) return false;
  if (aNewParent == this) return false;
  // Documents may not stand directly under the root, built-in folders may not go under a document,
  // and built-in documents take no children.
  if (aNewParent->IsRoot() && IsNormalDoc()) return false;
  if (aNewParent->IsNormalDoc() && IsBuiltInFolder()) return false;
  if (aNewParent->IsBuiltInDoc()) return false;
  return true;
}

void TQnDoc::MoveTo(TQnDoc* aNewParent, TQnDoc* aNewPrevSibling) {
  if (!CanMoveTo(aNewParent, aNewPrevSibling)) return;
  // Checked before unlinking, so a bad position never loses the node.
  if (aNewPrevSibling && (aNewPrevSibling->FParent != aNewParent || aNewPrevSibling == this))
    throw Exception(QStringLiteral("TQnDoc.AddChild: param aInsertAfter must be a child of \"self\""));
  ExtractFromTree();
  // AddChild's checks have been made by now, so the linking step is called directly. It reads the
  // neighbours after the unlinking, which matters when the node moves within one parent.
  aNewParent->LinkChild(this, aNewPrevSibling);
}

bool TQnDoc::DeleteChildren(bool /*aRecursive*/) {
  // A freed child never leaves its own descendants behind, whichever way it
  // was asked for: they would point at freed memory and never be freed.
  FreeChildren();
  return true;
}

void TQnDoc::FreeChildren() {
  std::vector<TQnDoc*> pending;
  // The children are noted before the links are cleared, since the list is then unreachable from
  // this node.
  for (TQnDoc* c = FFirstChild; c; c = c->FNextSibling) pending.push_back(c);
  FFirstChild = nullptr;
  FLastChild = nullptr;
  FChildCount = 0;
  // An empty list counts as numbered, so children appended afterwards get their positions at once.
  FChildIdxValid = true;
  FVisibleChildCount = 0;
  FVisibleIdxValid = true;
  if (IsInbox()) VisibilityChanged();
  // Iterative, so a deep tree cannot exhaust the stack.
  while (!pending.empty()) {
    TQnDoc* node = pending.back();
    pending.pop_back();
    // Must precede the delete, which destroys the links to these children. Parents go before their
    // children, which works because the destructor follows no tree links.
    for (TQnDoc* c = node->FFirstChild; c; c = c->FNextSibling) pending.push_back(c);
    delete node;
  }
}

// ---------------------------------------------------------------- type tests

bool TQnDoc::IsBuiltInFolder() const {
  switch (FDocType) {
    case TQnDocType::dtDraftsFolder:
    case TQnDocType::dtResearchFolder:
    case TQnDocType::dtNotesFolder:
    case TQnDocType::dtInbox:
    case TQnDocType::dtTrashFolder:
      return true;
    default:
      return false;
  }
}

bool TQnDoc::IsBuiltInDoc() const {
  return FDocType == TQnDocType::dtPrjSettings || FDocType == TQnDocType::dtNativeCompileOutput;
}

bool TQnDoc::IsTrashed() const {
  const TQnDoc* top = GetTopLevelParent();
  // Excluding the node itself means the trash folder is not trashed, only what lies below it. The
  // two tests that follow use the same rule.
  return top && top != this && top->IsTrashFolder();
}

bool TQnDoc::IsInDraftsFolder() const {
  const TQnDoc* top = GetTopLevelParent();
  return top && top != this && top->DocType() == TQnDocType::dtDraftsFolder;
}

bool TQnDoc::IsInNotesFolder() const {
  const TQnDoc* top = GetTopLevelParent();
  return top && top != this && top->DocType() == TQnDocType::dtNotesFolder;
}

bool TQnDoc::CanBeDeleted() const {
  switch (FDocType) {
    case TQnDocType::dtDraftsFolder:
    case TQnDocType::dtInbox:
    case TQnDocType::dtTrashFolder:
      return false;
    default:
      // The research and notes folders come here and may be deleted, although CanBeMoved refuses
      // them as built in.
      return !IsBuiltInDoc();
  }
}

bool TQnDoc::CanAddNewBlankChildDocByEndUser(bool aConsiderTrashedStatus) const {
  if (IsRoot() || IsTrashFolder() || IsBuiltInDoc()) return false;
  // Without aConsiderTrashedStatus a place inside the trash is accepted; the trash folder itself
  // is refused either way.
  return !(aConsiderTrashedStatus && IsTrashed());
}

bool TQnDoc::ContainsStyleSet() const {
  static const QStringList kStyleExts = {QStringLiteral(".doc"), QStringLiteral(".docx"), QStringLiteral(".dot"),
                                         QStringLiteral(".dotx"), QStringLiteral(".dotm")};
  // The entries are lower case with a leading dot, so Ext has to carry its dot to match.
  return kStyleExts.contains(ExtLowerCase());
}

bool TQnDoc::SupportsWorkMode(TQnWorkMode aMode) const {
  switch (aMode) {
    case TQnWorkMode::wmDocumentEdit:
      return IsNormalDoc() || FDocType == TQnDocType::dtNativeCompileOutput;
    case TQnWorkMode::wmOutliner:
    case TQnWorkMode::wmCorkBoard:
    case TQnWorkMode::wmMindmap:
      return IsNormalDoc() || IsFolder();
    // wmUnknown is supported by no node.
    default:
      return false;
  }
}

TQnDocTypes TQnDoc::GetExportableDocTypes() {
  return {TQnDocType::dtNormal, TQnDocType::dtDraftsFolder, TQnDocType::dtResearchFolder,
          TQnDocType::dtNotesFolder, TQnDocType::dtFolder};
}

bool TQnDoc::IsChildOf(const TQnDoc* aParent, bool aRecursive) const {
  if (!aParent) return false;
  if (!aRecursive) return FParent == aParent;
  // The walk starts at the parent, so a node is not its own child; AddChild and CanMoveTo
  // therefore test for that case separately.
  for (const TQnDoc* p = FParent; p; p = p->FParent)
    if (p == aParent) return true;
  return false;
}

bool TQnDoc::IsTargetWordCountReached() const {
  const qint32 target = TargetWordCount();
  // Without a target nothing is reached, not even by a count of 0.
  return target > 0 && WordCount() >= target;
}

bool TQnDoc::IsTargetCharCountReached() const {
  const qint32 target = TargetCharCount();
  return target > 0 && CharCount() >= target;
}

bool TQnDoc::TagExists(const QString& aTagName) const {
  for (const TQnTag& t : Tags())
    if (t.TagName.compare(aTagName, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool TQnDoc::TagExists(qint32 aTagId) const {
  for (const TQnTag& t : Tags())
    if (t.TagId == aTagId) return true;
  return false;
}

// ---------------------------------------------------------------- totals

template <typename Get>
qint32 TQnDoc::VisibleChildTotal(bool aRecursive, Get aGet) const {
  // Summed wide and clamped: a large project's word count must not wrap.
  qint64 total = 0;
  for (const TQnDoc* c = GetFirstVisibleChild(); c; c = c->GetNextVisibleSibling()) {
    // A folder's own value is itself a total of its children, so adding it and descending would
    // count them twice. A document of 30 words beside a folder holding 100 and 50 gives 180.
    if (c->IsFolder()) {
      total += c->VisibleChildTotal(aRecursive, aGet);
    } else {
      total += aGet(c);
      // Documents can have children too; unlike a folder's, these count only on request.
      if (aRecursive) total += c->VisibleChildTotal(true, aGet);
    }
  }
  // Nested calls are clamped as well. Two subtrees of 2000000000 each sum to 4000000000 and come
  // back as 2147483647.
  return qint32(qMin<qint64>(total, std::numeric_limits<qint32>::max()));
}

qint32 TQnDoc::GetTotalWordCountOfVisibleChild(bool aRecursive) const {
  // The function is asked only of children that are not folders, where WordCount is the stored
  // number, so all descent happens in VisibleChildTotal.
  return VisibleChildTotal(aRecursive, [](const TQnDoc* d) { return d->WordCount(); });
}

qint32 TQnDoc::GetTotalCharCountOfVisibleChild(bool aRecursive) const {
  return VisibleChildTotal(aRecursive, [](const TQnDoc* d) { return d->CharCount(); });
}

qint32 TQnDoc::GetTotalTargetWordCountOfVisibleChild(bool aRecursive) const {
  // A nested folder's own target is therefore left out: one set to 5000 over documents aiming for
  // 300 and 200 adds 500.
  return VisibleChildTotal(aRecursive, [](const TQnDoc* d) { return d->TargetWordCount(); });
}

qint32 TQnDoc::GetTotalTargetCharCountOfVisibleChild(bool aRecursive) const {
  return VisibleChildTotal(aRecursive, [](const TQnDoc* d) { return d->TargetCharCount(); });
}
