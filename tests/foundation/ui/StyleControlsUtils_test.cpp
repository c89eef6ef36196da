/*
 * Exercises static helpers for list boxes, combo boxes, tabs, buttons and edits. Check marks, item
 * data and the further settings live in item roles, so lists and combo boxes can be treated alike
 * and the tests read the roles back. The checking helpers report whether they changed something,
 * and a separate flag decides whether disabled items count. The setters change a control from code
 * without its signals firing and must leave those signals working afterwards.
 */
#include "ZuStyleControlsUtils.h"
#include "ZuUiThemeInterfacesU.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

using U = TZuStyleControlsUtil;

namespace {

// Items "a".."d" with data 1..4; "c" disabled.
void fill(QListWidget& list) {
  // Data is the index plus one, so a mix-up of the two shows up. The disabled "c" has index 2 and
  // data 3.
  for (int i = 0; i < 4; ++i)
    U::AddGpComboxListBoxItem(&list, QString(QChar(u'a' + i)), {}, false, -1, i + 1, i != 2, false, 0);
}

QList<bool> checks(const QListWidget& list) {
  QList<bool> out;
  for (int i = 0; i < list.count(); ++i) out << (list.item(i)->checkState() == Qt::Checked);
  return out;
}

// Two clearly different colours, so that the pressed and the normal face cannot be confused.
class TTheme : public IZuUiThemeProvider {
public:
  QColor GetButtonPressedColor() const override { return QColor(184, 197, 222); }
  QColor GetButtonNormalColor() const override { return QColor(242, 242, 242); }
};

}  // namespace

TEST(StyleControlsUtil, TheTabToActivateWhenOneCloses) {
  struct TCase {
    int Count, Closing, Expected;
  };
  // The index stays the same while a tab follows, because that tab moves into the gap: closing 1
  // of 3 gives 1. Closing the last one steps back, 2 of 3 giving 1. When no tab remains the result
  // is -1.
  for (const TCase& c : {TCase{3, 2, 1}, TCase{3, 0, 0}, TCase{3, 1, 1}, TCase{1, 0, -1}, TCase{0, 0, -1},
                         TCase{2, 1, 0}}) {
    EXPECT_EQ(U::WhichTabToActivateIfClosingThis(c.Count, c.Closing), c.Expected) << c.Count << " " << c.Closing;
  }
  QTabWidget tabs;
  for (int i = 0; i < 3; ++i) tabs.addTab(new QWidget, QStringLiteral("Tab"));
  EXPECT_EQ(U::WhichTabToActivateIfClosingThis(&tabs, 2), 1);
  tabs.setTabPosition(QTabWidget::West);
  // The tab bar can be passed in place of its tab widget and follows the same rule, here with
  // vertical tabs.
  EXPECT_EQ(U::WhichTabToActivateIfClosingThis(tabs.tabBar(), 0), 0);
}

TEST(StyleControlsUtil, CheckOnlyOneItemReportsWhetherAnyCheckMarkChanged) {
  QListWidget list;
  fill(list);
  EXPECT_TRUE(U::CheckOnlyOneItem(&list, 1, true));
  EXPECT_EQ(checks(list), (QList<bool>{false, true, false, false}));
  // Already the only checked item: nothing changes.
  EXPECT_FALSE(U::CheckOnlyOneItem(&list, 1, true));
  // Invalid indexes and, when asked, disabled items are refused.
  EXPECT_FALSE(U::CheckOnlyOneItem(&list, -1, false));
  EXPECT_FALSE(U::CheckOnlyOneItem(&list, 4, false));
  EXPECT_FALSE(U::CheckOnlyOneItem(&list, 2, true));
  // The refused calls must also leave the existing marks alone, not just return false.
  EXPECT_EQ(checks(list), (QList<bool>{false, true, false, false}));
  EXPECT_TRUE(U::CheckOnlyOneItem(&list, 2, false));
  EXPECT_EQ(checks(list), (QList<bool>{false, false, true, false}));
  // A list left with updates disabled would no longer repaint.
  EXPECT_TRUE(list.updatesEnabled());

  // The selected row takes the place of an index given by the caller.
  list.setCurrentRow(3);
  EXPECT_TRUE(U::CheckOnlySelectedItem(&list, true));
  EXPECT_EQ(checks(list), (QList<bool>{false, false, false, true}));
}

TEST(StyleControlsUtil, CheckingByDataAndReadingTheFirstCheckedData) {
  QListWidget list;
  fill(list);
  EXPECT_FALSE(U::GetFirstCheckedItemData(&list, false).isValid());
  // Finds data 3 at index 2 and checks it although that item is disabled.
  EXPECT_TRUE(U::CheckOnlyOneItemByData(&list, 3));
  EXPECT_EQ(checks(list), (QList<bool>{false, false, true, false}));
  EXPECT_EQ(U::GetFirstCheckedItemData(&list, false), QVariant(3));
  // Item 3 is disabled.
  EXPECT_FALSE(U::GetFirstCheckedItemData(&list, true).isValid());
  EXPECT_FALSE(U::CheckOnlyOneItemByData(&list, 9));
  // Data that no item has still clears the marks. False here does not mean unchanged, unlike a
  // refused CheckOnlyOneItem.
  EXPECT_EQ(checks(list), (QList<bool>{false, false, false, false}));
}

TEST(StyleControlsUtil, AddedItemsCarryTheirSettingsAndPlainOnesTheDefaults) {
  QComboBox combo;
  // This item departs from the defaults in every setting, so a value that got lost would show
  // below.
  U::AddGpComboxListBoxItem(&combo, QStringLiteral("Drafts"), QStringLiteral("3 documents"), true, 7,
                            QStringLiteral("id-1"), false, true, 2);
  U::PopulateComboxItemsByStrings(&combo, {QStringLiteral("One"), QStringLiteral("Two")});
  ASSERT_EQ(combo.count(), 3);
  const QAbstractItemModel* m = combo.model();
  const QModelIndex first = m->index(0, 0);
  EXPECT_EQ(first.data(U::DetailsRole).toString(), QStringLiteral("3 documents"));
  EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(first.data(U::ImageIndexRole).toInt(), 7);
  EXPECT_EQ(first.data(Qt::UserRole).toString(), QStringLiteral("id-1"));
  EXPECT_FALSE(m->flags(first) & Qt::ItemIsEnabled);
  EXPECT_TRUE(first.data(U::GroupHeaderRole).toBool());
  EXPECT_EQ(first.data(U::IndentRole).toInt(), 2);
  // The second of the two plain strings, at row 2 after the detailed item, shows which settings a
  // bare text receives.
  const QModelIndex plain = m->index(2, 0);
  EXPECT_EQ(plain.data().toString(), QStringLiteral("Two"));
  EXPECT_EQ(plain.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_EQ(plain.data(U::ImageIndexRole).toInt(), -1);
  EXPECT_TRUE(m->flags(plain) & Qt::ItemIsEnabled);
  EXPECT_FALSE(plain.data(U::GroupHeaderRole).toBool());

  // The combo box's check list works as the list's does.
  EXPECT_FALSE(U::CheckOnlyOneItem(&combo, 0, true));
  EXPECT_TRUE(U::CheckOnlyOneItem(&combo, 1, true));
  // Compared with the item's own role value, so the test does not depend on which data a plain
  // string is given.
  EXPECT_EQ(U::GetFirstCheckedItemData(&combo, true), m->index(1, 0).data(Qt::UserRole));
  combo.setCurrentIndex(2);
  EXPECT_EQ(U::GetSelectedItemCaption(&combo), QStringLiteral("Two"));
}

TEST(StyleControlsUtil, SelectedCaptionsAndPages) {
  QListWidget list;
  // With nothing selected the caption is an empty string.
  EXPECT_EQ(U::GetSelectedItemCaption(&list), QString());
  fill(list);
  list.setCurrentRow(1);
  EXPECT_EQ(U::GetSelectedItemCaption(&list), QStringLiteral("b"));

  QStackedWidget stack;
  auto* page = new QWidget;
  stack.addWidget(new QWidget);
  stack.addWidget(page);
  EXPECT_EQ(U::FindPageIndex(&stack, page), 1);
  QWidget stranger;
  // A page that the stack does not hold yields -1.
  EXPECT_EQ(U::FindPageIndex(&stack, &stranger), -1);
}

TEST(StyleControlsUtil, TheTabUnderAPoint) {
  QTabWidget tabs;
  auto* first = new QWidget;
  auto* second = new QWidget;
  tabs.addTab(first, QStringLiteral("First"));
  tabs.addTab(second, QStringLiteral("Second"));
  tabs.resize(400, 300);
  tabs.show();
  const QRect secondTab = tabs.tabBar()->tabRect(1);
  // tabRect() is relative to the tab bar, while GetTabAt takes coordinates of the whole tab
  // widget.
  const QPoint at = tabs.tabBar()->mapTo(&tabs, secondTab.center());
  EXPECT_EQ(U::GetTabAt(&tabs, at.x(), at.y()), second);
  // A point inside the page area lies on no tab, so there is no page to return.
  EXPECT_EQ(U::GetTabAt(&tabs, 390, 290), nullptr);
  EXPECT_EQ(U::FindPageIndex(&tabs, second), 1);
}

TEST(StyleControlsUtil, ValuesSetFromCodeFireNoUserSignals) {
  QLineEdit edit;
  int changes = 0;
  QObject::connect(&edit, &QLineEdit::textChanged, [&] { ++changes; });
  U::SetTextWithoutOnChange(&edit, QStringLiteral("quiet"));
  EXPECT_EQ(edit.text(), QStringLiteral("quiet"));
  EXPECT_EQ(changes, 0);

  QCheckBox box;
  int toggles = 0;
  QObject::connect(&box, &QCheckBox::toggled, [&] { ++toggles; });
  U::SetCheckedWithoutFiringEvent(&box, true);
  EXPECT_TRUE(box.isChecked());
  EXPECT_EQ(toggles, 0);

  QPushButton sticky;
  sticky.setCheckable(true);
  int clicks = 0;
  QObject::connect(&sticky, &QPushButton::toggled, [&] { ++clicks; });
  U::SetDownWithoutCallingClick(&sticky, true);
  EXPECT_TRUE(sticky.isChecked());
  // Setting the state it already has must be just as silent as changing it.
  U::SetDownWithoutCallingClick(&sticky, true);
  EXPECT_EQ(clicks, 0);
  // The signals must be usable again, or later clicks by the user would go unheard.
  EXPECT_FALSE(sticky.signalsBlocked());

  QPushButton plain;
  // A button that is not checkable has no checked state to set, so it is shown as held down
  // instead.
  U::SetDownWithoutCallingClick(&plain, true);
  EXPECT_TRUE(plain.isDown());
  EXPECT_EQ(U::BoolToSwitchState(true), Qt::Checked);
  EXPECT_EQ(U::BoolToSwitchState(false), Qt::Unchecked);
}

TEST(StyleControlsUtil, ASimulatedDownStatePaintsTheFaceInTheThemesColour) {
  QPushButton button;
  TTheme theme;
  U::SimulateButtonDownState(&button, true, theme);
  EXPECT_EQ(button.palette().color(QPalette::Active, QPalette::Button), theme.GetButtonPressedColor());
  // Both colour groups are set, so the face keeps its colour when the window loses activation.
  EXPECT_EQ(button.palette().color(QPalette::Inactive, QPalette::Button), theme.GetButtonPressedColor());
  U::SimulateButtonDownState(&button, false, theme);
  // Leaving the simulated state paints the theme's normal colour.
  EXPECT_EQ(button.palette().color(QPalette::Active, QPalette::Button), theme.GetButtonNormalColor());
}
