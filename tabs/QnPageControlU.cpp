/*
 * Adds hover signals and drag-to-drop reporting to a tab bar. A left press records the tab and
 * position, moves decide whether the press has become a drag, and the release reports source and
 * target. No tab is moved here: the receiver of TabDropped has to do that.
 */
#include "QnPageControlU.h"

#include <QEnterEvent>
#include <QMouseEvent>

TQnPageControl::TQnPageControl(QWidget* aParent) : QTabBar(aParent) {
  setObjectName(QStringLiteral("PageCtrl"));
  setMouseTracking(true);
}

bool TQnPageControl::AllTabsFit() const {
  for (int i = 0; i < count(); ++i) {
    // QRect::right is left + width - 1, so a tab at 100 that is 100 wide ends at 199 and still
    // fits a bar 200 wide. An empty bar fits.
    const QRect r = tabRect(i);
    if (r.left() < 0 || r.right() >= width()) return false;
  }
  return true;
}

void TQnPageControl::enterEvent(QEnterEvent* aEvent) {
  QTabBar::enterEvent(aEvent);
  emit MouseEnter();
}

void TQnPageControl::leaveEvent(QEvent* aEvent) {
  QTabBar::leaveEvent(aEvent);
  emit MouseLeave();
}

void TQnPageControl::mousePressEvent(QMouseEvent* aEvent) {
  FDragging = false;
  // Any other button stores -1, which also ends a left press still in progress.
  FPressedIndex = aEvent->button() == Qt::LeftButton ? tabAt(aEvent->position().toPoint()) : -1;
  FPressPos = aEvent->position().toPoint();
  // Sent before the base class handles the press, so listeners run before QTabBar can switch the
  // current tab.
  if (FPressedIndex >= 0) emit TabMouseDown(FPressedIndex);
  QTabBar::mousePressEvent(aEvent);
}

void TQnPageControl::mouseMoveEvent(QMouseEvent* aEvent) {
  // Horizontal and vertical distance are added: 3 right and 2 down make 5 and start a drag. Moving
  // back does not undo it.
  if (FPressedIndex >= 0 && (aEvent->buttons() & Qt::LeftButton) &&
      (aEvent->position().toPoint() - FPressPos).manhattanLength() >= cDragThreshold)
    FDragging = true;
  QTabBar::mouseMoveEvent(aEvent);
}

void TQnPageControl::mouseReleaseEvent(QMouseEvent* aEvent) {
  // Both fields are reset before anything else runs, so a slot that re-enters the bar finds no
  // press pending.
  const int source = std::exchange(FPressedIndex, -1);
  const bool dragged = std::exchange(FDragging, false);
  QTabBar::mouseReleaseEvent(aEvent);
  if (!dragged || source < 0) return;
  const int target = tabAt(aEvent->position().toPoint());
  if (target >= 0 && target != source) emit TabDropped(source, target);
}
