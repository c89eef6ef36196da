// The string tree every tree and list of the system stands on: nodes made on
// demand (virtual mode), header columns, per-cell texts, static texts,
// images, fonts, hints and cursors asked from handlers, painting hooks,
// variable row heights, full-row selection, grid lines, triangle buttons,
// hit tests, cell editing, a drop mark, and dragging rows out and file lists
// in. Events are plain assignable handlers, so a caller can take one away
// for a while and put it back.
#pragma once

#include "VirtualTreeColumns.h"
#include "VirtualTreeNodes.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QTreeView>

#include <functional>

class TVirtualTreeModel;
class TVirtualTreeDelegate;
class QMimeData;

enum class TVSTTextType { ttNormal, ttStatic };
enum class TVTImageKind { ikNormal, ikSelected, ikState, ikOverlay };
enum class TVTButtonStyle { bsRectangle, bsTriangle };
enum class TVTDropMode { dmNowhere, dmAbove, dmOnNode, dmBelow };
enum class TVTUpdateState { usBegin, usBeginSynch, usSynch, usEnd, usEndSynch, usUpdate };
enum class TItemEraseAction { eaColor, eaDefault, eaNone };
enum class TVTCellPaintMode { cpmPaint, cpmGetContentMargin };
enum class TSortDirection { sdAscending, sdDescending };

enum TVTOption : unsigned {
  toMultiSelect = 1u << 0,
  toFullRowSelect = 1u << 1,
  toShowButtons = 1u << 2,
  toShowRoot = 1u << 3,
  toShowHorzGridLines = 1u << 4,
  toShowVertGridLines = 1u << 5,
  toVariableNodeHeight = 1u << 6,
  toShowStaticText = 1u << 7,
  toShowDropMark = 1u << 8,
  toEditable = 1u << 9,
  toThemeAware = 1u << 10,
  toAnimatedToggle = 1u << 11,
  toAdvancedAnimatedToggle = 1u << 12,
  toCheckSupport = 1u << 13,
  toGhostedIfUnfocused = 1u << 14,
  toHotTrack = 1u << 15,
  toRightClickSelect = 1u << 16,
};

enum TVTHeaderOption : unsigned {
  hoVisible = 1u << 0,
  hoShowSortGlyphs = 1u << 1,
  hoHeaderClickAutoSort = 1u << 2,
  hoShowHint = 1u << 3,
};

// Where a point lies within a row.
enum THitPosition : unsigned {
  hiNowhere = 0,
  hiOnItem = 1u << 0,
  hiOnItemButton = 1u << 1,
  hiOnItemCheckbox = 1u << 2,
  hiOnNormalIcon = 1u << 3,
  hiOnItemLabel = 1u << 4,
  hiOnItemLeft = 1u << 5,   // blank area before the text
  hiOnItemRight = 1u << 6,  // blank area after the text
  hiOnItemIndent = 1u << 7,
};

struct THitInfo {
  PVirtualNode HitNode = nullptr;
  TColumnIndex HitColumn = NoColumn;
  unsigned HitPositions = hiNowhere;
  bool Has(THitPosition p) const { return (HitPositions & p) != 0; }
};

// The font a cell's text is drawn with; handlers may change any part.
struct TVTCellFont {
  QFont Font;
  QColor Color;
};

struct THeaderClickInfo {
  TColumnIndex Column = NoColumn;
  Qt::MouseButton Button = Qt::LeftButton;
};

// Where a cell's parts lie, in viewport coordinates.
struct TVTCellLayout {
  QRect Cell;
  QRect Button;    // empty when the cell shows no button
  QRect CheckBox;  // empty without a check box
  QRect Image;     // empty without an image
  QRect Text;      // the space the text may take
  int TextWidth = 0;  // the width the normal text takes
  QString CellText;   // the normal text
  TVTCellFont Font;   // and its font
  int ImageIndex = -1;
  bool Ghosted = false;
  TVTImageList* Images = nullptr;
};

class TVirtualStringTree : public QTreeView {
  Q_OBJECT
public:
  explicit TVirtualStringTree(QWidget* parent = nullptr);
  ~TVirtualStringTree() override;

  // ---- events -------------------------------------------------------------
  using TSender = TVirtualStringTree*;
  std::function<void(TSender, PVirtualNode aParent, PVirtualNode aNode, TVirtualNodeInitStates&)> OnInitNode;
  std::function<void(TSender, PVirtualNode aNode, int& aChildCount)> OnInitChildren;
  std::function<void(TSender, PVirtualNode aNode)> OnFreeNode;
  std::function<void(TSender, PVirtualNode, TColumnIndex, TVSTTextType, QString&)> OnGetText;
  std::function<void(TSender, TVTCellFont&, PVirtualNode, TColumnIndex, TVSTTextType)> OnPaintText;
  std::function<void(TSender, PVirtualNode, TVTImageKind, TColumnIndex, bool& aGhosted, int& aIndex,
                     TVTImageList*& aImages)> OnGetImageIndex;
  std::function<void(TSender, PVirtualNode, TColumnIndex, QString& aHint)> OnGetHint;
  std::function<void(TSender, PVirtualNode, TColumnIndex, Qt::CursorShape&)> OnGetCursor;
  std::function<void(TSender, QPainter&, PVirtualNode, const QRect& aItemRect, QColor& aItemColor,
                     TItemEraseAction&)> OnBeforeItemErase;
  std::function<void(TSender, QPainter&, PVirtualNode, TColumnIndex, TVTCellPaintMode, const QRect& aCellRect,
                     QRect& aContentRect)> OnBeforeCellPaint;
  std::function<void(TSender, QPainter&, PVirtualNode, TColumnIndex, const QRect& aCellRect)> OnAfterCellPaint;
  std::function<void(TSender, QPainter&, PVirtualNode, const QRect& aItemRect)> OnAfterItemPaint;
  std::function<void(TSender, QPainter&, PVirtualNode, TColumnIndex, const QString&, const QRect&,
                     bool& aDefaultDraw)> OnDrawText;
  std::function<void(TSender, PVirtualNode)> OnChange;
  std::function<void(TSender, PVirtualNode, TColumnIndex)> OnFocusChanged;
  std::function<void(TSender, PVirtualNode)> OnExpanded;
  std::function<void(TSender, PVirtualNode)> OnCollapsed;
  std::function<void(TSender, PVirtualNode)> OnChecked;
  std::function<void(TSender, const THeaderClickInfo&)> OnHeaderClick;
  std::function<int(TSender, PVirtualNode, PVirtualNode, TColumnIndex)> OnCompareNodes;
  std::function<void(TSender, const THitInfo&)> OnNodeClick;
  std::function<void(TSender, const THitInfo&)> OnNodeDblClick;
  std::function<void(TSender, PVirtualNode, TColumnIndex, bool& aAllowed)> OnEditing;
  std::function<void(TSender, PVirtualNode, TColumnIndex, const QString&)> OnNewText;
  std::function<void(TSender, TVTUpdateState)> OnUpdating;
  // Dragging rows out: asked whether the node may be dragged; the data
  // handler fills the drag's data (nothing is dragged when it leaves it empty).
  std::function<void(TSender, PVirtualNode, TColumnIndex, bool& aAllowed)> OnDragAllowed;
  std::function<void(TSender, const QList<PVirtualNode>&, QMimeData&)> OnGetDragData;
  // Dropping: asked while something is dragged over a node (aAccept starts
  // true for file lists and for rows of this tree); told the drop.
  std::function<void(TSender, const QMimeData&, PVirtualNode, TVTDropMode, bool& aAccept)> OnDragOver;
  std::function<void(TSender, const QMimeData&, PVirtualNode, TVTDropMode, Qt::DropAction)> OnDragDrop;
  // A list of files was dropped (a shorthand the callers of OnDragDrop use).
  std::function<void(TSender, const QStringList&, PVirtualNode, TVTDropMode)> OnDropFiles;

  // ---- nodes --------------------------------------------------------------
  PVirtualNode RootNode() const;
  int RootNodeCount() const;
  void SetRootNodeCount(int aCount);
  void SetChildCount(PVirtualNode aNode, int aCount);
  int ChildCount(PVirtualNode aNode) const;
  int TotalCount() const;
  PVirtualNode AddChild(PVirtualNode aParent, const TNodeData& aData = {});
  PVirtualNode InsertNode(PVirtualNode aTarget, TVTNodeAttachMode aMode, const TNodeData& aData = {});
  void DeleteNode(PVirtualNode aNode);
  void DeleteChildren(PVirtualNode aNode);
  void Clear();
  void MoveTo(PVirtualNode aNode, PVirtualNode aTarget, TVTNodeAttachMode aMode);
  // Initialises the node again (and its subtree when asked).
  void ReinitNode(PVirtualNode aNode, bool aRecursive);
  void ReinitChildren(PVirtualNode aNode, bool aRecursive);
  void ValidateNode(PVirtualNode aNode, bool aRecursive);
  TNodeData GetNodeData(PVirtualNode aNode) const { return aNode ? aNode->Data : TNodeData(); }
  void SetNodeData(PVirtualNode aNode, const TNodeData& aData);
  bool HasChildren(PVirtualNode aNode) const;
  void SetHasChildren(PVirtualNode aNode, bool aHas);

  PVirtualNode GetFirst() const;
  PVirtualNode GetLast() const;
  PVirtualNode GetNext(PVirtualNode aNode) const;
  PVirtualNode GetPrevious(PVirtualNode aNode) const;
  PVirtualNode GetFirstChild(PVirtualNode aNode) const;
  PVirtualNode GetLastChild(PVirtualNode aNode) const;
  PVirtualNode GetNextSibling(PVirtualNode aNode) const;
  PVirtualNode GetPreviousSibling(PVirtualNode aNode) const;
  PVirtualNode GetFirstVisible() const;
  PVirtualNode GetLastVisible() const;
  PVirtualNode GetNextVisible(PVirtualNode aNode) const;
  PVirtualNode GetPreviousVisible(PVirtualNode aNode) const;
  // Shown: not hidden, and every ancestor expanded and not hidden.
  bool IsVisible(PVirtualNode aNode) const;
  // Hides the node with its subtree, or shows it again (VST's IsVisible[]).
  void SetVisible(PVirtualNode aNode, bool aVisible);
  int GetNodeLevel(PVirtualNode aNode) const;
  bool IsAncestorOf(PVirtualNode aAncestor, PVirtualNode aNode) const;
  PVirtualNode NodeParent(PVirtualNode aNode) const;

  // ---- states -------------------------------------------------------------
  bool Expanded(PVirtualNode aNode) const { return aNode && aNode->Expanded; }
  void SetExpanded(PVirtualNode aNode, bool aExpanded);
  void ToggleNode(PVirtualNode aNode) { SetExpanded(aNode, !Expanded(aNode)); }
  void FullExpand(PVirtualNode aNode = nullptr);
  void FullCollapse(PVirtualNode aNode = nullptr);
  bool Selected(PVirtualNode aNode) const { return aNode && aNode->Selected; }
  void SetSelected(PVirtualNode aNode, bool aSelected);
  void ClearSelection();
  void SelectAll(bool aVisibleOnly);
  int SelectedCount() const { return FSelectedCount; }
  PVirtualNode GetFirstSelected() const;
  PVirtualNode GetNextSelected(PVirtualNode aNode) const;
  QList<PVirtualNode> GetSelectedNodes() const;
  PVirtualNode FocusedNode() const { return FFocusedNode; }
  void SetFocusedNode(PVirtualNode aNode);
  TColumnIndex FocusedColumn() const { return FFocusedColumn; }
  void SetFocusedColumn(TColumnIndex aColumn) { FFocusedColumn = aColumn; }
  int NodeHeight(PVirtualNode aNode) const { return aNode ? aNode->Height : 0; }
  void SetNodeHeight(PVirtualNode aNode, int aHeight);
  bool MultiLine(PVirtualNode aNode) const { return aNode && aNode->MultiLine; }
  void SetMultiLine(PVirtualNode aNode, bool aMultiLine);
  TCheckState CheckState(PVirtualNode aNode) const;
  void SetCheckState(PVirtualNode aNode, TCheckState aState);
  void SetCheckType(PVirtualNode aNode, TCheckType aType);
  // Clears the measured state of a node's height (see OnMeasureItem).
  std::function<void(TSender, QPainter*, PVirtualNode, int& aNodeHeight)> OnMeasureItem;
  void ResetNodeHeightMeasured(PVirtualNode aNode) { if (aNode) aNode->HeightMeasured = false; }

  // ---- texts --------------------------------------------------------------
  QString Text(PVirtualNode aNode, TColumnIndex aColumn, TVSTTextType aType = TVSTTextType::ttNormal) const;

  // ---- look ---------------------------------------------------------------
  unsigned TreeOptions() const { return FOptions; }
  void SetTreeOptions(unsigned aOptions);
  void IncludeOptions(unsigned aOptions) { SetTreeOptions(FOptions | aOptions); }
  void ExcludeOptions(unsigned aOptions) { SetTreeOptions(FOptions & ~aOptions); }
  unsigned HeaderOptions() const { return FHeaderOptions; }
  void SetHeaderOptions(unsigned aOptions);
  TVirtualTreeColumns& Header() { return FColumns; }
  const TVirtualTreeColumns& Header() const { return FColumns; }
  int DefaultNodeHeight() const;
  void SetDefaultNodeHeight(int aHeight);
  int TreeIndent() const { return FIndent; }
  void SetTreeIndent(int aIndent);
  int Margin = 4;
  int TextMargin = 4;
  TVTButtonStyle ButtonStyle = TVTButtonStyle::bsRectangle;
  TVTImageList* Images = nullptr;
  QColor FocusedSelectionColor{0x33, 0x99, 0xFF};
  QColor UnfocusedSelectionColor{0xE0, 0xE0, 0xE0};
  QColor SelectionTextColor{Qt::white};
  QColor UnfocusedSelectionTextColor{Qt::black};
  QColor GridLineColor{0xD4, 0xD5, 0xD6};
  QColor TreeLineColor{0xD4, 0xD5, 0xD6};
  QColor DropMarkColor{0x00, 0x78, 0xD7};
  QColor StaticTextColor{Qt::gray};
  int ChangeDelay = 0;  // kept for callers; changes are told at once
  TColumnIndex SortColumn = NoColumn;
  TSortDirection SortDirection = TSortDirection::sdAscending;
  void Sort(PVirtualNode aNode, TColumnIndex aColumn, TSortDirection aDirection, bool aRecursive = false);

  // ---- updates, scrolling, repainting -------------------------------------
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  int OffsetY() const;
  void SetOffsetY(int aOffset);
  int OffsetX() const;
  // Scrolls the node into view (centred when asked); false when it cannot be shown.
  bool ScrollIntoView(PVirtualNode aNode, bool aCenter, bool aHorizontally = false);
  // Lays the rows out again (heights measured anew, see OnMeasureItem).
  void ReLayoutRows() { StructureChanged(); }
  void InvalidateNode(PVirtualNode aNode);
  void InvalidateChildren(PVirtualNode aNode, bool aRecursive);
  void Invalidate();

  // ---- geometry and hit tests ---------------------------------------------
  // The node's row, or one cell of it, in viewport coordinates; with
  // aTextOnly the space its text takes. Empty when the node is not shown.
  QRect GetDisplayRect(PVirtualNode aNode, TColumnIndex aColumn, bool aTextOnly) const;
  THitInfo GetHitTestInfoAt(int aX, int aY) const;
  PVirtualNode GetNodeAt(int aX, int aY) const;
  TColumnIndex ColumnAt(int aX) const;
  TVTCellLayout CellLayout(PVirtualNode aNode, TColumnIndex aColumn) const;

  // ---- editing ------------------------------------------------------------
  bool EditNode(PVirtualNode aNode, TColumnIndex aColumn);
  bool IsEditing() const;
  void CancelEditNode();
  void EndEditNode();

  // ---- dragging and dropping ----------------------------------------------
  PVirtualNode DropTargetNode() const { return FDropTargetNode; }
  TVTDropMode DropMode() const { return FDropMode; }
  void SetDropTarget(PVirtualNode aNode, TVTDropMode aMode);
  bool IsDragging() const { return FDragging; }
  // The drop mode the point would give over its node (above the upper
  // quarter, below the lower quarter, on it between).
  TVTDropMode DropModeAt(const QPoint& aViewportPos) const;

  // The node the tree paints and hit-tests with; for the model and delegate.
  TVirtualTreeModel* Model() const { return FModel; }
  TVirtualNodeStore& Nodes() const { return *FNodes; }
  // The column a model column stands for, and back.
  TColumnIndex TreeColumn(int aModelColumn) const;
  int ModelColumn(TColumnIndex aColumn) const;
  // The column with the expand buttons and indentation.
  TColumnIndex MainColumn() const;

  // Painting steps subclasses refine.
  virtual void DoGetText(PVirtualNode aNode, TColumnIndex aColumn, TVSTTextType aType, QString& aText) const;
  virtual void DoPaintText(TVTCellFont& aFont, PVirtualNode aNode, TColumnIndex aColumn, TVSTTextType aType) const;
  // The width the normal text of a cell takes when drawn with the font.
  virtual int DoTextMeasuring(PVirtualNode aNode, TColumnIndex aColumn, const QString& aText,
                              const QFont& aFont) const;
  // Draws the normal text of a cell into aRect with Qt text flags.
  virtual void DoTextDrawing(QPainter& aPainter, PVirtualNode aNode, TColumnIndex aColumn, const QString& aText,
                             const QRect& aRect, int aDrawFlags);
  virtual void DoBeforeItemErase(QPainter& aPainter, PVirtualNode aNode, const QRect& aItemRect, QColor& aColor,
                                 TItemEraseAction& aAction);
  virtual void DoBeforeCellPaint(QPainter& aPainter, PVirtualNode aNode, TColumnIndex aColumn,
                                 const QRect& aCellRect, QRect& aContentRect);
  virtual void DoAfterCellPaint(QPainter& aPainter, PVirtualNode aNode, TColumnIndex aColumn, const QRect& aCellRect);
  // Where the expand button's top lies in the row (centred by default).
  virtual int ExpandButtonTop(const QRect& aRowRect, int aButtonSize) const;
  // Where a node image's top lies in its cell (centred by default).
  virtual int ImageTop(const QRect& aCellRect, int aImageHeight) const;
  // The hint shown for a cell; the tree's own hint handler by default.
  virtual QString DoGetHint(PVirtualNode aNode, TColumnIndex aColumn) const;
  virtual void DoNodeDeleting(PVirtualNode aNode);
  virtual void DoDblClick(const THitInfo& aHit);

protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  friend class TVirtualTreeModel;
  friend class TVirtualTreeDelegate;
  void ApplyColumns();
  void ApplyHeaderSections();
  void FitAutoSizeColumn();
  void StructureChanged();
  void FlushStructure();
  void RebuildRows();
  void SyncCurrentIndex();
  void SelectionChanged(PVirtualNode aNode);
  void PaintRow(QPainter& aPainter, PVirtualNode aNode, const QRect& aRowRect);
  void PaintButton(QPainter& aPainter, PVirtualNode aNode, const QRect& aButtonRect) const;
  void ClickSelect(PVirtualNode aNode, Qt::KeyboardModifiers aModifiers);
  bool AcceptsDrag(const QMimeData* aData, PVirtualNode aNode, TVTDropMode aMode);
  QRect RowRect(PVirtualNode aNode) const;
  int ButtonSize() const;

  std::unique_ptr<TVirtualNodeStore> FNodes;
  TVirtualTreeModel* FModel = nullptr;
  TVirtualTreeDelegate* FDelegate = nullptr;
  TVirtualTreeColumns FColumns;
  unsigned FOptions = toShowButtons | toShowRoot | toFullRowSelect | toThemeAware | toShowStaticText |
                      toShowDropMark | toCheckSupport;
  unsigned FHeaderOptions = 0;
  int FIndent = 18;
  int FUpdateCount = 0;
  bool FStructurePending = false;
  int FSelectedCount = 0;
  quint64 FSelectionCounter = 0;
  PVirtualNode FFocusedNode = nullptr;
  TColumnIndex FFocusedColumn = NoColumn;
  PVirtualNode FDropTargetNode = nullptr;
  TVTDropMode FDropMode = TVTDropMode::dmNowhere;
  bool FDragging = false;
  bool FSettingCurrent = false;
  bool FKeyNavigating = false;
  PVirtualNode FEditNode = nullptr;
  QPointer<QWidget> FEditor;
  int FBatchDepth = 0;
  bool FApplyingColumns = false;
  PVirtualNode FPressNode = nullptr;  // the node a left press started a drag on
  QPoint FPressPos;
};
