// TQnPageControl: the tab bar of the tab strip. A QTabBar that tells when
// the mouse enters and leaves it, and that drags a tab to another place
// once the pointer moved 5 pixels with the button held (within the bar:
// a QDrag would block under the offscreen platform and adds nothing here).
//
// Main thread only.
#pragma once

#include <QPoint>
#include <QTabBar>

class TQnPageControl : public QTabBar {
  Q_OBJECT
public:
  static constexpr int cDragThreshold = 5;

  explicit TQnPageControl(QWidget* aParent = nullptr);

  // Whether every tab lies within the bar: none starts left of it or ends
  // right of it.
  bool AllTabsFit() const;

signals:
  void MouseEnter();
  void MouseLeave();
  // A mouse button went down on a tab.
  void TabMouseDown(int aIndex);
  // A tab was dragged and dropped on the tab at aTargetIndex.
  void TabDropped(int aSourceIndex, int aTargetIndex);

protected:
  void enterEvent(QEnterEvent* aEvent) override;
  void leaveEvent(QEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;

private:
  int FPressedIndex = -1;
  QPoint FPressPos;
  bool FDragging = false;
};
