/*
 * Maps a rectangle between widget and screen by its two corners; QRect counts both as inside,
 * preserving the size.
 */
#include "ZuUtilsUi.h"

#include <QWidget>

QRect ClientToScreenRect(const QWidget* aControl, const QRect& aRect) {
  return QRect(aControl->mapToGlobal(aRect.topLeft()), aControl->mapToGlobal(aRect.bottomRight()));
}

QRect ScreenToClientRect(const QWidget* aControl, const QRect& aRect) {
  return QRect(aControl->mapFromGlobal(aRect.topLeft()), aControl->mapFromGlobal(aRect.bottomRight()));
}
