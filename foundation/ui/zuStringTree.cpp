/*
 * Adds node lookup, selection, expansion, zooming, markup text and a highlighted row under the
 * mouse to the string tree. The lookups return a node or nullptr, and the Select methods built on
 * them hand that result to SelectFoundNode, which turns nullptr into false. Changes to many nodes
 * are bracketed by BeginUpdate and EndUpdate. FHotNode ties the mouse code to the painting: mouse
 * moves set it through SetHotNode, DoBeforeItemErase colours its row, and leaving the tree or
 * deleting the node clears it.
 */
#include "zuStringTree.h"

#include "ZuFastRttiUtilsU.h"
#include "ZuHtmlDrawU.h"
#include "ZuModalTextEditorFormU.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TZuStringTree::TZuStringTree(QWidget* parent) : TVirtualStringTree(parent), FSavedChangeDelay(ChangeDelay) {}

// There is one saved handler and one saved delay, so each call must be followed by
// EnableOnChangeEventHandler before the next one; a second call in between would save the cleared
// values.
void TZuStringTree::DisableOnChangeEventHandler() {
  FSavedOnChange = OnChange;
  FSavedChangeDelay = ChangeDelay;
  OnChange = nullptr;
  ChangeDelay = 0;
}

void TZuStringTree::EnableOnChangeEventHandler() {
  OnChange = FSavedOnChange;
  ChangeDelay = FSavedChangeDelay;
}

void TZuStringTree::DisableToggleAnimation() { ExcludeOptions(toAnimatedToggle | toAdvancedAnimatedToggle); }
void TZuStringTree::EnableToggleAnimation() { IncludeOptions(toAnimatedToggle | toAdvancedAnimatedToggle); }

// The walk does not follow the order of selecting, so the highest SelectionOrder decides: of nodes
// with orders 4, 9 and 2 the one with 9 is returned. nullptr when nothing is selected.
PVirtualNode TZuStringTree::GetLastSelectedEx() const {
  PVirtualNode last = nullptr;
  for (PVirtualNode n = GetFirstSelected(); n; n = GetNextSelected(n))
    if (!last || n->SelectionOrder > last->SelectionOrder) last = n;
  return last;
}

// An index counts among the children of one parent, so only that sibling chain is searched. An
// index past the last child gives nullptr.
PVirtualNode TZuStringTree::GetNodeByIndex(PVirtualNode aParent, int aIdx) const {
  if (aIdx < 0) return nullptr;
  for (PVirtualNode c = GetFirstChild(aParent); c; c = GetNextSibling(c))
    if (c->Index == aIdx) return c;
  return nullptr;
}

PVirtualNode TZuStringTree::GetTreeNodeByData(const TNodeData& aObj) {
  return TZuVirtualTreeUtils::FindNodeByData(this, aObj);
}

bool TZuStringTree::SelectNodeByData(const TNodeData& aObj, bool aCenter) {
  return TZuVirtualTreeUtils::SelectFoundNode(this, GetTreeNodeByData(aObj), aCenter);
}

void TZuStringTree::ScrollIntoViewAndSelectNode(PVirtualNode aNode, bool aCenter) {
  TZuVirtualTreeUtils::ScrollIntoViewAndSelectNode(this, aNode, aCenter);
}

void TZuStringTree::UpdateAllNodeHeights(int aHeight) { TZuVirtualTreeUtils::UpdateAllNodeHeights(this, aHeight); }

bool TZuStringTree::SelectTopmostNode() {
  return TZuVirtualTreeUtils::SelectFoundNode(this, GetFirstChild(nullptr), false);
}

bool TZuStringTree::SelectBottommostNode() {
  return TZuVirtualTreeUtils::SelectFoundNode(this, GetLastChild(nullptr), false);
}

// Steps from the first selected node, not from the focused one. With no selection it starts at the
// top; with no visible node after the selected one it returns false. SelectPrevNode mirrors this
// from the bottom.
bool TZuStringTree::SelectNextNode() {
  PVirtualNode sel = GetFirstSelected();
  if (!sel) return SelectTopmostNode();
  return TZuVirtualTreeUtils::SelectFoundNode(this, GetNextVisible(sel), false);
}

bool TZuStringTree::SelectPrevNode() {
  PVirtualNode sel = GetFirstSelected();
  if (!sel) return SelectBottommostNode();
  return TZuVirtualTreeUtils::SelectFoundNode(this, GetPreviousVisible(sel), false);
}

void TZuStringTree::VisitChildNodes(PVirtualNode aParent,
                                    const std::function<void(TZuStringTree*, PVirtualNode)>& aVisitProc,
                                    bool aRecursive) {
  for (PVirtualNode c = GetFirstChild(aParent); c; c = GetNextSibling(c)) {
    // The visitor runs on a node before its children, and the node is used afterwards to reach its
    // children and next sibling, so the visitor must not delete it.
    aVisitProc(this, c);
    if (aRecursive) VisitChildNodes(c, aVisitProc, true);
  }
}

QString TZuStringTree::GetSelectedNodesAsText(const QString& aSeparator, const QString& aLineFeed) const {
  QString result;
  const int columns = Header().Count();
  for (PVirtualNode n = GetFirstSelected(); n; n = GetNextSelected(n)) {
    QStringList cells;
    // A tree without header columns still has text, which is asked for under NoColumn.
    if (columns == 0) cells << Text(n, NoColumn);
    for (int c = 0; c < columns; ++c) cells << Text(n, c);
    // The line feed follows each row, the last one too: two rows of two cells with separator ; and
    // line feed | give a;b|c;d|. Columns come in index order, hidden ones included.
    result += cells.join(aSeparator) + aLineFeed;
  }
  return result;
}

void TZuStringTree::ExpandChildNodes(PVirtualNode aParent, bool aRecursive) {
  BeginUpdate();
  for (PVirtualNode c = GetFirstChild(aParent); c; c = GetNextSibling(c)) {
    SetExpanded(c, true);
    // Each level opens its own update block inside the caller's, so the blocks must stay paired.
    if (aRecursive) ExpandChildNodes(c, true);
  }
  EndUpdate();
}

void TZuStringTree::ExpandChildNodesUpToLevel(PVirtualNode aParent, int aUptoLevel) {
  if (aUptoLevel == -1) {
    FullExpand(aParent);
    return;
  }
  BeginUpdate();
  // Each branch counts its own depth: aParent's children lie at depth 0.
  std::function<void(PVirtualNode, int)> walk = [&](PVirtualNode p, int depth) {
    for (PVirtualNode c = GetFirstChild(p); c; c = GetNextSibling(c)) {
      // Nodes deeper than the limit are collapsed, not left alone: with level 1 the children
      // (depth 0) and grandchildren (depth 1) of aParent are expanded, and everything from depth 2
      // down is collapsed.
      SetExpanded(c, depth <= aUptoLevel);
      if (HasChildren(c)) walk(c, depth + 1);
    }
  };
  walk(aParent, 0);
  EndUpdate();
}

void TZuStringTree::EnableCustomNodeHeight(bool aEnable) {
  if (aEnable)
    IncludeOptions(toVariableNodeHeight);
  else
    ExcludeOptions(toVariableNodeHeight);
}

void TZuStringTree::ReMeasureHeightAllNodes(PVirtualNode aParentNode, bool aRecursive) {
  BeginUpdate();
  std::function<void(PVirtualNode)> walk = [&](PVirtualNode p) {
    for (PVirtualNode c = GetFirstChild(p); c; c = GetNextSibling(c)) {
      ResetNodeHeightMeasured(c);
      if (aRecursive) walk(c);
    }
  };
  walk(aParentNode);
  // Laid out once, after the measured marks are gone, rather than once per node.
  ReLayoutRows();
  EndUpdate();
}

void TZuStringTree::HideTreeviewHeader() { SetHeaderOptions(HeaderOptions() & ~hoVisible); }
void TZuStringTree::ShowTreeviewHeader() { SetHeaderOptions(HeaderOptions() | hoVisible); }
void TZuStringTree::EnsureAllNodesAreInitialized() { ValidateNode(nullptr, true); }

bool TZuStringTree::SelectByCellText(const QString& aCellText, TColumnIndex aColumn, bool aCenter) {
  return TZuVirtualTreeUtils::SelectFoundNode(this, GetTreeNodeByCellText(aCellText, aColumn), aCenter);
}

PVirtualNode TZuStringTree::GetTreeNodeByCellText(const QString& aCellText, TColumnIndex aColumn) {
  // An empty text finds nothing, even where cells are empty. Other texts must match the whole
  // cell, including case.
  if (aCellText.isEmpty()) return nullptr;
  for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
    if (Text(n, aColumn) == aCellText) return n;
  return nullptr;
}

PVirtualNode TZuStringTree::GetTreeNodeByInt64PropValue(const QString& aPropName, qint64 aPropValue) {
  for (PVirtualNode n = GetFirst(); n; n = GetNext(n)) {
    const TNodeData d = n->Data;
    if (TZuObject* z = d.AsZuObject()) {
      // The property is checked for first, so objects of other classes in the same tree are passed
      // over without reading a value they do not have.
      if (TZuFastRttiUtils::HasPublishedProp(z, aPropName) &&
          TZuFastRttiUtils::GetPublishedInt64PropertyValue(z, aPropName, false) == aPropValue)
        return n;
    } else if (QObject* q = d.AsQObject()) {
      const QVariant v = q->property(aPropName.toUtf8().constData());
      bool ok = false;
      // toLongLong gives 0 for text that is no number, so without ok a search for 0 would match
      // such a value. The conversion stands left of ok because it sets it.
      if (v.isValid() && v.toLongLong(&ok) == aPropValue && ok) return n;
    }
  }
  return nullptr;
}

bool TZuStringTree::SelectNodeByInt64PropValue(const QString& aPropName, qint64 aPropValue, bool aCenter) {
  return TZuVirtualTreeUtils::SelectFoundNode(this, GetTreeNodeByInt64PropValue(aPropName, aPropValue), aCenter);
}

void TZuStringTree::ShowHideColumn(TColumnIndex aCol, bool aShow) {
  if (!Header().IsValidColumn(aCol)) return;
  TVirtualTreeColumn& c = Header()[aCol];
  // The options are written straight into the column, so the header has to be told of the change
  // afterwards.
  c.Options = aShow ? (c.Options | coVisible) : (c.Options & ~coVisible);
  Header().Update();
}

void TZuStringTree::ShowColumnsToTheRight(TColumnIndex aCol, bool aShow) {
  Header().BeginUpdate();
  // Starts after aCol, which itself keeps its state; -1 therefore covers all columns.
  for (int i = aCol + 1; i < Header().Count(); ++i) ShowHideColumn(i, aShow);
  Header().EndUpdate();
}

void TZuStringTree::EnsureSelectedNodeInView(bool aScrollNodeToVertCenter) {
  if (PVirtualNode n = GetFirstSelected()) ScrollIntoView(n, aScrollNodeToVertCenter);
}

// Focus and selection are separate states, so a focused node that is not selected gives nullptr.
PVirtualNode TZuStringTree::GetFocusedSelectedNode() const {
  PVirtualNode f = FocusedNode();
  return f && f->Selected ? f : nullptr;
}

bool TZuStringTree::SetSelectedFocusedNode(PVirtualNode aNode, bool aDisableOnChangeEvent) {
  // A node that already has the focus is left as it is, even when it is not selected;
  // SelectOnlyOneNodeIfNotSelected makes up for that case itself.
  if (!aNode || aNode == FocusedNode()) return false;
  if (aDisableOnChangeEvent) DisableOnChangeEventHandler();
  BeginUpdate();
  ClearSelection();
  SetFocusedNode(aNode);
  SetSelected(aNode, true);
  EndUpdate();
  // Restored only after EndUpdate, so that a change reported at the end of the update still finds
  // no handler.
  if (aDisableOnChangeEvent) EnableOnChangeEventHandler();
  return true;
}

// Without an anchor the first node is taken. From the last node the step goes back instead of
// forward, and for the only node in the tree the result is nullptr.
PVirtualNode TZuStringTree::GetNextOrPrevNode(PVirtualNode aAnchorNode) const {
  if (!aAnchorNode) return GetFirst();
  if (PVirtualNode n = GetNext(aAnchorNode)) return n;
  return GetPrevious(aAnchorNode);
}

PVirtualNode TZuStringTree::GetNodeToSelectIfCurrentItemIsDeleted() const {
  return GetNextOrPrevNode(GetFocusedSelectedNode());
}

bool TZuStringTree::SelectHotNode(bool aClearFirst) {
  // The hot node is already the whole selection, so nothing is cleared and selected again.
  if (FHotNode && FHotNode->Selected && SelectedCount() == 1) return true;
  BeginUpdate();
  if (aClearFirst) ClearSelection();
  bool result = false;
  if (FHotNode) {
    SetSelected(FHotNode, true);
    result = true;
  } else {
    ClearSelection();
  }
  EndUpdate();
  return result;
}

QString TZuStringTree::GetSelectedColumnText(TColumnIndex aColNum) const {
  PVirtualNode n = GetFocusedSelectedNode();
  return n ? Text(n, aColNum) : QString();
}

void TZuStringTree::StartEditFocusedNode(TColumnIndex aColumn) { EditNode(FocusedNode(), aColumn); }

void TZuStringTree::SelectOnlyOneNodeIfNotSelected(PVirtualNode aNode, bool aScrollIntoView) {
  // A selected node is left alone only when it is the sole selection; as one of three selected
  // nodes it goes on and ends up alone.
  if (!aNode || (aNode->Selected && SelectedCount() <= 1)) return;
  ClearSelection();
  if (aScrollIntoView) ScrollIntoView(aNode, false);
  SetSelectedFocusedNode(aNode, false);
  if (!aNode->Selected) SetSelected(aNode, true);  // it was focused already
}

// Climbs the Parent links until this tree's root turns up; a node of another tree runs out of
// parents first. The links are read from the node, so it must still exist. The root itself counts
// as contained.
bool TZuStringTree::ContainsNode(PVirtualNode aVtNode) const {
  for (PVirtualNode p = aVtNode; p; p = p->Parent)
    if (p == RootNode()) return true;
  return false;
}

QPoint TZuStringTree::GetCellRectLowerLeft(PVirtualNode aNode, TColumnIndex aColumn, bool aToScreen) const {
  const QRect r = GetDisplayRect(aNode, aColumn, false);
  // One pixel below the cell, unlike QRect::bottom(): top 40 and height 20 give 60, where bottom()
  // would be 59.
  const QPoint p(r.left(), r.top() + r.height());
  return aToScreen ? viewport()->mapToGlobal(p) : p;
}

QPoint TZuStringTree::GetFocusedCellRectLowerLeft(bool aToScreen) const {
  return GetCellRectLowerLeft(FocusedNode(), FocusedColumn(), aToScreen);
}

void TZuStringTree::RealClearAllTreeNodes() {
  BeginUpdate();
  Clear();
  SetRootNodeCount(0);
  EndUpdate();
}

// Appends to aNodeList without emptying it, so a caller that wants only these nodes passes an
// empty list.
void TZuStringTree::GetTopLevelNodes(TZuPVirtualNodeList& aNodeList, bool aSelectedOnly) {
  for (PVirtualNode c = GetFirstChild(nullptr); c; c = GetNextSibling(c))
    if (!aSelectedOnly || c->Selected) aNodeList.append(c);
}

// With several nodes selected this is the data of the first; with none it is an empty TNodeData.
TNodeData TZuStringTree::GetSingleSelectedNodeDataAsObject() const {
  PVirtualNode n = GetFirstSelected();
  return n ? n->Data : TNodeData();
}

bool TZuStringTree::SelectNodeByIndex(int aNodeIndex, PVirtualNode aParentNode, bool aCenter) {
  return TZuVirtualTreeUtils::SelectFoundNode(this, GetNodeByIndex(aParentNode, aNodeIndex), aCenter);
}

void TZuStringTree::SelectAllChild(PVirtualNode aParentNode, bool aClearFirst, bool aRecursive) {
  BeginUpdate();
  if (aClearFirst) ClearSelection();
  std::function<void(PVirtualNode)> walk = [&](PVirtualNode p) {
    for (PVirtualNode c = GetFirstChild(p); c; c = GetNextSibling(c)) {
      // Only nodes below aParentNode are selected, not the parent itself.
      SetSelected(c, true);
      if (aRecursive) walk(c);
    }
  };
  walk(aParentNode);
  EndUpdate();
}

void TZuStringTree::DeSelectNode(PVirtualNode aNode, bool aRecursiveDeselectChild) {
  if (!aNode) return;
  SetSelected(aNode, false);
  if (aRecursiveDeselectChild)
    for (auto& c : aNode->Children) DeSelectNode(c.get(), true);
}

// Tells whether the ancestors leave the node reachable; its own expanded state does not count, and
// nullptr gives false.
bool TZuStringTree::AllParentAreExpanded(PVirtualNode aNode) const {
  if (!aNode) return false;
  for (PVirtualNode p = NodeParent(aNode); p; p = NodeParent(p))
    if (!p->Expanded) return false;
  return true;
}

void TZuStringTree::InvalidateAllNodes() {
  for (PVirtualNode c = GetFirstChild(nullptr); c; c = GetNextSibling(c)) {
    InvalidateNode(c);
    InvalidateChildren(c, true);
  }
}

// Deletes only the first node that carries the object; further nodes with the same data stay.
bool TZuStringTree::DeleteNodeByData(const TNodeData& aObj) {
  PVirtualNode n = GetTreeNodeByData(aObj);
  if (!n) return false;
  DeleteNode(n);
  return true;
}

void TZuStringTree::EnableHotNodeBackgroundColor(const QColor& aBackColor) {
  HotRowBackgroundColor = aBackColor;
  FHotNodePainting = true;
}

bool TZuStringTree::IsTreeUnderMouseCursor() const {
  QWidget* w = QApplication::widgetAt(QCursor::pos());
  // widgetAt returns the innermost widget. Over the rows that is the viewport, not the tree, so
  // both are accepted.
  return w && (w == this || w == viewport());
}

PVirtualNode TZuStringTree::GetFocusedOrSelectedNode() const {
  return FocusedNode() ? FocusedNode() : GetFirstSelected();
}

void TZuStringTree::EnsureFocusedNodeIsSet() {
  if (!FocusedNode())
    if (PVirtualNode n = GetFirstSelected()) SetFocusedNode(n);
}

void TZuStringTree::ZoomIn(int aIncrementPercent) {
  BeginUpdate();
  // Plus 20 percent turns a 10 point font into 12 and a node height of 18 into 22 (21.6 rounded).
  // Small steps can vanish in the rounding: 4 percent leaves 10 points at 10. A negative
  // percentage shrinks.
  const float f = 1.0f + float(aIncrementPercent) / 100.0f;
  QFont font = this->font();
  // A QFont is sized in points or in pixels, and the size not in use reads as -1, so only the one
  // in use is scaled.
  if (font.pointSize() > 0)
    font.setPointSize(int(std::lround(font.pointSize() * f)));
  else if (font.pixelSize() > 0)
    font.setPixelSize(int(std::lround(font.pixelSize() * f)));
  setFont(font);
  SetDefaultNodeHeight(int(std::lround(DefaultNodeHeight() * f)));
  // Existing nodes have heights of their own, so the new default is set on each; heights that
  // differed from one another become equal.
  for (PVirtualNode n = GetFirst(); n; n = GetNext(n)) SetNodeHeight(n, DefaultNodeHeight());
  EndUpdate();
}

// ---- painting and mouse -----------------------------------------------------

void TZuStringTree::DrawTextAsMarkup(QPainter& aPainter, const QString& aText, const QRect& aCellRect) {
  DrawHtmlMarkup(aCellRect, aPainter, aText, true);
}

void TZuStringTree::ShowCellTextInViewer(const THitInfo& aHitInfo) {
  ShowModalTextEditor(Text(aHitInfo.HitNode, aHitInfo.HitColumn));
}

int TZuStringTree::DoTextMeasuring(PVirtualNode aNode, TColumnIndex aColumn, const QString& aText,
                                   const QFont& aFont) const {
  // The test must stay the same as in DoTextDrawing. Otherwise a width would be measured with the
  // tags as plain text while the cell is drawn as markup, or the reverse.
  if (UseMarkupDrawing && !MultiLine(aNode)) return MarkupTextWidth(aFont, aText);
  return TVirtualStringTree::DoTextMeasuring(aNode, aColumn, aText, aFont);
}

void TZuStringTree::DoTextDrawing(QPainter& aPainter, PVirtualNode aNode, TColumnIndex aColumn, const QString& aText,
                                  const QRect& aRect, int aDrawFlags) {
  if (UseMarkupDrawing && !MultiLine(aNode)) {
    DrawTextAsMarkup(aPainter, aText, aRect);
    return;
  }
  TVirtualStringTree::DoTextDrawing(aPainter, aNode, aColumn, aText, aRect, aDrawFlags);
}

void TZuStringTree::DoBeforeItemErase(QPainter& aPainter, PVirtualNode aNode, const QRect& aItemRect, QColor& aColor,
                                      TItemEraseAction& aAction) {
  // The inherited step comes first, so the hot colour replaces whatever colour and action it
  // chose.
  TVirtualStringTree::DoBeforeItemErase(aPainter, aNode, aItemRect, aColor, aAction);
  const TColor hot = QColorToTColor(HotRowBackgroundColor);
  // A colour value of 0 or clNone counts as no hot colour, and the highlight rests while a cell is
  // being edited.
  if (FHotNodePainting && !IsEditing() && hot != 0 && hot != clNone && aNode == FHotNode) {
    TZuVirtualTreeUtils::DrawTreeNodeFullBackground(aPainter, aItemRect, HotRowBackgroundColor);
    aColor = HotRowBackgroundColor;
    aAction = TItemEraseAction::eaColor;
  }
}

int TZuStringTree::ImageTop(const QRect& aCellRect, int aImageHeight) const {
  // INT_MAX marks the offset as not set. Any other value is a fixed distance from the cell's top,
  // whatever the image height: top 40 and offset 3 give 43.
  if (ImageTopOffset == INT_MAX) return TVirtualStringTree::ImageTop(aCellRect, aImageHeight);
  return aCellRect.top() + ImageTopOffset;
}

void TZuStringTree::DoNodeDeleting(PVirtualNode aNode) {
  // Both stored pointers are dropped before the inherited step, so neither outlives the node and
  // later painting or mouse handling does not touch it.
  if (aNode == FHotNode) FHotNode = nullptr;
  if (aNode == FLastHitTestInfo.HitNode) FLastHitTestInfo = THitInfo();
  TVirtualStringTree::DoNodeDeleting(aNode);
}

void TZuStringTree::DoDblClick(const THitInfo& aHit) {
  TVirtualStringTree::DoDblClick(aHit);
  // Hits outside the columns have a negative column and open no viewer.
  if (ShowCellTextOnDblClick && aHit.HitNode && aHit.HitColumn >= 0) ShowCellTextInViewer(aHit);
}

void TZuStringTree::mousePressEvent(QMouseEvent* event) {
  FLastMouseDownButton = event->button();
  FMouseButtonsDown = event->buttons();
  const QPoint p = event->position().toPoint();
  // The button state and hit are stored before the inherited handler runs, so events raised from
  // there already see the values of this press.
  FLastHitTestInfo = GetHitTestInfoAt(p.x(), p.y());
  TVirtualStringTree::mousePressEvent(event);
}

void TZuStringTree::mouseReleaseEvent(QMouseEvent* event) {
  // On release, buttons() no longer holds the button just let go, only those still down.
  FMouseButtonsDown = event->buttons();
  TVirtualStringTree::mouseReleaseEvent(event);
}

void TZuStringTree::SetHotNode(PVirtualNode aNode) {
  if (aNode == FHotNode) return;
  PVirtualNode old = FHotNode;
  // Changed before the callback, so a handler that asks the tree for the hot node gets the new
  // one.
  FHotNode = aNode;
  if (OnHotNodeChanged) OnHotNodeChanged(this, old, aNode);
  if (FHotNodePainting && !IsEditing()) {
    // The old row loses the highlight and the new one gains it, so both need repainting. Either
    // can be nullptr when the mouse enters or leaves the rows.
    InvalidateNode(old);
    InvalidateNode(aNode);
  }
}

void TZuStringTree::mouseMoveEvent(QMouseEvent* event) {
  TVirtualStringTree::mouseMoveEvent(event);
  const QPoint p = event->position().toPoint();
  // Moves that round to the same pixel are dropped, which spares a hit test and keeps the hot node
  // as it is.
  if (p == FLastMousePos) return;
  FLastMousePos = p;
  SetHotNode(GetNodeAt(p.x(), p.y()));
}

void TZuStringTree::leaveEvent(QEvent* event) {
  TVirtualStringTree::leaveEvent(event);
  if (KeepHotNodeWhenLostFocus) return;
  if (viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos()))) return;  // still over the rows
  PVirtualNode old = FHotNode;
  FHotNode = nullptr;
  if (FHotNodePainting) InvalidateNode(old);
}
