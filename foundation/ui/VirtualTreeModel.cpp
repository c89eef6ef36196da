/*
 * Keeps FRows, the list of shown nodes, in step with the FlatRow of each listed node, so lookups
 * work both ways without a search. AppendShown walks the hierarchy to collect rows: Rebuild uses
 * it for the whole list and ShowChildren for one subtree, while HideChildren cuts a subtree out.
 * Each change sits between Qt's begin and end calls, with Renumber run before the end call,
 * because the view may ask for rows as soon as that call is made.
 */
#include "VirtualTreeModel.h"

#include "VirtualStringTree.h"

#include <QSize>

TVirtualTreeModel::TVirtualTreeModel(TVirtualStringTree* aTree) : QAbstractTableModel(aTree), FTree(aTree) {}

int TVirtualTreeModel::rowCount(const QModelIndex& parent) const {
  // The model is a flat table, so a valid parent has no rows.
  return parent.isValid() ? 0 : int(FRows.size());
}

int TVirtualTreeModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FColumnCount; }

PVirtualNode TVirtualTreeModel::NodeAt(int aRow) const {
  return aRow >= 0 && aRow < int(FRows.size()) ? FRows[aRow] : nullptr;
}

PVirtualNode TVirtualTreeModel::NodeOf(const QModelIndex& aIndex) const {
  return aIndex.isValid() ? NodeAt(aIndex.row()) : nullptr;
}

QModelIndex TVirtualTreeModel::IndexOf(PVirtualNode aNode, int aModelColumn) const {
  // A row number counts only if FRows holds this same node there. A node with an old FlatRow of 7
  // gets an invalid index when row 7 now shows another.
  if (!aNode || aNode->FlatRow < 0 || aNode->FlatRow >= int(FRows.size()) || FRows[aNode->FlatRow] != aNode)
    return {};
  return index(aNode->FlatRow, aModelColumn);
}

QVariant TVirtualTreeModel::data(const QModelIndex& index, int role) const {
  PVirtualNode node = NodeOf(index);
  if (!node) return {};
  const TColumnIndex column = FTree->TreeColumn(index.column());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return FTree->Text(node, column);
    case Qt::ToolTipRole: {
      const QString hint = FTree->DoGetHint(node, column);
      return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    case Qt::SizeHintRole: return QSize(-1, node->Height);
    default: return {};
  }
}

QVariant TVirtualTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  const TVirtualTreeColumns& columns = FTree->Header();
  // A tree without header columns still has one model column, whose header stays blank.
  if (!columns.IsValidColumn(section)) return {};
  const TVirtualTreeColumn& c = columns[section];
  switch (role) {
    case Qt::DisplayRole: return c.Text;
    case Qt::ToolTipRole: return c.Hint.isEmpty() ? QVariant() : QVariant(c.Hint);
    case Qt::DecorationRole:
      if (columns.Images && columns.Images->IsValidIndex(c.ImageIndex)) return columns.Images->Images[c.ImageIndex];
      return {};
    default: return {};
  }
}

Qt::ItemFlags TVirtualTreeModel::flags(const QModelIndex& index) const {
  PVirtualNode node = NodeOf(index);
  // The area outside the rows must take drops too, so an invalid index keeps this flag.
  if (!node) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  if (!node->Disabled) f |= Qt::ItemIsEnabled;
  if (FTree->TreeOptions() & toEditable) f |= Qt::ItemIsEditable;
  return f;
}

bool TVirtualTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  PVirtualNode node = NodeOf(index);
  if (!node || role != Qt::EditRole) return false;
  // The new text is not stored here: the handler receives it, and dataChanged then makes the view
  // read Text again.
  if (FTree->OnNewText) FTree->OnNewText(FTree, node, FTree->TreeColumn(index.column()), value.toString());
  emit dataChanged(index, index);
  return true;
}

Qt::DropActions TVirtualTreeModel::supportedDropActions() const {
  return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

QStringList TVirtualTreeModel::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

void TVirtualTreeModel::AppendShown(PVirtualNode aParent, std::vector<PVirtualNode>& aRows) {
  TVirtualNodeStore& store = FTree->Nodes();
  // Children are initialised before the loop, and each node before its Hidden and Expanded are
  // read, since initialising may set them.
  store.InitChildren(aParent);
  for (auto& c : aParent->Children) {
    PVirtualNode n = c.get();
    store.InitNode(n);
    n->FlatRow = -1;
    // Skipping a hidden node also skips everything below it.
    if (n->Hidden) continue;
    aRows.push_back(n);
    if (n->Expanded) AppendShown(n, aRows);
  }
}

void TVirtualTreeModel::Renumber(int aFrom) {
  // Rows before aFrom have not moved and keep their numbers.
  for (int i = std::max(0, aFrom); i < int(FRows.size()); ++i) FRows[i]->FlatRow = i;
}

void TVirtualTreeModel::Rebuild() {
  beginResetModel();
  // Nodes no longer listed keep a stale row number; IndexOf checks it.
  FRows.clear();
  FRows.reserve(FTree->Nodes().Root()->ChildCount());
  AppendShown(FTree->Nodes().Root(), FRows);
  Renumber(0);
  // At least one column, so that nodes show even without header columns.
  FColumnCount = std::max(1, FTree->Header().Count());
  endResetModel();
}

void TVirtualTreeModel::ShowChildren(PVirtualNode aNode) {
  if (!aNode || aNode->FlatRow < 0) return;
  std::vector<PVirtualNode> rows;
  // Collected before beginInsertRows, which needs the final count. A node at row 4 with 3 shown
  // descendants inserts rows 5 to 7.
  AppendShown(aNode, rows);
  if (rows.empty()) return;
  const int first = aNode->FlatRow + 1;
  beginInsertRows({}, first, first + int(rows.size()) - 1);
  FRows.insert(FRows.begin() + first, rows.begin(), rows.end());
  Renumber(first);
  endInsertRows();
}

void TVirtualTreeModel::HideChildren(PVirtualNode aNode) {
  if (!aNode || aNode->FlatRow < 0) return;
  const int first = aNode->FlatRow + 1;
  // Shown descendants are the unbroken run of deeper rows after the node. With levels 1, 2, 3, 2,
  // 1 from row 4, the scan stops at row 8 and rows 5 to 7 go. Expanded is not consulted.
  const int level = FTree->GetNodeLevel(aNode);
  int last = first;
  while (last < int(FRows.size()) && FTree->GetNodeLevel(FRows[last]) > level) ++last;
  if (last == first) return;
  beginRemoveRows({}, first, last - 1);
  // Marked while still listed, because after the erase these nodes can no longer be found by row.
  for (int i = first; i < last; ++i) FRows[i]->FlatRow = -1;
  FRows.erase(FRows.begin() + first, FRows.begin() + last);
  Renumber(first);
  endRemoveRows();
}

void TVirtualTreeModel::ColumnsChanged() {
  const int wanted = std::max(1, FTree->Header().Count());
  // A new column count changes the table's shape and needs a full reset; otherwise refreshing the
  // header is enough.
  if (wanted != FColumnCount) {
    Rebuild();
    return;
  }
  emit headerDataChanged(Qt::Horizontal, 0, FColumnCount - 1);
}

void TVirtualTreeModel::NodeChanged(PVirtualNode aNode) {
  const QModelIndex first = IndexOf(aNode, 0);
  // Covers the whole row, because states such as selection affect every cell.
  if (first.isValid()) emit dataChanged(first, index(first.row(), FColumnCount - 1));
}
