/*
 * Runs the TZuHelperUi helpers and the clipboard function against real Qt widgets, so a
 * QApplication must exist before the tests start. Widget trees are built on the stack with the
 * parent as the owner of its children, then searched, centred or measured. The dialog tests
 * register a callback with WhenModalOf before the blocking call; it fills in and closes the dialog
 * while that call waits. What the helper returns is then compared with paths in a temporary
 * directory.
 */
#include "TobrinUtilsUi.h"

#include "UiTestHelpers.h"
#include "ZuSysUtilsSystem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TEST(TZuHelperUi, TheClipboardSeamReachesTheSystemClipboard) {
  // The UI toolkit installed the Qt clipboard when it started.
  qn::CopyTextToClipboard(S("To: a@b.org\nSubject: s\n\nbody"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), S("To: a@b.org\nSubject: s\n\nbody"));
}

TEST(TZuHelperUi, ParentsAndChildWindows) {
  QWidget root;
  // Creation order matters below: panel becomes a child of root before second does, and first
  // comes before button inside panel. The searches return the earliest match, so reordering these
  // lines changes the expected results.
  auto* panel = new QWidget(&root);
  auto* first = new QLabel(S("a"), panel);
  auto* button = new QPushButton(S("b"), panel);
  auto* nested = new QWidget(button);
  auto* deep = new QLabel(S("deep"), nested);
  auto* second = new QLabel(S("c"), &root);

  // The check climbs the whole chain, here deep, nested, button, panel, root. A control does not
  // count as its own parent, as the last of these four checks shows.
  EXPECT_TRUE(TZuHelperUi::IsParentOfControl(deep, &root));
  EXPECT_TRUE(TZuHelperUi::IsParentOfControl(first, panel));
  EXPECT_FALSE(TZuHelperUi::IsParentOfControl(panel, first));
  EXPECT_FALSE(TZuHelperUi::IsParentOfControl(first, first));
  root.show();
  EXPECT_TRUE(TZuHelperUi::IsParentWindowOf(root.winId(), deep->winId()));
  EXPECT_FALSE(TZuHelperUi::IsParentWindowOf(deep->winId(), root.winId()));

  // The last argument chooses the depth. Without it the direct children of root are tried, panel
  // and second, and second is the label; with it the search enters panel first and meets first.
  EXPECT_EQ(TZuHelperUi::FindChildWindow(&root, S("QLabel"), nullptr, false), second);
  EXPECT_EQ(TZuHelperUi::FindChildWindow(&root, S("QLabel"), nullptr, true), first);
  // The class name matches without its leading Q as well. The search resumes behind first, passes
  // the button and goes down through nested to reach deep.
  EXPECT_EQ(TZuHelperUi::FindChildWindow(panel, S("Label"), first, true), deep);  // after the first one
  EXPECT_EQ(TZuHelperUi::FindChildWindow(&root, S(""), nullptr, false), panel);   // any window
  EXPECT_EQ(TZuHelperUi::FindChildWindow(&root, S("QTreeView"), nullptr, true), nullptr);

  // The lookup goes downwards: it finds a form whose parent is the given widget, hence null until
  // the dialog exists.
  EXPECT_EQ(TZuHelperUi::FindFormByParent(&root), nullptr);
  auto* form = new QDialog(&root);
  EXPECT_EQ(TZuHelperUi::FindFormByParent(&root), form);
}

TEST(TZuHelperUi, CenterHideTitleAndLockUpdates) {
  QWidget parent;
  parent.resize(300, 200);
  auto* child = new QWidget(&parent);
  child->setGeometry(5, 7, 100, 50);
  // Here x is centred, (300 - 100) / 2 = 100, and y keeps its 7. With the second argument true as
  // well, y becomes (200 - 50) / 2 = 75.
  TZuHelperUi::CenterControl(child, false, true);
  EXPECT_EQ(child->pos(), QPoint(100, 7));
  TZuHelperUi::CenterControl(child, true, true);
  EXPECT_EQ(child->pos(), QPoint(100, 75));

  TZuHelperUi::LockWindowUpdate(&parent, true);
  EXPECT_FALSE(parent.updatesEnabled());
  TZuHelperUi::LockWindowUpdate(&parent, false);
  EXPECT_TRUE(parent.updatesEnabled());

  // Qt hides a widget when its window flags change, so the helper has to show the window again.
  // The size and visibility checks after the call guard that step.
  parent.show();
  TZuHelperUi::HideWinTitleBar(&parent, true);
  EXPECT_TRUE(parent.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(parent.size(), QSize(300, 200));
  EXPECT_TRUE(parent.isVisible());
  TZuHelperUi::HideWinTitleBar(&parent, false);
  EXPECT_FALSE(parent.windowFlags() & Qt::FramelessWindowHint);
}

TEST(TZuHelperUi, TextExtents) {
  QFont font(S("DejaVu Sans"), 10);
  const QString sentence = S("The quick brown fox jumps over the lazy dog and keeps on running");
  // Measurements are compared with each other, not with fixed pixel counts, since those depend on
  // the font the system really supplies.
  EXPECT_GT(TZuHelperUi::GetTextWidth(S("wide text"), font), TZuHelperUi::GetTextWidth(S("w"), font));
  const int oneLine = TZuHelperUi::GetTextHeightInPixel(S("x"), font, 1000);
  EXPECT_GT(oneLine, 0);
  EXPECT_GT(TZuHelperUi::GetTextHeightInPixel(sentence, font, 80), 3 * oneLine);  // wrapped at the width
  // The height in inches hardly depends on the device's resolution.
  const double screen = TZuHelperUi::GetTextHeightInInch(sentence, font, 0, 0, 2.0);
  const double printer = TZuHelperUi::GetTextHeightInInch(sentence, font, 600, 600, 2.0);
  EXPECT_GT(screen, 0.0);
  // The tolerance is relative: a screen height of 1.0 inch accepts 0.65 to 1.35 for the printer.
  // Lines may break elsewhere at another resolution, which changes the height by whole lines.
  EXPECT_NEAR(printer, screen, screen * 0.35);
}

TEST(TZuHelperUi, ScreenMouseAndIcons) {
  ASSERT_NE(ZuHelper, nullptr);
  const int dpi = TZuHelperUi::PixPerInchX();
  EXPECT_GT(dpi, 0);
  EXPECT_EQ(TZuHelperUi::PixPerInchX(), dpi);
  EXPECT_GT(TZuHelperUi::GetScrollBarSize(true), 0);
  EXPECT_GE(TZuHelperUi::GetSysWindowBorderWidth(), 0);
  // Clearing bits 4 and 8 must leave zero, so the test accepts those two in any combination and
  // fails on every other bit.
  EXPECT_EQ(TZuHelperUi::GetMouseMsgKeyBoardState() & ~12, 0);
  EXPECT_EQ(TZuHelperUi::GetPrimaryMouseBtn(), Qt::LeftButton);

  // Asking by extension needs no file, while GetSystemImageIdxW takes a path and gives -1 when
  // nothing is there.
  const int docx = TZuHelperUi::GetSystemImageIdxByExt(S(".DOCX"));
  EXPECT_GE(docx, 0);
  EXPECT_EQ(TZuHelperUi::GetSystemImageIdxByExt(S(".docx")), docx);  // one entry per lower-cased extension
  EXPECT_EQ(TZuHelperUi::GetSystemImageIdxW(S("/no/such/file.docx")), -1);
  QTemporaryDir dir;
  EXPECT_GE(TZuHelperUi::GetSystemImageIdxW(qntest::WriteFile(dir.filePath(S("a.txt")), "a")), 0);
  EXPECT_NE(TZuHelperUi::SysSmallImageList(), nullptr);
}

TEST(TZuHelperUi, SaveDialogGivesTheChosenFiltersExtension) {
  QTemporaryDir dir;
  const QString filter = S("Word document|*.docx|Text|*.txt");
  QStringList offered;
  qntest::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
    offered = d->nameFilters();
    d->selectNameFilter(S("Word document (*.docx)"));
    d->selectFile(dir.filePath(S("chapter.txt")));
    // QFileDialog declares accept() as protected and QDialog as public. The cast makes the call
    // compile, and being virtual it still runs the file dialog's version.
    static_cast<QDialog*>(d)->accept();
  });
  // The chosen filter wins over the typed name: chapter.txt with "*.docx" selected comes back as
  // chapter.docx. The suggested draft.docx leaves no trace in the result.
  EXPECT_EQ(TZuHelperUi::GetSaveAsFileName(filter, dir.filePath(S("draft.docx")), 0, true), dir.filePath(S("chapter.docx")));
  EXPECT_EQ(offered, (QStringList{S("Word document (*.docx)"), S("Text (*.txt)"), S("All Files (*.*)")}));

  // "All Files" names no extension: the name stays as typed.
  qntest::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
    d->selectNameFilter(S("All Files (*.*)"));
    d->selectFile(dir.filePath(S("notes.md")));
    static_cast<QDialog*>(d)->accept();
  });
  EXPECT_EQ(TZuHelperUi::GetSaveAsFileName(filter, QString(), 0, true), dir.filePath(S("notes.md")));

  qntest::WhenModalOf<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_EQ(TZuHelperUi::GetSaveAsFileName(filter, QString(), 0, false), S(""));
}

TEST(TZuHelperUi, OpenDialog) {
  QTemporaryDir dir;
  const QString file = qntest::WriteFile(dir.filePath(S("a.txt")), "a");
  qntest::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
    d->selectFile(file);
    static_cast<QDialog*>(d)->accept();
  });
  QString name = dir.filePath(S("start.txt"));
  // The name goes in as the suggestion and comes out as the choice. After a rejected dialog the
  // call returns false and leaves the variable as it was.
  EXPECT_TRUE(TZuHelperUi::GetOpenDialogFileName(name, S("Text|*.txt"), false, true));
  EXPECT_EQ(name, file);
  qntest::WhenModalOf<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_FALSE(TZuHelperUi::GetOpenDialogFileName(name, S("Text|*.txt"), false, true));
  EXPECT_EQ(name, file);
}
