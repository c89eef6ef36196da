/*
 * Maps a child widget's rectangle to screen coordinates and back, checking that the size stays,
 * the child's offset is included and the round trip is exact.
 */
#include "ZuUtilsUi.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(ZuUtilsUi, RectanglesBetweenClientAndScreen) {
  QWidget top;
  top.setGeometry(100, 50, 400, 300);
  auto* child = new QWidget(&top);
  child->setGeometry(10, 20, 100, 80);
  top.show();
  const QRect r(1, 2, 30, 40);
  const QRect onScreen = ClientToScreenRect(child, r);
  EXPECT_EQ(onScreen.size(), r.size());
  EXPECT_EQ(onScreen.topLeft() - ClientToScreenRect(&top, r).topLeft(), child->pos());
  EXPECT_EQ(ScreenToClientRect(child, onScreen), r);
}

}  // namespace
