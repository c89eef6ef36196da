// One page of the ribbon: its groups side by side, a line between two
// groups, each group's name below its controls (RibbonGroup).
//
// The page fits its groups to its width as a ribbon does: every group at
// its large size when they fit; otherwise groups are drawn smaller, from
// the last one towards the first, first with small buttons, then collapsed
// into one button each. A group the add-in hides takes no room.
#pragma once

#include "RibbonGroup.h"

#include <QVector>
#include <QWidget>

class QFrame;

namespace host {

class RibbonPage : public QWidget {
  Q_OBJECT
public:
  static constexpr int kSeparatorWidth = 9;

  RibbonPage(const QString& id, QWidget* parent);

  RibbonGroup* AddGroup(const QString& id, const QString& caption);
  void SetGroupShown(RibbonGroup* group, bool shown);
  // Whether the page shows the control's button (the group and the
  // button shown; at whatever size the width allows). When the button
  // is not on the page: false.
  bool Shows(const QWidget* button) const;
  QVector<RibbonGroup*> Groups() const;
  // The line before the group (none before the first).
  QFrame* SeparatorBefore(RibbonGroup* group) const;

  // Sizes the groups for the page's width and places them.
  void Fit();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  struct Entry {
    RibbonGroup* group = nullptr;
    QFrame* separator = nullptr;
    bool shown = true;
  };
  int widthAt(const QVector<RibbonGroup::Size>& sizes) const;

  QVector<Entry> FEntries;
};

}  // namespace host
