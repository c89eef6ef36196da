// A popup menu for lists of check boxes: clicking a checkable entry toggles
// it and leaves the menu open, so several entries can be ticked in one go.
// It can hold a control (an edit, say) as one of its entries, lets its
// owner mark the hot entry (the one keyboard navigation stands on), and
// tells whether a point lies in its icon bar: the column at the left where
// the check marks and images are drawn. Callers use that to keep the menu
// open after a click on the check mark itself, but close it after a click
// on the caption.
#pragma once

#include "QnPopupMenu.h"

#include <QRect>

class QAction;
class QWidgetAction;

class TQnStickyMenu : public TQnPopupMenu {
  Q_OBJECT
public:
  explicit TQnStickyMenu(QWidget* parent = nullptr);

  // Whether a click on the entry closes the menu. Checkable entries stay
  // open unless marked here; every other entry closes the menu as usual.
  static void SetClosesMenu(QAction* aItem, bool aCloses);
  static bool ClosesMenu(const QAction* aItem);
  // Whether a click on the entry leaves the menu open.
  static bool KeepsMenuOpen(const QAction* aItem);

  // The group an entry belongs to (0 when never set): callers number the
  // runs of related entries (the tags, the column switches) to find them
  // again among the other entries.
  static void SetGroupIndex(QAction* aItem, int aGroupIndex);
  static int GroupIndex(const QAction* aItem);

  // Puts aControl into the menu as an entry of its own, before aBefore
  // (appended when aBefore is nil or not in the menu). The menu owns the
  // entry; the entry owns the control.
  QWidgetAction* InsertControlItem(QAction* aBefore, QWidget* aControl);

  // The hot entry: its index among actions(), -1 when none. Setting an
  // index outside the menu clears it; separators and disabled entries
  // cannot be hot.
  int HotItemIndex() const;
  void SetHotItemIndex(int aIndex);

  // The icon bar in the menu's own coordinates (the full height).
  QRect IconBarRect() const;
  // Whether a point in screen coordinates lies in the icon bar of the
  // menu as it stands on the screen.
  bool IsAtIconBar(const QPoint& aGlobalPos) const;
  // The same for the mouse cursor.
  bool IsCursorAtIconBar() const;

protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  // Toggles a sticky entry and reports it like a normal click, without
  // closing the menu.
  void triggerKeepingOpen(QAction* aItem);
};
