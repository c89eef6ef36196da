// TZuHelperUi: the operations on widgets, text extents, the screen, the mouse,
// the shell's icons and file dialogs. Main thread only.
#include "TobrinUtilsUi.h"

#include "ZuFileUtils.h"
#include "ZuShellIconServiceU.h"
#include "ZuUiUtils.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

#include <climits>

// ---------------------------------------------------------------- file dialogs

namespace {

// "Name (mask mask)" entries for a Qt file dialog, in the filter's order.
QStringList nameFilters(const QString& aFilter, bool aAllFiles) {
  // Keeps one entry for each type SplitFileDialogFilter returns, in its order, so an index in this
  // list is also an index in that one.
  QStringList filters;
  for (const TFileDialogType& t : SplitFileDialogFilter(aFilter, aAllFiles)) {
    QString mask = t.Mask;
    // Qt wants the patterns of one entry parted by blanks: a type "Text" with the mask
    // "*.txt;*.md" becomes "Text (*.txt *.md)".
    filters << QStringLiteral("%1 (%2)").arg(t.Name, mask.replace(QLatin1Char(';'), QLatin1Char(' ')));
  }
  return filters;
}

// The extension a filter pattern stands for: ".docx" for "*.docx"; empty
// for a pattern that names no single extension ("*.*", "*.txt;*.md").
QString concreteExtension(const QString& pattern) {
  const QString ext = pattern.startsWith(QLatin1Char('*')) ? pattern.mid(1) : pattern;
  // "*" leaves nothing and "*." only a dot; neither is an extension that could be put on a name.
  if (!ext.startsWith(QLatin1Char('.')) || ext.size() < 2) return {};
  for (QChar c : ext)
    if (c == u'*' || c == u'?' || c == u';' || c == u' ') return {};
  return ext;
}

}  // namespace

// The dialog returns the name as typed; the extension is settled afterwards from the filter that
// was chosen when the dialog closed.
QString TZuHelperUi::GetSaveAsFileName(const QString& aFilter, const QString& aDefaultFile, int aDlgOptions,
                                     bool AllowAllFiles) {
  QFileDialog dialog;
  dialog.setOptions(QFileDialog::Options(aDlgOptions) | QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile lets the user type the name of a file that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = nameFilters(aFilter, AllowAllFiles);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!aDefaultFile.isEmpty()) {
    const QString folder = ExtractFileDir(aDefaultFile);
    // The folder comes first, because the bare name given to selectFile is looked up in the
    // dialog's current folder.
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    dialog.selectFile(ExtractFileName(aDefaultFile));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  QString chosen = dialog.selectedFiles().first();
  const QList<TFileDialogType> types = SplitFileDialogFilter(aFilter, AllowAllFiles);
  // The index is -1 when the dialog had no filters; the chosen name then stays as typed.
  const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
  if (index >= 0 && index < types.size()) {
    const QString ext = concreteExtension(types[index].Mask);
    // With "*.docx" chosen, "report.txt" becomes "report.docx", while "report.DOCX" stays, as the
    // comparison ignores case. "*.*" gives no extension and leaves the name alone.
    if (!ext.isEmpty() && MyWideExtractFileExt(chosen).compare(ext, Qt::CaseInsensitive) != 0)
      chosen = ChangeFileExt(chosen, ext);
  }
  return chosen;
}

bool TZuHelperUi::GetOpenDialogFileName(QString& aFileName, const QString& aFilter, bool AllowCreateFile,
                                      bool AllowAllFiles) {
  QStringList files;
  if (!aFileName.isEmpty()) files << aFileName;
  // The list goes in holding the start name and comes back with the choice; on a refusal aFileName
  // keeps its old value.
  if (!ShowOpenFilesDialog(files, nullptr, ExtractFileDir(aFileName), aFilter, AllowCreateFile, false, false,
                           AllowAllFiles))
    return false;
  aFileName = files.first();
  return true;
}

// ---------------------------------------------------------------- windows and controls

void TZuHelperUi::LockWindowUpdate(QWidget* aCtrl, bool aLock) {
  if (!aCtrl) return;
  // The lock is a switch and not a counter: after two locks the first unlock already lets the
  // control paint again.
  aCtrl->setUpdatesEnabled(!aLock);
  // repaint draws at once instead of waiting for the event loop.
  if (!aLock) aCtrl->repaint();
}

bool TZuHelperUi::IsParentOfControl(const QWidget* aChild, const QWidget* aParent) {
  if (!aChild || !aParent) return false;
  // The walk starts at the parent, so a widget does not count as its own parent; indirect parents
  // do count.
  for (const QWidget* w = aChild->parentWidget(); w; w = w->parentWidget())
    if (w == aParent) return true;
  return false;
}

bool TZuHelperUi::IsParentWindowOf(quintptr aParendWnd, quintptr aChildWnd) {
  // QWidget::find knows only the widgets of this process; for a foreign handle it gives null and
  // the answer is False.
  return IsParentOfControl(QWidget::find(WId(aChildWnd)), QWidget::find(WId(aParendWnd)));
}

QWidget* TZuHelperUi::FindFormByParent(const QWidget* aParent) {
  if (!aParent) return nullptr;
  // Looks at direct children only, in creation or stacking order; a QDialog counts even when it is
  // embedded and so is no window.
  for (QObject* child : aParent->children()) {
    QWidget* w = qobject_cast<QWidget*>(child);
    if (w && (w->isWindow() || qobject_cast<QDialog*>(w))) return w;
  }
  return nullptr;
}

QWidget* TZuHelperUi::FindChildWindow(QWidget* aHWNDParent, const QString& aWindowClass, QWidget* aStartAfter,
                                    bool aRecursive) {
  if (!aHWNDParent) return nullptr;
  // With aStartAfter set, the children up to and including it are passed over. It must be a direct
  // child, otherwise nothing is found.
  bool searching = aStartAfter == nullptr;
  for (QObject* child : aHWNDParent->children()) {
    QWidget* w = qobject_cast<QWidget*>(child);
    if (!w) continue;
    if (!searching) {
      searching = w == aStartAfter;
      continue;
    }
    // A child is tested before its own children, so the first match in depth-first order wins. The
    // inner calls start without aStartAfter.
    if (WindowClassContains(w, aWindowClass)) return w;
    if (aRecursive)
      if (QWidget* found = FindChildWindow(w, aWindowClass, nullptr, true)) return found;
  }
  return nullptr;
}

QString TZuHelperUi::GetWindowClassName(quintptr aHandle) { return GetWndClassName(aHandle); }

QString TZuHelperUi::GetFocusedWindowClassName() {
  const QWidget* w = QApplication::focusWidget();
  return w ? QString::fromLatin1(w->metaObject()->className()) : QString();
}

void TZuHelperUi::HideWinTitleBar(QWidget* aForm, bool bHide) {
  if (!aForm) return;
  // Size, frame and visibility must be read before the flag changes: setWindowFlag hides the
  // widget, and the frame differs afterwards.
  const QSize client = aForm->size();
  const int outerHeight = aForm->frameGeometry().height();
  const bool visible = aForm->isVisible();
  aForm->setWindowFlag(Qt::FramelessWindowHint, bHide);
  if (visible) aForm->show();
  if (bHide) {
    aForm->resize(client);  // the client area keeps its height
  } else {
    const int decoration = aForm->frameGeometry().height() - aForm->height();
    // A bare window 400 high that gains a 30 pixel title bar gets a client area of 370, so its
    // outer height stays 400.
    aForm->resize(client.width(), outerHeight - decoration);  // the window keeps its height
  }
}

void TZuHelperUi::CenterControl(QWidget* aCtrl, bool aVert, bool aHorz) {
  if (!aCtrl || !aCtrl->parentWidget()) return;
  // In a contents area 300 wide starting at 0, a control 100 wide goes to x 100; one wider than
  // the area starts left of it.
  const QRect area = aCtrl->parentWidget()->contentsRect();
  QPoint at = aCtrl->pos();
  if (aHorz) at.setX(area.left() + (area.width() - aCtrl->width()) / 2);
  if (aVert) at.setY(area.top() + (area.height() - aCtrl->height()) / 2);
  aCtrl->move(at);
}

// ---------------------------------------------------------------- text extents

int TZuHelperUi::GetTextWidth(const QString& aText, const QFont& aCanvasFont) {
  return QFontMetrics(aCanvasFont).horizontalAdvance(aText);
}

int TZuHelperUi::GetTextHeightInPixel(const QString& aText, const QFont& aCanvasFont, int aWidth) {
  // The rectangle's height is only a roomy limit; half of INT_MAX leaves space for additions to it
  // without overflow.
  return QFontMetrics(aCanvasFont).boundingRect(QRect(0, 0, aWidth, INT_MAX / 2), Qt::TextWordWrap, aText).height();
}

double TZuHelperUi::GetTextHeightInInch(const QString& aText, const QFont& aCanvasFont, int dpiY, int dpiX,
                                      double aWidthInInch) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double screenX = screen ? screen->logicalDotsPerInchX() : 96.0;
  const double screenY = screen ? screen->logicalDotsPerInchY() : 96.0;
  const double x = dpiX > 0 ? dpiX : screenX;
  const double y = dpiY > 0 ? dpiY : screenY;
  // The text laid out as the target device would: the font's point size in
  // that device's pixels.
  QFont font = aCanvasFont;
  // 10 points at 144 dpi become 20 pixels. A font set in pixels reports a point size of -1 and is
  // used as it is; setPixelSize needs at least 1.
  if (font.pointSizeF() > 0) font.setPixelSize(qMax(1, qRound(font.pointSizeF() * y / 72.0)));
  // The width is converted with the horizontal dpi and the height back with the vertical one: 2
  // inches at 96 dpi wrap at 192 pixels, and 48 pixels of text give 0.5 inch.
  const int height = GetTextHeightInPixel(aText, font, qRound(aWidthInInch * x));
  return height / y;
}

// ---------------------------------------------------------------- screen and mouse

int TZuHelperUi::PixPerInchX() {
  // The first call must come after the application object exists: without a screen, 96 would be
  // kept for the rest of the run.
  static const int pixPerInch = [] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
  }();
  return pixPerInch;
}

int TZuHelperUi::GetScrollBarSize(bool /*IsVert*/) {
  // The style has one extent for both directions: the width of a vertical bar and the height of a
  // horizontal one.
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int TZuHelperUi::GetSysWindowBorderWidth() { return QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth); }

QPoint TZuHelperUi::GetMousePos() { return QCursor::pos(); }

int TZuHelperUi::GetMouseMsgKeyBoardState() {
  // Asks the system for the keys held now, not those of the last event handled. Shift with Ctrl
  // gives 12.
  const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
  return (mods & Qt::ShiftModifier ? 4 : 0) | (mods & Qt::ControlModifier ? 8 : 0);
}

// Qt does not say whether the desktop swapped the buttons; it hands the
// buttons over already as the user means them.
bool TZuHelperUi::IsPrimaryMouseButtonSwitched() { return false; }

Qt::MouseButton TZuHelperUi::GetPrimaryMouseBtn() {
  return IsPrimaryMouseButtonSwitched() ? Qt::RightButton : Qt::LeftButton;
}

// ---------------------------------------------------------------- icons

int TZuHelperUi::GetSystemImageIdxByExt(const QString& aFileExt) {
  return TZuShellIconService::GetInst().GetShellSmallIconIndexByExt(aFileExt.toLower());
}

int TZuHelperUi::GetSystemImageIdxW(const QString& aFileName) {
  // A path that does not exist gives -1 without asking the shell.
  if (!PathExists(aFileName)) return -1;
  return GetShellIconIndex(aFileName, true);
}

qn::TShellImageList* TZuHelperUi::SysSmallImageList() { return GetSystemSmallImageList(); }
