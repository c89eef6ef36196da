// Fills, filters and walks the tag entries of menus: the check-box list of
// a document's tags (a sticky menu, where the entries of one group are the
// tags) and the plain list of a project's tags that filters documents.
// Holds no state: every function works on the menu it is given.
#pragma once

#include "QnDocTypesU.h"

#include <QString>

#include <functional>

class QAction;
class QMenu;
class TQnDoc;
class TQnProject;
class TQnStickyMenu;

class TTagsMenuController {
public:
  using TMenuItemClick = std::function<void(QAction* Sender)>;

  static TTagsMenuController& Instance();

  // Replaces the group's entries by one check box per project tag, in the
  // order of aPrjTagList, starting at index aInsertBefore (appended when
  // that lies beyond the menu): captioned with the tag's name, carrying the
  // tag id as data, checked when aDoc has the tag, leaving the menu open
  // when clicked.
  static void PopulateTags(const TQnTagArray& aPrjTagList, const TQnDoc* aDoc, int aTagGroupIndex,
                           int aInsertBefore, TQnStickyMenu* aTagMenu);
  // Shows the group's check boxes whose caption holds aTagStr (ignoring
  // case), every one for an empty text, and hides the others.
  static void FilterTagList(TQnStickyMenu* aTagMenu, const QString& aTagStr, int aGroupIndex);
  // The index of the first / last shown check box of the group; -1 when
  // none is shown.
  static int GetFirstTagMenuItemIndex(TQnStickyMenu* aTagMenu, int aGroupIndex);
  static int GetLastTagMenuItemIndex(TQnStickyMenu* aTagMenu, int aGroupIndex);
  // Makes the shown tag entry after (before) aCurrHotMenuItemIndex hot;
  // without one (or with -1) the first (last) shown one, so the walk wraps.
  static void SelectNextHotTagMenuItem(TQnStickyMenu* aTagMenu, int aCurrHotMenuItemIndex, int aGroupIndex);
  static void SelectPrevHotTagMenuItem(TQnStickyMenu* aTagMenu, int aCurrHotMenuItemIndex, int aGroupIndex);
  static void SetHotTagMenuItem(TQnStickyMenu* aTagMenu, int aHotTagItemIdx, int aGroupIndex);
  // The hot entry's index when it is a check box of the group, else -1.
  static int GetCurrHotTagMenuItem(TQnStickyMenu* aTagMenu, int aGroupIndex);
  // The tag id an entry carries; -1 for an index outside the menu.
  static qint32 GetTagIdByMenuItemId(TQnStickyMenu* aTagMenu, int aMenuItemId);
  // Whether the mouse is over the menu's icon bar.
  static bool IsCurrMousePosAtIconBar(TQnStickyMenu* aStickyMenu);
  // Empties aSubMenuItem's submenu (made when it has none) or, without an
  // item, aMenu, and fills it with one plain entry per project tag that
  // calls aEventHandler; the menu gets the owner-drawn look.
  static void SetupTagListMenu(const TQnProject* aPrj, QMenu* aMenu, const TMenuItemClick& aEventHandler,
                               QAction* aSubMenuItem);

  // The caption a tag name gets in a menu ("&" shown as itself) and back.
  static QString CaptionOfTagName(const QString& aTagName);
  static QString TagNameOfCaption(const QString& aCaption);
};
