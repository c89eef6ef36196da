// The tree's answers to the mouse, the keyboard, cell editing and drag and
// drop.
#include "VirtualStringTree.h"

#include "VirtualTreeDelegate.h"
#include "VirtualTreeModel.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

// Selection is changed here and then focus is moved, for both mouse presses and keyboard moves.
// Ctrl is tested before Shift, so Ctrl+Shift toggles one node. A Shift range runs from the focused
// node and adds to the selection without clearing it. With focus on row 5, a Shift click on row 2
// selects rows 2 to 5.
void TVirtualStringTree::ClickSelect(PVirtualNode aNode, Qt::KeyboardModifiers aModifiers) {
  if (!aNode) return;
  const bool multi = FOptions & toMultiSelect;
  if (multi && (aModifiers & Qt::ControlModifier)) {
    SetSelected(aNode, !aNode->Selected);
  } else if (multi && (aModifiers & Qt::ShiftModifier) && FFocusedNode && FFocusedNode->FlatRow >= 0 &&
             aNode->FlatRow >= 0) {
    // The clicked node may lie above or below the focused one, so the two rows are sorted before
    // the loop.
    const int a = std::min(FFocusedNode->FlatRow, aNode->FlatRow);
    const int b = std::max(FFocusedNode->FlatRow, aNode->FlatRow);
    for (int r = a; r <= b; ++r) SetSelected(FModel->NodeAt(r), true);
  } else if (!(aNode->Selected && FSelectedCount == 1)) {
    // Reached unless the node is already the sole selected one. Skipping that case avoids
    // deselecting and reselecting it.
    ClearSelection();
    SetSelected(aNode, true);
  }
  // Focus moves last because the Shift branch needs the old focused node as its range start.
  SetFocusedNode(aNode);
}

// Runs inside the base call made by keyPressEvent, which is how a move by an arrow or page key
// turns into a selection.
void TVirtualStringTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // Only keyboard moves select: the view also moves its current row by
  // itself (on focus, on resets), which must not change the selection.
  if (FSettingCurrent || !FKeyNavigating) return;
  PVirtualNode node = FModel->NodeOf(current);
  if (!node || node == FFocusedNode) return;
  // Keyboard moves: the new row becomes the one selected row (Shift and
  // Ctrl extend in multi-select trees).
  ClickSelect(node, QApplication::keyboardModifiers());
}

// Handles the press without the base class, so selection, focus and drag start follow this tree's
// rules. An expand button ends the press early, while a check box toggles and then goes on to
// select its node.
void TVirtualStringTree::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const THitInfo hit = GetHitTestInfoAt(pos.x(), pos.y());
  // An open edit is committed before the press acts, so the typed text is kept.
  if (IsEditing()) EndEditNode();
  setFocus(Qt::MouseFocusReason);
  FPressNode = nullptr;
  if (!hit.HitNode) {
    event->accept();
    return;
  }
  if (hit.Has(hiOnItemButton) && event->button() == Qt::LeftButton) {
    ToggleNode(hit.HitNode);
    event->accept();
    return;
  }
  if (hit.Has(hiOnItemCheckbox) && event->button() == Qt::LeftButton) {
    // A mixed state counts as not checked, so the first click on it gives checked.
    SetCheckState(hit.HitNode, hit.HitNode->CheckState == TCheckState::csCheckedNormal
                                   ? TCheckState::csUncheckedNormal
                                   : TCheckState::csCheckedNormal);
  }
  const bool select = event->button() == Qt::LeftButton ||
                      (event->button() == Qt::RightButton && (FOptions & toRightClickSelect));
  // Set even when the press does not select, since F2 editing and OnDragAllowed use this column.
  FFocusedColumn = hit.HitColumn;
  if (select) ClickSelect(hit.HitNode, event->modifiers());
  if (event->button() == Qt::LeftButton) {
    // Only a left press can become a drag; mouseMoveEvent measures the distance from this point.
    FPressNode = hit.HitNode;
    FPressPos = pos;
  }
  event->accept();
}

void TVirtualStringTree::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // The distance is the sum of both axes: with a start distance of 10, moving 6 across and 4 down
  // is enough.
  if (FPressNode && (event->buttons() & Qt::LeftButton) &&
      (pos - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
    // Dragging is opt-in: without an OnDragAllowed handler this stays false.
    bool allowed = false;
    if (OnDragAllowed) OnDragAllowed(this, FPressNode, FFocusedColumn, allowed);
    // Cleared before the drag starts, so one press asks OnDragAllowed at most once, even when the
    // answer is no.
    FPressNode = nullptr;
    if (allowed) {
      startDrag(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
      return;
    }
  }
  if (OnGetCursor) {
    const THitInfo hit = GetHitTestInfoAt(pos.x(), pos.y());
    // Starting from the arrow resets the cursor when the mouse leaves a node.
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (hit.HitNode) OnGetCursor(this, hit.HitNode, hit.HitColumn, shape);
    viewport()->setCursor(shape);
  }
  event->accept();
}

void TVirtualStringTree::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  FPressNode = nullptr;
  const THitInfo hit = GetHitTestInfoAt(pos.x(), pos.y());
  // The node reported is the one under the release point, and any mouse button counts.
  if (hit.HitNode && OnNodeClick) OnNodeClick(this, hit);
  event->accept();
}

void TVirtualStringTree::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const THitInfo hit = GetHitTestInfoAt(pos.x(), pos.y());
  // Qt sends the second press of a quick pair here instead of to mousePressEvent. Toggling here
  // lets two fast clicks on the button open and close the node again.
  if (hit.Has(hiOnItemButton)) {
    ToggleNode(hit.HitNode);
    return;
  }
  DoDblClick(hit);
  event->accept();
}

void TVirtualStringTree::DoDblClick(const THitInfo& aHit) {
  if (OnNodeDblClick) OnNodeDblClick(this, aHit);
  // The check box is left out so that quick clicks on it do not also expand or collapse the node.
  if (aHit.HitNode && HasChildren(aHit.HitNode) && !aHit.Has(hiOnItemCheckbox)) ToggleNode(aHit.HitNode);
}

void TVirtualStringTree::keyPressEvent(QKeyEvent* event) {
  PVirtualNode node = FFocusedNode;
  switch (event->key()) {
    // Left collapses an open node first; pressed again, or on a node with nothing to collapse, it
    // moves to the parent.
    case Qt::Key_Left:
      if (node && node->Expanded && HasChildren(node)) {
        SetExpanded(node, false);
      } else if (PVirtualNode p = NodeParent(node)) {
        ClickSelect(p, Qt::NoModifier);
        ScrollIntoView(p, false);
      }
      return;
    // Right mirrors this: the first press expands, the next moves to the first child. The key
    // never reaches the base class.
    case Qt::Key_Right:
      if (node && HasChildren(node)) {
        if (!node->Expanded) {
          SetExpanded(node, true);
        } else if (PVirtualNode c = GetFirstChild(node)) {
          ClickSelect(c, Qt::NoModifier);
          ScrollIntoView(c, false);
        }
      }
      return;
    case Qt::Key_Space:
      if (node && node->CheckType == TCheckType::ctCheckBox) {
        SetCheckState(node, node->CheckState == TCheckState::csCheckedNormal ? TCheckState::csUncheckedNormal
                                                                             : TCheckState::csCheckedNormal);
        return;
      }
      break;
    case Qt::Key_F2:
      if (node) {
        EditNode(node, FFocusedColumn < 0 ? MainColumn() : FFocusedColumn);
        return;
      }
      break;
    default: break;
  }
  // With no focused node there is nothing to move from, so the first Up or Down picks row 0.
  if (!FFocusedNode && FModel->ShownCount() > 0 &&
      (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
    ClickSelect(FModel->NodeAt(0), Qt::NoModifier);
    return;
  }
  // The flag covers just the base call, so currentChanged can tell a key move from a row change
  // the view makes by itself.
  FKeyNavigating = true;
  QTreeView::keyPressEvent(event);
  FKeyNavigating = false;
}

void TVirtualStringTree::resizeEvent(QResizeEvent* event) {
  // The base class adapts to the new size first; the auto-size column is then fitted to it.
  QTreeView::resizeEvent(event);
  FitAutoSizeColumn();
}

bool TVirtualStringTree::viewportEvent(QEvent* event) {
  // Returning true marks the event as handled, so the view never asks the model for a tooltip.
  if (event->type() == QEvent::ToolTip && !(FHeaderOptions & hoShowHint) && !OnGetHint) return true;
  return QTreeView::viewportEvent(event);
}

void TVirtualStringTree::focusInEvent(QFocusEvent* event) {
  QTreeView::focusInEvent(event);
  // Selected text changes colour with focus, so the visible rows are repainted here and in
  // focusOutEvent.
  viewport()->update();
}

void TVirtualStringTree::changeEvent(QEvent* event) {
  // Cached part positions depend on font and style. They are dropped before the base class reacts,
  // so a layout it triggers measures afresh.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FDelegate->ClearStyleParts();
  QTreeView::changeEvent(event);
}

void TVirtualStringTree::focusOutEvent(QFocusEvent* event) {
  QTreeView::focusOutEvent(event);
  viewport()->update();
}

// ---- editing ----------------------------------------------------------------

bool TVirtualStringTree::EditNode(PVirtualNode aNode, TColumnIndex aColumn) {
  if (!aNode || !(FOptions & toEditable)) return false;
  bool allowed = true;
  if (OnEditing) OnEditing(this, aNode, aColumn, allowed);
  if (!allowed) return false;
  ScrollIntoView(aNode, false);
  const QModelIndex idx = FModel->IndexOf(aNode, ModelColumn(aColumn));
  // A node that is not shown has no model index and cannot be edited.
  if (!idx.isValid()) return false;
  FEditNode = aNode;
  const bool was = FSettingCurrent;
  // Keeps currentChanged from selecting if opening the editor moves the current row. The old value
  // is restored, not false, in case a caller had already set the flag.
  FSettingCurrent = true;
  // AllEditTriggers starts the edit whatever triggers the view has set. Qt still refuses items
  // lacking the enabled or editable flag, so a Disabled node gives false.
  const bool ok = edit(idx, QAbstractItemView::AllEditTriggers, nullptr);
  FSettingCurrent = was;
  return ok;
}

bool TVirtualStringTree::IsEditing() const { return state() == QAbstractItemView::EditingState; }

void TVirtualStringTree::CancelEditNode() {
  // Closes without commitData, so the model's setData is not called.
  if (FEditor) closeEditor(FEditor, QAbstractItemDelegate::RevertModelCache);
  FEditNode = nullptr;
}

void TVirtualStringTree::EndEditNode() {
  if (FEditor) {
    // Commit comes before close because it reads the text from the editor; it reaches OnNewText
    // through the model's setData.
    commitData(FEditor);
    closeEditor(FEditor, QAbstractItemDelegate::NoHint);
  }
  FEditNode = nullptr;
}

// ---- dragging and dropping --------------------------------------------------

void TVirtualStringTree::SetDropTarget(PVirtualNode aNode, TVTDropMode aMode) {
  // Move events repeat while the mouse stays in one zone; an unchanged target causes no repaint.
  if (aNode == FDropTargetNode && aMode == FDropMode) return;
  PVirtualNode old = FDropTargetNode;
  FDropTargetNode = aNode;
  FDropMode = aNode ? aMode : TVTDropMode::dmNowhere;
  // Both rows are repainted: the old one loses its drop mark and the new one gains it.
  InvalidateNode(old);
  InvalidateNode(aNode);
}

TVTDropMode TVirtualStringTree::DropModeAt(const QPoint& aViewportPos) const {
  PVirtualNode node = GetNodeAt(aViewportPos.x(), aViewportPos.y());
  if (!node) return TVTDropMode::dmNowhere;
  const QRect r = RowRect(node);
  // A 20-pixel row with top 0 gives a quarter of 5: y 0 to 4 is above, 5 to 13 on the node, 14 to
  // 19 below. The minimum of 1 keeps the edge zones on rows under 4 pixels high.
  const int quarter = std::max(1, r.height() / 4);
  if (aViewportPos.y() < r.top() + quarter) return TVTDropMode::dmAbove;
  if (aViewportPos.y() >= r.bottom() - quarter) return TVTDropMode::dmBelow;
  return TVTDropMode::dmOnNode;
}

void TVirtualStringTree::startDrag(Qt::DropActions supportedActions) {
  // The whole selection is dragged, not just the pressed node.
  const QList<PVirtualNode> nodes = GetSelectedNodes();
  if (nodes.isEmpty() || !OnGetDragData) return;
  auto* data = new QMimeData;
  OnGetDragData(this, nodes, *data);
  if (data->formats().isEmpty()) {
    // No QDrag owns the data yet, so it is freed here; after setMimeData the drag owns it.
    delete data;
    return;
  }
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  // exec returns only when the drag ends. Until then the flag lets AcceptsDrag take the tree's own
  // data by default.
  FDragging = true;
  drag->exec(supportedActions, Qt::MoveAction);
  FDragging = false;
  SetDropTarget(nullptr, TVTDropMode::dmNowhere);
}

bool TVirtualStringTree::AcceptsDrag(const QMimeData* aData, PVirtualNode aNode, TVTDropMode aMode) {
  if (!aData) return false;
  bool accept = aData->hasUrls() || FDragging;
  // The handler has the last word and may turn the default answer either way.
  if (OnDragOver) OnDragOver(this, *aData, aNode, aMode, accept);
  return accept;
}

void TVirtualStringTree::dragEnterEvent(QDragEnterEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (AcceptsDrag(event->mimeData(), GetNodeAt(pos.x(), pos.y()), DropModeAt(pos)))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TVirtualStringTree::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint pos = event->position().toPoint();
  PVirtualNode node = GetNodeAt(pos.x(), pos.y());
  const TVTDropMode mode = DropModeAt(pos);
  if (AcceptsDrag(event->mimeData(), node, mode)) {
    SetDropTarget(node, mode);
    event->acceptProposedAction();
  } else {
    SetDropTarget(nullptr, TVTDropMode::dmNowhere);
    event->ignore();
  }
}

void TVirtualStringTree::dragLeaveEvent(QDragLeaveEvent* event) {
  SetDropTarget(nullptr, TVTDropMode::dmNowhere);
  event->accept();
}

void TVirtualStringTree::dropEvent(QDropEvent* event) {
  const QPoint pos = event->position().toPoint();
  PVirtualNode node = GetNodeAt(pos.x(), pos.y());
  const TVTDropMode mode = DropModeAt(pos);
  // The mark is removed before any handler runs; node and mode are already held in locals.
  SetDropTarget(nullptr, TVTDropMode::dmNowhere);
  const QMimeData* data = event->mimeData();
  if (!AcceptsDrag(data, node, mode)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  if (OnDragDrop) OnDragDrop(this, *data, node, mode, event->dropAction());
  // A drop with local files can reach both OnDragDrop and OnDropFiles. URLs that are not local
  // files are left out, and if none remain OnDropFiles is not called.
  if (OnDropFiles && data->hasUrls()) {
    QStringList files;
    for (const QUrl& u : data->urls())
      if (u.isLocalFile()) files << u.toLocalFile();
    if (!files.isEmpty()) OnDropFiles(this, files, node, mode);
  }
}
