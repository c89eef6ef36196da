// HostDriver's reach of widgets by objectName paths: finding them in the
// active window's panes and the dialogs that show, clicking them, typing
// into them, choosing from the menus they drop down and selecting rows of
// item views by their path of texts.
#include "HostDriver.h"

#include "Control.h"
#include "FrameWindow.h"
#include "VirtualStringTree.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTreeView>
#include <QtTest/QTest>

namespace host {

QWidget* HostDriver::FindWidget(const word::DocumentPtr& doc, const QString& objectNamePath) const {
  QWidget* at = Frame(doc);
  for (const QString& name : objectNamePath.split(u'/', Qt::SkipEmptyParts)) {
    if (!at) return nullptr;
    at = at->findChild<QWidget*>(name);
  }
  return at;
}

namespace {

// The node reached by the texts, one per level below the root, in a
// virtual tree (its model shows the nodes as a flat list of rows); each
// level above the last is opened on the way, as a user opens it. Null when
// a text is not among the shown children.
PVirtualNode FindTreeNode(TVirtualStringTree* tree, const QStringList& texts) {
  PVirtualNode at = tree->RootNode();
  for (int level = 0; level < texts.size(); ++level) {
    if (level > 0 && !tree->Expanded(at)) tree->SetExpanded(at, true);
    PVirtualNode found = nullptr;
    for (PVirtualNode n = tree->GetFirstChild(at); n && !found; n = tree->GetNextSibling(n))
      if (tree->IsVisible(n) && tree->Text(n, tree->MainColumn()) == texts[level]) found = n;
    if (!found) return nullptr;
    at = found;
  }
  return at;
}

}  // namespace

bool HostDriver::SelectItem(const word::DocumentPtr& doc, const QString& viewPath, const QStringList& texts) {
  auto* view = qobject_cast<QAbstractItemView*>(FindWidget(doc, viewPath));
  if (!view || !view->model() || texts.isEmpty()) return false;
  focusFrame(Frame(doc));
  if (auto* tree = qobject_cast<TVirtualStringTree*>(view)) {
    PVirtualNode node = FindTreeNode(tree, texts);
    if (!node || !tree->ScrollIntoView(node, false)) return false;
    ProcessEvents();
    const QRect r = tree->GetDisplayRect(node, tree->MainColumn(), true);
    if (r.isEmpty()) return false;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    ProcessEvents();
    return tree->FocusedNode() == node;
  }
  QAbstractItemModel* model = view->model();
  QModelIndex parent = view->rootIndex(), found;
  for (const QString& text : texts) {
    found = QModelIndex();
    for (int row = 0; row < model->rowCount(parent) && !found.isValid(); ++row) {
      const QModelIndex i = model->index(row, 0, parent);
      if (i.data(Qt::DisplayRole).toString() == text) found = i;
    }
    if (!found.isValid()) return false;
    if (auto* tree = qobject_cast<QTreeView*>(view); tree && &text != &texts.last()) tree->expand(found);
    parent = found;
  }
  view->scrollTo(found);
  ProcessEvents();
  const QRect r = view->visualRect(found);
  if (!r.isValid()) return false;
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  ProcessEvents();
  return view->currentIndex() == found;
}

namespace {

// Chooses the items of a dropped-down menu level by level, each from inside
// the menu's own loop once it shows, with the keys a user would press. A
// missing or disabled item closes the menus. Without captions it only reads
// the first menu that shows (Seen()) and closes it: nothing is chosen.
class MenuChooser : public QObject {
public:
  explicit MenuChooser(QStringList captions) : FCaptions(std::move(captions)) { qApp->installEventFilter(this); }
  ~MenuChooser() override { qApp->removeEventFilter(this); }
  bool Chosen() const { return FChosen; }
  QStringList Seen() const { return FSeen; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event->type() != QEvent::Show || FDone) return false;
    if (!FCaptions.isEmpty() && FLevel >= FCaptions.size()) return false;
    QPointer<QMenu> m(menu);
    QMetaObject::invokeMethod(this, [this, m] { choose(m); }, Qt::QueuedConnection);
    return false;
  }

private:
  static void closeMenus() {
    for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
  }

  void choose(QMenu* menu) {
    if (!menu || FDone) return;
    if (FCaptions.isEmpty()) {
      for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible()) FSeen << addin::StripMnemonic(a->text());
      FDone = true;
      closeMenus();
      return;
    }
    const QString wanted = addin::StripMnemonic(FCaptions[FLevel]);
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->isVisible() && addin::StripMnemonic(a->text()) == wanted) item = a;
    if (!item || !item->isEnabled()) {
      FDone = true;
      closeMenus();
      return;
    }
    ++FLevel;
    menu->setActiveAction(item);
    if (item->menu()) {
      QTest::keyClick(menu, Qt::Key_Right);  // the submenu shows and is chosen from in turn
      return;
    }
    FDone = FChosen = true;
    QTest::keyClick(menu, Qt::Key_Return);
  }

  QStringList FCaptions;
  QStringList FSeen;
  int FLevel = 0;
  bool FDone = false;
  bool FChosen = false;
};

}  // namespace

bool HostDriver::ClickWidget(const word::DocumentPtr& doc, const QString& objectNamePath) {
  QWidget* w = FindWidget(doc, objectNamePath);
  if (!w || !w->isVisible()) return false;
  focusFrame(Frame(doc));
  return clickWidget(w) == Reach::Done;
}

Reach HostDriver::clickWidget(QWidget* w) {
  if (!w->isVisible()) return Reach::Hidden;
  if (!w->isEnabled()) return Reach::Disabled;
  if (auto* frame = qobject_cast<FrameWindow*>(w->window())) focusFrame(frame);
  else w->window()->activateWindow();
  MenuChooser reader({});  // a menu the click drops down is read and closed
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  ProcessEvents();
  FLastMenu = reader.Seen();
  return Reach::Done;
}

bool HostDriver::TypeInto(const word::DocumentPtr& doc, const QString& objectNamePath, const QString& text) {
  QWidget* w = FindWidget(doc, objectNamePath);
  if (!w || !w->isVisible() || !w->isEnabled()) return false;
  focusFrame(Frame(doc));
  w->setFocus(Qt::MouseFocusReason);
  typeKeys(w, text);
  return true;
}


bool HostDriver::ChooseMenuItem(const word::DocumentPtr& doc, const QString& buttonPath, const QStringList& captions) {
  auto* button = qobject_cast<QAbstractButton*>(FindWidget(doc, buttonPath));
  if (!button || captions.isEmpty() || !button->isVisible() || !button->isEnabled()) return false;
  focusFrame(Frame(doc));
  return chooseFromMenu(button, captions);
}

bool HostDriver::chooseFromMenu(QWidget* button, const QStringList& captions) {
  MenuChooser chooser(captions);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  ProcessEvents();
  return chooser.Chosen();
}

Reach HostDriver::Locate(const QString& objectNamePath, QWidget** out) const {
  if (out) *out = nullptr;
  const QStringList names = objectNamePath.split(u'/', Qt::SkipEmptyParts);
  if (names.isEmpty() || !Running()) return Reach::Missing;
  auto walk = [&names](QWidget* at, int first) {
    for (int i = first; i < names.size() && at; ++i) at = at->findChild<QWidget*>(names[i]);
    return at;
  };
  // The active window first (its panes), then the dialogs that show: a
  // path there may start with the dialog's own name.
  QWidget* found = walk(activeFrame(), 0);
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (found) break;
    if (qobject_cast<FrameWindow*>(top) || !top->isVisible() || top->windowType() == Qt::Popup) continue;
    found = top->objectName() == names[0] ? (names.size() == 1 ? top : walk(top, 1)) : walk(top, 0);
  }
  if (!found) return Reach::Missing;
  if (out) *out = found;
  if (!found->isVisible()) return Reach::Hidden;
  return found->isEnabled() ? Reach::Done : Reach::Disabled;
}

}  // namespace host
