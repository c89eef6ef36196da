/*
 * Implements a tree whose nodes own their children through lists, with paths, searches, moves,
 * sorting and walks built on top. A link normally has two sides: the parent's list holds the node
 * and FParent points back. Notify keeps the two in step when a list adds or extracts a node, and
 * moves between parents detach the node first. A list with no parent of its own can hold nodes
 * from anywhere without changing their FParent. Walks and searches go down through the lists,
 * while paths, levels and ancestor tests climb FParent.
 */
#include "ZuTreeU.h"

#include "StrUtilsEx.h"
#include "ZuHtmlUtils.h"

#include <algorithm>

namespace {

bool samePath(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Takes the node out of the children list of its current parent, so that it
// never sits in two owning lists. Refuses to put a node into its own subtree.
void detachForInsert(TZuTreeNode* aNode, const TZuTreeNode* aNewParent) {
  // Tested before anything is detached, so a refused node stays where it was. The node itself is
  // tested separately because IsParentOrAncestorOf is false for it.
  if (aNewParent && (aNewParent == aNode || aNode->IsParentOrAncestorOf(aNewParent)))
    throw EInvalidOperation(QStringLiteral("A tree node cannot be inserted into its own subtree"));
  if (TZuTreeNode* old = aNode->Parent())
    if (old->HasChildren()) old->Children()->Extract(aNode);
}

}  // namespace

// ---------------------------------------------------------------- TZuTreeNode

TZuTreeNode::TZuTreeNode(std::shared_ptr<void> ADataProvider, bool aOwnsDataObj, TZuObject* ADataObj)
    : FDataProvider(std::move(ADataProvider)), FDataObj(ADataObj), FOwnsDataObj(aOwnsDataObj) {}

TZuTreeNode::~TZuTreeNode() {
  // A node deleted on its own leaves its parent's children first; a node
  // deleted by its list is already out of it.
  if (FParent && FParent->FChildren) FParent->FChildren->Extract(this);
  FreeChildren();
  if (FOwnsDataObj) delete FDataObj;
}

const TZuFieldTable& TZuTreeNode::StaticFieldTable() {
  static const TZuFieldTable table(
      QStringLiteral("TZuTreeNode"), &TZuObject::StaticFieldTable(),
      {ZuField<TZuTreeNode>(QStringLiteral("Caption"), TZuFieldKind::fkString,
                            [](const TZuTreeNode& n) { return n.Caption(); },
                            [](TZuTreeNode& n, const QVariant& v) { n.SetCaption(v.toString()); }),
       ZuField<TZuTreeNode>(QStringLiteral("FullPath"), TZuFieldKind::fkString,
                            [](const TZuTreeNode& n) { return n.FullPath(); }),
       ZuField<TZuTreeNode>(QStringLiteral("PathDelimiter"), TZuFieldKind::fkString,
                            [](const TZuTreeNode& n) { return n.PathDelimiter(); },
                            [](TZuTreeNode& n, const QVariant& v) { n.SetPathDelimiter(v.toString()); }),
       ZuField<TZuTreeNode>(QStringLiteral("NeverSetParent"), TZuFieldKind::fkBoolean,
                            [](const TZuTreeNode& n) { return n.NeverSetParent(); },
                            [](TZuTreeNode& n, const QVariant& v) { n.SetNeverSetParent(v.toBool()); }),
       ZuField<TZuTreeNode>(QStringLiteral("Expanded"), TZuFieldKind::fkBoolean,
                            [](const TZuTreeNode& n) { return n.GetExpanded(); },
                            [](TZuTreeNode& n, const QVariant& v) { n.SetExpanded(v.toBool()); })});
  return table;
}

TZuTreeNodeList* TZuTreeNode::Children() {
  if (!FChildren) FChildren = new TZuTreeNodeList(true, this);
  return FChildren;
}

QString TZuTreeNode::PathDelimiter() const {
  return FPathDelimiter.isEmpty() ? QStringLiteral("\\") : FPathDelimiter;
}

QString TZuTreeNode::GetCellText(int) const { return FCaption; }

QString TZuTreeNode::GetCellAltText(int aColumn) const { return GetCellText(aColumn); }

QString TZuTreeNode::GetCellHtmlText(const QString& aSearchText, int aColumn) const {
  // Matches are looked up in the raw text and each piece is escaped afterwards, so a search cannot
  // hit inside an entity and the span tags stay intact. For the caption R&D and the search d, the
  // match is at 2: R& is escaped first, then D is wrapped with its own casing.
  const QString text = GetCellText(aColumn);
  QString html;
  qsizetype piece = 0;
  for (qsizetype at : FindMatches(text, aSearchText, rfReplaceAll | rfIgnoreCase)) {
    html += text.mid(piece, at - piece).toHtmlEscaped();
    html += TZuHtmlUtils::WrapAsRedSpan(text.mid(at, aSearchText.size()).toHtmlEscaped());
    piece = at + aSearchText.size();
  }
  html += text.mid(piece).toHtmlEscaped();
  return QStringLiteral("<p>") + html + QStringLiteral("</p>");
}

int TZuTreeNode::GetCellImageIndex(int, int& aOverlayIndex) const {
  aOverlayIndex = 0;
  return -1;
}

QString TZuTreeNode::GetCellHint(int) const { return GetFullPath(); }

QString TZuTreeNode::GetFullPath() const {
  // Without a parent the path is empty, and as FindByPath refuses an empty argument, such a node
  // is not found by path.
  if (!FParent) return {};
  const QString delimiter = PathDelimiter();
  QString path = GetCaptionForConstructingPath();
  // Builds the path from the end towards the root, using this node's delimiter throughout. Under a
  // root C: and a node Docs, the name a.txt grows to Docs\a.txt and then C:\Docs\a.txt. A caption
  // that already ends in the delimiter, such as C:\, does not get a second one.
  for (const TZuTreeNode* a = FParent; a; a = a->FParent) {
    QString component = a->FCaption;
    if (a->IsTopParent()) {
      const QString topPath = a->GetFullPath();
      if (!topPath.isEmpty()) component = topPath;
    }
    if (!component.endsWith(delimiter)) component += delimiter;
    path.prepend(component);
  }
  return path;
}

bool TZuTreeNode::CanInsertChild(QString& aErrMsg) const {
  aErrMsg.clear();
  return true;
}

void TZuTreeNode::CopyValuesFrom(TZuTreeNode* aSrc, bool aCopyObjRefs) {
  if (!aSrc || aSrc == this) return;
  FCaption = aSrc->FCaption;
  FDataProvider = aSrc->FDataProvider;
  if (!aCopyObjRefs) return;
  // Taking an ancestor's children would put this node, or the branch that holds it, below itself.
  if (aSrc->IsParentOrAncestorOf(this))
    throw EInvalidOperation(QStringLiteral("A tree node cannot take over the children of its own ancestor"));
  // One list cannot have two owners: the children move here.
  FreeChildren();
  FChildren = aSrc->FChildren;
  aSrc->FChildren = nullptr;
  if (!FChildren) return;
  // The list must name its new parent too: Notify compares FParent with it when a child is
  // extracted.
  FChildren->FParent = this;
  for (TZuObject* item : *FChildren) {
    auto* child = static_cast<TZuTreeNode*>(item);
    // A child that points to some other parent keeps it.
    if (child->FParent == aSrc) child->FParent = this;
  }
}

TZuTreeNode* TZuTreeNode::FindByPath(const QString& aFilePath, bool aRecursive) {
  if (aFilePath.isEmpty()) return nullptr;
  if (samePath(GetFullPath(), aFilePath)) return this;
  if (!FChildren) return nullptr;
  for (int i = 0; i < FChildren->Count(); ++i) {
    TZuTreeNode* child = FChildren->Items(i);
    if (samePath(child->GetFullPath(), aFilePath)) return child;
    if (aRecursive && child->HasChildren())
      if (TZuTreeNode* found = child->FindByPath(aFilePath, true)) return found;
  }
  return nullptr;
}

bool TZuTreeNode::MoveTo(TZuTreeNode* aNewParent) {
  if (!aNewParent || aNewParent == FParent || aNewParent == this || IsParentOrAncestorOf(aNewParent)) return false;
  detachForInsert(this, aNewParent);
  aNewParent->Children()->Add(this);
  // Set outright, because Notify leaves FParent alone for a node with FNeverSetParent.
  FParent = aNewParent;
  return true;
}

int TZuTreeNode::GetChildrenCount(bool aRecursive) const {
  if (!FChildren) return 0;
  int n = FChildren->Count();
  if (aRecursive)
    for (TZuObject* item : *FChildren) n += static_cast<TZuTreeNode*>(item)->GetChildrenCount(true);
  return n;
}

bool TZuTreeNode::HasChildren() const { return FChildren && !FChildren->IsEmpty(); }

bool TZuTreeNode::Contains(const TZuTreeNode* aNode, bool aRecursive) const {
  if (!FChildren || !aNode) return false;
  // Looks in the lists, not at FParent, so the answer can differ from IsParentOrAncestorOf for a
  // node whose FParent was never set.
  if (FChildren->Contains(aNode)) return true;
  if (aRecursive)
    for (TZuObject* item : *FChildren)
      if (static_cast<TZuTreeNode*>(item)->Contains(aNode, true)) return true;
  return false;
}

TZuTreeNodeList* TZuTreeNode::siblings() const { return FParent ? FParent->FChildren : nullptr; }

bool TZuTreeNode::IncreasePosition(int aIncrement) {
  TZuTreeNodeList* list = siblings();
  const int idx = GetIndex();
  if (!list || idx < 0) return false;
  // Widened to 64 bits so that a large increment cannot overflow before it is clamped. At index 2
  // of 5, +10 gives target 4 and -10 gives 0.
  const int target = int(std::clamp<qint64>(qint64(idx) + aIncrement, 0, list->Count() - 1));
  return list->MoveObject(idx, target);
}

int TZuTreeNode::GetIndex() const {
  TZuTreeNodeList* list = siblings();
  return list ? list->IndexOf(this) : -1;
}

int TZuTreeNode::GetLevel() const {
  int level = 0;
  for (const TZuTreeNode* a = FParent; a; a = a->FParent) ++level;
  return level;
}

bool TZuTreeNode::IsParentOrAncestorOf(const TZuTreeNode* aNode) const {
  for (const TZuTreeNode* a = aNode ? aNode->FParent : nullptr; a; a = a->FParent)
    if (a == this) return true;
  return false;
}

TZuTreeNode* TZuTreeNode::GetFirstChild() const { return FChildren ? FChildren->First() : nullptr; }

TZuTreeNode* TZuTreeNode::GetLastChild() const { return FChildren ? FChildren->Last() : nullptr; }

TZuTreeNode* TZuTreeNode::GetNextSibing() const {
  const int idx = GetIndex();
  TZuTreeNodeList* list = siblings();
  // A non-negative index also proves that list is not null, since GetIndex gives -1 without one.
  return idx >= 0 && idx + 1 < list->Count() ? list->Items(idx + 1) : nullptr;
}

TZuTreeNode* TZuTreeNode::GetPrevSibing() const {
  const int idx = GetIndex();
  return idx > 0 ? siblings()->Items(idx - 1) : nullptr;
}

TZuTreeNode* TZuTreeNode::GetNextSibingOfAnyParent() const {
  // Climbs until this node or an ancestor has a later sibling; null means that nothing follows
  // this branch in the tree.
  for (const TZuTreeNode* n = this; n; n = n->FParent)
    if (TZuTreeNode* next = n->GetNextSibing()) return next;
  return nullptr;
}

TZuTreeNode* TZuTreeNode::GetBottomMostChild() const {
  TZuTreeNode* n = GetLastChild();
  while (n && n->GetLastChild()) n = n->GetLastChild();
  return n;
}

TZuTreeNode* TZuTreeNode::GetNextVertically() const {
  if (TZuTreeNode* child = GetFirstChild()) return child;
  return GetNextSibingOfAnyParent();
}

TZuTreeNode* TZuTreeNode::GetPrevVertically(bool aOnlyVisibleNodes) const {
  TZuTreeNode* n = GetPrevSibing();
  // A first child is preceded by its parent. Otherwise the node just above is the deepest last
  // descendant of the previous sibling; with aOnlyVisibleNodes the descent stops at the first
  // collapsed node.
  if (!n) return FParent;
  while ((!aOnlyVisibleNodes || n->GetExpanded()) && n->GetLastChild()) n = n->GetLastChild();
  return n;
}

TZuTreeNode* TZuTreeNode::GetNodeToSelectIfSelfIsDeleted(bool aOnlyVisibleNodes) const {
  // The previous node is the parent or lies in an earlier sibling's branch, so it is not deleted
  // along with this one.
  if (TZuTreeNode* prev = GetPrevVertically(aOnlyVisibleNodes)) return prev;
  // Not the first child: it goes away with this node.
  return GetNextSibingOfAnyParent();
}

bool TZuTreeNode::walkChildrenPostOrder(const TZuTreeNodeVisitor& aProc) {
  for (int i = 0; FChildren && i < FChildren->Count(); ++i) {
    TZuTreeNode* child = FChildren->Items(i);
    if (child->HasChildren() && !child->walkChildrenPostOrder(aProc)) return false;
    if (!aProc(child)) return false;
  }
  return true;
}

bool TZuTreeNode::walkPreOrder(const TZuTreeNodeVisitor& aProc, bool aIncludeSelf) {
  if (aIncludeSelf && !aProc(this)) return false;
  for (int i = 0; FChildren && i < FChildren->Count(); ++i)
    if (!FChildren->Items(i)->walkPreOrder(aProc, true)) return false;
  return true;
}

bool TZuTreeNode::walkInOrder(const TZuTreeNodeVisitor& aProc, bool aIncludeSelf) {
  // For any number of children, in-order means first child, node, then the rest: A with children
  // B, C and D is visited as B, A, C, D.
  if (HasChildren() && !FChildren->Items(0)->walkInOrder(aProc, true)) return false;
  if (aIncludeSelf && !aProc(this)) return false;
  for (int i = 1; FChildren && i < FChildren->Count(); ++i)
    if (!FChildren->Items(i)->walkInOrder(aProc, true)) return false;
  return true;
}

bool TZuTreeNode::IterateTree(const TZuTreeNodeVisitor& aProc, TNodeVisitOrder aOrder, bool aIncludeSelf) {
  switch (aOrder) {
    case nvoPreOrder: return walkPreOrder(aProc, aIncludeSelf);
    case nvoInOrder: return walkInOrder(aProc, aIncludeSelf);
    case nvoPostOrder:
      if (!walkChildrenPostOrder(aProc)) return false;
      if (aIncludeSelf) aProc(this);
      return true;
  }
  return false;
}

void TZuTreeNode::FreeChildren() {
  TZuTreeNodeList* children = FChildren;
  // Cleared before the delete: each child's destructor looks at its parent's FChildren and would
  // otherwise call Extract on a list that is being destroyed.
  FChildren = nullptr;
  delete children;
}

// ---------------------------------------------------------------- TZuTreeNodeList

TZuTreeNodeList::TZuTreeNodeList(bool AOwnsObjects, TZuTreeNode* aParent)
    : TZuObjectList(AOwnsObjects), FParent(aParent) {}

void TZuTreeNodeList::Notify(TZuObject* aItem, TListNotification aAction) {
  auto* node = static_cast<TZuTreeNode*>(aItem);
  if (node && FParent) {
    // A node that already has a parent keeps it, so adding it to a second list does not re-home
    // it.
    if (aAction == lnAdded && !node->FParent && !node->FNeverSetParent) node->FParent = FParent;
    // A node taken out of its parent's children no longer points at that
    // parent, which may be deleted before the node is.
    if (aAction == lnExtracted && node->FParent == FParent) node->FParent = nullptr;
  }
  TZuObjectList::Notify(aItem, aAction);
}

void TZuTreeNodeList::InsertNode(TZuTreeNode* aAnchorFso, TNodeInsertMode aInsertMode, TZuTreeNode* aFso) {
  if (!aAnchorFso || !aFso) throw EArgumentException(QStringLiteral("TZuTreeNodeList.InsertNode needs two nodes"));
  const bool besideAnchor = aInsertMode == nimInsertAbove || aInsertMode == nimInsertBelow;
  // The target is the list of the anchor's parent, or the anchor's own children for other modes;
  // it need not be the list this is called on.
  TZuTreeNode* parentFso = besideAnchor ? aAnchorFso->Parent() : aAnchorFso;
  if (!parentFso) throw Exception(QStringLiteral("parentFso is nil in TZuTreeNodeList.InsertNode!"));
  if (aFso == aAnchorFso) throw EInvalidOperation(QStringLiteral("A tree node cannot be inserted beside itself"));
  detachForInsert(aFso, parentFso);
  TZuTreeNodeList* list = parentFso->Children();
  int idx = list->Count();
  // The index is taken after the detach, which may have shifted the list. Moving A below C in A,
  // B, C: the detach leaves B, C, so C is at 1 and A goes in at 2.
  if (besideAnchor) idx = list->IndexOf(aAnchorFso) + (aInsertMode == nimInsertBelow ? 1 : 0);
  // Set before Insert, so Notify finds a parent and FNeverSetParent makes no difference.
  aFso->FParent = parentFso;
  list->Insert(idx, aFso);
}

void TZuTreeNodeList::InsertNodeByIndex(int aIdx, TZuTreeNode* aFso) {
  if (!aFso) throw EArgumentException(QStringLiteral("TZuTreeNodeList.InsertNodeByIndex needs a node"));
  // aIdx is clamped only here: in a list of three, 9 becomes 2. A node new to the list goes to
  // Insert with aIdx unchanged.
  if (Contains(aFso)) {
    // Reordering within this list.
    MoveObject(IndexOf(aFso), std::clamp(aIdx, 0, Count() - 1));
    return;
  }
  // A list without a parent takes the node as an extra entry: it stays in its old parent's
  // children and keeps FParent.
  if (FParent) {
    detachForInsert(aFso, FParent);
    aFso->FParent = FParent;
  }
  Insert(aIdx, aFso);
}

TZuTreeNode* TZuTreeNodeList::FindByPath(const QString& aFilePath, bool aRecursive) const {
  if (aFilePath.isEmpty()) return nullptr;
  for (TZuObject* item : *this) {
    auto* node = static_cast<TZuTreeNode*>(item);
    if (samePath(node->GetFullPath(), aFilePath)) return node;
    if (aRecursive && node->HasChildren())
      if (TZuTreeNode* found = node->FindByPath(aFilePath, true)) return found;
  }
  return nullptr;
}

void TZuTreeNodeList::collectFullPaths(QStringList& aPaths, bool aRecursive, int aMinLen) const {
  for (TZuObject* item : *this) {
    auto* node = static_cast<TZuTreeNode*>(item);
    const QString path = node->GetFullPath();
    // A short path is left out, but its children are still searched. With aMinLen 5, C:\a has 4
    // characters and is skipped, while C:\a\b has 6 and is kept.
    if (aMinLen <= 0 || path.size() >= aMinLen) aPaths.append(path);
    if (aRecursive && node->HasChildren()) node->Children()->collectFullPaths(aPaths, true, aMinLen);
  }
}

QString TZuTreeNodeList::GetAllFullPaths(bool aRecursive, const QString& aDelimiter, int aMinLen) const {
  QStringList paths;
  collectFullPaths(paths, aRecursive, aMinLen);
  return paths.join(aDelimiter);
}

QString TZuTreeNodeList::GetAllCaptionsAsCsv(const QString& aDelimiter) const {
  QStringList captions;
  for (TZuObject* item : *this) captions.append(static_cast<TZuTreeNode*>(item)->Caption());
  return captions.join(aDelimiter);
}

void TZuTreeNodeList::SortItems(const std::function<int(TZuTreeNode*, TZuTreeNode*)>& aComparer, bool aRecursive) {
  Sort([&](TZuObject* a, TZuObject* b) {
    return aComparer(static_cast<TZuTreeNode*>(a), static_cast<TZuTreeNode*>(b)) < 0;
  });
  if (aRecursive)
    for (TZuObject* item : *this) {
      auto* node = static_cast<TZuTreeNode*>(item);
      if (node->HasChildren()) node->Children()->SortItems(aComparer, true);
    }
}

void TZuTreeNodeList::AddFromNodeList(const TZuTreeNodeList& aSrcList, bool aRecursive) {
  // A copy is walked because Add changes the very list being read when source and target are the
  // same.
  const std::vector<TZuObject*> items(aSrcList.begin(), aSrcList.end());
  for (TZuObject* item : items) {
    auto* node = static_cast<TZuTreeNode*>(item);
    Add(node);
    // Flattens the tree: each node is followed by its descendants, all as direct entries here. The
    // same objects are added, not copies.
    if (aRecursive && node->HasChildren()) AddFromNodeList(*node->Children(), true);
  }
}

bool TZuTreeNodeList::IterateItems(const TZuTreeNodeVisitor& aProc) const {
  for (TZuObject* item : *this)
    if (!aProc(static_cast<TZuTreeNode*>(item))) return false;
  return true;
}

void TZuTreeNodeList::RemoveChildNodesOfOtherNodes() {
  if (Count() < 2) return;
  // Gathered first and extracted afterwards, since Extract would change the list under the loops.
  std::vector<TZuTreeNode*> below;
  for (TZuObject* item : *this) {
    auto* node = static_cast<TZuTreeNode*>(item);
    const bool isBelowAnother = std::any_of(begin(), end(), [node](TZuObject* other) {
      return other != node && static_cast<TZuTreeNode*>(other)->IsParentOrAncestorOf(node);
    });
    if (isBelowAnother) below.push_back(node);
  }
  for (TZuTreeNode* node : below)
    while (Extract(node)) {
    }
  if (!OwnsObjects()) return;
  // Deepest first: deleting a node deletes its subtree, which may hold
  // another of them.
  std::stable_sort(below.begin(), below.end(),
                   [](TZuTreeNode* a, TZuTreeNode* b) { return a->GetLevel() > b->GetLevel(); });
  // If A holds B, B holds C and all are listed, below has B and C. C, the deeper, is deleted first
  // and its destructor takes it out of B's children, so deleting B does not reach it again.
  for (TZuTreeNode* node : below) delete node;
}
