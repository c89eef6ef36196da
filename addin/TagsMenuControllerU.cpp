/*
 * Builds tag entries in menus, then filters them and moves the hot entry among them. An entry is
 * recognised by its group index and its kind, carries its tag id as data, and is addressed by its
 * position in the menu's actions(), hidden entries included. Such a position holds only until
 * entries are added or removed, so it has to be fetched again after PopulateTags. Filtering
 * changes visibility alone and leaves positions and tag ids as they were.
 */
#include "TagsMenuControllerU.h"

#include "QnDocU.h"
#include "QnProjectU.h"
#include "QnStickyMenuU.h"
#include "ZuMenuOwnerDrawU.h"

#include <QActionGroup>
#include <QMenu>

namespace {

// The group index alone is not enough: separators, submenu entries, plain commands and members of
// an exclusive action group are refused even when they carry it.
bool isTagCheckBox(const QAction* a, int aGroupIndex) {
  return a && !a->isSeparator() && a->isCheckable() && !a->menu() &&
         !(a->actionGroup() && a->actionGroup()->isExclusive()) && TQnStickyMenu::GroupIndex(a) == aGroupIndex;
}

bool isShownTagCheckBox(const QAction* a, int aGroupIndex) { return isTagCheckBox(a, aGroupIndex) && a->isVisible(); }

// Holds back the menu's painting while its entries change.
class TMenuUpdate {
public:
  // The former state is kept rather than assumed to be on, so a menu whose painting was already
  // held back stays that way afterwards.
  explicit TMenuUpdate(QWidget* aMenu) : FMenu(aMenu), FWasEnabled(aMenu->updatesEnabled()) {
    FMenu->setUpdatesEnabled(false);
  }
  ~TMenuUpdate() { FMenu->setUpdatesEnabled(FWasEnabled); }
  TMenuUpdate(const TMenuUpdate&) = delete;
  TMenuUpdate& operator=(const TMenuUpdate&) = delete;

private:
  QWidget* FMenu;
  bool FWasEnabled;
};

// The shown tag entry nearest to aFrom in direction aStep (aFrom itself
// excluded), -1 when there is none.
int shownTagEntryFrom(const QList<QAction*>& aItems, int aFrom, int aStep, int aGroupIndex) {
  // aFrom may lie just outside the list: -1 with step 1 starts at entry 0, and size() with step -1
  // starts at the last entry.
  for (int i = aFrom + aStep; i >= 0 && i < aItems.size(); i += aStep)
    if (isShownTagCheckBox(aItems[i], aGroupIndex)) return i;
  return -1;
}

}  // namespace

TTagsMenuController& TTagsMenuController::Instance() {
  static TTagsMenuController instance;
  return instance;
}

QString TTagsMenuController::CaptionOfTagName(const QString& aTagName) {
  // Qt takes a single ampersand in a caption as the mark of a shortcut letter, so "R&D" has to
  // become "R&&D" to be shown as written.
  return QString(aTagName).replace(u'&', QStringLiteral("&&"));
}

QString TTagsMenuController::TagNameOfCaption(const QString& aCaption) {
  return QString(aCaption).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void TTagsMenuController::PopulateTags(const TQnTagArray& aPrjTagList, const TQnDoc* aDoc, int aTagGroupIndex,
                                       int aInsertBefore, TQnStickyMenu* aTagMenu) {
  if (!aTagMenu) return;
  TMenuUpdate update(aTagMenu);
  // actions() returns a list of its own, so entries can be removed during the walk. Everything
  // with the group index goes, not just check boxes.
  for (QAction* a : aTagMenu->actions())
    if (TQnStickyMenu::GroupIndex(a) == aTagGroupIndex) {
      aTagMenu->removeAction(a);
      // An action with another parent is only taken out of the menu; its owner still holds it.
      if (a->parent() == aTagMenu) delete a;
    }
  // The position counts in the menu as it is after the old group entries are gone. With six
  // entries of which three were old tags, 3 or more means appending.
  int at = qMax(0, aInsertBefore);
  for (const TQnTag& tag : aPrjTagList) {
    auto* item = new QAction(CaptionOfTagName(tag.TagName), aTagMenu);
    item->setCheckable(true);
    // Without a document every box starts unchecked.
    item->setChecked(aDoc && aDoc->TagExists(tag.TagId));
    item->setData(tag.TagId);
    TQnStickyMenu::SetGroupIndex(item, aTagGroupIndex);
    TQnStickyMenu::SetClosesMenu(item, false);
    // The list is read again for each tag because the last insertion shifted it. Starting at 2,
    // the first tag lands at 2 and the second at 3, both ahead of the entry that stood at 2; a
    // null position appends.
    const QList<QAction*> items = aTagMenu->actions();
    aTagMenu->insertAction(at < items.size() ? items[at] : nullptr, item);
    ++at;
  }
}

// The text is compared with the tag name, not the caption, so typing "R&D" finds the entry
// captioned "R&&D".
void TTagsMenuController::FilterTagList(TQnStickyMenu* aTagMenu, const QString& aTagStr, int aGroupIndex) {
  if (!aTagMenu) return;
  TMenuUpdate update(aTagMenu);
  for (QAction* a : aTagMenu->actions())
    if (isTagCheckBox(a, aGroupIndex))
      a->setVisible(aTagStr.isEmpty() || TagNameOfCaption(a->text()).contains(aTagStr, Qt::CaseInsensitive));
}

int TTagsMenuController::GetFirstTagMenuItemIndex(TQnStickyMenu* aTagMenu, int aGroupIndex) {
  return aTagMenu ? shownTagEntryFrom(aTagMenu->actions(), -1, 1, aGroupIndex) : -1;
}

int TTagsMenuController::GetLastTagMenuItemIndex(TQnStickyMenu* aTagMenu, int aGroupIndex) {
  if (!aTagMenu) return -1;
  const QList<QAction*> items = aTagMenu->actions();
  return shownTagEntryFrom(items, int(items.size()), -1, aGroupIndex);
}

// Hidden entries (filtered out) are stepped over: a hot entry the user
// cannot see would be toggled by Enter unseen.
void TTagsMenuController::SelectNextHotTagMenuItem(TQnStickyMenu* aTagMenu, int aCurrHotMenuItemIndex,
                                                   int aGroupIndex) {
  if (!aTagMenu) return;
  // With shown entries at 2, 4 and 5, going on from 5 finds nothing and wraps to 2. When no entry
  // is shown the result stays -1, and that is what the menu gets as its hot index.
  int next = aCurrHotMenuItemIndex < 0 ? -1 : shownTagEntryFrom(aTagMenu->actions(), aCurrHotMenuItemIndex, 1, aGroupIndex);
  if (next < 0) next = GetFirstTagMenuItemIndex(aTagMenu, aGroupIndex);
  SetHotTagMenuItem(aTagMenu, next, aGroupIndex);
}

void TTagsMenuController::SelectPrevHotTagMenuItem(TQnStickyMenu* aTagMenu, int aCurrHotMenuItemIndex,
                                                   int aGroupIndex) {
  if (!aTagMenu) return;
  // The mirror case: with the same entries, going back from 2 wraps to 5.
  int prev = aCurrHotMenuItemIndex < 0 ? -1 : shownTagEntryFrom(aTagMenu->actions(), aCurrHotMenuItemIndex, -1, aGroupIndex);
  if (prev < 0) prev = GetLastTagMenuItemIndex(aTagMenu, aGroupIndex);
  SetHotTagMenuItem(aTagMenu, prev, aGroupIndex);
}

void TTagsMenuController::SetHotTagMenuItem(TQnStickyMenu* aTagMenu, int aHotTagItemIdx, int) {
  if (aTagMenu) aTagMenu->SetHotItemIndex(aHotTagItemIdx);
}

int TTagsMenuController::GetCurrHotTagMenuItem(TQnStickyMenu* aTagMenu, int aGroupIndex) {
  if (!aTagMenu) return -1;
  const int hot = aTagMenu->HotItemIndex();
  const QList<QAction*> items = aTagMenu->actions();
  // Visibility is not asked for, so a hot entry that the filter has just hidden still counts and
  // the walk can continue from its place.
  return hot >= 0 && hot < items.size() && isTagCheckBox(items[hot], aGroupIndex) ? hot : -1;
}

qint32 TTagsMenuController::GetTagIdByMenuItemId(TQnStickyMenu* aTagMenu, int aMenuItemId) {
  if (!aTagMenu) return -1;
  const QList<QAction*> items = aTagMenu->actions();
  if (aMenuItemId < 0 || aMenuItemId >= items.size()) return -1;
  // An entry without a number as its data gives 0, not -1, so the index should be that of a tag
  // entry.
  return items[aMenuItemId]->data().toInt();
}

bool TTagsMenuController::IsCurrMousePosAtIconBar(TQnStickyMenu* aStickyMenu) {
  return aStickyMenu && aStickyMenu->IsCursorAtIconBar();
}

void TTagsMenuController::SetupTagListMenu(const TQnProject* aPrj, QMenu* aMenu, const TMenuItemClick& aEventHandler,
                                           QAction* aSubMenuItem) {
  QMenu* target = aMenu;
  if (aSubMenuItem) {
    target = aSubMenuItem->menu();
    if (!target) {
      // QAction::setMenu does not take ownership, so the new submenu gets aMenu as its parent to
      // be freed with it.
      target = new QMenu(aMenu);
      aSubMenuItem->setMenu(target);
    }
  }
  if (!target) return;
  target->clear();
  if (aPrj)
    for (const TQnTag& tag : aPrj->Tags) {
      QAction* item = target->addAction(CaptionOfTagName(tag.TagName));
      item->setData(tag.TagId);
      // The handler is copied into the connection, so the caller's object may go away. The entry
      // is also the connection's context, which ends the connection when the entry is deleted.
      if (aEventHandler) QObject::connect(item, &QAction::triggered, item, [item, aEventHandler] { aEventHandler(item); });
    }
  if (aSubMenuItem)
    dmMenuOwnerDraw().SetupOwnerDraw(aSubMenuItem);
  else
    dmMenuOwnerDraw().SetupOwnerDraw(target);
}
