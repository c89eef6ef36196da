#include "TobrinUtils.h"

#include "UiTestHelpers.h"
#include "shell/Clipboard.h"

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
  auto* panel = new QWidget(&root);
  auto* first = new QLabel(S("a"), panel);
  auto* button = new QPushButton(S("b"), panel);
  auto* nested = new QWidget(button);
  auto* deep = new QLabel(S("deep"), nested);
  auto* second = new QLabel(S("c"), &root);

  EXPECT_TRUE(TZuHelper::IsParentOfControl(deep, &root));
  EXPECT_TRUE(TZuHelper::IsParentOfControl(first, panel));
  EXPECT_FALSE(TZuHelper::IsParentOfControl(panel, first));
  EXPECT_FALSE(TZuHelper::IsParentOfControl(first, first));
  root.show();
  EXPECT_TRUE(TZuHelper::IsParentWindowOf(root.winId(), deep->winId()));
  EXPECT_FALSE(TZuHelper::IsParentWindowOf(deep->winId(), root.winId()));

  EXPECT_EQ(TZuHelper::FindChildWindow(&root, S("QLabel"), nullptr, false), second);
  EXPECT_EQ(TZuHelper::FindChildWindow(&root, S("QLabel"), nullptr, true), first);
  EXPECT_EQ(TZuHelper::FindChildWindow(panel, S("Label"), first, true), deep);  // after the first one
  EXPECT_EQ(TZuHelper::FindChildWindow(&root, S(""), nullptr, false), panel);   // any window
  EXPECT_EQ(TZuHelper::FindChildWindow(&root, S("QTreeView"), nullptr, true), nullptr);

  EXPECT_EQ(TZuHelper::FindFormByParent(&root), nullptr);
  auto* form = new QDialog(&root);
  EXPECT_EQ(TZuHelper::FindFormByParent(&root), form);
}

TEST(TZuHelperUi, CenterHideTitleAndLockUpdates) {
  QWidget parent;
  parent.resize(300, 200);
  auto* child = new QWidget(&parent);
  child->setGeometry(5, 7, 100, 50);
  TZuHelper::CenterControl(child, false, true);
  EXPECT_EQ(child->pos(), QPoint(100, 7));
  TZuHelper::CenterControl(child, true, true);
  EXPECT_EQ(child->pos(), QPoint(100, 75));

  TZuHelper::LockWindowUpdate(&parent, true);
  EXPECT_FALSE(parent.updatesEnabled());
  TZuHelper::LockWindowUpdate(&parent, false);
  EXPECT_TRUE(parent.updatesEnabled());

  parent.show();
  TZuHelper::HideWinTitleBar(&parent, true);
  EXPECT_TRUE(parent.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(parent.size(), QSize(300, 200));
  EXPECT_TRUE(parent.isVisible());
  TZuHelper::HideWinTitleBar(&parent, false);
  EXPECT_FALSE(parent.windowFlags() & Qt::FramelessWindowHint);
}

TEST(TZuHelperUi, TextExtents) {
  QFont font(S("DejaVu Sans"), 10);
  const QString sentence = S("The quick brown fox jumps over the lazy dog and keeps on running");
  EXPECT_GT(TZuHelper::GetTextWidth(S("wide text"), font), TZuHelper::GetTextWidth(S("w"), font));
  const int oneLine = TZuHelper::GetTextHeightInPixel(S("x"), font, 1000);
  EXPECT_GT(oneLine, 0);
  EXPECT_GT(TZuHelper::GetTextHeightInPixel(sentence, font, 80), 3 * oneLine);  // wrapped at the width
  // The height in inches hardly depends on the device's resolution.
  const double screen = TZuHelper::GetTextHeightInInch(sentence, font, 0, 0, 2.0);
  const double printer = TZuHelper::GetTextHeightInInch(sentence, font, 600, 600, 2.0);
  EXPECT_GT(screen, 0.0);
  EXPECT_NEAR(printer, screen, screen * 0.35);
}

TEST(TZuHelperUi, ScreenMouseAndIcons) {
  ASSERT_NE(ZuHelper, nullptr);
  const int dpi = ZuHelper->PixPerInchX();
  EXPECT_GT(dpi, 0);
  EXPECT_EQ(ZuHelper->PixPerInchX(), dpi);
  EXPECT_GT(TZuHelper::GetScrollBarSize(true), 0);
  EXPECT_GE(TZuHelper::GetSysWindowBorderWidth(), 0);
  EXPECT_EQ(TZuHelper::GetMouseMsgKeyBoardState() & ~12, 0);
  EXPECT_EQ(TZuHelper::GetPrimaryMouseBtn(), Qt::LeftButton);

  const int docx = ZuHelper->GetSystemImageIdxByExt(S(".DOCX"));
  EXPECT_GE(docx, 0);
  EXPECT_EQ(ZuHelper->GetSystemImageIdxByExt(S(".docx")), docx);  // one entry per lower-cased extension
  EXPECT_EQ(ZuHelper->GetSystemImageIdxW(S("/no/such/file.docx")), -1);
  QTemporaryDir dir;
  EXPECT_GE(ZuHelper->GetSystemImageIdxW(qntest::WriteFile(dir.filePath(S("a.txt")), "a")), 0);
  EXPECT_NE(ZuHelper->SysSmallImageList(), nullptr);
}

TEST(TZuHelperUi, SaveDialogGivesTheChosenFiltersExtension) {
  QTemporaryDir dir;
  const QString filter = S("Word document|*.docx|Text|*.txt");
  QStringList offered;
  qntest::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
    offered = d->nameFilters();
    d->selectNameFilter(S("Word document (*.docx)"));
    d->selectFile(dir.filePath(S("chapter.txt")));
    static_cast<QDialog*>(d)->accept();
  });
  EXPECT_EQ(TZuHelper::GetSaveAsFileName(filter, dir.filePath(S("draft.docx")), 0, true), dir.filePath(S("chapter.docx")));
  EXPECT_EQ(offered, (QStringList{S("Word document (*.docx)"), S("Text (*.txt)"), S("All Files (*.*)")}));

  // "All Files" names no extension: the name stays as typed.
  qntest::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
    d->selectNameFilter(S("All Files (*.*)"));
    d->selectFile(dir.filePath(S("notes.md")));
    static_cast<QDialog*>(d)->accept();
  });
  EXPECT_EQ(TZuHelper::GetSaveAsFileName(filter, QString(), 0, true), dir.filePath(S("notes.md")));

  qntest::WhenModalOf<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_EQ(TZuHelper::GetSaveAsFileName(filter, QString(), 0, false), S(""));
}

TEST(TZuHelperUi, OpenDialog) {
  QTemporaryDir dir;
  const QString file = qntest::WriteFile(dir.filePath(S("a.txt")), "a");
  qntest::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
    d->selectFile(file);
    static_cast<QDialog*>(d)->accept();
  });
  QString name = dir.filePath(S("start.txt"));
  EXPECT_TRUE(TZuHelper::GetOpenDialogFileName(name, S("Text|*.txt"), false, true));
  EXPECT_EQ(name, file);
  qntest::WhenModalOf<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_FALSE(TZuHelper::GetOpenDialogFileName(name, S("Text|*.txt"), false, true));
  EXPECT_EQ(name, file);
}
