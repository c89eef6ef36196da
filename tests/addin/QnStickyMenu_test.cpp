/*
 * Drives a real popup menu with synthetic clicks and key presses to check which entries leave it
 * open. The fixture adds its five entries in a fixed order, so index 0 is the plain entry, 1 and 2
 * are check boxes, 3 is the separator and 4 the last check box. SetUp sets the flags and shows the
 * menu; a test then acts on an entry and looks at visibility, check state and emitted signals.
 */
#include "QnStickyMenuU.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

// A menu with a plain entry, two check boxes (the second marked to close
// the menu), a separator and another check box; shown on the screen.
struct StickyMenuFixture : ::testing::Test {
  // Must stay the first member: the initializers below call it, and members are initialized in
  // declaration order.
  TQnStickyMenu Menu;
  QAction* Plain = Menu.addAction(QStringLiteral("Manage Tags"));
  QAction* First = Menu.addAction(QStringLiteral("Red"));
  QAction* Closing = Menu.addAction(QStringLiteral("Text-based Outline"));
  QAction* Line = Menu.addSeparator();
  QAction* Last = Menu.addAction(QStringLiteral("Blue"));

  void SetUp() override {
    for (QAction* a : {First, Closing, Last}) a->setCheckable(true);
    TQnStickyMenu::SetClosesMenu(Closing, true);
    Show();
  }
  void Show() {
    Menu.popup(QPoint(50, 50));
    // A failed ASSERT leaves only this function, so a test that calls Show itself carries on after
    // the failure.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Menu));
  }
  // The click goes to the menu at the centre of the entry's rectangle, so the menu has to be shown
  // first.
  void Click(QAction* a) { QTest::mouseClick(&Menu, Qt::LeftButton, {}, Menu.actionGeometry(a).center()); }
};

}  // namespace

TEST_F(StickyMenuFixture, ACheckableClickTogglesAndKeepsTheMenuOpen) {
  QSignalSpy menuTriggered(&Menu, &QMenu::triggered);
  QSignalSpy itemTriggered(First, &QAction::triggered);
  Click(First);
  EXPECT_TRUE(Menu.isVisible());
  EXPECT_TRUE(First->isChecked());
  ASSERT_EQ(menuTriggered.size(), 1);
  EXPECT_EQ(menuTriggered[0][0].value<QAction*>(), First);
  EXPECT_EQ(itemTriggered.size(), 1);
  Click(First);
  EXPECT_TRUE(Menu.isVisible());
  EXPECT_FALSE(First->isChecked());
}

TEST_F(StickyMenuFixture, PlainAndMarkedEntriesCloseTheMenu) {
  struct Row {
    QAction* StickyMenuFixture::*Item;
    bool ChecksAfter;
  };
  for (const Row& r : {Row{&StickyMenuFixture::Plain, false}, Row{&StickyMenuFixture::Closing, true}}) {
    // The first row closes the menu, so the second needs it shown again before its click.
    if (!Menu.isVisible()) Show();
    QAction* item = this->*r.Item;
    QSignalSpy triggered(item, &QAction::triggered);
    Click(item);
    EXPECT_FALSE(Menu.isVisible()) << item->text().toStdString();
    EXPECT_EQ(triggered.size(), 1);
    EXPECT_EQ(item->isChecked(), r.ChecksAfter);
  }
}

TEST_F(StickyMenuFixture, ADisabledCheckBoxIsNotToggled) {
  First->setEnabled(false);
  Click(First);
  EXPECT_FALSE(First->isChecked());
}

TEST_F(StickyMenuFixture, ReturnOnTheHotCheckBoxKeepsTheMenuOpen) {
  // Indices count the separator, so 4 is Last; 0 below is the plain entry, which closes the menu.
  Menu.SetHotItemIndex(4);
  QTest::keyClick(&Menu, Qt::Key_Return);
  EXPECT_TRUE(Menu.isVisible());
  EXPECT_TRUE(Last->isChecked());
  Menu.SetHotItemIndex(0);
  QTest::keyClick(&Menu, Qt::Key_Return);
  EXPECT_FALSE(Menu.isVisible());
}

TEST_F(StickyMenuFixture, TheHotEntryIsSetByIndex) {
  EXPECT_EQ(Menu.HotItemIndex(), -1);
  Menu.SetHotItemIndex(1);
  EXPECT_EQ(Menu.HotItemIndex(), 1);
  EXPECT_EQ(Menu.activeAction(), First);
  Menu.SetHotItemIndex(4);
  EXPECT_EQ(Menu.HotItemIndex(), 4);
  Menu.SetHotItemIndex(3);  // a separator cannot be hot
  EXPECT_EQ(Menu.HotItemIndex(), -1);
  // A valid hot entry is set first, so that -1 afterwards proves that 99 cleared it.
  Menu.SetHotItemIndex(2);
  Menu.SetHotItemIndex(99);
  EXPECT_EQ(Menu.HotItemIndex(), -1);
}

TEST_F(StickyMenuFixture, ThePointsOfTheIconBarAreReportedInScreenCoordinates) {
  const QRect bar = Menu.IconBarRect();
  EXPECT_EQ(bar.height(), Menu.height());
  const int y = Menu.actionGeometry(First).center().y();
  EXPECT_TRUE(Menu.IsAtIconBar(Menu.mapToGlobal(QPoint(bar.left(), y))));
  EXPECT_TRUE(Menu.IsAtIconBar(Menu.mapToGlobal(QPoint(bar.right(), y))));
  // QRect::right() is the last column inside the rectangle, so one more is the first point
  // outside.
  EXPECT_FALSE(Menu.IsAtIconBar(Menu.mapToGlobal(QPoint(bar.right() + 1, y))));
  EXPECT_FALSE(Menu.IsAtIconBar(Menu.mapToGlobal(QPoint(bar.left(), -1))));
  // The same point that passed above no longer counts once the menu is hidden.
  Menu.hide();
  EXPECT_FALSE(Menu.IsAtIconBar(Menu.mapToGlobal(QPoint(bar.left(), y))));
}

TEST_F(StickyMenuFixture, AControlEntryIsHostedWhereItIsInserted) {
  Menu.hide();
  auto* edit = new QLineEdit;
  QWidgetAction* item = Menu.InsertControlItem(Plain, edit);
  EXPECT_EQ(Menu.actions().indexOf(item), 0);
  EXPECT_FALSE(TQnStickyMenu::KeepsMenuOpen(item));
  // Without an entry to insert before, the control goes to the end.
  QWidgetAction* appended = Menu.InsertControlItem(nullptr, new QLineEdit);
  EXPECT_EQ(Menu.actions().indexOf(appended), Menu.actions().size() - 1);
  Show();
  EXPECT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->window(), &Menu);
}

TEST_F(StickyMenuFixture, EntriesCarryTheirGroup) {
  EXPECT_EQ(TQnStickyMenu::GroupIndex(First), 0);
  TQnStickyMenu::SetGroupIndex(First, 3);
  EXPECT_EQ(TQnStickyMenu::GroupIndex(First), 3);
  EXPECT_EQ(TQnStickyMenu::GroupIndex(nullptr), 0);
}
