/*
 * Looks for native windows among this process's widgets and brings a process's window to the
 * front. FindChildWindowByClassName builds the list of candidates with windowsBelow, cuts it at
 * aAfter and passes it to search, which goes down again through nativeChildren when asked to
 * recurse. A handle that belongs to no widget here gives an empty list and so 0.
 */
#include "ZuWindowSearchU.h"

#include "ZuUiUtils.h"
#include "process/ProcessWindowQuery.h"

#include <QApplication>
#include <QWidget>

namespace {

// internalWinId only reads the id; winId would create a native window for the widget just by
// asking.
bool isNative(const QWidget* w) { return w->internalWinId() != 0; }

// The native windows directly below aParent, topmost first: Qt keeps
// children bottom to top.
void nativeChildren(const QWidget* aParent, QList<QWidget*>& out) {
  const QObjectList& kids = aParent->children();
  for (auto it = kids.crbegin(); it != kids.crend(); ++it) {
    auto* w = qobject_cast<QWidget*>(*it);
    // Dialogs and other windows parented to a widget are top-level windows, not children on its
    // surface.
    if (!w || w->isWindow()) continue;
    if (isNative(w))
      out << w;
    else
      nativeChildren(w, out);
  }
}

QList<QWidget*> windowsBelow(quintptr aParent) {
  QList<QWidget*> out;
  if (aParent == 0) {
    const QWidgetList all = QApplication::topLevelWidgets();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
      if (isNative(*it)) out << *it;
    return out;
  }
  if (const QWidget* parent = QWidget::find(WId(aParent))) nativeChildren(parent, out);
  return out;
}

quintptr search(const QList<QWidget*>& windows, const QString& aClassSubStr, bool aRecursive) {
  for (QWidget* w : windows) {
    if (aRecursive) {
      QList<QWidget*> below;
      nativeChildren(w, below);
      if (const quintptr found = search(below, aClassSubStr, true)) return found;
    }
    const quintptr id = quintptr(w->internalWinId());
    if (GetWndClassName(id).contains(aClassSubStr)) return id;
  }
  return 0;
}

}  // namespace

quintptr FindChildWindowByClassName(quintptr aParent, const QString& aClassSubStr, bool aRecursive,
                                    quintptr aAfter) {
  QList<QWidget*> windows = windowsBelow(aParent);
  if (aAfter != 0) {
    qsizetype i = 0;
    while (i < windows.size() && quintptr(windows[i]->internalWinId()) != aAfter) ++i;
    // With windows 5, 7 and 9, aAfter 7 leaves only 9; an aAfter that is not in the list leaves
    // nothing.
    windows = i < windows.size() ? windows.mid(i + 1) : QList<QWidget*>();
  }
  return search(windows, aClassSubStr, aRecursive);
}

bool BringProcessWindowToFront(qint64 aProcessId) {
  if (aProcessId != QCoreApplication::applicationPid())
    return qn::ProcessWindowQuery()->BringFirstTopLevelWindowToFront(aProcessId);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
    // Raising alone would leave a minimised window minimised.
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
    return true;
  }
  return false;
}
