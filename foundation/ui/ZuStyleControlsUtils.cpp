/*
 * Gives the forms one set of helpers for check lists, tabs and buttons, whichever Qt widget is
 * behind them. For check lists, the overloads for list widgets and combo boxes wrap their widget
 * in a small TCheckList view with listOf and hand it to one shared routine, so the rules for
 * checking, searching and reading exist once. Batch changes run under an update guard. The
 * remaining helpers change a control's state quietly, work out tab positions or recolour a button.
 */
#include "ZuStyleControlsUtils.h"

#include "ZuSuspendEvent.h"
#include "ZuUiThemeInterfacesU.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>

#include <functional>

namespace {

using TSetFlags = std::function<void(int row, Qt::ItemFlags flags)>;

// List widgets and combo boxes both keep their items in a model; only
// changing an item's flags goes through the widget's own item class.
struct TCheckList {
  // The view borrows the widget and its model; it is built for one call and not kept.
  QWidget* Widget;
  QAbstractItemModel* Model;
  // The selected row at the moment the view was built, -1 for none; it does not follow later
  // changes.
  int Current;
  TSetFlags SetFlags;

  int Count() const { return Model->rowCount(); }
  QModelIndex At(int row) const { return Model->index(row, 0); }
  // An item that never had a check state returns an invalid QVariant, which converts to 0 and so
  // counts as unchecked.
  bool Checked(int row) const { return At(row).data(Qt::CheckStateRole).toInt() == Qt::Checked; }
  bool Enabled(int row) const { return Model->flags(At(row)) & Qt::ItemIsEnabled; }
  QVariant Data(int row) const { return At(row).data(Qt::UserRole); }
  void SetChecked(int row, bool checked) {
    Model->setData(At(row), TZuStyleControlsUtil::BoolToSwitchState(checked), Qt::CheckStateRole);
  }
};

TCheckList listOf(QListWidget* w) {
  // The row must exist, because the item is used without a test.
  return {w, w->model(), w->currentRow(), [w](int row, Qt::ItemFlags f) { w->item(row)->setFlags(f); }};
}

TCheckList listOf(QComboBox* w) {
  return {w, w->model(), w->currentIndex(), [w](int row, Qt::ItemFlags f) {
            // A combo box has a QStandardItemModel unless it was given another model; with any
            // other kind the flags stay as they are.
            if (auto* m = qobject_cast<QStandardItemModel*>(w->model())) m->item(row)->setFlags(f);
          }};
}

// The view holds non-const pointers, so const is dropped here. Only routines that read may be
// called on the result, as firstCheckedData and selectedCaption do.
TCheckList listOf(const QListWidget* w) { return listOf(const_cast<QListWidget*>(w)); }
TCheckList listOf(const QComboBox* w) { return listOf(const_cast<QComboBox*>(w)); }

// One repaint for a batch of item changes.
class TUpdateGuard {
public:
  // Remembers the earlier setting instead of assuming it was on. If the caller had already
  // switched updates off, the destructor leaves them off, so guards can be nested.
  explicit TUpdateGuard(QWidget* w) : FWidget(w), FWasEnabled(w->updatesEnabled()) { w->setUpdatesEnabled(false); }
  ~TUpdateGuard() { FWidget->setUpdatesEnabled(FWasEnabled); }

private:
  QWidget* FWidget;
  bool FWasEnabled;
};

void applySettings(TCheckList list, int row, const QString& aDetailsText, bool aChecked, int aImageIndex,
                   const QVariant& aCustomData, bool aEnabled, bool aIsItemGroupHeader, int aIndentLevel) {
  const QModelIndex i = list.At(row);
  // These flags replace the item's earlier ones, so others such as editable or drag-enabled are
  // dropped. Being a group header is stored only as data and does not affect them.
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
  if (aEnabled) flags |= Qt::ItemIsEnabled;
  list.SetFlags(row, flags);
  list.Model->setData(i, aDetailsText, TZuStyleControlsUtil::DetailsRole);
  list.SetChecked(row, aChecked);
  list.Model->setData(i, aImageIndex, TZuStyleControlsUtil::ImageIndexRole);
  list.Model->setData(i, aCustomData, Qt::UserRole);
  list.Model->setData(i, aIsItemGroupHeader, TZuStyleControlsUtil::GroupHeaderRole);
  list.Model->setData(i, aIndentLevel, TZuStyleControlsUtil::IndentRole);
}

// List widgets and combo boxes add items alike.
template <class W>
void addItem(W* aList, const QString& aText, const QString& aDetailsText, bool aChecked, int aImageIndex,
             const QVariant& aCustomData, bool aEnabled, bool aIsItemGroupHeader, int aIndentLevel) {
  aList->addItem(aText);
  // The new item is taken to be the last row, so the list must not be sorting itself while items
  // are added.
  applySettings(listOf(aList), aList->count() - 1, aDetailsText, aChecked, aImageIndex, aCustomData, aEnabled,
                aIsItemGroupHeader, aIndentLevel);
}

template <class W>
void populate(W* aList, const QStringList& aStrings) {
  TUpdateGuard update(aList);
  // Items are appended; those already in the list stay.
  for (const QString& s : aStrings) addItem(aList, s, {}, false, -1, {}, true, false, 0);
}

// Leaves exactly one item checked and returns whether anything changed. With rows 0 and 2 checked
// and index 2 asked for, row 0 is cleared, row 2 is left alone and the result is true; the same
// call again returns false. So false does not mean the item is unchecked.
bool checkOnlyOne(TCheckList list, int aItemIndex, bool aMustBeEnabledItem) {
  // A rejected index returns before the loop, so the existing check marks survive.
  if (aItemIndex < 0 || aItemIndex >= list.Count()) return false;
  if (aMustBeEnabledItem && !list.Enabled(aItemIndex)) return false;
  TUpdateGuard update(list.Widget);
  bool changed = false;
  for (int row = 0; row < list.Count(); ++row) {
    const bool want = row == aItemIndex;
    // Rows already in the wanted state are not written, which avoids needless change signals.
    if (list.Checked(row) == want) continue;
    list.SetChecked(row, want);
    changed = true;
  }
  return changed;
}

// Unlike checkOnlyOne, this can leave several items checked: with data 1, 2, 2 and aData 2, rows 1
// and 2 are both checked. Without a match every item ends up unchecked and the result is false.
// The result tells whether something matched, not whether a mark changed.
bool checkByData(TCheckList list, const QVariant& aData) {
  TUpdateGuard update(list.Widget);
  bool matched = false;
  for (int row = 0; row < list.Count(); ++row) {
    const bool match = list.Data(row) == aData;
    matched = matched || match;
    if (list.Checked(row) != match) list.SetChecked(row, match);
  }
  return matched;
}

// A checked item that carries no data ends the search too and returns an invalid QVariant, the
// same as when nothing is checked.
QVariant firstCheckedData(TCheckList list, bool aMustBeEnabledItem) {
  for (int row = 0; row < list.Count(); ++row)
    if (list.Checked(row) && (!aMustBeEnabledItem || list.Enabled(row))) return list.Data(row);
  return {};
}

QString selectedCaption(TCheckList list) {
  // The range test covers both no selection (-1) and an empty list; data() without a role reads
  // the displayed text.
  return list.Current >= 0 && list.Current < list.Count() ? list.At(list.Current).data().toString() : QString();
}

}  // namespace

int TZuStyleControlsUtil::FindPageIndex(const QTabWidget* aPageList, const QWidget* aPage) {
  // The page is only looked up by its pointer, so dropping const changes nothing in it.
  return aPageList->indexOf(const_cast<QWidget*>(aPage));
}

int TZuStyleControlsUtil::FindPageIndex(const QStackedWidget* aPageList, const QWidget* aPage) {
  return aPageList->indexOf(const_cast<QWidget*>(aPage));
}

void TZuStyleControlsUtil::SetDownWithoutCallingClick(QAbstractButton* aBtn, bool aDown) {
  // A button that isn't checkable ignores setChecked, so its pressed look is set directly.
  if (!aBtn->isCheckable()) {
    aBtn->setDown(aDown);
    return;
  }
  if (aBtn->isChecked() == aDown) return;
  // This has to be a named local: a temporary would already be destroyed when setChecked runs.
  TZuSuspendEvent quiet(aBtn, QStringLiteral("clicked"));
  aBtn->setChecked(aDown);
}

void TZuStyleControlsUtil::SetTextWithoutOnChange(QLineEdit* aEdit, const QString& aStr) {
  TZuSuspendEvent quiet(aEdit, QStringLiteral("textChanged"));
  aEdit->setText(aStr);
}

void TZuStyleControlsUtil::SetCheckedWithoutFiringEvent(QAbstractButton* aCheckbox, bool aChecked) {
  TZuSuspendEvent quiet(aCheckbox, QStringLiteral("clicked"));
  // On a button that is not checkable this has no effect, whereas SetDownWithoutCallingClick falls
  // back to the pressed look.
  aCheckbox->setChecked(aChecked);
}

// Yields only the two full states, never Qt::PartiallyChecked.
Qt::CheckState TZuStyleControlsUtil::BoolToSwitchState(bool aValue) { return aValue ? Qt::Checked : Qt::Unchecked; }

template <class TList>
void TZuStyleControlsUtil::AddGpComboxListBoxItem(TList* aListItems, const QString& aText,
                                                  const QString& aDetailsText, bool aChecked, int aImageIndex,
                                                  const QVariant& aCustomData, bool aEnabled, bool aIsItemGroupHeader,
                                                  int aIndentLevel) {
  addItem(aListItems, aText, aDetailsText, aChecked, aImageIndex, aCustomData, aEnabled, aIsItemGroupHeader,
          aIndentLevel);
}

// The template's body is in this source file, so other units can link only to the types
// instantiated here. Another list type needs its own line, and a listOf overload as well.
template void TZuStyleControlsUtil::AddGpComboxListBoxItem<QListWidget>(QListWidget*, const QString&, const QString&,
                                                                        bool, int, const QVariant&, bool, bool, int);
template void TZuStyleControlsUtil::AddGpComboxListBoxItem<QComboBox>(QComboBox*, const QString&, const QString&,
                                                                      bool, int, const QVariant&, bool, bool, int);

void TZuStyleControlsUtil::PopulateComboxItemsByStrings(QListWidget* aListItems, const QStringList& aStrings) {
  populate(aListItems, aStrings);
}

void TZuStyleControlsUtil::PopulateComboxItemsByStrings(QComboBox* aListItems, const QStringList& aStrings) {
  populate(aListItems, aStrings);
}

bool TZuStyleControlsUtil::CheckOnlyOneItem(QListWidget* aListbox, int aItemIndex, bool aMustBeEnabledItem) {
  return checkOnlyOne(listOf(aListbox), aItemIndex, aMustBeEnabledItem);
}

bool TZuStyleControlsUtil::CheckOnlyOneItem(QComboBox* aListbox, int aItemIndex, bool aMustBeEnabledItem) {
  return checkOnlyOne(listOf(aListbox), aItemIndex, aMustBeEnabledItem);
}

bool TZuStyleControlsUtil::CheckOnlySelectedItem(QListWidget* aListbox, bool aMustBeEnabledItem) {
  // Without a current row the index is -1, which CheckOnlyOneItem rejects, so the check marks stay
  // as they were.
  return CheckOnlyOneItem(aListbox, aListbox->currentRow(), aMustBeEnabledItem);
}

bool TZuStyleControlsUtil::CheckOnlySelectedItem(QComboBox* aListbox, bool aMustBeEnabledItem) {
  // A combo box without a selection also reports -1 and is left unchanged.
  return CheckOnlyOneItem(aListbox, aListbox->currentIndex(), aMustBeEnabledItem);
}

bool TZuStyleControlsUtil::CheckOnlyOneItemByData(QListWidget* aListbox, const QVariant& aData) {
  return checkByData(listOf(aListbox), aData);
}

bool TZuStyleControlsUtil::CheckOnlyOneItemByData(QComboBox* aListbox, const QVariant& aData) {
  return checkByData(listOf(aListbox), aData);
}

QVariant TZuStyleControlsUtil::GetFirstCheckedItemData(const QListWidget* aItems, bool aMustBeEnabledItem) {
  return firstCheckedData(listOf(aItems), aMustBeEnabledItem);
}

QVariant TZuStyleControlsUtil::GetFirstCheckedItemData(const QComboBox* aItems, bool aMustBeEnabledItem) {
  return firstCheckedData(listOf(aItems), aMustBeEnabledItem);
}

// The result is a position in the list after the removal. With 3 tabs, closing tab 0 returns 0,
// where the former tab 1 now stands; closing tab 2 returns 1, the new last tab.
int TZuStyleControlsUtil::WhichTabToActivateIfClosingThis(int aTabCount, int aTabIdxToClose) {
  if (aTabCount <= 1) return -1;
  if (aTabIdxToClose == aTabCount - 1) return qMax(aTabIdxToClose - 1, 0);
  return aTabIdxToClose;
}

int TZuStyleControlsUtil::WhichTabToActivateIfClosingThis(const QTabWidget* aPageCtrl, int aTabIdxToClose) {
  return WhichTabToActivateIfClosingThis(aPageCtrl->count(), aTabIdxToClose);
}

int TZuStyleControlsUtil::WhichTabToActivateIfClosingThis(const QTabBar* aTabBar, int aTabIdxToClose) {
  return WhichTabToActivateIfClosingThis(aTabBar->count(), aTabIdxToClose);
}

QWidget* TZuStyleControlsUtil::GetTabAt(const QTabWidget* aPageCtrl, int aClientX, int aClientY) {
  const QTabBar* bar = aPageCtrl->tabBar();
  // tabAt expects the bar's own coordinates, and the bar can be offset inside the tab widget, for
  // example with tabs at the bottom. A point outside the tabs gives -1.
  const int i = bar->tabAt(bar->mapFrom(aPageCtrl, QPoint(aClientX, aClientY)));
  return i < 0 ? nullptr : aPageCtrl->widget(i);
}

QWidget* TZuStyleControlsUtil::GetTabAtMousePos(const QTabWidget* aPageCtrl) {
  // The cursor position is global, while GetTabAt takes coordinates of the tab widget.
  const QPoint at = aPageCtrl->mapFromGlobal(QCursor::pos());
  return GetTabAt(aPageCtrl, at.x(), at.y());
}

QString TZuStyleControlsUtil::GetSelectedItemCaption(const QListWidget* aList) {
  return selectedCaption(listOf(aList));
}

QString TZuStyleControlsUtil::GetSelectedItemCaption(const QComboBox* aList) { return selectedCaption(listOf(aList)); }

void TZuStyleControlsUtil::SimulateButtonDownState(QAbstractButton* aBtn, bool aIsDown,
                                                   const IZuUiThemeProvider& aUiTheme) {
  const QColor colour = aIsDown ? aUiTheme.GetButtonPressedColor() : aUiTheme.GetButtonNormalColor();
  // Works on a copy, so colours other than the two set below, including the disabled group's, are
  // carried over unchanged.
  QPalette pal = aBtn->palette();
  bool changed = false;
  // The normal, focused and hot faces.
  for (QPalette::ColorGroup group : {QPalette::Inactive, QPalette::Active}) {
    if (pal.color(group, QPalette::Button) == colour) continue;
    pal.setColor(group, QPalette::Button, colour);
    changed = true;
  }
  // Setting a palette makes the button update, so a repeated call with the same state skips it.
  if (changed) aBtn->setPalette(pal);
}
