// Lays out and paints one cell of a tree (indentation, expand button, check
// box, image, text, static text) and makes the cell editor. The parts are
// placed where the style's item sub-elements put them, so painting and hit
// tests agree.
#pragma once

#include "VirtualStringTree.h"

#include <QHash>
#include <QStyledItemDelegate>

class TVirtualTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit TVirtualTreeDelegate(TVirtualStringTree* aTree);

  TVTCellLayout Layout(PVirtualNode aNode, TColumnIndex aColumn, const QRect& aCellRect) const;
  void PaintCell(QPainter& aPainter, PVirtualNode aNode, TColumnIndex aColumn, const QRect& aCellRect,
                 bool aSelected) const;

  // Forgets where the style puts item parts (after a font or style change).
  void ClearStyleParts() { FStyleParts.clear(); }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

private:
  // Where the style puts an item's check box, image and text, for an item
  // at (0, 0) of the height; asked once per kind of item.
  struct TStyleParts {
    QRect CheckBox;
    QRect Image;
    int TextLeft = 0;
  };
  const TStyleParts& StyleParts(bool aCheck, QSize aImage, int aHeight) const;
  TVTCellFont CellFont(PVirtualNode aNode, TColumnIndex aColumn, TVSTTextType aType, bool aSelected) const;
  TVirtualStringTree* FTree;
  mutable QHash<quint64, TStyleParts> FStyleParts;
};
