/*
 * Shows a tree of nodes that are made on demand as a flat list of rows in a QTreeView. The node
 * store keeps the hierarchy, the model lists the nodes that now have a row, and the delegate lays
 * out and paints the cells. Structural changes go to the store inside a batch and then ask for a
 * rebuild of the rows, which waits while an update or a batch is open. Selection, focus and
 * expansion are kept here and in the nodes; Qt gets only the current index. Column settings are
 * pushed from FColumns to the header, and the user's changes there are written back.
 */
#include "VirtualStringTree.h"

#include "VirtualTreeDelegate.h"
#include "VirtualTreeModel.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

// Runs a structural change with the rows rebuilt once, at its end (or at the
// outermost EndUpdate).
class TVirtualStringTreeBatch {
public:
  TVirtualStringTreeBatch(TVirtualStringTree*, int& aDepth) : FDepth(aDepth) { ++FDepth; }
  // Only lowers the depth. The caller must close the scope first and then call StructureChanged,
  // which merely notes the change while a batch is open.
  ~TVirtualStringTreeBatch() { --FDepth; }

private:
  int& FDepth;
};

// Wires the store's hooks to the owner's events, then turns off Qt's own expanding, selecting and
// editing, and last connects the header to the columns.
TVirtualStringTree::TVirtualStringTree(QWidget* parent)
    : QTreeView(parent), FNodes(std::make_unique<TVirtualNodeStore>()) {
  FNodes->InitNodeProc = [this](PVirtualNode aParent, PVirtualNode aNode, TVirtualNodeInitStates& aStates) {
    if (OnInitNode) OnInitNode(this, aParent, aNode, aStates);
    // A row made selected is counted like any other selected row.
    if (aStates & ivsSelected) aNode->Selected = true;
    // ReinitNode takes a node off the count and clears Selected before it gets here again, so a
    // node is not counted twice.
    if (aNode->Selected) {
      ++FSelectedCount;
      aNode->SelectionOrder = ++FSelectionCounter;
    }
  };
  FNodes->InitChildrenProc = [this](PVirtualNode aNode, int& aCount) {
    if (OnInitChildren) OnInitChildren(this, aNode, aCount);
  };
  FNodes->FreeNodeProc = [this](PVirtualNode aNode) { DoNodeDeleting(aNode); };
  FModel = new TVirtualTreeModel(this);
  setModel(FModel);
  FDelegate = new TVirtualTreeDelegate(this);
  setItemDelegate(FDelegate);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  // The selection lives in the nodes; a second one kept by Qt would drift from it.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Only the start value: RebuildRows decides it anew from the heights of the shown nodes.
  setUniformRowHeights(true);
  setMouseTracking(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  setAllColumnsShowFocus(true);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(true);
  header()->setSectionsClickable(true);
  header()->setMinimumSectionSize(1);  // each column keeps its own minimum
  header()->setVisible(false);
  FColumns.Changed = [this] { ApplyColumns(); };
  connect(header(), &QHeaderView::sectionClicked, this, [this](int logical) {
    if (!FColumns.IsValidColumn(logical)) return;
    // A click on the column already sorted ascending turns it to descending; a click on another
    // column starts ascending. The rows are sorted and the arrow is set before OnHeaderClick is
    // raised.
    if (FHeaderOptions & hoHeaderClickAutoSort) {
      SortDirection = SortColumn == logical && SortDirection == TSortDirection::sdAscending
                          ? TSortDirection::sdDescending
                          : TSortDirection::sdAscending;
      SortColumn = logical;
      Sort(nullptr, SortColumn, SortDirection, true);
      ApplyHeaderSections();
    }
    if (OnHeaderClick) OnHeaderClick(this, THeaderClickInfo{logical, Qt::LeftButton});
  });
  connect(header(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    // Resizes made by this class also raise the signal; the flag keeps them from being taken for
    // the user's.
    if (FApplyingColumns || !FColumns.IsValidColumn(logical)) return;
    TVirtualTreeColumn& c = FColumns[logical];
    // With a minimum of 50, a drag to 30 puts the section back to 50 and stores 50. The flag stops
    // the nested signal from running this again.
    if (size < c.MinWidth) {
      FApplyingColumns = true;
      header()->resizeSection(logical, c.MinWidth);
      FApplyingColumns = false;
      size = c.MinWidth;
    }
    c.Width = size;
    // The auto-size column takes up what the others leave. When it is dragged itself, it keeps the
    // dragged width until the next fit.
    if (logical != FColumns.AutoSizeIndex) FitAutoSizeColumn();
  });
  connect(header(), &QHeaderView::sectionMoved, this, [this] {
    if (FApplyingColumns) return;
    // Moving one column shifts those it passes, so the positions of all columns are read again.
    for (int i = 0; i < FColumns.Count(); ++i) FColumns[i].Position = header()->visualIndex(i);
  });
}

TVirtualStringTree::~TVirtualStringTree() {
  // During destruction only the owner is told of each node; the focus, drop and count upkeep of
  // DoNodeDeleting is left out.
  FNodes->FreeNodeProc = [this](PVirtualNode aNode) {
    if (OnFreeNode) OnFreeNode(this, aNode);
  };
  // The nodes go here, while the tree passed to OnFreeNode is still a whole object, and not later
  // with the members.
  FNodes->Clear();
}

// ---- nodes ------------------------------------------------------------------

PVirtualNode TVirtualStringTree::RootNode() const { return FNodes->Root(); }
int TVirtualStringTree::RootNodeCount() const { return FNodes->Root()->ChildCount(); }
int TVirtualStringTree::TotalCount() const { return FNodes->TotalCount(); }

void TVirtualStringTree::StructureChanged() {
  // Many changes within one update thus cost a single rebuild.
  if (FUpdateCount > 0 || FBatchDepth > 0) {
    FStructurePending = true;
    return;
  }
  RebuildRows();
}

void TVirtualStringTree::FlushStructure() {
  // Rebuilds even inside an open update, for callers that need the rows now. Inside a batch it
  // does not, as the store may be halfway through a change.
  if (FStructurePending && FBatchDepth == 0) RebuildRows();
}

void TVirtualStringTree::RebuildRows() {
  // Cleared at the start, so that a change noted while the rebuild runs stays pending for the next
  // one.
  FStructurePending = false;
  // The rebuild and the new layout can move both scroll bars, so their places are kept and put
  // back at the end.
  const int offset = verticalScrollBar()->value();
  const int hOffset = horizontalScrollBar()->value();
  FSettingCurrent = true;
  FModel->Rebuild();
  // With uniform heights Qt measures the first row and uses it for all. Heights of 18, 18 and 40
  // therefore turn it off, even when the variable height option is not set.
  bool uniform = !(FOptions & toVariableNodeHeight);
  if (uniform && FModel->ShownCount() > 0) {
    const int h = FModel->NodeAt(0)->Height;
    for (int i = 1; i < FModel->ShownCount() && uniform; ++i) uniform = FModel->NodeAt(i)->Height == h;
  }
  setUniformRowHeights(uniform);
  ApplyHeaderSections();
  SyncCurrentIndex();
  FSettingCurrent = false;
  // The layout must come before the scroll values: the bars cut a value to their range, and until
  // then the range belongs to the old rows.
  doItemsLayout();
  verticalScrollBar()->setValue(offset);
  horizontalScrollBar()->setValue(hOffset);
}

// A focused node without a row only clears Qt's current index; FFocusedNode stays, so the index
// returns when the node is shown again.
void TVirtualStringTree::SyncCurrentIndex() {
  // RebuildRows and SetExpanded call this with the flag already raised, so the former value is
  // restored instead of False.
  const bool was = FSettingCurrent;
  FSettingCurrent = true;
  const QModelIndex idx = FModel->IndexOf(FFocusedNode, ModelColumn(FFocusedColumn));
  if (idx.isValid())
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
  else
    selectionModel()->clearCurrentIndex();
  FSettingCurrent = was;
}

void TVirtualStringTree::SetRootNodeCount(int aCount) { SetChildCount(nullptr, aCount); }

void TVirtualStringTree::SetChildCount(PVirtualNode aNode, int aCount) {
  {
    // The batch ends with the inner block, before StructureChanged; owner events raised by the
    // store meanwhile cannot start a rebuild.
    TVirtualStringTreeBatch batch(this, FBatchDepth);
    FNodes->SetChildCount(aNode ? aNode : FNodes->Root(), aCount);
  }
  StructureChanged();
}

int TVirtualStringTree::ChildCount(PVirtualNode aNode) const {
  return (aNode ? aNode : FNodes->Root())->ChildCount();
}

PVirtualNode TVirtualStringTree::AddChild(PVirtualNode aParent, const TNodeData& aData) {
  // A nil parent means the top level.
  return InsertNode(aParent ? aParent : FNodes->Root(), TVTNodeAttachMode::amAddChildLast, aData);
}

PVirtualNode TVirtualStringTree::InsertNode(PVirtualNode aTarget, TVTNodeAttachMode aMode, const TNodeData& aData) {
  PVirtualNode n = nullptr;
  {
    TVirtualStringTreeBatch batch(this, FBatchDepth);
    // The node is returned after the rebuild, so outside an update it already has its row if its
    // parents are expanded and it is not hidden.
    n = FNodes->InsertNode(aTarget, aMode, aData);
  }
  StructureChanged();
  return n;
}

void TVirtualStringTree::DeleteNode(PVirtualNode aNode) {
  // The root is internal and stays; DeleteChildren with nil empties the tree.
  if (!aNode || aNode == FNodes->Root()) return;
  {
    TVirtualStringTreeBatch batch(this, FBatchDepth);
    FNodes->DeleteNode(aNode);
  }
  StructureChanged();
}

void TVirtualStringTree::DeleteChildren(PVirtualNode aNode) {
  {
    TVirtualStringTreeBatch batch(this, FBatchDepth);
    FNodes->DeleteChildren(aNode ? aNode : FNodes->Root());
  }
  StructureChanged();
}

void TVirtualStringTree::Clear() {
  // The edit refers to a node that is about to be freed, so it is ended first.
  if (IsEditing()) CancelEditNode();
  DeleteChildren(nullptr);
}

void TVirtualStringTree::MoveTo(PVirtualNode aNode, PVirtualNode aTarget, TVTNodeAttachMode aMode) {
  {
    TVirtualStringTreeBatch batch(this, FBatchDepth);
    FNodes->MoveTo(aNode, aTarget, aMode);
  }
  StructureChanged();
}

// Asks the owner afresh for the node's state. The recursive calls open batches within this one, so
// their StructureChanged calls only note the change and the outermost call rebuilds.
void TVirtualStringTree::ReinitNode(PVirtualNode aNode, bool aRecursive) {
  {
    TVirtualStringTreeBatch batch(this, FBatchDepth);
    if (!aNode || aNode == FNodes->Root()) {
      for (auto& c : FNodes->Root()->Children) ReinitNode(c.get(), aRecursive);
    } else {
      // The init hook adds the node to the count again if the owner still wants it selected.
      // OnChange is not raised for this.
      if (aNode->Selected) {
        aNode->Selected = false;
        --FSelectedCount;
      }
      aNode->Initialized = false;
      // Children are visited after their parent and only if they exist already.
      FNodes->InitNode(aNode);
      if (aRecursive)
        for (auto& c : aNode->Children) ReinitNode(c.get(), true);
    }
  }
  StructureChanged();
}

void TVirtualStringTree::ReinitChildren(PVirtualNode aNode, bool aRecursive) {
  PVirtualNode parent = aNode ? aNode : FNodes->Root();
  {
    TVirtualStringTreeBatch batch(this, FBatchDepth);
    // The node itself is left as it is; only what lies below it is asked for again.
    for (auto& c : parent->Children) ReinitNode(c.get(), aRecursive);
  }
  StructureChanged();
}

void TVirtualStringTree::ValidateNode(PVirtualNode aNode, bool aRecursive) {
  PVirtualNode n = aNode ? aNode : FNodes->Root();
  // Children are made before the loop that walks them. With aRecursive the whole branch is created
  // at once, which costs time in a big tree.
  FNodes->InitNode(n);
  FNodes->InitChildren(n);
  if (aRecursive)
    for (auto& c : n->Children) ValidateNode(c.get(), true);
}

void TVirtualStringTree::SetNodeData(PVirtualNode aNode, const TNodeData& aData) {
  // Only stores the data. Nothing is repainted, so a caller that changes a visible text must
  // invalidate the node.
  if (aNode) aNode->Data = aData;
}

bool TVirtualStringTree::HasChildren(PVirtualNode aNode) const {
  // True also for children that were announced but not made yet, so a node can offer expanding
  // before its children exist.
  return aNode && (aNode->HasChildren || !aNode->Children.empty());
}

void TVirtualStringTree::SetHasChildren(PVirtualNode aNode, bool aHas) {
  if (!aNode) return;
  aNode->HasChildren = aHas;
  // Lets the next InitChildren ask the owner for the number of children, even if it was asked
  // before.
  if (aHas && aNode->Children.empty()) aNode->ChildrenInitialized = false;
  InvalidateNode(aNode);
}

PVirtualNode TVirtualStringTree::GetFirst() const { return FNodes->GetFirst(); }
PVirtualNode TVirtualStringTree::GetLast() const { return FNodes->GetLast(); }
PVirtualNode TVirtualStringTree::GetNext(PVirtualNode aNode) const { return FNodes->GetNext(aNode); }
PVirtualNode TVirtualStringTree::GetPrevious(PVirtualNode aNode) const { return FNodes->GetPrevious(aNode); }
PVirtualNode TVirtualStringTree::GetFirstChild(PVirtualNode aNode) const { return FNodes->GetFirstChild(aNode); }
PVirtualNode TVirtualStringTree::GetLastChild(PVirtualNode aNode) const { return FNodes->GetLastChild(aNode); }
PVirtualNode TVirtualStringTree::GetNextSibling(PVirtualNode aNode) const { return FNodes->GetNextSibling(aNode); }
PVirtualNode TVirtualStringTree::GetPreviousSibling(PVirtualNode aNode) const {
  return FNodes->GetPreviousSibling(aNode);
}
PVirtualNode TVirtualStringTree::GetFirstVisible() const { return FNodes->GetFirstVisible(); }
PVirtualNode TVirtualStringTree::GetLastVisible() const { return FNodes->GetLastVisible(); }

PVirtualNode TVirtualStringTree::GetNextVisible(PVirtualNode aNode) const { return FNodes->GetNextVisible(aNode); }
PVirtualNode TVirtualStringTree::GetPreviousVisible(PVirtualNode aNode) const {
  return FNodes->GetPreviousVisible(aNode);
}
bool TVirtualStringTree::IsVisible(PVirtualNode aNode) const { return FNodes->IsVisiblePath(aNode); }
void TVirtualStringTree::SetVisible(PVirtualNode aNode, bool aVisible) {
  // Hidden is the reverse of visible, so this comparison leaves when nothing would change and
  // saves a rebuild.
  if (!aNode || aNode == FNodes->Root() || aNode->Hidden == !aVisible) return;
  aNode->Hidden = !aVisible;
  StructureChanged();
}
int TVirtualStringTree::GetNodeLevel(PVirtualNode aNode) const { return FNodes->GetNodeLevel(aNode); }
bool TVirtualStringTree::IsAncestorOf(PVirtualNode aAncestor, PVirtualNode aNode) const {
  return FNodes->IsAncestorOf(aAncestor, aNode);
}
PVirtualNode TVirtualStringTree::NodeParent(PVirtualNode aNode) const {
  // Top-level nodes report nil, so the internal root does not reach the caller this way.
  return aNode && aNode->Parent != FNodes->Root() ? aNode->Parent : nullptr;
}

// Drops each reference the tree holds to the node before the owner hears of it, so that a handler
// asking for the focused node does not get the dying one. Neither OnChange nor OnFocusChanged is
// raised.
void TVirtualStringTree::DoNodeDeleting(PVirtualNode aNode) {
  if (aNode->Selected) --FSelectedCount;
  if (aNode == FFocusedNode) FFocusedNode = nullptr;
  if (aNode == FDropTargetNode) {
    FDropTargetNode = nullptr;
    // The mode goes with the node: a drop mode without a target has no meaning.
    FDropMode = TVTDropMode::dmNowhere;
  }
  if (aNode == FEditNode) FEditNode = nullptr;
  if (aNode == FPressNode) FPressNode = nullptr;
  if (OnFreeNode) OnFreeNode(this, aNode);
}

// ---- states -----------------------------------------------------------------

void TVirtualStringTree::SetExpanded(PVirtualNode aNode, bool aExpanded) {
  if (!aNode || aNode == FNodes->Root()) return;
  FNodes->InitNode(aNode);
  if (aExpanded) {
    // The children are made first, because a node announced with children may turn out to have
    // none. It then stays collapsed and no event is raised.
    FNodes->InitChildren(aNode);
    if (aNode->Children.empty()) return;
  }
  if (aNode->Expanded == aExpanded) return;
  aNode->Expanded = aExpanded;
  // With no change waiting and the node in a row, the model's list is current, and only the rows
  // below the node are added or removed. In other cases a rebuild is asked for.
  if (FUpdateCount == 0 && FBatchDepth == 0 && !FStructurePending && FModel->IndexOf(aNode).isValid()) {
    FSettingCurrent = true;
    if (aExpanded)
      FModel->ShowChildren(aNode);
    else
      FModel->HideChildren(aNode);
    SyncCurrentIndex();
    FSettingCurrent = false;
    // The expand button changes its look even though the node's own row stays.
    InvalidateNode(aNode);
  } else {
    StructureChanged();
  }
  // Raised after the rows were changed, so outside an update a handler sees the new rows. Setting
  // the state a node already has raises nothing.
  if (aExpanded && OnExpanded) OnExpanded(this, aNode);
  if (!aExpanded && OnCollapsed) OnCollapsed(this, aNode);
}

// Makes and expands the whole branch, which can be costly when the owner creates children on
// demand. The update around it leads to one rebuild.
void TVirtualStringTree::FullExpand(PVirtualNode aNode) {
  BeginUpdate();
  PVirtualNode start = aNode ? aNode : FNodes->Root();
  std::function<void(PVirtualNode)> expand = [&](PVirtualNode n) {
    // SetExpanded turns the root away, so its children are made by the next call instead.
    if (n != FNodes->Root()) SetExpanded(n, true);
    FNodes->InitChildren(n);
    for (auto& c : n->Children) {
      // Whether a node has children may be known only once the owner has initialised it.
      FNodes->InitNode(c.get());
      if (HasChildren(c.get())) expand(c.get());
    }
  };
  expand(start);
  EndUpdate();
}

void TVirtualStringTree::FullCollapse(PVirtualNode aNode) {
  BeginUpdate();
  PVirtualNode start = aNode ? aNode : FNodes->Root();
  std::function<void(PVirtualNode)> collapse = [&](PVirtualNode n) {
    // Lower levels are collapsed first, so expanding the node later opens one level and not the
    // old state. OnCollapsed comes in the same order.
    for (auto& c : n->Children) collapse(c.get());
    if (n != FNodes->Root()) SetExpanded(n, false);
  };
  collapse(start);
  EndUpdate();
}

void TVirtualStringTree::SelectionChanged(PVirtualNode aNode) {
  InvalidateNode(aNode);
  if (OnChange) OnChange(this, aNode);
}

void TVirtualStringTree::SetSelected(PVirtualNode aNode, bool aSelected) {
  if (!aNode || aNode == FNodes->Root() || aNode->Selected == aSelected) return;
  // The owner may select the node while it is being initialised; it is then already counted, and
  // the second comparison below keeps it from being counted twice.
  FNodes->InitNode(aNode);
  // The count is read after the node was initialised and may already include it, so the loop
  // passes over the node itself.
  if (aSelected && !(FOptions & toMultiSelect) && FSelectedCount > 0) {
    // One selected node at most: the former one goes quietly.
    for (PVirtualNode n = FNodes->GetFirst(); n; n = FNodes->GetNext(n))
      if (n->Selected && n != aNode) {
        n->Selected = false;
        --FSelectedCount;
        InvalidateNode(n);
      }
  }
  if (aNode->Selected == aSelected) return;
  aNode->Selected = aSelected;
  if (aSelected) {
    ++FSelectedCount;
    // The counter only rises, so among selected nodes the higher number was selected later.
    aNode->SelectionOrder = ++FSelectionCounter;
  } else {
    --FSelectedCount;
  }
  SelectionChanged(aNode);
}

// Stops walking once the last selected node is found. One OnChange with nil stands for the whole
// change; an empty selection raises none.
void TVirtualStringTree::ClearSelection() {
  if (FSelectedCount <= 0) return;
  for (PVirtualNode n = FNodes->GetFirst(); n && FSelectedCount > 0; n = FNodes->GetNext(n))
    if (n->Selected) {
      n->Selected = false;
      --FSelectedCount;
      InvalidateNode(n);
    }
  FSelectedCount = 0;
  if (OnChange) OnChange(this, nullptr);
}

void TVirtualStringTree::SelectAll(bool aVisibleOnly) {
  if (!(FOptions & toMultiSelect)) return;
  // Nodes already selected keep their place in the selection order.
  for (PVirtualNode n = FNodes->GetFirst(); n; n = aVisibleOnly ? FNodes->GetNextVisible(n) : FNodes->GetNext(n))
    if (!n->Selected) {
      n->Selected = true;
      ++FSelectedCount;
      n->SelectionOrder = ++FSelectionCounter;
    }
  // One repaint and one OnChange with nil serve all nodes, instead of one for each.
  viewport()->update();
  if (OnChange) OnChange(this, nullptr);
}

// Walks in tree order: down to the first child if there is one, otherwise up until an ancestor has
// a next sibling. The count spares the walk when nothing is selected.
PVirtualNode TVirtualStringTree::GetFirstSelected() const {
  if (FSelectedCount <= 0) return nullptr;
  for (PVirtualNode n = FNodes->Root()->Children.empty() ? nullptr : FNodes->Root()->Children[0].get(); n;) {
    if (n->Selected) return n;
    // Selected nodes are initialised ones: walk the made nodes only.
    if (!n->Children.empty()) {
      n = n->Children[0].get();
      continue;
    }
    while (n && n != FNodes->Root() && !FNodes->GetNextSibling(n)) n = n->Parent;
    // The climb stops at a node with a next sibling or at the root; the root means that the tree
    // is done.
    n = n && n != FNodes->Root() ? FNodes->GetNextSibling(n) : nullptr;
  }
  return nullptr;
}

PVirtualNode TVirtualStringTree::GetNextSelected(PVirtualNode aNode) const {
  // The same walk starting after aNode, which need not be selected itself. Nil gives nil and does
  // not start from the top.
  for (PVirtualNode n = aNode; n;) {
    if (!n->Children.empty()) {
      n = n->Children[0].get();
    } else {
      while (n && n != FNodes->Root() && !FNodes->GetNextSibling(n)) n = n->Parent;
      n = n && n != FNodes->Root() ? FNodes->GetNextSibling(n) : nullptr;
    }
    if (n && n->Selected) return n;
  }
  return nullptr;
}

QList<PVirtualNode> TVirtualStringTree::GetSelectedNodes() const {
  QList<PVirtualNode> list;
  // The list follows the tree from top to bottom, not the order of selecting; SelectionOrder tells
  // that.
  for (PVirtualNode n = GetFirstSelected(); n; n = GetNextSelected(n)) list.append(n);
  return list;
}

void TVirtualStringTree::SetFocusedNode(PVirtualNode aNode) {
  // Focusing the root means focusing nothing.
  if (aNode == FNodes->Root()) aNode = nullptr;
  if (aNode == FFocusedNode) return;
  PVirtualNode old = FFocusedNode;
  FFocusedNode = aNode;
  // Inside an update the node may have no row yet, and the current index can be set only on a row.
  FlushStructure();
  SyncCurrentIndex();
  // Both rows are painted again, as the focus may change the look of either.
  InvalidateNode(old);
  InvalidateNode(aNode);
  if (OnFocusChanged) OnFocusChanged(this, aNode, FFocusedColumn);
}

void TVirtualStringTree::SetNodeHeight(PVirtualNode aNode, int aHeight) {
  // Heights below 1 are ignored, not raised to 1.
  if (!aNode || aNode == FNodes->Root() || aHeight < 1 || aNode->Height == aHeight) return;
  aNode->Height = aHeight;
  // While Qt treats all rows as equally high, a single new height would not show; the rebuild
  // checks the heights again. Otherwise telling the model about this node is enough.
  if (uniformRowHeights() || FUpdateCount > 0)
    StructureChanged();
  else
    FModel->NodeChanged(aNode);
}

void TVirtualStringTree::SetMultiLine(PVirtualNode aNode, bool aMultiLine) {
  if (!aNode) return;
  aNode->MultiLine = aMultiLine;
  InvalidateNode(aNode);
}

TCheckState TVirtualStringTree::CheckState(PVirtualNode aNode) const {
  return aNode ? aNode->CheckState : TCheckState::csUncheckedNormal;
}

void TVirtualStringTree::SetCheckState(PVirtualNode aNode, TCheckState aState) {
  // OnChecked is raised for changes made by code too, but not when the state stays the same, so a
  // handler that sets the same state again does not loop.
  if (!aNode || aNode->CheckState == aState) return;
  aNode->CheckState = aState;
  InvalidateNode(aNode);
  if (OnChecked) OnChecked(this, aNode);
}

void TVirtualStringTree::SetCheckType(PVirtualNode aNode, TCheckType aType) {
  if (!aNode) return;
  aNode->CheckType = aType;
  InvalidateNode(aNode);
}

// ---- texts and look ---------------------------------------------------------

QString TVirtualStringTree::Text(PVirtualNode aNode, TColumnIndex aColumn, TVSTTextType aType) const {
  QString s;
  // Nil and the root give an empty text without asking the owner.
  if (aNode && aNode != FNodes->Root()) DoGetText(aNode, aColumn, aType, s);
  return s;
}

void TVirtualStringTree::DoGetText(PVirtualNode aNode, TColumnIndex aColumn, TVSTTextType aType,
                                   QString& aText) const {
  // The node is initialised first, since the owner may fill in what the text is made from only
  // then.
  FNodes->InitNode(aNode);
  if (OnGetText) OnGetText(const_cast<TVirtualStringTree*>(this), aNode, aColumn, aType, aText);
}

void TVirtualStringTree::DoPaintText(TVTCellFont& aFont, PVirtualNode aNode, TColumnIndex aColumn,
                                     TVSTTextType aType) const {
  if (OnPaintText) OnPaintText(const_cast<TVirtualStringTree*>(this), aFont, aNode, aColumn, aType);
}

// Measuring and drawing belong together: a class that draws the text in another way must override
// both, or the selection and the hit tests use the wrong width.
int TVirtualStringTree::DoTextMeasuring(PVirtualNode, TColumnIndex, const QString& aText, const QFont& aFont) const {
  return QFontMetrics(aFont).horizontalAdvance(aText);
}

void TVirtualStringTree::DoTextDrawing(QPainter& aPainter, PVirtualNode, TColumnIndex, const QString& aText,
                                       const QRect& aRect, int aDrawFlags) {
  aPainter.drawText(aRect, aDrawFlags, aText);
}

void TVirtualStringTree::DoBeforeItemErase(QPainter& aPainter, PVirtualNode aNode, const QRect& aItemRect,
                                           QColor& aColor, TItemEraseAction& aAction) {
  if (!OnBeforeItemErase) return;
  // The owner may change pen, brush or clip; saving and restoring keeps that out of the painting
  // that follows.
  aPainter.save();
  OnBeforeItemErase(this, aPainter, aNode, aItemRect, aColor, aAction);
  aPainter.restore();
}

void TVirtualStringTree::DoBeforeCellPaint(QPainter& aPainter, PVirtualNode aNode, TColumnIndex aColumn,
                                           const QRect& aCellRect, QRect& aContentRect) {
  if (!OnBeforeCellPaint) return;
  aPainter.save();
  OnBeforeCellPaint(this, aPainter, aNode, aColumn, TVTCellPaintMode::cpmPaint, aCellRect, aContentRect);
  aPainter.restore();
}

void TVirtualStringTree::DoAfterCellPaint(QPainter& aPainter, PVirtualNode aNode, TColumnIndex aColumn,
                                          const QRect& aCellRect) {
  if (!OnAfterCellPaint) return;
  aPainter.save();
  OnAfterCellPaint(this, aPainter, aNode, aColumn, aCellRect);
  aPainter.restore();
}

int TVirtualStringTree::ExpandButtonTop(const QRect& aRowRect, int aButtonSize) const {
  // A 9 pixel button in a row 19 high that starts at 100 sits at 105.
  return aRowRect.top() + (aRowRect.height() - aButtonSize) / 2;
}

int TVirtualStringTree::ImageTop(const QRect& aCellRect, int aImageHeight) const {
  return aCellRect.top() + (aCellRect.height() - aImageHeight) / 2;
}

QString TVirtualStringTree::DoGetHint(PVirtualNode aNode, TColumnIndex aColumn) const {
  QString hint;
  if (OnGetHint) OnGetHint(const_cast<TVirtualStringTree*>(this), aNode, aColumn, hint);
  return hint;
}

void TVirtualStringTree::SetTreeOptions(unsigned aOptions) {
  if (aOptions == FOptions) return;
  // Holds just the options that differ, so the rows are rebuilt only when one that affects them
  // was switched.
  const unsigned changed = aOptions ^ FOptions;
  FOptions = aOptions;
  // A single selected node may stay. With more, all are deselected and OnChange is raised once
  // with nil.
  if (!(FOptions & toMultiSelect) && FSelectedCount > 1) ClearSelection();
  if (changed & (toVariableNodeHeight | toShowRoot))
    StructureChanged();
  else
    viewport()->update();
}

void TVirtualStringTree::SetHeaderOptions(unsigned aOptions) {
  FHeaderOptions = aOptions;
  ApplyHeaderSections();
}

int TVirtualStringTree::DefaultNodeHeight() const { return FNodes->DefaultNodeHeight; }
// Existing nodes keep their own height; this call changes only the default, which is at least 1.
void TVirtualStringTree::SetDefaultNodeHeight(int aHeight) { FNodes->DefaultNodeHeight = std::max(1, aHeight); }

void TVirtualStringTree::SetTreeIndent(int aIndent) {
  FIndent = std::max(0, aIndent);
  viewport()->update();
}

// Leaves SortColumn and SortDirection alone, so a caller who wants the header's arrow to agree
// must set them too.
void TVirtualStringTree::Sort(PVirtualNode aNode, TColumnIndex aColumn, TSortDirection aDirection, bool aRecursive) {
  auto compare = [&](PVirtualNode a, PVirtualNode b) {
    if (OnCompareNodes) return OnCompareNodes(this, a, b, aColumn);
    // Without OnCompareNodes the texts are compared as plain strings, case included, so "10" comes
    // before "9".
    return Text(a, aColumn).compare(Text(b, aColumn));
  };
  {
    TVirtualStringTreeBatch batch(this, FBatchDepth);
    FNodes->SortChildren(aNode ? aNode : FNodes->Root(), compare, aDirection == TSortDirection::sdAscending,
                         aRecursive);
  }
  StructureChanged();
}

// ---- columns ----------------------------------------------------------------

TColumnIndex TVirtualStringTree::TreeColumn(int aModelColumn) const {
  // The model has one column even when the tree has none; that one is reported as NoColumn.
  return FColumns.Count() == 0 ? NoColumn : aModelColumn;
}

int TVirtualStringTree::ModelColumn(TColumnIndex aColumn) const { return aColumn < 0 ? 0 : aColumn; }

TColumnIndex TVirtualStringTree::MainColumn() const { return FColumns.Count() == 0 ? NoColumn : 0; }

void TVirtualStringTree::ApplyColumns() {
  // Only a new number of model columns needs a rebuild. Going from no column to one does not, as
  // the model counts one in both cases.
  if (FModel->columnCount() != std::max(1, FColumns.Count())) {
    RebuildRows();
    return;
  }
  FModel->ColumnsChanged();
  ApplyHeaderSections();
}

void TVirtualStringTree::ApplyHeaderSections() {
  FApplyingColumns = true;
  QHeaderView* h = header();
  // The header may have fewer sections than there are columns until the model is rebuilt, hence
  // the second limit.
  for (int i = 0; i < FColumns.Count() && i < h->count(); ++i) {
    const TVirtualTreeColumn& c = FColumns[i];
    h->setSectionHidden(i, !c.Visible());
    // The user can drag a column only if it is resizable and not fixed.
    h->setSectionResizeMode(
        i, (c.Options & coFixed) || !(c.Options & coResizable) ? QHeaderView::Fixed : QHeaderView::Interactive);
    h->resizeSection(i, std::max(c.Width, c.MinWidth));
  }
  const std::vector<TColumnIndex> order = FColumns.InDisplayOrder(false);
  // Works from left to right: the places before pos are final, and moving a section in from
  // further right leaves them untouched.
  for (int pos = 0; pos < int(order.size()) && order[pos] < h->count(); ++pos)
    if (h->visualIndex(order[pos]) != pos) h->moveSection(h->visualIndex(order[pos]), pos);
  h->setSortIndicatorShown((FHeaderOptions & hoShowSortGlyphs) && FColumns.IsValidColumn(SortColumn));
  if (h->isSortIndicatorShown())
    h->setSortIndicator(SortColumn, SortDirection == TSortDirection::sdAscending ? Qt::AscendingOrder
                                                                                   : Qt::DescendingOrder);
  h->setVisible((FHeaderOptions & hoVisible) && FColumns.Count() > 0);
  FApplyingColumns = false;
  // Comes after the flag is lowered, as it raises and lowers the flag itself.
  FitAutoSizeColumn();
  viewport()->update();
}

void TVirtualStringTree::FitAutoSizeColumn() {
  const TColumnIndex a = FColumns.AutoSizeIndex;
  if (!FColumns.IsValidColumn(a) || !FColumns[a].Visible() || a >= header()->count()) return;
  int others = 0;
  for (int i = 0; i < FColumns.Count(); ++i)
    if (i != a && FColumns[i].Visible()) others += FColumns[i].Width;
  // In a view 500 wide with other columns of 120 and 80, the column gets 300. If the others leave
  // less than its minimum, it keeps the minimum and the view scrolls sideways.
  const int w = std::max(FColumns[a].MinWidth, viewport()->width() - others);
  FColumns[a].Width = w;
  FApplyingColumns = true;
  header()->resizeSection(a, w);
  FApplyingColumns = false;
}

// ---- updates, scrolling, repainting -----------------------------------------

void TVirtualStringTree::BeginUpdate() {
  // Only the outermost call acts. Each call needs its EndUpdate, or the view stays frozen.
  if (FUpdateCount++ == 0) {
    if (OnUpdating) OnUpdating(this, TVTUpdateState::usBegin);
    viewport()->setUpdatesEnabled(false);
  }
}

void TVirtualStringTree::EndUpdate() {
  // An EndUpdate too many is ignored, so the count does not fall below zero.
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount > 0) return;
  // The rows are rebuilt while painting is still off, and usEnd is raised last, so its handler
  // finds them up to date unless a batch is still open.
  FlushStructure();
  viewport()->setUpdatesEnabled(true);
  viewport()->update();
  if (OnUpdating) OnUpdating(this, TVTUpdateState::usEnd);
}

// Offsets are zero or negative: scrolled down by 120 pixels gives -120, and SetOffsetY turns the
// sign back.
int TVirtualStringTree::OffsetY() const { return -verticalScrollBar()->value(); }
void TVirtualStringTree::SetOffsetY(int aOffset) {
  // The bar would cut the value to the range of the old rows if a change were still waiting.
  FlushStructure();
  verticalScrollBar()->setValue(-aOffset);
}
int TVirtualStringTree::OffsetX() const { return -horizontalScrollBar()->value(); }

bool TVirtualStringTree::ScrollIntoView(PVirtualNode aNode, bool aCenter, bool aHorizontally) {
  if (!aNode || aNode == FNodes->Root()) return false;
  // A node below a collapsed parent has no row to scroll to, so its parents are expanded first,
  // which raises OnExpanded for them.
  for (PVirtualNode p = aNode->Parent; p && p != FNodes->Root(); p = p->Parent)
    if (!p->Expanded) SetExpanded(p, true);
  // Inside an update the expanding was only noted, but the row is needed now.
  if (FStructurePending) RebuildRows();
  const QModelIndex idx = FModel->IndexOf(aNode);
  // Still without a row, for instance when the node is hidden.
  if (!idx.isValid()) return false;
  const int h = horizontalScrollBar()->value();
  scrollTo(idx, aCenter ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
  // scrollTo may also shift the view sideways; the old place is put back.
  if (!aHorizontally) horizontalScrollBar()->setValue(h);
  return true;
}

void TVirtualStringTree::InvalidateNode(PVirtualNode aNode) {
  // A node without a row gives an empty rectangle and nothing is painted.
  const QRect r = RowRect(aNode);
  if (!r.isEmpty()) viewport()->update(r);
}

void TVirtualStringTree::InvalidateChildren(PVirtualNode aNode, bool aRecursive) {
  PVirtualNode p = aNode ? aNode : FNodes->Root();
  for (auto& c : p->Children) {
    InvalidateNode(c.get());
    if (aRecursive) InvalidateChildren(c.get(), true);
  }
}

void TVirtualStringTree::Invalidate() { viewport()->update(); }

// ---- geometry and hit tests -------------------------------------------------

QRect TVirtualStringTree::RowRect(PVirtualNode aNode) const {
  const QModelIndex idx = FModel->IndexOf(aNode);
  if (!idx.isValid()) return {};
  const QRect r = visualRect(idx);
  if (!r.isValid()) return {};
  // visualRect covers one cell only. The row spans all columns, or the view if that is wider, and
  // starts left of it when scrolled sideways.
  const int width = std::max(header()->length(), viewport()->width());
  return {-horizontalScrollBar()->value(), r.top(), width, r.height()};
}

QRect TVirtualStringTree::GetDisplayRect(PVirtualNode aNode, TColumnIndex aColumn, bool aTextOnly) const {
  const QRect row = RowRect(aNode);
  if (row.isEmpty()) return {};
  QRect cell = row;
  if (FColumns.IsValidColumn(aColumn))
    cell = QRect(header()->sectionViewportPosition(aColumn), row.top(), header()->sectionSize(aColumn), row.height());
  if (!aTextOnly) return cell;
  const TVTCellLayout l = FDelegate->Layout(aNode, aColumn, cell);
  // The text's own width but the full height of the cell, the same area PaintRow fills when a
  // selected node is not marked across the row.
  return QRect(l.Text.left(), cell.top(), l.TextWidth, cell.height());
}

TVTCellLayout TVirtualStringTree::CellLayout(PVirtualNode aNode, TColumnIndex aColumn) const {
  // Uses the delegate's layout as the painting does, so hit tests agree with what is on screen.
  return FDelegate->Layout(aNode, aColumn, GetDisplayRect(aNode, aColumn, false));
}

TColumnIndex TVirtualStringTree::ColumnAt(int aX) const {
  if (FColumns.Count() == 0) return NoColumn;
  const int logical = header()->logicalIndexAt(aX);
  return logical < 0 ? NoColumn : logical;
}

PVirtualNode TVirtualStringTree::GetNodeAt(int aX, int aY) const {
  Q_UNUSED(aX);
  // Asks at the left edge whatever aX is, so a point right of the last column still finds its row.
  const QModelIndex idx = indexAt(QPoint(0, aY));
  return FModel->NodeOf(idx);
}

THitInfo TVirtualStringTree::GetHitTestInfoAt(int aX, int aY) const {
  THitInfo hit;
  hit.HitNode = GetNodeAt(aX, aY);
  hit.HitColumn = ColumnAt(aX);
  if (!hit.HitNode) return hit;
  // hiOnItem is set for each point on a row; the tests below add one more detail, and the first
  // that fits wins.
  hit.HitPositions = hiOnItem;
  if (FColumns.Count() > 0 && hit.HitColumn == NoColumn) {
    hit.HitPositions |= hiOnItemRight;
    return hit;
  }
  const TVTCellLayout l = CellLayout(hit.HitNode, hit.HitColumn);
  const QPoint p(aX, aY);
  // The button's area is widened by 2 pixels on each side, so a 9 pixel button can be hit within
  // 13 pixels.
  if (!l.Button.isEmpty() && l.Button.adjusted(-2, -2, 2, 2).contains(p))
    hit.HitPositions |= hiOnItemButton;
  else if (!l.CheckBox.isEmpty() && l.CheckBox.contains(p))
    hit.HitPositions |= hiOnItemCheckbox;
  else if (!l.Image.isEmpty() && l.Image.contains(p))
    hit.HitPositions |= hiOnNormalIcon;
  else if (aX >= l.Text.left() && aX < l.Text.left() + l.TextWidth)
    hit.HitPositions |= hiOnItemLabel;
  else if (aX >= l.Text.left() + l.TextWidth)
    hit.HitPositions |= hiOnItemRight;
  else if (hit.HitColumn == MainColumn() && aX < l.Text.left() - (l.Image.isEmpty() ? 0 : l.Image.width()) &&
           l.CheckBox.isEmpty() && aX < (l.Button.isEmpty() ? l.Text.left() : l.Button.right() + 1))
    hit.HitPositions |= hiOnItemIndent;
  else
    hit.HitPositions |= hiOnItemLeft;
  // With the text starting at 40 and 60 wide, x 40 to 99 is the label and 100 is right of it.
  return hit;
}

int TVirtualStringTree::ButtonSize() const { return 9; }

// ---- painting ---------------------------------------------------------------

void TVirtualStringTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  // Draws the whole row itself, all columns included, in place of Qt's drawing cell by cell.
  PVirtualNode node = FModel->NodeAt(index.row());
  if (!node) return;
  const int width = std::max(header()->length(), viewport()->width());
  const QRect row(-horizontalScrollBar()->value(), option.rect.top(), width, option.rect.height());
  const_cast<TVirtualStringTree*>(this)->PaintRow(*painter, node, row);
}

// Paints from back to front: background, then for each column the selection, content and grid
// line, then the row's line and drop mark. The owner's OnAfterItemPaint comes last and can draw
// over everything.
void TVirtualStringTree::PaintRow(QPainter& aPainter, PVirtualNode aNode, const QRect& aRowRect) {
  QColor color = palette().color(QPalette::Base);
  TItemEraseAction action = TItemEraseAction::eaDefault;
  DoBeforeItemErase(aPainter, aNode, aRowRect, color, action);
  // The fill would cover what the owner has just drawn, so an owner that paints the background
  // itself must answer eaNone. Otherwise its changed colour is used.
  if (action != TItemEraseAction::eaNone) aPainter.fillRect(aRowRect, color);
  std::vector<TColumnIndex> columns =
      FColumns.Count() == 0 ? std::vector<TColumnIndex>{NoColumn} : FColumns.InDisplayOrder(true);
  const QColor selColor = hasFocus() ? FocusedSelectionColor : UnfocusedSelectionColor;
  for (TColumnIndex column : columns) {
    QRect cell = aRowRect;
    if (column != NoColumn) {
      if (column >= header()->count()) continue;
      cell = QRect(header()->sectionViewportPosition(column), aRowRect.top(), header()->sectionSize(column),
                   aRowRect.height());
    }
    QRect content = cell;
    DoBeforeCellPaint(aPainter, aNode, column, cell, content);
    if (aNode->Selected) {
      // Without full row selection only the text is marked, and only in the main and the focused
      // column.
      if (FOptions & toFullRowSelect) {
        aPainter.fillRect(cell, selColor);
      } else if (column == MainColumn() || column == FFocusedColumn) {
        const TVTCellLayout l = FDelegate->Layout(aNode, column, cell);
        aPainter.fillRect(QRect(l.Text.left(), cell.top(), l.TextWidth, cell.height()), selColor);
      }
    }
    // Keeps a long text from running into the next cell. The clip is lifted before
    // OnAfterCellPaint, which may draw beyond the cell.
    aPainter.setClipRect(cell);
    FDelegate->PaintCell(aPainter, aNode, column, cell, aNode->Selected);
    aPainter.setClipping(false);
    DoAfterCellPaint(aPainter, aNode, column, cell);
    if (FOptions & toShowVertGridLines) {
      aPainter.setPen(GridLineColor);
      aPainter.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
    }
  }
  if (FOptions & toShowHorzGridLines) {
    aPainter.setPen(GridLineColor);
    aPainter.drawLine(aRowRect.left(), aRowRect.bottom(), aRowRect.right(), aRowRect.bottom());
  }
  if (aNode == FDropTargetNode && (FOptions & toShowDropMark)) {
    aPainter.save();
    aPainter.setPen(QPen(DropMarkColor, 2));
    switch (FDropMode) {
      case TVTDropMode::dmAbove:
        // The pen is 2 pixels wide, so the line sits one pixel inside the row and is not cut off
        // at its top edge.
        aPainter.drawLine(aRowRect.left(), aRowRect.top() + 1, aRowRect.right(), aRowRect.top() + 1);
        break;
      case TVTDropMode::dmBelow:
        aPainter.drawLine(aRowRect.left(), aRowRect.bottom(), aRowRect.right(), aRowRect.bottom());
        break;
      case TVTDropMode::dmOnNode: aPainter.drawRect(aRowRect.adjusted(1, 1, -1, -1)); break;
      default: break;
    }
    aPainter.restore();
  }
  if (OnAfterItemPaint) {
    aPainter.save();
    OnAfterItemPaint(this, aPainter, aNode, aRowRect);
    aPainter.restore();
  }
}

void TVirtualStringTree::PaintButton(QPainter& aPainter, PVirtualNode aNode, const QRect& aButtonRect) const {
  aPainter.save();
  aPainter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF r(aButtonRect);
  if (ButtonStyle == TVTButtonStyle::bsTriangle) {
    aPainter.setPen(Qt::NoPen);
    aPainter.setBrush(aNode->Expanded ? QColor(0x40, 0x40, 0x40) : QColor(0x80, 0x80, 0x80));
    QPolygonF tri;
    // Expanded points down, collapsed points right. A 9 pixel button at 0,0 gives the corners 0,2
    // and 9,2 and the tip 4.5,8 when expanded.
    if (aNode->Expanded)
      tri << r.topLeft() + QPointF(0, 2) << r.topRight() + QPointF(0, 2) << QPointF(r.center().x(), r.bottom() - 1);
    else
      tri << r.topLeft() + QPointF(2, 0) << r.bottomLeft() + QPointF(2, 0) << QPointF(r.right() - 1, r.center().y());
    aPainter.drawPolygon(tri);
  } else {
    aPainter.setPen(TreeLineColor.darker(150));
    aPainter.setBrush(palette().color(QPalette::Base));
    // The half pixel puts the thin outline on pixel centres, so antialiasing does not blur it over
    // two.
    aPainter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    aPainter.setPen(palette().color(QPalette::Text));
    const QPointF c = r.center();
    aPainter.drawLine(QPointF(r.left() + 2, c.y()), QPointF(r.right() - 2, c.y()));
    // The horizontal stroke alone is the minus of an expanded node; this one makes it a plus.
    if (!aNode->Expanded) aPainter.drawLine(QPointF(c.x(), r.top() + 2), QPointF(c.x(), r.bottom() - 2));
  }
  aPainter.restore();
}
