/*
 * Chooses a size for each group from the widths the groups report, then places groups and
 * separators from left to right. Fit does both; a resize, the page being shown, a change of a
 * group's shown flag and a group's layoutChanged all lead to it.
 */
#include "RibbonPage.h"

#include <QFrame>

namespace host {

namespace {
constexpr int kMargin = 2;
}  // namespace

RibbonPage::RibbonPage(const QString& id, QWidget* parent) : QWidget(parent) { setObjectName(id); }

RibbonGroup* RibbonPage::AddGroup(const QString& id, const QString& caption) {
  Entry e;
  if (!FEntries.isEmpty()) {
    e.separator = new QFrame(this);
    e.separator->setObjectName(QStringLiteral("groupSeparator"));
    e.separator->setFrameShape(QFrame::VLine);
    e.separator->setFrameShadow(QFrame::Sunken);
  }
  e.group = new RibbonGroup(id, caption, this);
  connect(e.group, &RibbonGroup::layoutChanged, this, &RibbonPage::Fit);
  FEntries << e;
  return e.group;
}

void RibbonPage::SetGroupShown(RibbonGroup* group, bool shown) {
  for (Entry& e : FEntries)
    if (e.group == group && e.shown != shown) {
      e.shown = shown;
      Fit();
    }
}

bool RibbonPage::Shows(const QWidget* button) const {
  for (const Entry& e : FEntries)
    if (e.group->isAncestorOf(button)) return e.shown && e.group->Shows(button);
  return false;
}

QVector<RibbonGroup*> RibbonPage::Groups() const {
  QVector<RibbonGroup*> groups;
  for (const Entry& e : FEntries) groups << e.group;
  return groups;
}

QFrame* RibbonPage::SeparatorBefore(RibbonGroup* group) const {
  for (const Entry& e : FEntries)
    if (e.group == group) return e.separator;
  return nullptr;
}

// sizes runs parallel to FEntries, hidden groups included; those add neither width nor separator.
int RibbonPage::widthAt(const QVector<RibbonGroup::Size>& sizes) const {
  int w = 2 * kMargin;
  bool first = true;
  for (int k = 0; k < FEntries.size(); ++k) {
    if (!FEntries[k].shown) continue;
    if (!first) w += kSeparatorWidth;
    first = false;
    w += FEntries[k].group->WidthAt(sizes[k]);
  }
  return w;
}

// Take a page 230 wide with groups 100, 80, 60 large and 70, 50, 40 small. All large needs 4 + 240
// + 18 = 262, the last one small 242, the last two small 212, so the first stays large. If
// collapsing is not enough either, the groups run past the right edge.
void RibbonPage::Fit() {
  using Size = RibbonGroup::Size;
  QVector<Size> sizes(FEntries.size(), Size::Large);
  // Smaller from the last group on, then collapsed from the last group on.
  for (int k = int(FEntries.size()) - 1; k >= 0 && widthAt(sizes) > width(); --k) sizes[k] = Size::Small;
  for (int k = int(FEntries.size()) - 1; k >= 0 && widthAt(sizes) > width(); --k)
    if (FEntries[k].group->CanCollapse()) sizes[k] = Size::Collapsed;
  const int h = RibbonGroup::Height(this);
  int x = kMargin;
  bool first = true;
  for (int k = 0; k < FEntries.size(); ++k) {
    const Entry& e = FEntries[k];
    // A shown group with no shown one before it gets no line, so hiding the first group leaves
    // none at the left edge.
    if (e.separator) e.separator->setVisible(e.shown && !first);
    e.group->setVisible(e.shown);
    if (!e.shown) continue;
    if (!first) {
      // Not null: the one entry without a separator is the first, and there the flag is still
      // true.
      e.separator->setGeometry(x, kMargin, kSeparatorWidth, h - 2 * kMargin);
      x += kSeparatorWidth;
    }
    first = false;
    // SetSize places the items itself, since setGeometry brings no resize event when the size
    // stays the same.
    e.group->SetSize(sizes[k]);
    const int w = e.group->WidthAt(sizes[k]);
    e.group->setGeometry(x, 0, w, h);
    x += w;
  }
}

QSize RibbonPage::sizeHint() const {
  return {widthAt(QVector<RibbonGroup::Size>(FEntries.size(), RibbonGroup::Size::Large)), RibbonGroup::Height(this)};
}

// However narrow the frame, the page takes what is left: its groups draw
// smaller.
QSize RibbonPage::minimumSizeHint() const { return {0, RibbonGroup::Height(this)}; }

void RibbonPage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Fit();
}

void RibbonPage::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Fit();
}

}  // namespace host
