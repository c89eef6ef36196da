// One group of a ribbon page: its controls above, its name below them.
//
// A button with an icon is large (a 32 px icon over its caption, three rows
// high); everything else (a button without an icon, the style box, a row of
// small buttons) takes one of three rows, stacked in columns. When the page
// is short of room the group is drawn smaller: Small draws every button as
// a row (a 16 px icon beside its caption); Collapsed draws the whole group
// as one button with the group's name that drops its commands down as a
// menu (only a group of buttons can collapse).
//
// The group decides which of its items are drawn: an item the add-in hides
// is not, and none is while the group is collapsed. Changes that move
// items about are told through layoutChanged, for the page to fit again.
#pragma once

#include <QVector>
#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

namespace host {

class RibbonGroup : public QWidget {
  Q_OBJECT
public:
  enum class Size { Large, Small, Collapsed };
  static constexpr int kRows = 3;
  static constexpr int kLargeIcon = 32;
  static constexpr int kSmallIcon = 16;

  RibbonGroup(const QString& id, const QString& caption, QWidget* parent);

  // A button drawing the action (its menu, when it has one, drops down at
  // once); named after the action.
  QToolButton* AddAction(QAction* action);
  // Widgets side by side in one row (the style box; B, I, U).
  void AddRow(const QVector<QWidget*>& widgets);
  // Whether the add-in shows the item (a button AddAction made, or the
  // first widget of a row).
  void SetShown(QWidget* item, bool shown);
  // Whether the item is shown (drawn as itself, or in the collapsed menu).
  bool Shows(const QWidget* item) const;
  void SetCaption(const QString& caption);
  // An item's caption changed: its width is measured again.
  void Remeasure();

  QLabel* CaptionLabel() const { return FCaption; }
  QToolButton* CollapsedButton() const { return FCollapsed; }
  Size CurrentSize() const { return FSize; }
  bool CanCollapse() const;
  // The group's width at a size; the height is the same at every size.
  int WidthAt(Size size) const;
  void SetSize(Size size);
  static int Height(const QWidget* context);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

signals:
  void layoutChanged();

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  struct Item {
    QVector<QWidget*> widgets;  // one button, or a row
    bool hasIcon = false;
    bool shown = true;
    mutable int width[2] = {};  // Large, Small; measured
  };
  // Drawn as a large button at that size.
  bool large(const Item& item, Size size) const;
  // Buttons take the look of a size (their size hints follow).
  void styleButtons(Size size) const;
  // The widths of the items and of the group at each size (cached until an
  // item, its caption or the group's caption changes).
  void measure() const;
  void place();
  void fillCollapsedMenu();
  int rowHeight() const;

  QVector<Item> FItems;
  QLabel* FCaption = nullptr;
  QToolButton* FCollapsed = nullptr;
  QMenu* FCollapsedMenu = nullptr;
  Size FSize = Size::Large;
  mutable bool FMeasured = false;
  mutable int FWidth[3] = {};
};

}  // namespace host
