/*
 * Places and shows forms, runs the open-file dialogs and helps with the cursor, actions, focus and
 * panels. A form's position and a control's margins live in dynamic properties on the widget
 * itself. ShowModalEx ties the form routines together: it sets the popup parent, settles the
 * position and has ApplyFormPosition move the form before exec. The panel routines rest on
 * VisibleChildren and HorizontalLayoutOf, which decide what counts as a child and when margins
 * count.
 */
#include "ZuUiUtils.h"

#include "ZuActionU.h"
#include "ZuLangUtilsU.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

namespace {
const char* const kPositionProperty = "qnFormPosition";
const char* const kMarginsProperty = "qnControlMargins";

QRect PrimaryScreenRect() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

QRect DesktopRect() {
  QScreen* s = QGuiApplication::primaryScreen();
  // The virtual geometry spans all monitors of the virtual desktop, so with two side by side its
  // centre can fall on the border between them.
  return s ? s->virtualGeometry() : PrimaryScreenRect();
}

void CenterOver(QWidget* aForm, const QRect& aArea) {
  // The frame size includes title bar and borders. A 400x300 form over a 1024x768 area at the
  // origin goes to 312,234; a larger form sticks out evenly on both sides.
  const QSize size = aForm->frameGeometry().size();
  aForm->move(aArea.x() + (aArea.width() - size.width()) / 2,
              aArea.y() + (aArea.height() - size.height()) / 2);
}

bool IsShowingModally(const QWidget* aForm) {
  const QWidget* w = aForm->window();
  return w->isVisible() && w->isModal();
}
}  // namespace

TFormPosition FormPosition(const QWidget* aForm) {
  const QVariant v = aForm->property(kPositionProperty);
  return v.isValid() ? TFormPosition(v.toInt()) : poDefault;
}

void SetFormPosition(QWidget* aForm, TFormPosition aPosition) {
  aForm->setProperty(kPositionProperty, int(aPosition));
}

QWidget* MainForm() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
  return nullptr;
}

QWidget* PopupParent(const QWidget* aForm) {
  const QWindow* handle = aForm->windowHandle();
  const QWindow* parent = handle ? handle->transientParent() : nullptr;
  // The native link set by SetPopupParent wins; the Qt parent's window is used only when there is
  // none.
  if (!parent) return aForm->parentWidget() ? aForm->parentWidget()->window() : nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == parent) return w;
  return nullptr;
}

void SetPopupParent(QWidget* aForm, QWidget* aParentForm) {
  aForm->winId();  // the native window must exist to carry its parent
  QWindow* parent = nullptr;
  if (aParentForm) {
    aParentForm->window()->winId();
    parent = aParentForm->window()->windowHandle();
  }
  aForm->windowHandle()->setTransientParent(parent);
}

void ApplyFormPosition(QWidget* aForm) {
  switch (FormPosition(aForm)) {
    case poScreenCenter:
      CenterOver(aForm, PrimaryScreenRect());
      break;
    case poDesktopCenter:
      CenterOver(aForm, DesktopRect());
      break;
    case poMainFormCenter: {
      QWidget* main = MainForm();
      // The main form itself would be centred over its own frame and not move, so it takes the
      // screen instead.
      CenterOver(aForm, main && main != aForm ? main->frameGeometry() : PrimaryScreenRect());
      break;
    }
    case poOwnerFormCenter: {
      QWidget* owner = PopupParent(aForm);
      CenterOver(aForm, owner ? owner->frameGeometry() : PrimaryScreenRect());
      break;
    }
    default:
      break;
  }
}

int ShowModalEx(QDialog* aForm, QWidget* aParentForm, bool aStayOnTop) {
  // Flags first: changing them later would recreate the native window and
  // lose its popup parent.
  if (aStayOnTop) aForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (aParentForm) {
    SetPopupParent(aForm, aParentForm);
    if (IsShowingModally(aParentForm)) {
      // poDesigned makes the ApplyFormPosition call below leave the form where PlaceAtOffset puts
      // it. Over a modal parent at 100,80 the form lands at 140,120, with the parent's corner
      // still in sight.
      SetFormPosition(aForm, poDesigned);
      PlaceAtOffset(aForm, aParentForm, 40);
    } else {
      switch (FormPosition(aForm)) {
        case poScreenCenter:
        case poDesktopCenter:
        case poMainFormCenter:
        case poOwnerFormCenter:
          break;
        default:
          SetFormPosition(aForm, poDesktopCenter);
      }
    }
  }
  ApplyFormPosition(aForm);
  return aForm->exec();
}

bool IsFormAlive(const QWidget* aForm) {
  if (!aForm) return false;
  // Only addresses are compared; aForm itself is not dereferenced. Hidden top-level widgets count
  // as alive, child widgets are not found.
  const QWidgetList all = QApplication::topLevelWidgets();
  for (auto it = all.crbegin(); it != all.crend(); ++it)
    if (*it == aForm) return true;
  return false;
}

bool MaximizeIfOffScreen(QWidget* aForm) { return MaximizeIfOutside(aForm, PrimaryScreenRect()); }

bool MaximizeIfOutside(QWidget* aForm, const QRect& aRect) {
  if (aForm->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
    return false;
  if (aRect.contains(aForm->frameGeometry())) return false;
  aForm->setWindowState(Qt::WindowMaximized);
  return true;
}

void PlaceAtOffset(QWidget* aForm, const QWidget* aRefForm, int aOffset) {
  // pos() of a window is its frame corner on the screen; a child's pos() is relative to its
  // parent, so its corner has to be mapped.
  const QPoint origin = aRefForm->isWindow() ? aRefForm->pos() : aRefForm->mapToGlobal(QPoint(0, 0));
  aForm->move(origin + QPoint(aOffset, aOffset));
}

QString WindowClassOf(const QWidget* aWidget) {
  if (!aWidget) return {};
  const QString marked = aWidget->property(cWindowClassProperty).toString();
  return marked.isEmpty() ? QString::fromLatin1(aWidget->metaObject()->className()) : marked;
}

bool WindowClassContains(const QWidget* aWidget, const QString& aClassSubStr) {
  return aWidget && (QString::fromLatin1(aWidget->metaObject()->className()).contains(aClassSubStr) ||
                     aWidget->property(cWindowClassProperty).toString().contains(aClassSubStr));
}

QString GetWndClassName(quintptr aHandle) {
  QWidget* w = QWidget::find(WId(aHandle));
  return w ? QString::fromLatin1(w->metaObject()->className()) : QString();
}

namespace {
// The hourglass this module put up, so it takes down only its own.
bool gBusyCursorShown = false;
}  // namespace

bool SetBusyCursor(bool aBusy, bool aEnabled) {
  if (!aEnabled) return false;
  if (aBusy) {
    const QCursor* current = QGuiApplication::overrideCursor();
    // An hourglass already showing needs no change. If other code put it up, gBusyCursorShown
    // stays false and a later call with aBusy false leaves it in place.
    if (current && current->shape() == Qt::WaitCursor) return false;
    // Qt stacks override cursors. Changing the top one instead of pushing again matches the single
    // restore below. Calls are not counted: the first one with aBusy false ends the busy state.
    if (gBusyCursorShown)
      QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    else
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    gBusyCursorShown = true;
    return true;
  }
  if (!gBusyCursorShown) return false;
  QGuiApplication::restoreOverrideCursor();
  gBusyCursorShown = false;
  return true;
}

void UpdateAllActions(const QList<QAction*>& aActionList) {
  for (QAction* a : aActionList) UpdateAction(a);
}

bool ExecuteActionByShortCut(const QList<QAction*>& aActionList, const QKeySequence& aShortCut,
                             bool aUpdateFirst, bool aEnabledOnly) {
  for (QAction* a : aActionList) {
    // Updating comes first so that the shortcut and enabled state tested next are current. The
    // first match ends the search, even when ExecuteAction returns false.
    if (aUpdateFirst) UpdateAction(a);
    if (a->shortcut() != aShortCut) continue;
    if (aEnabledOnly && !a->isEnabled()) continue;
    return ExecuteAction(a);
  }
  return false;
}

QMargins ControlMargins(const QWidget* aControl) {
  return aControl->property(kMarginsProperty).value<QMargins>();
}

void SetControlMargins(QWidget* aControl, const QMargins& aMargins) {
  aControl->setProperty(kMarginsProperty, QVariant::fromValue(aMargins));
}

namespace {
QBoxLayout* HorizontalLayoutOf(const QWidget* aPanel) {
  // Grid layouts, vertical boxes and panels with no layout give null, which callers take as free
  // placement without margins.
  auto* box = aPanel ? qobject_cast<QBoxLayout*>(aPanel->layout()) : nullptr;
  if (!box) return nullptr;
  const auto dir = box->direction();
  return dir == QBoxLayout::LeftToRight || dir == QBoxLayout::RightToLeft ? box : nullptr;
}

QList<QWidget*> VisibleChildren(const QWidget* aPanel) {
  QList<QWidget*> result;
  // isHidden is asked rather than !isVisible, because children of a panel not yet shown are
  // invisible without being hidden and still have to count.
  for (QWidget* w : aPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->isWindow() && !w->isHidden()) result << w;
  return result;
}
}  // namespace

int GetControlWidthWithMargins(const QWidget* aControl, bool aWithMargins) {
  int width = aControl->width();
  const QBoxLayout* box = HorizontalLayoutOf(aControl->parentWidget());
  // A control 80 wide with margins 5 and 10 counts as 95, but only when it is an item of the
  // parent's horizontal box.
  if (aWithMargins && box && box->indexOf(aControl) >= 0) {
    const QMargins m = ControlMargins(aControl);
    width += m.left() + m.right();
  }
  return width;
}

int GetChildrenWidth(const QWidget* aPanel, bool aWithMargins) {
  int sum = 0;
  for (QWidget* w : VisibleChildren(aPanel)) sum += GetControlWidthWithMargins(w, aWithMargins);
  return sum;
}

QWidget* GetLeftmostChild(const QWidget* aPanel) {
  QWidget* best = nullptr;
  for (QWidget* w : VisibleChildren(aPanel))
    if (!best || w->x() < best->x()) best = w;
  return best;
}

void CenterPanelChildren(QWidget* aPanel) {
  QWidget* first = GetLeftmostChild(aPanel);
  if (!first) return;
  // Half of the free width goes to the left: a panel 300 wide with children of 200 in all gives
  // 50.
  const int left = (aPanel->width() - GetChildrenWidth(aPanel, false)) / 2;
  QMargins m = ControlMargins(first);
  m.setLeft(left);
  SetControlMargins(first, m);
  if (QBoxLayout* box = HorizontalLayoutOf(aPanel)) {
    QMargins outer = box->contentsMargins();
    outer.setLeft(left);
    box->setContentsMargins(outer);
  } else {
    // Without a horizontal box the children move as a block. With left 50 and the first child at
    // 20, each moves 30 to the right.
    const int shift = left - first->x();
    for (QWidget* w : VisibleChildren(aPanel)) w->move(w->x() + shift, w->y());
  }
}

void SetBoundsFromRect(QWidget* aControl, const QRect& aRect) { aControl->setGeometry(aRect); }

bool IsMouseOverControl(const QWidget* aControl) {
  if (!aControl->isVisible()) return false;
  return aControl->rect().contains(aControl->mapFromGlobal(QCursor::pos()));
}

void PopupMenuUnderButton(QAbstractButton* aButton, QMenu* aMenu) {
  // geometry() is in the parent's coordinates, hence the mapping through the parent; a button
  // without one already has screen coordinates. Top plus height is the first row below the button.
  const QRect g = aButton->geometry();
  const QPoint corner(g.left(), g.top() + g.height());
  QWidget* parent = aButton->parentWidget();
  aMenu->popup(parent ? parent->mapToGlobal(corner) : corner);
}

bool TrySetFocus(QWidget* aControl) {
  if (!aControl) return false;
  try {
    if (!aControl->isVisible() || !aControl->isEnabled() || aControl->focusPolicy() == Qt::NoFocus)
      return false;
    // True means that the focus was asked for, not that the control has it: Qt grants it only in
    // an active window.
    aControl->setFocus(Qt::OtherFocusReason);
    return true;
  } catch (...) {
    return false;
  }
}

void LoadImageFromImageList(const QList<QIcon>& aImageList, QLabel* aImage, int aIndex) {
  aImage->clear();
  if (aIndex < 0 || aIndex >= aImageList.size()) return;
  const QIcon& icon = aImageList[aIndex];
  const QList<QSize> sizes = icon.availableSizes();
  aImage->setPixmap(icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.first()));
}

void HideAllTabs(QTabWidget* aPageControl) { aPageControl->tabBar()->hide(); }

// ---------------------------------------------------------------- file dialogs

QList<TFileDialogType> SplitFileDialogFilter(const QString& aFilter, bool aAddAllFilesType) {
  QList<TFileDialogType> types;
  if (!aFilter.isEmpty()) {
    const QStringList parts = aFilter.split(QLatin1Char('|'));
    // Parts are taken in pairs, and a name is dropped when its mask is empty or the text ends
    // before it. "Docs|*.doc;*.docx|Other" gives one type, Docs.
    for (int i = 0; i + 1 < parts.size(); i += 2)
      if (!parts[i + 1].isEmpty()) types.append({parts[i], parts[i + 1]});
  }
  if (aAddAllFilesType)
    types.append({LocalizedTextHook(QStringLiteral("lngAllFiles"), QStringLiteral("All Files")),
                  QStringLiteral("*.*")});
  return types;
}

bool ShowOpenFilesDialog(QStringList& aFiles, QWidget* aOwnerForm, const QString& aDefaultFolder,
                         const QString& aFilter, bool aAllowNonExisting, bool aMultiSelect,
                         bool aPickFolders, bool aAddAllFilesType) {
  // Qt's own dialog: the same on every desktop, and scriptable in tests.
  QFileDialog dialog(aOwnerForm);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Folder picking wins over multiple selection, which wins over aAllowNonExisting; a flag has no
  // effect on the file mode once an earlier one is set.
  if (aPickFolders) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
  } else if (aMultiSelect) {
    dialog.setFileMode(QFileDialog::ExistingFiles);
  } else {
    dialog.setFileMode(aAllowNonExisting ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  }
  if (!aDefaultFolder.isEmpty()) dialog.setDirectory(aDefaultFolder);
  if (!aFiles.isEmpty() && !aFiles.first().isEmpty()) dialog.selectFile(aFiles.first());
  QStringList filters;
  for (const TFileDialogType& t : SplitFileDialogFilter(aFilter, aAddAllFilesType)) {
    QString mask = t.Mask;
    // Qt wants the masks separated by spaces inside the parentheses: Docs with *.doc;*.docx
    // becomes "Docs (*.doc *.docx)".
    mask.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << QStringLiteral("%1 (%2)").arg(t.Name, mask);
  }
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  dialog.setLabelText(QFileDialog::Accept, LocalizedTextHook(QStringLiteral("lngSelect"), QStringLiteral("Select")));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  aFiles = chosen;
  return true;
}

bool ShowOpenFileDialog(QString& aFileName, QWidget* aOwnerForm, const QString& aDefaultFolder,
                        const QString& aFilter, bool aAllowNonExisting, bool aPickFolders) {
  QStringList files;
  if (!aFileName.isEmpty()) files << aFileName;
  // Success guarantees at least one path, which is why first() below needs no check. The All Files
  // type is offered too.
  if (!ShowOpenFilesDialog(files, aOwnerForm, aDefaultFolder, aFilter, aAllowNonExisting, false,
                           aPickFolders, true))
    return false;
  aFileName = files.first();
  return true;
}
