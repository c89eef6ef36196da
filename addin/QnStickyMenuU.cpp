/*
 * Keeps a popup menu open when a checkable entry is chosen by mouse or keyboard. Both event
 * handlers ask KeepsMenuOpen about the entry: if it agrees they trigger the action themselves and
 * withhold the event from the base class, whose handling would close the menu. The per-entry
 * settings are stored as dynamic properties on the actions, so the static setters and getters need
 * no menu object.
 */
#include "QnStickyMenuU.h"

#include "ZuMenuOwnerDrawU.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QWidgetAction>

namespace {
const char* const kClosesMenu = "qnClosesMenu";
const char* const kGroupIndex = "qnGroupIndex";
}

TQnStickyMenu::TQnStickyMenu(QWidget* parent) : TQnPopupMenu(parent) {}

void TQnStickyMenu::SetClosesMenu(QAction* aItem, bool aCloses) {
  if (aItem) aItem->setProperty(kClosesMenu, aCloses);
}

bool TQnStickyMenu::ClosesMenu(const QAction* aItem) {
  if (!aItem) return true;
  const QVariant marked = aItem->property(kClosesMenu);
  // An invalid variant means the entry was never marked, which differs from being marked false. An
  // explicit mark wins; without one, checkable entries stay open and others close.
  if (marked.isValid()) return marked.toBool();
  return !aItem->isCheckable();
}

bool TQnStickyMenu::KeepsMenuOpen(const QAction* aItem) {
  // Submenus and embedded controls are left to the base class even when checkable, as are disabled
  // or hidden entries.
  return aItem && aItem->isEnabled() && aItem->isVisible() && aItem->isCheckable() && !aItem->menu() &&
         !qobject_cast<const QWidgetAction*>(aItem) && !ClosesMenu(aItem);
}

void TQnStickyMenu::SetGroupIndex(QAction* aItem, int aGroupIndex) {
  if (aItem) aItem->setProperty(kGroupIndex, aGroupIndex);
}

int TQnStickyMenu::GroupIndex(const QAction* aItem) { return aItem ? aItem->property(kGroupIndex).toInt() : 0; }

QWidgetAction* TQnStickyMenu::InsertControlItem(QAction* aBefore, QWidget* aControl) {
  auto* item = new QWidgetAction(this);
  item->setDefaultWidget(aControl);
  // insertAction appends when given null, so an aBefore from another menu ends up at the end.
  insertAction(actions().contains(aBefore) ? aBefore : nullptr, item);
  return item;
}

int TQnStickyMenu::HotItemIndex() const {
  QAction* hot = activeAction();
  return hot ? int(actions().indexOf(hot)) : -1;
}

void TQnStickyMenu::SetHotItemIndex(int aIndex) {
  const QList<QAction*> items = actions();
  // Read before setActiveAction replaces it, because the old entry's area must be repainted too or
  // its highlight could remain.
  QAction* previous = activeAction();
  QAction* next = aIndex >= 0 && aIndex < items.size() ? items[aIndex] : nullptr;
  setActiveAction(next);
  if (previous) update(actionGeometry(previous));
  if (next) update(actionGeometry(next));
}

QRect TQnStickyMenu::IconBarRect() const {
  // The bar starts inside the panel frame and horizontal margin: with 1 and 2 pixels its left edge
  // is at x = 3.
  const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this) +
                    style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
  return {frame, 0, TdmMenuOwnerDraw::IconBarWidth, height()};
}

bool TQnStickyMenu::IsAtIconBar(const QPoint& aGlobalPos) const {
  // A hidden menu has no place on the screen, so its last geometry must not match.
  return isVisible() && IconBarRect().contains(mapFromGlobal(aGlobalPos));
}

bool TQnStickyMenu::IsCursorAtIconBar() const { return IsAtIconBar(QCursor::pos()); }

void TQnStickyMenu::mouseReleaseEvent(QMouseEvent* e) {
  QAction* item = actionAt(e->position().toPoint());
  if (e->button() == Qt::LeftButton && KeepsMenuOpen(item)) {
    e->accept();
    triggerKeepingOpen(item);
    return;
  }
  TQnPopupMenu::mouseReleaseEvent(e);
}

void TQnStickyMenu::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  const bool activates = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
  // With no active entry KeepsMenuOpen gets null and returns false, and the key goes to the base
  // class.
  if (activates && KeepsMenuOpen(activeAction())) {
    e->accept();
    triggerKeepingOpen(activeAction());
    return;
  }
  TQnPopupMenu::keyPressEvent(e);
}

void TQnStickyMenu::triggerKeepingOpen(QAction* aItem) {
  // The menu hears its entries' triggers itself and reports them through
  // its own triggered signal, as for a normal click.
  aItem->activate(QAction::Trigger);
  update();
}
