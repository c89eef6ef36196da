/*
 * Keeps lists of tree nodes and runs common jobs on a virtual string tree: selecting, searching,
 * sorting, walking and moving. A list holds plain pointers and does not own the nodes, so an entry
 * is good only while its node exists. Routines that collect nodes fill a list through
 * AddIfNotDuplicated, and ExcludeAllChildNodes thins it with the Parent-chain test of
 * IsParentNodeOf. The comparers and the cell painter read cell texts through Sender.
 */
#include "ZuVirtualTreeUtils.h"

#include <algorithm>

// ---- TZuPVirtualNodeList ----------------------------------------------------

PVirtualNode TZuPVirtualNodeList::Extract(PVirtualNode aNode) {
  const qsizetype i = indexOf(aNode);
  if (i < 0) return nullptr;
  removeAt(i);
  return aNode;
}

int TZuPVirtualNodeList::AddIfNotDuplicated(PVirtualNode aNode) {
  if (!aNode || contains(aNode)) return -1;
  append(aNode);
  return int(size()) - 1;
}

void TZuPVirtualNodeList::AddNodes(const QList<PVirtualNode>& aNodes) {
  for (PVirtualNode n : aNodes) AddIfNotDuplicated(n);
}

void TZuPVirtualNodeList::ExcludeAllChildNodes(PVirtualNode aTreeRootNode) {
  // Ancestors are looked up in a copy because removeIf changes this list while the test runs. With
  // A, its child B and B's child C listed, only A stays.
  const QList<PVirtualNode> all = *this;
  removeIf([&](PVirtualNode n) { return TZuVirtualTreeUtils::IsParentNodeOfAny(aTreeRootNode, all, n); });
}

int TZuPVirtualNodeList::RemoveNodesIfParentIsNot(PVirtualNode aParent) {
  if (!aParent) return 0;
  // Null entries go as well. The result is how many were removed; a null aParent removes nothing.
  return int(removeIf([aParent](PVirtualNode n) { return !n || n->Parent != aParent; }));
}

PVirtualNode TZuPVirtualNodeList::GetTopMostNode() const {
  PVirtualNode best = nullptr;
  // Index is a position among siblings, so the answer has meaning only when the nodes share one
  // parent. RemoveNodesIfParentIsNot can bring a list to that state.
  for (PVirtualNode n : *this)
    if (n && (!best || n->Index < best->Index)) best = n;
  return best;
}

PVirtualNode TZuPVirtualNodeList::GetBottomMostNode() const {
  PVirtualNode best = nullptr;
  for (PVirtualNode n : *this)
    if (n && (!best || n->Index > best->Index)) best = n;
  return best;
}

void TZuPVirtualNodeList::MoveNodes(TVirtualStringTree* aTree, PVirtualNode aTarget, TVTNodeAttachMode aMode,
                                    bool aEnsureInView, bool aChildrenOnly) {
  if (!aTree) return;
  aTree->BeginUpdate();
  for (PVirtualNode n : *this) {
    QList<PVirtualNode> moving{n};
    if (aChildrenOnly) {
      // The children are copied out first, since MoveTo can take them out of n->Children and would
      // upset a loop running over it.
      moving.clear();
      for (auto& c : n->Children) moving.append(c.get());
    }
    for (PVirtualNode m : moving) {
      aTree->MoveTo(m, aTarget, aMode);
      // Each node goes after the one moved before it, which keeps the order: A and B after T give
      // T, A, B; with a fixed target they would end up as T, B, A.
      if (aMode == TVTNodeAttachMode::amInsertAfter) aTarget = m;
    }
  }
  aTree->EndUpdate();
  if (aEnsureInView && !isEmpty()) aTree->ScrollIntoView(first(), true);
}

void TZuPVirtualNodeList::SortByIndex(bool aAsc) {
  // The stable sort leaves nodes with the same Index, as nodes of different parents can have, in
  // their list order. Entries are dereferenced, so none may be null.
  std::stable_sort(begin(), end(), [aAsc](PVirtualNode a, PVirtualNode b) {
    return aAsc ? a->Index < b->Index : a->Index > b->Index;
  });
}

// ---- TZuVirtualTreeUtils ----------------------------------------------------

void TZuVirtualTreeUtils::EnableTriangleToggleButton(TVirtualStringTree* aTreeV) {
  aTreeV->ButtonStyle = TVTButtonStyle::bsTriangle;
  aTreeV->ExcludeOptions(toThemeAware);
}

void TZuVirtualTreeUtils::EnableHeaderClickSorting(TVirtualStringTree* aTreeV) {
  aTreeV->OnCompareNodes = &EventHandler_CompareNodesAsText;
  aTreeV->SetHeaderOptions(aTreeV->HeaderOptions() | hoShowSortGlyphs | hoHeaderClickAutoSort);
}

int TZuVirtualTreeUtils::EventHandler_CompareNodesAsText(TVirtualStringTree* Sender, PVirtualNode Node1,
                                                         PVirtualNode Node2, TColumnIndex Column) {
  // Texts that differ only in case are equal, and digits are compared as characters, so 10 comes
  // before 9.
  return Sender->Text(Node1, Column).compare(Sender->Text(Node2, Column), Qt::CaseInsensitive);
}

int TZuVirtualTreeUtils::EventHandler_CompareNodes_SortByString(TVirtualStringTree* Sender, PVirtualNode Node1,
                                                                PVirtualNode Node2, TColumnIndex Column) {
  return EventHandler_CompareNodesAsText(Sender, Node1, Node2, Column);
}

int TZuVirtualTreeUtils::EventHandler_CompareNodes_SortByFileName(TVirtualStringTree* Sender, PVirtualNode Node1,
                                                                  PVirtualNode Node2, TColumnIndex Column) {
  return CompareFileNames(Sender->Text(Node1, Column), Sender->Text(Node2, Column));
}

int TZuVirtualTreeUtils::CompareFileNames(const QString& a, const QString& b) {
  // Walks both names together, comparing runs of digits by value and other characters one by one
  // without case. file2 comes before file10, as 2 has fewer digits. No number is built, so long
  // runs cannot overflow.
  int i = 0, j = 0;
  const int na = int(a.size()), nb = int(b.size());
  while (i < na && j < nb) {
    if (a.at(i).isDigit() && b.at(j).isDigit()) {
      // Leading zeros are skipped, so 007 and 7 are equal here. A run of zeros only is left with
      // no digits and counts as the smallest number.
      int si = i, sj = j;
      while (si < na && a.at(si) == QLatin1Char('0')) ++si;
      while (sj < nb && b.at(sj) == QLatin1Char('0')) ++sj;
      int ei = si, ej = sj;
      while (ei < na && a.at(ei).isDigit()) ++ei;
      while (ej < nb && b.at(ej).isDigit()) ++ej;
      // More significant digits make the larger number; equal lengths
      // compare digit by digit.
      if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
      const int c = QStringView(a).mid(si, ei - si).compare(QStringView(b).mid(sj, ej - sj));
      if (c != 0) return c < 0 ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    const int c = QString(a.at(i)).compare(QString(b.at(j)), Qt::CaseInsensitive);
    if (c != 0) return c < 0 ? -1 : 1;
    ++i;
    ++j;
  }
  // One name is used up: the one with text left is larger, so file comes before file1.
  if (i < na) return 1;
  if (j < nb) return -1;
  return 0;
}

void TZuVirtualTreeUtils::EventHandler_BeforeCellPaint(TVirtualStringTree* Sender, QPainter& TargetCanvas,
                                                       PVirtualNode Node, TColumnIndex, TVTCellPaintMode,
                                                       const QRect& CellRect, QRect&) {
  auto* support = dynamic_cast<ISupportZuTreeRowColorConditionList*>(Sender);
  if (!support) return;
  const TZuTreeRowColorConditionList& list = support->GetRowBackgroundConditionList();
  // The loop does not stop at a match, so when several conditions fit, the later colour is painted
  // over the earlier.
  for (const TZuTreeRowColorCondition& c : list)
    if (Sender->Text(Node, c.ConditionColumn) == c.ConditionValue)
      TargetCanvas.fillRect(CellRect, c.BgColor);
}

int TZuVirtualTreeUtils::GetAllSelectedNodes(TVirtualStringTree* aTree, TZuPVirtualNodeList& aNodeList,
                                             bool aIncludeChildNodesIfParentIsSelected) {
  // aNodeList is not emptied first, and the result counts what it already held. A selected child
  // also reached through its parent is entered once.
  for (PVirtualNode n = aTree->GetFirstSelected(); n; n = aTree->GetNextSelected(n)) {
    aNodeList.AddIfNotDuplicated(n);
    if (aIncludeChildNodesIfParentIsSelected) AddChildNodesToList(aTree, n, aNodeList, true);
  }
  return int(aNodeList.size());
}

void TZuVirtualTreeUtils::VisitChildNodes(TVirtualStringTree* aTreeView, PVirtualNode aParent,
                                          TZuNodeVisitOrder aOrder, const TVisitProc& aProc) {
  if (aOrder != TZuNodeVisitOrder::nvoPostOrder || !aTreeView || !aProc) return;
  // Children are visited before their parent. One false from aProc passes up through all levels
  // and ends the walk. The next sibling is read after c was visited, so aProc has to leave c in
  // the tree.
  std::function<bool(PVirtualNode)> walk = [&](PVirtualNode aNode) {
    for (PVirtualNode c = aTreeView->GetFirstChild(aNode); c; c = aTreeView->GetNextSibling(c))
      if (!walk(c)) return false;
    // Neither null nor the tree's root node is handed to aProc; any other aParent is, as the last
    // node of the walk.
    if (aNode && aNode != aTreeView->RootNode()) return aProc(aTreeView, aNode);
    return true;
  };
  walk(aParent);
}

void TZuVirtualTreeUtils::AddChildNodesToList(TVirtualStringTree* aTree, PVirtualNode aParentNode,
                                              TZuPVirtualNodeList& aDestNodeList, bool aRecursive) {
  for (PVirtualNode c = aTree->GetFirstChild(aParentNode); c; c = aTree->GetNextSibling(c)) {
    aDestNodeList.AddIfNotDuplicated(c);
    if (aRecursive) AddChildNodesToList(aTree, c, aDestNodeList, true);
  }
}

void TZuVirtualTreeUtils::AddChildNodesOfMultiParentToList(TVirtualStringTree* aTree,
                                                           const QList<PVirtualNode>& aParents,
                                                           TZuPVirtualNodeList& aDestNodeList, bool aRecursive) {
  for (PVirtualNode p : aParents) AddChildNodesToList(aTree, p, aDestNodeList, aRecursive);
}

bool TZuVirtualTreeUtils::IsParentNodeOf(PVirtualNode aTreeRootNode, PVirtualNode aPossibleParent,
                                         PVirtualNode aPossibleChild) {
  if (!aPossibleParent || !aPossibleChild) return false;
  // The climb starts at the parent, so a node is not its own parent, and it stops before
  // aTreeRootNode, which therefore does not match.
  for (PVirtualNode p = aPossibleChild->Parent; p && p != aTreeRootNode; p = p->Parent)
    if (p == aPossibleParent) return true;
  return false;
}

bool TZuVirtualTreeUtils::IsParentNodeOfAny(PVirtualNode aTreeRootNode, const QList<PVirtualNode>& aPossibleParents,
                                            PVirtualNode aPossibleChild) {
  return std::any_of(aPossibleParents.begin(), aPossibleParents.end(),
                     [&](PVirtualNode p) { return IsParentNodeOf(aTreeRootNode, p, aPossibleChild); });
}

bool TZuVirtualTreeUtils::IsChildNodeOfAny(PVirtualNode aTreeRootNode, PVirtualNode aPossibleParent,
                                           const QList<PVirtualNode>& aPossibleChildren) {
  return std::any_of(aPossibleChildren.begin(), aPossibleChildren.end(),
                     [&](PVirtualNode c) { return IsParentNodeOf(aTreeRootNode, aPossibleParent, c); });
}

void TZuVirtualTreeUtils::SortNode(TVirtualStringTree* aTree, PVirtualNode aParentNode, TColumnIndex aColIdx,
                                   bool aRecursive, TSortDirection aSortDir) {
  aTree->BeginUpdate();
  aTree->Sort(aParentNode, aColIdx, aSortDir, aRecursive);
  aTree->EndUpdate();
}

void TZuVirtualTreeUtils::SelectNodes(TVirtualStringTree* aTree, const QList<PVirtualNode>& aNodes) {
  aTree->BeginUpdate();
  aTree->ClearSelection();
  for (PVirtualNode n : aNodes) aTree->SetSelected(n, true);
  aTree->EndUpdate();
}

PVirtualNode TZuVirtualTreeUtils::GetNextSelectedAfterDeletingCurrentlySelected(TVirtualStringTree* aTreeview) {
  // Ask before deleting, while the node still has its neighbours. Of siblings A, B, C, selected B
  // gives C and selected C gives B; an only child gives its parent if that is visible. Several
  // selected nodes give null.
  if (aTreeview->SelectedCount() > 1) return nullptr;
  if (aTreeview->SelectedCount() == 0) return aTreeview->GetFirst();
  PVirtualNode sel = aTreeview->GetFirstSelected();
  if (PVirtualNode n = aTreeview->GetNextSibling(sel)) return n;
  if (PVirtualNode p = aTreeview->GetPreviousSibling(sel)) return p;
  PVirtualNode parent = aTreeview->NodeParent(sel);
  return parent && aTreeview->IsVisible(parent) ? parent : nullptr;
}

int TZuVirtualTreeUtils::SelectAllChildNodes(TVirtualStringTree* aTree, PVirtualNode aParentNode, int aStartIdx,
                                             bool aClearSelectionFirst) {
  // A negative aStartIdx takes all children. With four children and aStartIdx 2 the last two are
  // selected and the result is 2.
  int count = 0;
  aTree->BeginUpdate();
  if (aClearSelectionFirst) aTree->ClearSelection();
  for (PVirtualNode c = aTree->GetFirstChild(aParentNode); c; c = aTree->GetNextSibling(c))
    if (aStartIdx < 0 || c->Index >= aStartIdx) {
      aTree->SetSelected(c, true);
      ++count;
    }
  aTree->EndUpdate();
  return count;
}

int TZuVirtualTreeUtils::GetInsertIndex(PVirtualNode aSiblingNode, TVTNodeAttachMode aNodeAttachMode) {
  // Beside a sibling at index 3, amInsertAfter gives 4; other modes give 3, the sibling's own
  // place.
  return aNodeAttachMode == TVTNodeAttachMode::amInsertAfter ? aSiblingNode->Index + 1 : aSiblingNode->Index;
}

void TZuVirtualTreeUtils::DrawTreeNodeFullBackground(QPainter& TargetCanvas, const QRect& ItemRect,
                                                     const QColor& aBackColor) {
  TargetCanvas.save();
  TargetCanvas.fillRect(ItemRect, QBrush(aBackColor, Qt::SolidPattern));
  TargetCanvas.restore();
}

PVirtualNode TZuVirtualTreeUtils::FindNodeByData(TVirtualStringTree* aTree, const TNodeData& aObj) {
  if (aObj.IsEmpty()) return nullptr;
  aTree->BeginUpdate();
  PVirtualNode found = nullptr;
  for (PVirtualNode n = aTree->GetFirst(); n && !found; n = aTree->GetNext(n))
    if (n->Data == aObj) found = n;
  aTree->EndUpdate();
  return found;
}

void TZuVirtualTreeUtils::ScrollIntoViewAndSelectNode(TVirtualStringTree* aTree, PVirtualNode aNode, bool aCenter) {
  aTree->BeginUpdate();
  // Clearing first leaves aNode as the only selected node; it also gets the focus.
  aTree->ClearSelection();
  aTree->ScrollIntoView(aNode, aCenter, false);
  aTree->SetSelected(aNode, true);
  aTree->SetFocusedNode(aNode);
  aTree->EndUpdate();
}

bool TZuVirtualTreeUtils::SelectFoundNode(TVirtualStringTree* aTree, PVirtualNode aNode, bool aCenter) {
  // Takes the result of a search such as FindNodeByData directly: null leaves the selection as it
  // is.
  if (!aNode) return false;
  ScrollIntoViewAndSelectNode(aTree, aNode, aCenter);
  return true;
}

void TZuVirtualTreeUtils::UpdateAllNodeHeights(TVirtualStringTree* aTree, int aHeight) {
  aTree->BeginUpdate();
  for (PVirtualNode n = aTree->GetFirst(); n; n = aTree->GetNext(n)) aTree->SetNodeHeight(n, aHeight);
  aTree->EndUpdate();
}
