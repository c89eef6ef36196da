// Helpers usable on any tree: comparers and a before-cell-paint handler to
// assign, selection, list, parent, insert-index and sort helpers, and a list
// of node handles with the operations callers do on such lists.
#pragma once

#include "VirtualStringTree.h"
#include "ZuHtmlDrawU.h"

#include <QList>
#include <QPainter>

#include <functional>

// A row colour: rows whose text in the column equals the value exactly get
// the background colour.
struct TZuTreeRowColorCondition {
  TColumnIndex ConditionColumn = 0;
  QString ConditionValue;
  QColor BgColor;
};
using TZuTreeRowColorConditionList = QList<TZuTreeRowColorCondition>;

// A tree that offers row-colour conditions to EventHandler_BeforeCellPaint.
class ISupportZuTreeRowColorConditionList {
public:
  virtual ~ISupportZuTreeRowColorConditionList() = default;
  virtual TZuTreeRowColorConditionList& GetRowBackgroundConditionList() = 0;
};

class TZuPVirtualNodeList : public QList<PVirtualNode> {
public:
  using QList<PVirtualNode>::QList;

  // Removes the node and returns it; nullptr when it is not listed.
  PVirtualNode Extract(PVirtualNode aNode);
  PVirtualNode Items(int aIndex) const { return at(aIndex); }
  void SetItems(int aIndex, PVirtualNode aNode) { (*this)[aIndex] = aNode; }
  bool ContainsNode(PVirtualNode aNode) const { return contains(aNode); }
  // -1 for nil or a node already listed, else the new index.
  int AddIfNotDuplicated(PVirtualNode aNode);
  void AddNodes(const QList<PVirtualNode>& aNodes);
  // Removes every node that has another listed node as an ancestor.
  void ExcludeAllChildNodes(PVirtualNode aTreeRootNode);
  // Removes every node whose parent is not aParent; how many went (0 for nil).
  int RemoveNodesIfParentIsNot(PVirtualNode aParent);
  // The node with the smallest / largest sibling index (the first on ties).
  PVirtualNode GetTopMostNode() const;
  PVirtualNode GetBottomMostNode() const;
  // Moves the nodes in list order to the target; with insert-after each
  // moved node becomes the target of the next, so their order stays.
  void MoveNodes(TVirtualStringTree* aTree, PVirtualNode aTarget, TVTNodeAttachMode aMode, bool aEnsureInView,
                 bool aChildrenOnly);
  void SortByIndex(bool aAsc);
  bool IsEmpty() const { return isEmpty(); }
};

enum class TZuNodeVisitOrder { nvoPreOrder, nvoInOrder, nvoPostOrder };

class TZuVirtualTreeUtils {
public:
  using TVisitProc = std::function<bool(TVirtualStringTree*, PVirtualNode)>;

  static void EnableTriangleToggleButton(TVirtualStringTree* aTreeV);
  static void EnableHeaderClickSorting(TVirtualStringTree* aTreeV);
  static int EventHandler_CompareNodesAsText(TVirtualStringTree* Sender, PVirtualNode Node1, PVirtualNode Node2,
                                             TColumnIndex Column);
  static int EventHandler_CompareNodes_SortByString(TVirtualStringTree* Sender, PVirtualNode Node1,
                                                    PVirtualNode Node2, TColumnIndex Column);
  static int EventHandler_CompareNodes_SortByFileName(TVirtualStringTree* Sender, PVirtualNode Node1,
                                                      PVirtualNode Node2, TColumnIndex Column);
  // File names in the shell's order: runs of digits compare by value, the
  // rest without regard to case.
  static int CompareFileNames(const QString& a, const QString& b);
  // Fills the cell with the colour of each matching row-colour condition of
  // a tree that offers them, in list order.
  static void EventHandler_BeforeCellPaint(TVirtualStringTree* Sender, QPainter& TargetCanvas, PVirtualNode Node,
                                           TColumnIndex Column, TVTCellPaintMode CellPaintMode,
                                           const QRect& CellRect, QRect& ContentRect);

  static int GetAllSelectedNodes(TVirtualStringTree* aTree, TZuPVirtualNodeList& aNodeList,
                                 bool aIncludeChildNodesIfParentIsSelected);
  // Post-order: every node below aParent once, children before their
  // parent, then aParent itself (when it is a node). A false answer ends the
  // whole walk. Other orders do nothing.
  static void VisitChildNodes(TVirtualStringTree* aTreeView, PVirtualNode aParent, TZuNodeVisitOrder aOrder,
                              const TVisitProc& aProc);
  static void AddChildNodesToList(TVirtualStringTree* aTree, PVirtualNode aParentNode,
                                  TZuPVirtualNodeList& aDestNodeList, bool aRecursive);
  static void AddChildNodesOfMultiParentToList(TVirtualStringTree* aTree, const QList<PVirtualNode>& aParents,
                                               TZuPVirtualNodeList& aDestNodeList, bool aRecursive);
  static bool IsParentNodeOf(PVirtualNode aTreeRootNode, PVirtualNode aPossibleParent, PVirtualNode aPossibleChild);
  // Whether any listed node is an ancestor of the child.
  static bool IsParentNodeOfAny(PVirtualNode aTreeRootNode, const QList<PVirtualNode>& aPossibleParents,
                                PVirtualNode aPossibleChild);
  // Whether any listed node lies below the parent.
  static bool IsChildNodeOfAny(PVirtualNode aTreeRootNode, PVirtualNode aPossibleParent,
                               const QList<PVirtualNode>& aPossibleChildren);
  static void SortNode(TVirtualStringTree* aTree, PVirtualNode aParentNode, TColumnIndex aColIdx, bool aRecursive,
                       TSortDirection aSortDir);
  static void SelectNodes(TVirtualStringTree* aTree, const QList<PVirtualNode>& aNodes);
  static PVirtualNode GetNextSelectedAfterDeletingCurrentlySelected(TVirtualStringTree* aTreeview);
  static int SelectAllChildNodes(TVirtualStringTree* aTree, PVirtualNode aParentNode, int aStartIdx,
                                 bool aClearSelectionFirst);
  static int GetInsertIndex(PVirtualNode aSiblingNode, TVTNodeAttachMode aNodeAttachMode);
  static void DrawTreeNodeFullBackground(QPainter& TargetCanvas, const QRect& ItemRect, const QColor& aBackColor);

  // What both string trees of the system offer: the node of an object (the
  // first in tree order), and selecting a node alone.
  static PVirtualNode FindNodeByData(TVirtualStringTree* aTree, const TNodeData& aObj);
  static void ScrollIntoViewAndSelectNode(TVirtualStringTree* aTree, PVirtualNode aNode, bool aCenter);
  // ScrollIntoViewAndSelectNode for a node that was looked for: false when
  // none was found.
  static bool SelectFoundNode(TVirtualStringTree* aTree, PVirtualNode aNode, bool aCenter);
  static void UpdateAllNodeHeights(TVirtualStringTree* aTree, int aHeight);
};
