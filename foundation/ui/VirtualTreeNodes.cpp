/*
 * Keeps a tree of owned nodes under a root that is born initialised and expanded and is never
 * counted. SetChildCount makes blank nodes in bulk and InsertNode makes finished ones; walks that
 * descend fill blank nodes in as they reach them, asking the owner's callbacks for states and
 * child counts. A node's Index must equal its position in its parent's Children, because sibling
 * steps and Detach look nodes up by it, so inserting, removing and sorting renumber. Deletion
 * first reports a subtree while it is still linked, then drops the owning pointers. Moves hand the
 * same owning pointer over, so node addresses and the total survive them.
 */
#include "VirtualTreeNodes.h"

#include <algorithm>

TVirtualNodeStore::TVirtualNodeStore() : FRoot(std::make_unique<TVirtualNode>()) {
  FRoot->Initialized = true;
  FRoot->ChildrenInitialized = true;
  FRoot->Expanded = true;
}

TVirtualNodeStore::~TVirtualNodeStore() {
  // Owners are not told at destruction: they are going away themselves.
  FreeNodeProc = nullptr;
  FRoot->Children.clear();
}

std::unique_ptr<TVirtualNode> TVirtualNodeStore::NewNode(PVirtualNode aParent, int aIndex) {
  auto n = std::make_unique<TVirtualNode>();
  n->Parent = aParent;
  n->Index = aIndex;
  n->Height = DefaultNodeHeight;
  // Counted here and uncounted in FreeSubtree; Detach and Attach leave the total alone.
  ++FTotalCount;
  return n;
}

// Shrinking deletes from the end, so the remaining indexes stay right: going from 5 to 3 removes
// 4, then 3. Growing from 3 to 5 adds blank nodes 3 and 4. A negative count acts as 0.
void TVirtualNodeStore::SetChildCount(PVirtualNode aParent, int aCount) {
  if (!aParent) aParent = Root();
  aCount = std::max(0, aCount);
  while (aParent->ChildCount() > aCount) DeleteNode(aParent->Children.back().get());
  aParent->Children.reserve(aCount);
  for (int i = aParent->ChildCount(); i < aCount; ++i) aParent->Children.push_back(NewNode(aParent, i));
  aParent->HasChildren = aCount > 0;
  aParent->ChildrenInitialized = true;
}

void TVirtualNodeStore::InitNode(PVirtualNode aNode) {
  if (!aNode || aNode->Initialized) return;
  // Set before the callback runs, so a walk made from inside the callback does not initialise this
  // node a second time.
  aNode->Initialized = true;
  TVirtualNodeInitStates states = ivsNone;
  // Top-level nodes are reported with a null parent, so the owner does not meet the root here.
  if (InitNodeProc) InitNodeProc(aNode->Parent == Root() ? nullptr : aNode->Parent, aNode, states);
  // The states can only switch flags on; a flag the callback set on the node directly is kept.
  if (states & ivsHasChildren) aNode->HasChildren = true;
  if (states & ivsMultiline) aNode->MultiLine = true;
  if (states & ivsDisabled) aNode->Disabled = true;
  if (states & ivsSelected) aNode->Selected = true;
  if (states & ivsExpanded) aNode->Expanded = true;
}

void TVirtualNodeStore::InitChildren(PVirtualNode aNode) {
  if (!aNode || aNode->ChildrenInitialized) return;
  // Marked first for the same reason as in InitNode: the callback may come back to this node.
  aNode->ChildrenInitialized = true;
  if (!aNode->HasChildren || !aNode->Children.empty()) return;
  int count = 0;
  if (InitChildrenProc) InitChildrenProc(aNode, count);
  // Also corrects HasChildren: a node that announced children but reports a count of 0 ends up
  // without any.
  SetChildCount(aNode, count);
}

void TVirtualNodeStore::Renumber(PVirtualNode aParent, int aFrom) {
  for (int i = std::max(0, aFrom); i < aParent->ChildCount(); ++i) aParent->Children[i]->Index = i;
}

// Without a target the root stands in, and since it has no siblings, "before" becomes first child
// and "after" or "nowhere" becomes last child. With a target, amNoWhere also means last child.
PVirtualNode TVirtualNodeStore::InsertNode(PVirtualNode aTarget, TVTNodeAttachMode aMode,
                                           const TNodeData& aData) {
  if (!aTarget) {
    aTarget = Root();
    if (aMode == TVTNodeAttachMode::amInsertBefore) aMode = TVTNodeAttachMode::amAddChildFirst;
    if (aMode == TVTNodeAttachMode::amInsertAfter || aMode == TVTNodeAttachMode::amNoWhere)
      aMode = TVTNodeAttachMode::amAddChildLast;
  }
  PVirtualNode parent = aTarget;
  int index = 0;
  switch (aMode) {
    case TVTNodeAttachMode::amInsertBefore: parent = aTarget->Parent; index = aTarget->Index; break;
    case TVTNodeAttachMode::amInsertAfter: parent = aTarget->Parent; index = aTarget->Index + 1; break;
    // Pending children must be made first: Attach marks the parent's children as initialised,
    // after which the announced ones would no longer be asked for.
    case TVTNodeAttachMode::amAddChildFirst: InitChildren(aTarget); index = 0; break;
    default: InitChildren(aTarget); index = aTarget->ChildCount(); break;
  }
  auto n = NewNode(parent, index);
  PVirtualNode raw = n.get();
  n->Data = aData;
  // The data is already known, so InitNodeProc is not run for this node.
  n->Initialized = true;
  n->ChildrenInitialized = true;
  Attach(std::move(n), parent, index);
  return raw;
}

PVirtualNode TVirtualNodeStore::AddChild(PVirtualNode aParent, const TNodeData& aData) {
  return InsertNode(aParent ? aParent : Root(), TVTNodeAttachMode::amAddChildLast, aData);
}

// Takes ownership and puts the node at aIndex, clamped to the range from 0 to the child count. The
// siblings from there on shift by one and are renumbered.
void TVirtualNodeStore::Attach(std::unique_ptr<TVirtualNode> aNode, PVirtualNode aParent, int aIndex) {
  aIndex = std::clamp(aIndex, 0, aParent->ChildCount());
  aNode->Parent = aParent;
  aParent->Children.insert(aParent->Children.begin() + aIndex, std::move(aNode));
  aParent->HasChildren = true;
  aParent->ChildrenInitialized = true;
  Renumber(aParent, aIndex);
}

// Unlinks the node and passes its ownership to the caller, subtree included. Needs a node with a
// parent, so callers turn the root away first.
std::unique_ptr<TVirtualNode> TVirtualNodeStore::Detach(PVirtualNode aNode) {
  PVirtualNode parent = aNode->Parent;
  const int index = aNode->Index;
  std::unique_ptr<TVirtualNode> owned = std::move(parent->Children[index]);
  parent->Children.erase(parent->Children.begin() + index);
  Renumber(parent, index);
  if (parent->Children.empty()) {
    parent->HasChildren = false;
    // A parent that loses its last child collapses; the root has to stay expanded.
    parent->Expanded = parent == Root();
  }
  return owned;
}

// Releases no memory: it reports the descendants, then the node itself, and lowers the count. The
// callback can still follow Parent, as nothing is unlinked yet.
void TVirtualNodeStore::FreeSubtree(PVirtualNode aNode) {
  for (auto& c : aNode->Children) FreeSubtree(c.get());
  if (FreeNodeProc) FreeNodeProc(aNode);
  --FTotalCount;
}

void TVirtualNodeStore::DeleteNode(PVirtualNode aNode) {
  if (!aNode || aNode == Root()) return;
  FreeSubtree(aNode);
  Detach(aNode);  // the returned owner frees it here
}

void TVirtualNodeStore::DeleteChildren(PVirtualNode aNode) {
  if (!aNode) aNode = Root();
  // Every child is reported before any is released, so callbacks see the whole sibling list.
  for (auto& c : aNode->Children) FreeSubtree(c.get());
  aNode->Children.clear();
  aNode->HasChildren = false;
  if (aNode != Root()) aNode->Expanded = false;
}

void TVirtualNodeStore::Clear() { DeleteChildren(Root()); }

// Moves within one parent work too. Besides a target inside the node, it refuses the root, the
// node itself as target, and a place beside the root.
bool TVirtualNodeStore::MoveTo(PVirtualNode aNode, PVirtualNode aTarget, TVTNodeAttachMode aMode) {
  if (!aNode || aNode == Root() || aNode == aTarget) return false;
  if (!aTarget) aTarget = Root();
  if (IsAncestorOf(aNode, aTarget)) return false;
  PVirtualNode parent = aTarget;
  if (aMode == TVTNodeAttachMode::amInsertBefore || aMode == TVTNodeAttachMode::amInsertAfter) {
    if (aTarget == Root()) return false;
    parent = aTarget->Parent;
  } else {
    // Done while the node is still attached, so that pending children exist before the position is
    // chosen.
    InitChildren(aTarget);
  }
  std::unique_ptr<TVirtualNode> owned = Detach(aNode);
  // The index is read only after Detach, which may have shifted the target. With A, B, C, moving A
  // before C finds C at 1 and gives B, A, C; the earlier index 2 would give B, C, A.
  int index = 0;
  switch (aMode) {
    case TVTNodeAttachMode::amInsertBefore: index = aTarget->Index; break;
    case TVTNodeAttachMode::amInsertAfter: index = aTarget->Index + 1; break;
    case TVTNodeAttachMode::amAddChildFirst: index = 0; break;
    default: index = parent->ChildCount(); break;
  }
  Attach(std::move(owned), parent, index);
  return true;
}

void TVirtualNodeStore::SortChildren(PVirtualNode aParent,
                                     const std::function<int(PVirtualNode, PVirtualNode)>& aCompare,
                                     bool aAscending, bool aRecursive) {
  if (!aParent) aParent = Root();
  // The comparison may read data that InitNodeProc supplies, so every child is initialised before
  // sorting.
  for (auto& c : aParent->Children) InitNode(c.get());
  std::stable_sort(aParent->Children.begin(), aParent->Children.end(),
                   [&](const std::unique_ptr<TVirtualNode>& a, const std::unique_ptr<TVirtualNode>& b) {
                     const int r = aCompare(a.get(), b.get());
                     // Descending order tests the opposite sign instead of reversing the result,
                     // so equal nodes keep their order both ways.
                     return aAscending ? r < 0 : r > 0;
                   });
  // Sorting moved the owning pointers only; each Index is still the old one until here.
  Renumber(aParent, 0);
  if (!aRecursive) return;
  // Descends only into children already made; pending ones are not created for a sort.
  for (auto& c : aParent->Children)
    if (!c->Children.empty()) SortChildren(c.get(), aCompare, aAscending, true);
}

PVirtualNode TVirtualNodeStore::GetFirstChild(PVirtualNode aNode) {
  if (!aNode) aNode = Root();
  InitNode(aNode);
  InitChildren(aNode);
  if (aNode->Children.empty()) return nullptr;
  PVirtualNode c = aNode->Children.front().get();
  InitNode(c);
  return c;
}

PVirtualNode TVirtualNodeStore::GetLastChild(PVirtualNode aNode) {
  if (!aNode) aNode = Root();
  InitNode(aNode);
  InitChildren(aNode);
  if (aNode->Children.empty()) return nullptr;
  PVirtualNode c = aNode->Children.back().get();
  InitNode(c);
  return c;
}

// Does not initialise the sibling it returns, unlike the walks built on it.
PVirtualNode TVirtualNodeStore::GetNextSibling(PVirtualNode aNode) const {
  if (!aNode || !aNode->Parent) return nullptr;
  const int i = aNode->Index + 1;
  return i < aNode->Parent->ChildCount() ? aNode->Parent->Children[i].get() : nullptr;
}

PVirtualNode TVirtualNodeStore::GetPreviousSibling(PVirtualNode aNode) const {
  if (!aNode || !aNode->Parent || aNode->Index == 0) return nullptr;
  return aNode->Parent->Children[aNode->Index - 1].get();
}

PVirtualNode TVirtualNodeStore::GetFirst() { return GetFirstChild(Root()); }

// Follows last children down to the deepest one. Gives null, not aNode, when aNode has no
// children.
PVirtualNode TVirtualNodeStore::GetLast(PVirtualNode aNode) {
  PVirtualNode n = GetLastChild(aNode ? aNode : Root());
  while (n) {
    PVirtualNode c = GetLastChild(n);
    if (!c) break;
    n = c;
  }
  return n;
}

// Climbs until some ancestor, or the node itself, has a next sibling. Null means the tree is
// finished.
PVirtualNode TVirtualNodeStore::NextAfterSubtree(PVirtualNode aNode) {
  for (PVirtualNode n = aNode; n && n != Root(); n = n->Parent) {
    if (PVirtualNode s = GetNextSibling(n)) {
      InitNode(s);
      return s;
    }
  }
  return nullptr;
}

// Reverse of the walk forward: the last node inside the previous sibling's subtree, or the parent
// when there is no such sibling. A top-level node without one gives null, so the root is not
// returned.
PVirtualNode TVirtualNodeStore::PreviousOf(PVirtualNode aNode, bool aVisibleOnly) {
  if (!aNode || aNode == Root()) return nullptr;
  // The sibling before, passing over hidden ones on a visible walk.
  auto before = [this, aVisibleOnly](PVirtualNode n) {
    PVirtualNode s = GetPreviousSibling(n);
    while (aVisibleOnly && s && s->Hidden) s = GetPreviousSibling(s);
    return s;
  };
  PVirtualNode s = before(aNode);
  if (!s) return aNode->Parent == Root() ? nullptr : aNode->Parent;
  // Must come before the loop, since the callback may set Expanded, which decides whether to
  // descend.
  InitNode(s);
  // The last node of the sibling's subtree (of its shown part).
  while (!aVisibleOnly || s->Expanded) {
    PVirtualNode c = GetLastChild(s);
    if (aVisibleOnly && c && c->Hidden) c = before(c);
    if (!c) break;
    s = c;
  }
  return s;
}

// Parent before children: the first child if there is one, otherwise whatever follows the subtree.
PVirtualNode TVirtualNodeStore::GetNext(PVirtualNode aNode) {
  if (!aNode || aNode == Root()) return nullptr;
  if (PVirtualNode c = GetFirstChild(aNode)) return c;
  return NextAfterSubtree(aNode);
}

PVirtualNode TVirtualNodeStore::GetPrevious(PVirtualNode aNode) { return PreviousOf(aNode, false); }

bool TVirtualNodeStore::IsVisiblePath(PVirtualNode aNode) const {
  if (!aNode || aNode == Root() || aNode->Hidden) return false;
  for (PVirtualNode p = aNode->Parent; p && p != Root(); p = p->Parent)
    if (!p->Expanded || p->Hidden) return false;
  return true;
}

PVirtualNode TVirtualNodeStore::GetNextVisible(PVirtualNode aNode) {
  if (!aNode || aNode == Root()) return nullptr;
  PVirtualNode n = nullptr;
  // A collapsed or hidden node is stepped over whole, without making its children.
  if (aNode->Expanded && !aNode->Hidden) n = GetFirstChild(aNode);
  if (!n) n = NextAfterSubtree(aNode);
  while (n && n->Hidden) n = NextAfterSubtree(n);
  return n;
}

PVirtualNode TVirtualNodeStore::GetFirstVisible() {
  PVirtualNode n = GetFirst();
  while (n && n->Hidden) n = NextAfterSubtree(n);
  return n;
}

PVirtualNode TVirtualNodeStore::GetLastVisible() {
  PVirtualNode n = GetLastChild(Root());
  while (n && n->Hidden) n = GetPreviousSibling(n);
  if (!n) return nullptr;
  PVirtualNode last = n;
  // Down the shown part of the last top-level node's subtree.
  while (last->Expanded) {
    PVirtualNode c = GetLastChild(last);
    while (c && c->Hidden) c = GetPreviousSibling(c);
    if (!c) break;
    last = c;
  }
  return last;
}

PVirtualNode TVirtualNodeStore::GetPreviousVisible(PVirtualNode aNode) { return PreviousOf(aNode, true); }

// Top-level nodes are level 0; the root and null give -1.
int TVirtualNodeStore::GetNodeLevel(PVirtualNode aNode) const {
  int level = -1;
  for (PVirtualNode p = aNode; p && p != Root(); p = p->Parent) ++level;
  return level;
}

// A node is not its own ancestor, and the root is an ancestor of every attached node.
bool TVirtualNodeStore::IsAncestorOf(PVirtualNode aAncestor, PVirtualNode aNode) const {
  if (!aAncestor || !aNode) return false;
  for (PVirtualNode p = aNode->Parent; p; p = p->Parent)
    if (p == aAncestor) return true;
  return false;
}
