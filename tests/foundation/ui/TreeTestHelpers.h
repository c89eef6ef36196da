// Small trees for the tree tests: columns, texts "r<index>c<column>" and
// helpers to find where a row's parts lie and what was painted there.
#pragma once

#include "VirtualStringTree.h"

#include <QImage>

namespace qntest {

// Gives the tree nColumns columns 120 pixels wide, rows 20 pixels high,
// texts from the node's index and column, and nRows top-level rows; shows it
// at 400 x 300 and waits until it is exposed.
void FillTree(TVirtualStringTree& aTree, int nRows, int nColumns = 3);
// The centre of the node's cell in viewport coordinates.
QPoint CellCenter(TVirtualStringTree& aTree, PVirtualNode aNode, TColumnIndex aColumn);
// A mouse move over the viewport, delivered directly: the window system
// drops a move to the position the cursor is already at.
void MoveMouse(TVirtualStringTree& aTree, const QPoint& aViewportPos);
// What the viewport shows now.
QImage GrabViewport(TVirtualStringTree& aTree);
// The rows and columns of the area whose pixels differ from aBackground
// (an empty rectangle when none do).
QRect InkBounds(const QImage& aImage, const QRect& aArea, const QColor& aBackground);

}  // namespace qntest
