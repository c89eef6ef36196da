/*
 * Sets up a shown tree with predictable texts and sizes, and gives tests the means to point at it
 * and look at it. FillTree comes first; a point from CellCenter can then go to MoveMouse, and an
 * image from GrabViewport to InkBounds.
 */
#include "TreeTestHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace qntest {

void FillTree(TVirtualStringTree& aTree, int nRows, int nColumns) {
  aTree.Header().BeginUpdate();
  for (int c = 0; c < nColumns; ++c) aTree.Header().Add(QStringLiteral("Col%1").arg(c), 120);
  aTree.Header().EndUpdate();
  aTree.SetDefaultNodeHeight(20);
  // Replaces any OnGetText set earlier, so a test with its own texts must assign them after
  // FillTree.
  aTree.OnGetText = [](TVirtualStringTree*, PVirtualNode n, TColumnIndex c, TVSTTextType t, QString& s) {
    if (t == TVSTTextType::ttNormal) s = QStringLiteral("r%1c%2").arg(n->Index).arg(c);
  };
  aTree.SetRootNodeCount(nRows);
  aTree.resize(400, 300);
  aTree.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&aTree));
}

QPoint CellCenter(TVirtualStringTree& aTree, PVirtualNode aNode, TColumnIndex aColumn) {
  return aTree.GetDisplayRect(aNode, aColumn, false).center();
}

void MoveMouse(TVirtualStringTree& aTree, const QPoint& aViewportPos) {
  QMouseEvent move(QEvent::MouseMove, aViewportPos, aTree.viewport()->mapToGlobal(aViewportPos), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(aTree.viewport(), &move);
}

QImage GrabViewport(TVirtualStringTree& aTree) {
  // RGB32 carries no alpha, so its pixels compare equal to an opaque background colour.
  return aTree.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Grows a rectangle by each differing pixel: ink at (3,4) and (7,5) gives x 3 to 7 and y 4 to 5.
QRect InkBounds(const QImage& aImage, const QRect& aArea, const QColor& aBackground) {
  QRect r;
  const QRect area = aArea.intersected(aImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (aImage.pixelColor(x, y) != aBackground) r |= QRect(x, y, 1, 1);
  return r;
}

}  // namespace qntest
