/*
 * Tests the functions that fill, filter and walk the tag entries of a menu, and those that build a
 * plain list of tags. Tag entries share the menu with others and are told apart by their group
 * number, while indices count all entries, hidden ones too. PopulateTags replaces the group at a
 * position, FilterTagList shows or hides its entries, and the walking functions then move the hot
 * entry among those still shown. The TagListMenu tests work without the fixture and check the
 * submenu and its click handler.
 */
#include "QnDocU.h"
#include "QnProjectU.h"
#include "QnStickyMenuU.h"
#include "TagsMenuControllerU.h"
#include "ZuMenuOwnerDrawU.h"

#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

// Not 0, because that is the group of an entry which was never given one.
constexpr int kGroup = 1;
using TC = TTagsMenuController;

TQnTagArray projectTags() { return {TQnTag{1, "Red"}, TQnTag{2, "Green"}, TQnTag{3, "Blue"}}; }

// The shape of a document's tags menu: a search edit, a line, the tags
// from index 2, a line, a hidden "Create New", "Manage Tags".
struct TagsMenuFixture : ::testing::Test {
  TQnStickyMenu Menu;
  TQnDoc Doc;

  void SetUp() override {
    Menu.InsertControlItem(nullptr, new QLineEdit);
    Menu.addSeparator();
    Menu.addSeparator();
    Menu.addAction("Create New")->setVisible(false);
    Menu.addAction("Manage Tags");
    // Set before PopulateTags, which takes the check marks from the document; only Green starts
    // checked.
    Doc.SetTags({TQnTag{2, "Green"}});
    TC::PopulateTags(projectTags(), &Doc, kGroup, 2, &Menu);
  }
  // value() gives a null pointer for an index outside the list.
  QAction* item(int i) const { return Menu.actions().value(i); }
  // An action's visibility is its own flag, so this works although most tests never show the menu.
  QStringList visibleTags() const {
    QStringList names;
    for (QAction* a : Menu.actions())
      if (TQnStickyMenu::GroupIndex(a) == kGroup && a->isVisible()) names << a->text();
    return names;
  }
  void filter(const char* aText) { TC::FilterTagList(&Menu, aText, kGroup); }
};

}  // namespace

TEST_F(TagsMenuFixture, PopulatingInsertsOneStickyCheckBoxPerTag) {
  ASSERT_EQ(Menu.actions().size(), 8);
  const char* names[] = {"Red", "Green", "Blue"};
  for (int i = 0; i < 3; ++i) {
    QAction* a = item(2 + i);
    EXPECT_EQ(a->text(), names[i]);
    EXPECT_TRUE(a->isCheckable());
    EXPECT_EQ(a->isChecked(), i == 1) << names[i];
    // The project's tags are numbered from 1, so the entry at 2 + i has the id i + 1.
    EXPECT_EQ(TC::GetTagIdByMenuItemId(&Menu, 2 + i), i + 1);
    EXPECT_EQ(TQnStickyMenu::GroupIndex(a), kGroup);
    EXPECT_TRUE(TQnStickyMenu::KeepsMenuOpen(a));
  }
  EXPECT_TRUE(item(5)->isSeparator());
  EXPECT_EQ(item(7)->text(), "Manage Tags");
}

TEST_F(TagsMenuFixture, PopulatingAgainReplacesTheGroup) {
  QPointer<QAction> old = item(2);
  TC::PopulateTags({TQnTag{9, "Plot"}}, nullptr, kGroup, 2, &Menu);
  // The old entries are destroyed within the call, not later: 8 entries less 3 tags plus 1 make 6.
  EXPECT_TRUE(old.isNull());
  ASSERT_EQ(Menu.actions().size(), 6);
  EXPECT_EQ(item(2)->text(), "Plot");
  EXPECT_FALSE(item(2)->isChecked());
  EXPECT_TRUE(item(3)->isSeparator());
}

TEST_F(TagsMenuFixture, APositionBeyondTheMenuAppends) {
  // The old tags are removed first, which leaves five entries and moves Manage Tags to 4; the new
  // tags follow at 5 to 7.
  TC::PopulateTags(projectTags(), &Doc, kGroup, 100, &Menu);
  EXPECT_EQ(item(4)->text(), "Manage Tags");
  EXPECT_EQ(item(5)->text(), "Red");
  EXPECT_EQ(item(7)->text(), "Blue");
}

TEST_F(TagsMenuFixture, AnAmpersandInANameIsShownAsItself) {
  TC::PopulateTags({TQnTag{4, "R&D"}}, nullptr, kGroup, 2, &Menu);
  // A single ampersand in a menu text marks a shortcut letter, so it is doubled to be displayed.
  EXPECT_EQ(item(2)->text(), "R&&D");
  filter("&d");
  EXPECT_TRUE(item(2)->isVisible());
  // This would match only if the ampersand were dropped from the name before the comparison.
  filter("rd");
  EXPECT_FALSE(item(2)->isVisible());
}

TEST_F(TagsMenuFixture, FilteringMatchesPartsIgnoringCaseAndAnEmptyTextShowsAll) {
  struct Row {
    const char* Text;
    QStringList Shown;
  };
  const Row rows[] = {{"re", {"Red", "Green"}}, {"BLU", {"Blue"}}, {"x", {}}, {"", {"Red", "Green", "Blue"}}};
  for (const Row& r : rows) {
    // Each filter starts from the whole group and not from what the last one left: BLU shows Blue
    // again after re had hidden it.
    filter(r.Text);
    EXPECT_EQ(visibleTags(), r.Shown) << r.Text;
  }
  EXPECT_FALSE(item(6)->isVisible()) << "an entry outside the group keeps its state";
}

TEST_F(TagsMenuFixture, FirstAndLastShownTagEntries) {
  EXPECT_EQ(TC::GetFirstTagMenuItemIndex(&Menu, kGroup), 2);
  EXPECT_EQ(TC::GetLastTagMenuItemIndex(&Menu, kGroup), 4);
  filter("Green");
  EXPECT_EQ(TC::GetFirstTagMenuItemIndex(&Menu, kGroup), 3);
  EXPECT_EQ(TC::GetLastTagMenuItemIndex(&Menu, kGroup), 3);
  filter("none");
  EXPECT_EQ(TC::GetFirstTagMenuItemIndex(&Menu, kGroup), -1);
  EXPECT_EQ(TC::GetLastTagMenuItemIndex(&Menu, kGroup), -1);
  // No entry has group 2, which gives the same -1 as a group with all its entries hidden.
  EXPECT_EQ(TC::GetFirstTagMenuItemIndex(&Menu, 2), -1);
}

TEST_F(TagsMenuFixture, WalkingTheHotEntryWrapsAtBothEnds) {
  struct Row {
    const char* Filter;
    bool Next;
    int From, Expected;
  };
  // From is the index to start at, with -1 for no hot entry: next then takes the first shown tag
  // and previous the last. A start outside the group, such as 0, also leads to a tag. When a
  // single tag is shown the walk wraps round to it, as in the last row.
  const Row rows[] = {
      {"Green", true, -1, 3},  // only the second shown, no hot entry
      {"Green", false, -1, 3},
      {"", true, -1, 2},
      {"", false, -1, 4},
      {"", true, 2, 3},
      {"", true, 4, 2},   // after the last: the first
      {"", false, 2, 4},  // before the first: the last
      {"", false, 3, 2},
      {"", true, 0, 2},   // from the search entry
      {"re", true, 2, 3},
      {"Blue", false, 4, 4},
  };
  for (const Row& r : rows) {
    filter(r.Filter);
    if (r.Next)
      TC::SelectNextHotTagMenuItem(&Menu, r.From, kGroup);
    else
      TC::SelectPrevHotTagMenuItem(&Menu, r.From, kGroup);
    EXPECT_EQ(Menu.HotItemIndex(), r.Expected) << r.Filter << (r.Next ? " next from " : " prev from ") << r.From;
  }
}

TEST_F(TagsMenuFixture, WalkingStepsOverFilteredEntries) {
  // Hidden directly, because no filter text does it: the only letter common to Red and Blue is e,
  // which Green has too.
  item(3)->setVisible(false);  // Red and Blue shown, Green between them hidden
  TC::SelectNextHotTagMenuItem(&Menu, 2, kGroup);
  EXPECT_EQ(Menu.HotItemIndex(), 4);
  TC::SelectPrevHotTagMenuItem(&Menu, 4, kGroup);
  EXPECT_EQ(Menu.HotItemIndex(), 2);
}

TEST_F(TagsMenuFixture, TheCurrentHotEntryCountsOnlyWhenItIsATagEntry) {
  EXPECT_EQ(TC::GetCurrHotTagMenuItem(&Menu, kGroup), -1);
  TC::SetHotTagMenuItem(&Menu, 3, kGroup);
  EXPECT_EQ(TC::GetCurrHotTagMenuItem(&Menu, kGroup), 3);
  EXPECT_EQ(TC::GetCurrHotTagMenuItem(&Menu, 2), -1);
  // Entry 7 is Manage Tags. It can be made hot through the same call, but it is not reported as a
  // tag.
  TC::SetHotTagMenuItem(&Menu, 7, kGroup);
  EXPECT_EQ(Menu.HotItemIndex(), 7);
  EXPECT_EQ(TC::GetCurrHotTagMenuItem(&Menu, kGroup), -1);
}

TEST_F(TagsMenuFixture, AnIndexOutsideTheMenuHasNoTag) {
  EXPECT_EQ(TC::GetTagIdByMenuItemId(&Menu, -1), -1);
  // The menu has eight entries, so 8 is the first index past the end.
  EXPECT_EQ(TC::GetTagIdByMenuItemId(&Menu, 8), -1);
  EXPECT_EQ(TC::GetTagIdByMenuItemId(nullptr, 2), -1);
}

TEST_F(TagsMenuFixture, TheMouseAtTheIconBarIsReported) {
  Menu.popup(QPoint(40, 40));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Menu));
  const QRect bar = Menu.IconBarRect();
  const int y = Menu.actionGeometry(item(3)).center().y();
  // The function reads the real pointer position, so the pointer itself has to be moved.
  QCursor::setPos(Menu.mapToGlobal(QPoint(bar.center().x(), y)));
  EXPECT_TRUE(TC::IsCurrMousePosAtIconBar(&Menu));
  QCursor::setPos(Menu.mapToGlobal(QPoint(bar.right() + 20, y)));
  EXPECT_FALSE(TC::IsCurrMousePosAtIconBar(&Menu));
  EXPECT_FALSE(TC::IsCurrMousePosAtIconBar(nullptr));
}

TEST(TagListMenu, FillsTheSubmenuWithOnePlainEntryPerTag) {
  TQnProject prj("", "", nullptr);
  prj.Tags = projectTags();
  QMenu menu;
  QAction* byTags = menu.addAction("By Tags");
  QAction* other = menu.addAction("Other");
  QList<qint32> clicked;
  // Each entry carries its tag id as the action's data, which is how a handler learns what was
  // clicked.
  const auto handler = [&](QAction* a) { clicked << a->data().toInt(); };
  TC::SetupTagListMenu(&prj, &menu, handler, byTags);
  QMenu* sub = byTags->menu();
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->actions().size(), 3);
  EXPECT_EQ(sub->actions()[1]->text(), "Green");
  EXPECT_FALSE(sub->actions()[1]->isCheckable());
  EXPECT_EQ(sub->style(), dmMenuOwnerDraw().Style());
  // Runs the handler without the menu being shown; the third entry has tag id 3.
  sub->actions()[2]->trigger();
  EXPECT_EQ(clicked, QList<qint32>{3});

  prj.Tags = {TQnTag{8, "Plot"}};
  // A second call keeps the submenu object and replaces its entries.
  TC::SetupTagListMenu(&prj, &menu, handler, byTags);
  EXPECT_EQ(byTags->menu(), sub);
  ASSERT_EQ(sub->actions().size(), 1);
  EXPECT_EQ(sub->actions()[0]->data().toInt(), 8);
  EXPECT_EQ(menu.actions().size(), 2) << "the menu around the submenu is kept";

  // Without an entry to hang the submenu on, the tags go into the menu itself and replace both By
  // Tags and Other.
  TC::SetupTagListMenu(&prj, &menu, handler, nullptr);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0]->text(), "Plot");
  EXPECT_EQ(menu.style(), dmMenuOwnerDraw().Style());
  (void)other;
}

TEST(TagListMenu, AProjectWithoutTagsLeavesTheSubmenuEmpty) {
  TQnProject prj("", "", nullptr);
  QMenu menu;
  QAction* byTags = menu.addAction("By Tags");
  TC::SetupTagListMenu(&prj, &menu, nullptr, byTags);
  // The submenu is created even when there is nothing to put in it.
  ASSERT_NE(byTags->menu(), nullptr);
  EXPECT_TRUE(byTags->menu()->actions().isEmpty());
}
