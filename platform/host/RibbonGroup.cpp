/*
 * Lays out one ribbon group at three sizes and works out its width at each. AddAction and AddRow
 * append items and drop the cached widths; WidthAt refills the cache through measure, and the page
 * picks a size from those widths and hands it to SetSize, which restyles the buttons and calls
 * place. Measuring and placing share Arrange, so both see the same columns. SetShown, SetCaption
 * and Remeasure end in layoutChanged, which makes the page fit again.
 */
#include "RibbonGroup.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace host {

namespace {

constexpr int kMargin = 4;      // left and right of the controls
constexpr int kGap = 2;         // above the controls, between them and the name, below the name
constexpr int kColumnGap = 3;   // between columns
constexpr int kRowGap = 2;      // between the widgets of a row

int RowHeight(const QFontMetrics& fm) { return std::max(RibbonGroup::kSmallIcon + 8, fm.height() + 8); }
int CaptionHeight(const QFontMetrics& fm) { return fm.height() + 2; }

// Consecutive items stacked kRows to a column; a large one alone.
struct Column {
  QVector<int> items;
  bool large = false;
  int width = 0;
};

}  // namespace

RibbonGroup::RibbonGroup(const QString& id, const QString& caption, QWidget* parent) : QWidget(parent) {
  setObjectName(id);
  FCaption = new QLabel(caption, this);
  FCaption->setObjectName(QStringLiteral("caption"));
  FCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FCollapsed = new QToolButton(this);
  FCollapsed->setObjectName(QStringLiteral("collapsed"));
  FCollapsed->setAutoRaise(true);
  FCollapsed->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  FCollapsed->setIconSize(QSize(kLargeIcon, kLargeIcon));
  FCollapsed->setPopupMode(QToolButton::InstantPopup);
  FCollapsed->setText(caption);
  FCollapsedMenu = new QMenu(FCollapsed);
  FCollapsed->setMenu(FCollapsedMenu);
  FCollapsed->hide();
}

QToolButton* RibbonGroup::AddAction(QAction* action) {
  auto* button = new QToolButton(this);
  button->setObjectName(action->objectName());
  button->setAutoRaise(true);
  button->setDefaultAction(action);
  if (action->menu()) button->setPopupMode(QToolButton::InstantPopup);
  Item item;
  item.widgets << button;
  // Read once: an icon the action gains later does not make the item large.
  item.hasIcon = !action->icon().isNull();
  FItems << item;
  FMeasured = false;
  return button;
}

// Takes the widgets as children of the group. hasIcon stays false, so a row is not drawn large and
// place may treat a large item as a single button.
void RibbonGroup::AddRow(const QVector<QWidget*>& widgets) {
  Item item;
  for (QWidget* w : widgets) {
    w->setParent(this);
    item.widgets << w;
  }
  FItems << item;
  FMeasured = false;
}

void RibbonGroup::SetShown(QWidget* widget, bool shown) {
  for (Item& item : FItems) {
    // Matches the first widget of a row alone; an unchanged state stops here, so no needless refit
    // is signalled.
    if (item.widgets.value(0) != widget || item.shown == shown) continue;
    item.shown = shown;
    FMeasured = false;
    place();
    emit layoutChanged();
  }
}

bool RibbonGroup::Shows(const QWidget* widget) const {
  for (const Item& item : FItems)
    if (item.widgets.contains(widget)) return item.shown;
  return false;
}

void RibbonGroup::SetCaption(const QString& caption) {
  if (FCaption->text() == caption) return;
  FCaption->setText(caption);
  FCollapsed->setText(caption);
  FMeasured = false;
  emit layoutChanged();
}

void RibbonGroup::Remeasure() {
  FMeasured = false;
  place();
  emit layoutChanged();
}

// The collapsed menu holds actions alone, so one widget without a default action rules collapsing
// out. Hidden items count too; an empty group may collapse.
bool RibbonGroup::CanCollapse() const {
  for (const Item& item : FItems)
    for (QWidget* w : item.widgets) {
      auto* b = qobject_cast<QToolButton*>(w);
      if (!b || !b->defaultAction()) return false;
    }
  return true;
}

// With a font 16 px high: 2 + 3 * 24 + 2 + 18 + 2 = 96.
int RibbonGroup::Height(const QWidget* context) {
  const QFontMetrics fm = context->fontMetrics();
  return kGap + kRows * RowHeight(fm) + kGap + CaptionHeight(fm) + kGap;
}

int RibbonGroup::rowHeight() const { return RowHeight(fontMetrics()); }

bool RibbonGroup::large(const Item& item, Size size) const { return size == Size::Large && item.hasIcon; }

// Can be const because it changes child widgets, not members; measure needs it to switch looks.
// Buttons in a row have hasIcon false, so they show text alone.
void RibbonGroup::styleButtons(Size size) const {
  for (const Item& item : FItems)
    for (QWidget* w : item.widgets)
      if (auto* b = qobject_cast<QToolButton*>(w)) {
        const bool big = large(item, size);
        b->setToolButtonStyle(big ? Qt::ToolButtonTextUnderIcon
                                  : item.hasIcon ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
        const int icon = big ? kLargeIcon : kSmallIcon;
        b->setIconSize(QSize(icon, icon));
      }
}

namespace {

// Skips hidden items, so they leave no gap. Four small items give columns of three and one; small,
// large, small gives three columns, since nothing joins a large one. A template because Item is
// private to RibbonGroup.
template <class Items, class IsLarge, class WidthOf>
QVector<Column> Arrange(const Items& items, IsLarge isLarge, WidthOf widthOf) {
  QVector<Column> columns;
  for (int i = 0; i < items.size(); ++i) {
    if (!items[i].shown) continue;
    const bool big = isLarge(items[i]);
    if (big || columns.isEmpty() || columns.back().large || columns.back().items.size() == RibbonGroup::kRows)
      columns.push_back({{}, big, 0});
    columns.back().items << i;
    columns.back().width = std::max(columns.back().width, widthOf(items[i]));
  }
  return columns;
}

// Columns of 30, 40 and 30 give 100 + 2 * 3 = 106; max keeps an empty group at 0 instead of -3.
int ContentWidth(const QVector<Column>& columns) {
  int w = 0;
  for (const Column& c : columns) w += c.width;
  return w + std::max<int>(0, int(columns.size()) - 1) * kColumnGap;
}

}  // namespace

void RibbonGroup::measure() const {
  if (FMeasured) return;
  for (Size size : {Size::Large, Size::Small}) {
    // The size hints follow the style, so the look has to change before the widths are read.
    styleButtons(size);
    for (const Item& item : FItems) {
      int w = 0;
      for (QWidget* widget : item.widgets) w += widget->sizeHint().width();
      item.width[int(size)] = w + std::max<int>(0, int(item.widgets.size()) - 1) * kRowGap;
    }
  }
  // The loop left the buttons small; this puts back the look the group is drawn in.
  styleButtons(FSize);
  const int caption = FCaption->sizeHint().width();
  for (Size size : {Size::Large, Size::Small}) {
    const auto columns = Arrange(FItems, [&](const Item& i) { return large(i, size); },
                                 [&](const Item& i) { return i.width[int(size)]; });
    // The name sets a lower limit, so narrow content does not cut it off.
    FWidth[int(size)] = std::max(ContentWidth(columns), caption) + 2 * kMargin;
  }
  FWidth[int(Size::Collapsed)] = std::max(FCollapsed->sizeHint().width(), caption) + 2 * kMargin;
  FMeasured = true;
}

int RibbonGroup::WidthAt(Size size) const {
  measure();
  return FWidth[int(size)];
}

void RibbonGroup::SetSize(Size size) {
  // Collapsing would hide widgets that the menu cannot stand for.
  if (size == Size::Collapsed && !CanCollapse()) size = Size::Small;
  FSize = size;
  styleButtons(size);
  place();
}

QSize RibbonGroup::sizeHint() const { return {WidthAt(FSize), Height(this)}; }

void RibbonGroup::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  place();
}

void RibbonGroup::place() {
  measure();
  const int row = rowHeight();
  const int content = kRows * row;
  FCaption->setGeometry(0, kGap + content + kGap, width(), CaptionHeight(fontMetrics()));
  if (FSize == Size::Collapsed) {
    for (const Item& item : FItems)
      for (QWidget* w : item.widgets) w->hide();
    fillCollapsedMenu();
    FCollapsed->setGeometry((width() - FCollapsed->sizeHint().width()) / 2, kGap, FCollapsed->sizeHint().width(),
                            content);
    FCollapsed->show();
    return;
  }
  FCollapsed->hide();
  // FSize is Large or Small here, which keeps the index inside the two entries of Item::width.
  const auto columns = Arrange(FItems, [&](const Item& i) { return large(i, FSize); },
                               [&](const Item& i) { return i.width[int(FSize)]; });
  // Centres the columns when the name is the wider part: content 60 and name 90 give a width of 98
  // and x = 19.
  int x = (width() - ContentWidth(columns)) / 2;
  for (const Column& column : columns) {
    for (int r = 0; r < column.items.size(); ++r) {
      const Item& item = FItems[column.items[r]];
      if (column.large) {
        item.widgets[0]->setGeometry(x, kGap, column.width, content);
        item.widgets[0]->show();
        continue;
      }
      int wx = x;
      for (QWidget* w : item.widgets) {
        const QSize hint = w->sizeHint();
        // A widget taller than the row is cut to it; a lower one is centred, so 20 in a row of 24
        // starts 2 down.
        const int h = std::min(hint.height(), row);
        w->setGeometry(wx, kGap + r * row + (row - h) / 2, hint.width(), h);
        w->show();
        wx += hint.width() + kRowGap;
      }
    }
    x += column.width + kColumnGap;
  }
  // Hidden items are in no column, so the loop above did not touch them.
  for (const Item& item : FItems)
    if (!item.shown)
      for (QWidget* w : item.widgets) w->hide();
}

// Rebuilt at each collapsed placing, so it follows the shown flags. The menu takes no ownership of
// the actions and submenus added.
void RibbonGroup::fillCollapsedMenu() {
  FCollapsedMenu->clear();
  QIcon icon;
  for (const Item& item : FItems) {
    if (!item.shown) continue;
    for (QWidget* w : item.widgets) {
      auto* b = qobject_cast<QToolButton*>(w);
      QAction* a = b ? b->defaultAction() : nullptr;
      if (!a) continue;
      // The first shown command with an icon lends it to the whole group.
      if (icon.isNull()) icon = a->icon();
      if (QMenu* sub = a->menu()) FCollapsedMenu->addMenu(sub);
      else FCollapsedMenu->addAction(a);
    }
  }
  FCollapsed->setIcon(icon);
}

}  // namespace host
