// A general list and tree control: a hot (mouse-over) row, the button and
// hit-test of the last mouse press, selection helpers, conditional row
// colours, markup cell text and a cell-text viewer on double-click.
#pragma once

#include "VirtualStringTree.h"
#include "ZuVirtualTreeUtils.h"

#include <climits>
#include <functional>

using TVTHotNodeChangeEvent = std::function<void(TVirtualStringTree* Sender, PVirtualNode OldNode, PVirtualNode NewNode)>;

class TZuStringTree : public TVirtualStringTree, public ISupportZuTreeRowColorConditionList {
  Q_OBJECT
public:
  explicit TZuStringTree(QWidget* parent = nullptr);

  TVTHotNodeChangeEvent OnHotNodeChanged;
  QColor HotRowBackgroundColor{Qt::black};
  bool KeepHotNodeWhenLostFocus = false;
  bool UseMarkupDrawing = false;
  bool ShowCellTextOnDblClick = false;
  // Node images sit this far below the cell top; INT_MAX leaves them centred.
  int ImageTopOffset = INT_MAX;
  PVirtualNode HotNode() const { return FHotNode; }
  Qt::MouseButton FLastMouseDownButton = Qt::LeftButton;
  THitInfo FLastHitTestInfo;

  void DisableOnChangeEventHandler();
  void EnableOnChangeEventHandler();
  void DisableToggleAnimation();
  void EnableToggleAnimation();
  PVirtualNode GetLastSelectedEx() const;
  PVirtualNode GetNodeByIndex(PVirtualNode aParent, int aIdx) const;
  virtual PVirtualNode GetTreeNodeByData(const TNodeData& aObj);
  virtual bool SelectNodeByData(const TNodeData& aObj, bool aCenter);
  void ScrollIntoViewAndSelectNode(PVirtualNode aNode, bool aCenter);
  void UpdateAllNodeHeights(int aHeight);
  bool SelectTopmostNode();
  bool SelectBottommostNode();
  bool SelectNextNode();
  bool SelectPrevNode();
  // Pre-order: each child, then (when recursive) its children.
  void VisitChildNodes(PVirtualNode aParent, const std::function<void(TZuStringTree*, PVirtualNode)>& aVisitProc,
                       bool aRecursive);
  QString GetSelectedNodesAsText(const QString& aSeparator, const QString& aLineFeed) const;
  void ExpandChildNodes(PVirtualNode aParent, bool aRecursive);
  // -1 expands everything below aParent. Otherwise, counting aParent's
  // children as depth 0 in every branch, a node of depth d is expanded when
  // d <= aUptoLevel and collapsed when deeper.
  void ExpandChildNodesUpToLevel(PVirtualNode aParent, int aUptoLevel);
  void EnableCustomNodeHeight(bool aEnable);
  void ReMeasureHeightAllNodes(PVirtualNode aParentNode, bool aRecursive);
  void HideTreeviewHeader();
  void ShowTreeviewHeader();
  void EnsureAllNodesAreInitialized();
  virtual bool SelectByCellText(const QString& aCellText, TColumnIndex aColumn, bool aCenter);
  virtual PVirtualNode GetTreeNodeByCellText(const QString& aCellText, TColumnIndex aColumn);
  // The first node whose object's integer property (a field-table field or a
  // Qt property) equals the value; nodes without data, or whose object has
  // no such property, are skipped.
  virtual PVirtualNode GetTreeNodeByInt64PropValue(const QString& aPropName, qint64 aPropValue);
  virtual bool SelectNodeByInt64PropValue(const QString& aPropName, qint64 aPropValue, bool aCenter);
  void ShowHideColumn(TColumnIndex aCol, bool aShow);
  void ShowColumnsToTheRight(TColumnIndex aCol, bool aShow);
  void EnsureSelectedNodeInView(bool aScrollNodeToVertCenter);
  PVirtualNode GetFocusedSelectedNode() const;
  bool SetSelectedFocusedNode(PVirtualNode aNode, bool aDisableOnChangeEvent);
  PVirtualNode GetNextOrPrevNode(PVirtualNode aAnchorNode) const;
  PVirtualNode GetNodeToSelectIfCurrentItemIsDeleted() const;
  bool SelectHotNode(bool aClearFirst);
  QString GetSelectedColumnText(TColumnIndex aColNum) const;
  void StartEditFocusedNode(TColumnIndex aColumn);
  bool LastMouseDownWasOnCheckbox() const { return FLastHitTestInfo.Has(hiOnItemCheckbox); }
  bool LastMouseDownWasOnCellText() const { return FLastHitTestInfo.Has(hiOnItemLabel); }
  bool LastMouseDownWasOnCellBlankArea() const {
    return FLastHitTestInfo.Has(hiOnItemLeft) || FLastHitTestInfo.Has(hiOnItemRight);
  }
  bool LastMouseDownWasOnIcon() const { return FLastHitTestInfo.Has(hiOnNormalIcon); }
  bool LastMouseDownWasOnExpandButton() const { return FLastHitTestInfo.Has(hiOnItemButton); }
  bool IsAnyMouseButtonDown() const { return FMouseButtonsDown != Qt::NoButton; }
  void SelectOnlyOneNodeIfNotSelected(PVirtualNode aNode, bool aScrollIntoView);
  bool ContainsNode(PVirtualNode aVtNode) const;
  QPoint GetCellRectLowerLeft(PVirtualNode aNode, TColumnIndex aColumn, bool aToScreen) const;
  QPoint GetFocusedCellRectLowerLeft(bool aToScreen) const;
  bool IsEditingCellOrAboutToEditCell() const { return IsEditing(); }
  void RealClearAllTreeNodes();
  void GetTopLevelNodes(TZuPVirtualNodeList& aNodeList, bool aSelectedOnly);
  TNodeData GetSingleSelectedNodeDataAsObject() const;
  virtual bool SelectNodeByIndex(int aNodeIndex, PVirtualNode aParentNode, bool aCenter);
  void SelectAllChild(PVirtualNode aParentNode, bool aClearFirst, bool aRecursive);
  void DeSelectNode(PVirtualNode aNode, bool aRecursiveDeselectChild);
  bool AllParentAreExpanded(PVirtualNode aNode) const;
  bool IsTopLevel(PVirtualNode aNode) const { return GetNodeLevel(aNode) == 0; }
  void InvalidateAllNodes();
  virtual bool DeleteNodeByData(const TNodeData& aObj);
  void EnableHotNodeBackgroundColor(const QColor& aBackColor);
  bool IsTreeUnderMouseCursor() const;
  PVirtualNode GetFocusedOrSelectedNode() const;
  void EnsureFocusedNodeIsSet();
  void ZoomIn(int aIncrementPercent);
  TZuTreeRowColorConditionList& GetRowBackgroundConditionList() override { return FRowColorConditions; }

  // Draws a cell text through the markup drawer.
  virtual void DrawTextAsMarkup(QPainter& aPainter, const QString& aText, const QRect& aCellRect);
  // Opens the text of the hit cell in the modal text viewer.
  virtual void ShowCellTextInViewer(const THitInfo& aHitInfo);

  int DoTextMeasuring(PVirtualNode aNode, TColumnIndex aColumn, const QString& aText,
                      const QFont& aFont) const override;
  void DoTextDrawing(QPainter& aPainter, PVirtualNode aNode, TColumnIndex aColumn, const QString& aText,
                     const QRect& aRect, int aDrawFlags) override;
  void DoBeforeItemErase(QPainter& aPainter, PVirtualNode aNode, const QRect& aItemRect, QColor& aColor,
                         TItemEraseAction& aAction) override;
  int ImageTop(const QRect& aCellRect, int aImageHeight) const override;
  void DoNodeDeleting(PVirtualNode aNode) override;
  void DoDblClick(const THitInfo& aHit) override;

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  void SetHotNode(PVirtualNode aNode);

  std::function<void(TVirtualStringTree*, PVirtualNode)> FSavedOnChange;
  int FSavedChangeDelay = 0;
  TZuTreeRowColorConditionList FRowColorConditions;
  bool FHotNodePainting = true;
  PVirtualNode FHotNode = nullptr;
  QPoint FLastMousePos{0, 0};
  Qt::MouseButtons FMouseButtonsDown = Qt::NoButton;
};
