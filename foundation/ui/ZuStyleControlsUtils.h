// Helpers over the controls the forms use: page controls (tab widgets, tab
// bars and stacked pages), check lists (list widgets and combo boxes whose
// items carry a check mark, details text, an image index, data, an enabled
// state, a group-header mark and an indent) and buttons.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class IZuUiThemeProvider;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QWidget;

class TZuStyleControlsUtil {
public:
  // The item roles of check lists besides the text, the check mark
  // (Qt::CheckStateRole) and the data (Qt::UserRole).
  static constexpr int DetailsRole = Qt::UserRole + 1;
  static constexpr int ImageIndexRole = Qt::UserRole + 2;
  static constexpr int GroupHeaderRole = Qt::UserRole + 3;
  static constexpr int IndentRole = Qt::UserRole + 4;

  // The index of the page, or -1.
  static int FindPageIndex(const QTabWidget* aPageList, const QWidget* aPage);
  static int FindPageIndex(const QStackedWidget* aPageList, const QWidget* aPage);

  // A checkable button's down (checked) state without its click and toggle
  // signals; nothing when it already has the state. A plain button is only
  // shown pressed or not.
  static void SetDownWithoutCallingClick(QAbstractButton* aBtn, bool aDown);
  static void SetTextWithoutOnChange(QLineEdit* aEdit, const QString& aStr);
  static void SetCheckedWithoutFiringEvent(QAbstractButton* aCheckbox, bool aChecked);
  static Qt::CheckState BoolToSwitchState(bool aValue);

  // Adds one item with these settings; aListItems is a QListWidget or a
  // QComboBox.
  template <class TList>
  static void AddGpComboxListBoxItem(TList* aListItems, const QString& aText, const QString& aDetailsText,
                                     bool aChecked, int aImageIndex, const QVariant& aCustomData, bool aEnabled,
                                     bool aIsItemGroupHeader, int aIndentLevel);
  // One plain item per string (no details, unchecked, image -1, no data,
  // enabled, no header, indent 0), added in one update.
  static void PopulateComboxItemsByStrings(QListWidget* aListItems, const QStringList& aStrings);
  static void PopulateComboxItemsByStrings(QComboBox* aListItems, const QStringList& aStrings);

  // Checks that item and unchecks all others in one update. False for an
  // invalid index, for a disabled item when aMustBeEnabledItem, and when no
  // check mark changed.
  static bool CheckOnlyOneItem(QListWidget* aListbox, int aItemIndex, bool aMustBeEnabledItem);
  static bool CheckOnlyOneItem(QComboBox* aListbox, int aItemIndex, bool aMustBeEnabledItem);
  static bool CheckOnlySelectedItem(QListWidget* aListbox, bool aMustBeEnabledItem);
  static bool CheckOnlySelectedItem(QComboBox* aListbox, bool aMustBeEnabledItem);
  // Checks the items whose data is aData, unchecks the rest; true when one matched.
  static bool CheckOnlyOneItemByData(QListWidget* aListbox, const QVariant& aData);
  static bool CheckOnlyOneItemByData(QComboBox* aListbox, const QVariant& aData);
  // The data of the first checked (and, when asked, enabled) item; an
  // invalid QVariant when none.
  static QVariant GetFirstCheckedItemData(const QListWidget* aItems, bool aMustBeEnabledItem);
  static QVariant GetFirstCheckedItemData(const QComboBox* aItems, bool aMustBeEnabledItem);

  // The tab to activate when the tab at aTabIdxToClose closes: -1 with at
  // most one tab; else the same index (the next tab takes its place), or the
  // one before when the last tab closes (never below 0). Page controls with
  // tabs at the side are tab widgets too.
  static int WhichTabToActivateIfClosingThis(int aTabCount, int aTabIdxToClose);
  static int WhichTabToActivateIfClosingThis(const QTabWidget* aPageCtrl, int aTabIdxToClose);
  static int WhichTabToActivateIfClosingThis(const QTabBar* aTabBar, int aTabIdxToClose);
  // The page whose tab is at the point (in the tab widget's coordinates) or
  // under the mouse; nullptr when none.
  static QWidget* GetTabAt(const QTabWidget* aPageCtrl, int aClientX, int aClientY);
  static QWidget* GetTabAtMousePos(const QTabWidget* aPageCtrl);

  // The caption of the selected item, or empty.
  static QString GetSelectedItemCaption(const QListWidget* aList);
  static QString GetSelectedItemCaption(const QComboBox* aList);

  // Shows a button pressed or not by its face colour, taken from the theme.
  static void SimulateButtonDownState(QAbstractButton* aBtn, bool aIsDown, const IZuUiThemeProvider& aUiTheme);
};
