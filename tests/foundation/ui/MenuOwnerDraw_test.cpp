/*
 * Tests the owner-drawn menu look and the popup menu's close event. An action's status tip serves
 * as its hint: ItemTexts splits it into shortcut or description, MeasureItem turns those texts
 * into a size, and the style set by SetupOwnerDraw lays out and paints with the same sizes. Layout
 * and painting tests therefore polish the menu first, ask it for item rectangles and sample pixels
 * relative to them. The popup tests run real menus and wait for them to appear and close.
 */
#include "QnPopupMenu.h"
#include "UiTestHelpers.h"
#include "ZuMenuOwnerDrawU.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <stdexcept>

namespace {

// Stores the hint as the status tip, where ItemTexts looks for it. The shortcut is set even when
// empty.
QAction* addItem(QMenu& menu, const QString& caption, const QString& hint, const QKeySequence& shortcut = {}) {
  QAction* a = menu.addAction(caption);
  a->setStatusTip(hint);
  a->setShortcut(shortcut);
  return a;
}

// Gives the width the measuring code is expected to find. The huge rectangle rules out wrapping,
// and TextShowMnemonic keeps the ampersand of "&Open" from being counted as a character.
int captionWidth(const QFont& f, const QString& s) {
  return QFontMetrics(f).boundingRect(QRect(0, 0, 100000, 100000), Qt::TextShowMnemonic | Qt::TextSingleLine, s).width();
}

}  // namespace

TEST(MenuOwnerDraw, TheHintIsADescriptionOrWithAnAmpersandTheShortcutText) {
  QMenu menu;
  struct TCase {
    QString Hint;
    QKeySequence Shortcut;
    TZuMenuItemTexts Expected;
  };
  // Shortcut texts are expected in the platform's native form, so the expected text is built the
  // same way instead of being written out.
  const QString ctrlF = QKeySequence(QStringLiteral("Ctrl+F")).toString(QKeySequence::NativeText);
  for (const TCase& c : {
           // The expected texts are in the order caption, shortcut, description. The caption keeps
           // its ampersand, while a hint that starts with one loses it and becomes the shortcut.
           TCase{{}, {}, {QStringLiteral("&Open"), {}, {}}},
           TCase{QStringLiteral("Opens a project."), {}, {QStringLiteral("&Open"), {}, QStringLiteral("Opens a project.")}},
           TCase{QStringLiteral("&Ctrl+Shift+O"), {}, {QStringLiteral("&Open"), QStringLiteral("Ctrl+Shift+O"), {}}},
           // A real shortcut wins over the Hint's; the Hint is still no description.
           TCase{QStringLiteral("&Alt+O"), QKeySequence(QStringLiteral("Ctrl+F")), {QStringLiteral("&Open"), ctrlF, {}}},
           TCase{QStringLiteral("Finds text."), QKeySequence(QStringLiteral("Ctrl+F")),
                 {QStringLiteral("&Open"), ctrlF, QStringLiteral("Finds text.")}},
       }) {
    QAction* a = addItem(menu, QStringLiteral("&Open"), c.Hint, c.Shortcut);
    EXPECT_EQ(TdmMenuOwnerDraw::ItemTexts(a), c.Expected) << c.Hint.toStdString();
  }
  // A shortcut named in the text after a tab counts as a real one.
  QAction* tabbed = addItem(menu, QStringLiteral("&Save\tCtrl+S"), QStringLiteral("&F12"));
  // The part after the tab is cut from the caption and becomes the shortcut. It also beats the
  // "&F12" hint, which is dropped and not shown as a description.
  EXPECT_EQ(TdmMenuOwnerDraw::ItemTexts(tabbed), (TZuMenuItemTexts{QStringLiteral("&Save"), QStringLiteral("Ctrl+S"), {}}));
}

TEST(MenuOwnerDraw, MeasuresItemsWithAndWithoutADescriptionLine) {
  QFont font = QApplication::font();
  const int captionHeight = TdmMenuOwnerDraw::CaptionHeight(font);
  const QFontMetrics fm(font);
  const QString caption = QStringLiteral("&Rename");
  const QString description = QStringLiteral("Gives the document a new title in the outline.");

  const QSize plain = TdmMenuOwnerDraw::MeasureItem({caption, {}, {}}, font, false);
  // An item is its caption plus 8 pixels in each direction.
  EXPECT_EQ(plain, QSize(captionWidth(font, caption) + 8, captionHeight + 8));
  EXPECT_EQ(captionHeight, fm.height() + qMax(0, fm.leading()));

  const QSize described = TdmMenuOwnerDraw::MeasureItem({caption, {}, description}, font, false);
  // A description adds a second line of the same height. The width follows the wider line, here
  // the description, so the two are not added up.
  EXPECT_EQ(described.height(), 2 * captionHeight + 8);
  EXPECT_EQ(described.width(), captionWidth(font, description) + 8);

  // The icon bar adds its width.
  EXPECT_EQ(TdmMenuOwnerDraw::MeasureItem({caption, {}, {}}, font, true).width(), plain.width() + 26);
}

TEST(MenuOwnerDraw, AnAmpersandHintMeasuresAsAShortcutWithoutADescriptionLine) {
  QMenu menu;
  QAction* a = addItem(menu, QStringLiteral("&Find"), QStringLiteral("&Ctrl+Shift+F"));
  const QFont font = menu.font();
  const QSize size = TdmMenuOwnerDraw::MeasureItem(TdmMenuOwnerDraw::ItemTexts(a), font, false);
  EXPECT_EQ(size.height(), TdmMenuOwnerDraw::CaptionHeight(font) + 8);
  // Unlike a description, a shortcut stands beside the caption, so both widths are added. One 8 is
  // the gap between them, the other the usual margin. The shortcut is measured without its
  // ampersand.
  EXPECT_EQ(size.width(), captionWidth(font, QStringLiteral("&Find")) +
                              QFontMetrics(font).horizontalAdvance(QStringLiteral("Ctrl+Shift+F")) + 8 + 8);
}

TEST(MenuOwnerDraw, SeparatorsMeasureFourByTenOrFromTheirHint) {
  const QFont font = QApplication::font();
  // QSize takes the width first, so a plain separator is 10 wide and 4 high.
  EXPECT_EQ(TdmMenuOwnerDraw::MeasureSeparator({}, font), QSize(10, 4));
  const QFontMetrics fm(font);
  // A separator with a hint is sized as a heading: one text line plus 8 in height, and 14 more
  // than the text in width.
  EXPECT_EQ(TdmMenuOwnerDraw::MeasureSeparator(QStringLiteral("Recent"), font),
            QSize(captionWidth(font, QStringLiteral("Recent")) + 14, fm.height() + qMax(0, fm.leading()) + 8));
}

TEST(MenuOwnerDraw, AnOwnerDrawnMenuLaysItsItemsOutWithTheMeasuredSizes) {
  QMenu menu;
  // The look is set on the still empty menu, so it has to cover items added later.
  dmMenuOwnerDraw().SetupOwnerDraw(&menu);
  QAction* plain = addItem(menu, QStringLiteral("&Open"), {});
  QAction* described = addItem(menu, QStringLiteral("&Rename"), QStringLiteral("Gives a new title."));
  QAction* line = menu.addSeparator();
  QAction* titled = menu.addSeparator();
  titled->setStatusTip(QStringLiteral("Recent"));
  menu.addAction(QStringLiteral("&Close"));
  // Qt hides the second of two adjacent separators by default, and then the titled one would have
  // no height to check.
  menu.setSeparatorsCollapsible(false);
  // Polishing settles the style and font before any size is read; the caption height below depends
  // on that font.
  menu.ensurePolished();
  const int captionHeight = TdmMenuOwnerDraw::CaptionHeight(menu.font());
  EXPECT_EQ(menu.actionGeometry(plain).height(), captionHeight + 8);
  EXPECT_EQ(menu.actionGeometry(described).height(), 2 * captionHeight + 8);
  EXPECT_EQ(menu.actionGeometry(line).height(), 4);
  // The heading is as high as a plain item, as both hold one line of text.
  EXPECT_EQ(menu.actionGeometry(titled).height(), captionHeight + 8);
  // Every item spans the widest one.
  EXPECT_EQ(menu.actionGeometry(plain).width(), menu.actionGeometry(described).width());
}

TEST(MenuOwnerDraw, PaintsTheIconBarAndSeparatorColours) {
  QMenu menu;
  dmMenuOwnerDraw().SetupOwnerDraw(&menu);
  QPixmap icon(16, 16);
  icon.fill(Qt::red);
  QAction* withIcon = menu.addAction(QIcon(icon), QStringLiteral("&Open"));
  QAction* line = menu.addSeparator();
  menu.addAction(QStringLiteral("&Close"));
  menu.ensurePolished();
  // The image has the size hint's dimensions, so the item rectangles can be used directly as pixel
  // positions.
  const QImage image = qntest::RenderWidget(menu, menu.sizeHint());
  const QRect item = menu.actionGeometry(withIcon);
  // The 16 by 16 icon starts 4 pixels in and 2 down, so adding 8 hits its middle.
  EXPECT_EQ(QColor(image.pixel(item.left() + 4 + 8, item.top() + 2 + 8)), QColor(Qt::red));
  // The icon ends above the item's last row, so the bar itself is visible there.
  EXPECT_EQ(QColor(image.pixel(item.left() + 2, item.bottom())), TdmMenuOwnerDraw::IconBar);
  // The bar takes columns 0 to 25, and column 26 holds the line that divides it from the text.
  // This is the same 26 that an item with an icon bar gains in width.
  EXPECT_EQ(QColor(image.pixel(item.left() + 26, item.center().y())), TdmMenuOwnerDraw::LineColor);
  EXPECT_EQ(QColor(image.pixel(item.right() - 2, item.center().y())), TdmMenuOwnerDraw::ItemBackground);
  const QRect sep = menu.actionGeometry(line);
  // In a separator 4 pixels high this is row 2. The line covers that row alone, as row 3 already
  // has the item background again.
  EXPECT_EQ(QColor(image.pixel(sep.center().x(), sep.top() + sep.height() - 2)), TdmMenuOwnerDraw::LineColor);
  EXPECT_EQ(QColor(image.pixel(sep.center().x(), sep.top() + sep.height() - 1)), TdmMenuOwnerDraw::ItemBackground);
}

TEST(MenuOwnerDraw, CheckBoxesWithoutIconsGetTheIconBarForTheirMarks) {
  QMenu menu;
  dmMenuOwnerDraw().SetupOwnerDraw(&menu);
  menu.addAction(QStringLiteral("&Label"));
  // An item with neither icon nor check mark needs no bar.
  EXPECT_FALSE(TdmMenuOwnerDraw::MenuHasImages(&menu));
  QAction* box = menu.addAction(QStringLiteral("&Status"));
  box->setCheckable(true);
  box->setChecked(true);
  // Being checkable is enough, since the mark is drawn where an icon would be.
  EXPECT_TRUE(TdmMenuOwnerDraw::MenuHasImages(&menu));
  menu.ensurePolished();
  const QImage image = qntest::RenderWidget(menu, menu.sizeHint());
  const QRect item = menu.actionGeometry(box);
  EXPECT_EQ(QColor(image.pixel(item.left() + 2, item.bottom())), TdmMenuOwnerDraw::IconBar);
  // Hidden items do not count, so the bar disappears with the last visible item that needs it.
  box->setVisible(false);
  EXPECT_FALSE(TdmMenuOwnerDraw::MenuHasImages(&menu));
}

TEST(MenuOwnerDraw, TheSelectionIsARoundedGradientSplitUnderTheCaptionOfADescribedItem) {
  QMenu menu;
  dmMenuOwnerDraw().SetupOwnerDraw(&menu);
  QAction* plain = addItem(menu, QStringLiteral("&Open"), {});
  QAction* described = addItem(menu, QStringLiteral("&Rename"), QStringLiteral("Gives a new title."));
  menu.ensurePolished();
  const int captionHeight = TdmMenuOwnerDraw::CaptionHeight(menu.font());
  // Compares each channel with a tolerance of 6, because a sampled row can lie a step inside the
  // gradient and the rounded edges are smoothed.
  auto near = [](const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) <= 6 && qAbs(a.green() - b.green()) <= 6 && qAbs(a.blue() - b.blue()) <= 6;
  };

  menu.setActiveAction(described);
  QImage image = qntest::RenderWidget(menu, menu.sizeHint());
  const QRect r = menu.actionGeometry(described);
  const int x = r.right() - 3;  // clear of any text
  EXPECT_TRUE(near(QColor(image.pixel(x, r.top() + 1)), TdmMenuOwnerDraw::SelectionLight));
  // The upper gradient covers the 4-pixel margin and the caption, so it ends at row captionHeight
  // + 3. The next row begins the lower colour. Sampling both neighbours pins the split to one
  // exact row.
  EXPECT_TRUE(near(QColor(image.pixel(x, r.top() + captionHeight + 3)), TdmMenuOwnerDraw::SelectionDark));
  EXPECT_TRUE(near(QColor(image.pixel(x, r.top() + captionHeight + 4)), TdmMenuOwnerDraw::SelectionLower));
  // Rounded: the very corner keeps (nearly) the item background.
  EXPECT_TRUE(near(QColor(image.pixel(r.left(), r.top())), TdmMenuOwnerDraw::ItemBackground));
  // The unselected item is plain.
  const QRect p = menu.actionGeometry(plain);
  EXPECT_EQ(QColor(image.pixel(p.right() - 3, p.center().y())), TdmMenuOwnerDraw::ItemBackground);

  // Without a description there is no split: one gradient runs from light at the top to dark at
  // the bottom of the item.
  menu.setActiveAction(plain);
  image = qntest::RenderWidget(menu, menu.sizeHint());
  EXPECT_TRUE(near(QColor(image.pixel(p.right() - 3, p.top() + 1)), TdmMenuOwnerDraw::SelectionLight));
  EXPECT_TRUE(near(QColor(image.pixel(p.right() - 3, p.bottom() - 3)), TdmMenuOwnerDraw::SelectionDark));
}

TEST(MenuOwnerDraw, ASubmenuGetsTheLookThroughItsItem) {
  QMenu menu;
  QMenu* sub = menu.addMenu(QStringLiteral("&Tags"));
  // A new submenu does not have the look yet, so the check after the setup proves that the call
  // made the difference.
  EXPECT_NE(sub->style(), dmMenuOwnerDraw().Style());
  // The action stands for the submenu it opens. The look goes to that submenu only, and the parent
  // menu keeps its own style.
  dmMenuOwnerDraw().SetupOwnerDraw(sub->menuAction());
  EXPECT_EQ(sub->style(), dmMenuOwnerDraw().Style());
  EXPECT_NE(menu.style(), dmMenuOwnerDraw().Style());
}

TEST(QnPopupMenu, OnCloseFiresOncePerClosingAlsoByEscape) {
  TQnPopupMenu menu;
  menu.addAction(QStringLiteral("&Open"));
  int closes = 0;
  menu.OnClose = [&](QObject* sender) {
    EXPECT_EQ(sender, &menu);
    ++closes;
  };
  menu.popup(QPoint(10, 10));
  // Showing a popup takes a moment, and a key sent before it is visible might be lost.
  ASSERT_TRUE(qntest::WaitUntil([&] { return menu.isVisible(); }));
  EXPECT_TRUE(menu.IsPoppedUp());
  qntest::PressKey(&menu, Qt::Key_Escape);
  ASSERT_TRUE(qntest::WaitUntil([&] { return !menu.isVisible(); }));
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(menu.IsPoppedUp());

  menu.popup(QPoint(10, 10));
  ASSERT_TRUE(qntest::WaitUntil([&] { return menu.isVisible(); }));
  menu.hide();
  // Hiding a menu that is already hidden is no closing. The total of 2 is one for Escape and one
  // for the first hide.
  menu.hide();
  EXPECT_EQ(closes, 2);
}

TEST(QnPopupMenu, AThrowingOnCloseHandlerIsContained) {
  TQnPopupMenu menu;
  QAction* open = menu.addAction(QStringLiteral("&Open"));
  bool triggered = false;
  QObject::connect(open, &QAction::triggered, [&] { triggered = true; });
  // The handler throws while the menu is closing inside exec, where an exception must not escape
  // through Qt's event code.
  menu.OnClose = [](QObject*) { throw std::runtime_error("clean-up failed"); };
  // exec() runs the menu's own loop; choosing the item closes it.
  QTimer::singleShot(0, &menu, [&] {
    qntest::WaitUntil([&] { return menu.isVisible(); });
    menu.setActiveAction(open);
    qntest::PressKey(&menu, Qt::Key_Return);
  });
  // The chosen action is still returned and triggered, and the menu no longer counts as open,
  // although its handler failed.
  EXPECT_EQ(menu.exec(QPoint(10, 10)), open);
  EXPECT_TRUE(triggered);
  EXPECT_FALSE(menu.IsPoppedUp());
  TQnPopupMenu::GloballyInitialize();
}
