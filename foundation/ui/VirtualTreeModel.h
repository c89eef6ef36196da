// The Qt item model of a tree: the shown nodes (every ancestor expanded) as
// a flat list of rows, one column per header column. The tree keeps all
// hierarchy, states and texts; the model only tells the view which node a
// row shows, so expanding or collapsing a node inserts or removes the rows
// of its shown descendants.
#pragma once

#include "VirtualTreeNodes.h"

#include <QAbstractTableModel>

#include <vector>

class TVirtualStringTree;

class TVirtualTreeModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TVirtualTreeModel(TVirtualStringTree* aTree);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::DropActions supportedDropActions() const override;
  QStringList mimeTypes() const override;

  PVirtualNode NodeAt(int aRow) const;
  PVirtualNode NodeOf(const QModelIndex& aIndex) const;
  // The model index of the node's cell; invalid when the node is not shown.
  QModelIndex IndexOf(PVirtualNode aNode, int aModelColumn = 0) const;
  int ShownCount() const { return int(FRows.size()); }

  // Lays out every shown node again (initialising them) and resets the view.
  void Rebuild();
  // A shown node was expanded or collapsed: its shown descendants come or go.
  void ShowChildren(PVirtualNode aNode);
  void HideChildren(PVirtualNode aNode);
  // The header columns changed.
  void ColumnsChanged();
  // The node's cells changed (text, height, states).
  void NodeChanged(PVirtualNode aNode);

private:
  void AppendShown(PVirtualNode aParent, std::vector<PVirtualNode>& aRows);
  void Renumber(int aFrom);

  TVirtualStringTree* FTree;
  std::vector<PVirtualNode> FRows;
  int FColumnCount = 1;
};
