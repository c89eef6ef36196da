/*
 * Exercises the form, cursor, file dialog, action and control helpers against real Qt widgets.
 * Modal cases share one pattern: a hook is registered first, the blocking call then opens the
 * window, and the hook reads its state and closes it, which lets the call return. Geometry is
 * compared with positions worked out from the parent or screen, and action signals go to a log so
 * that their order can be checked. Some checks build on state left by the ones above them.
 */
#include "UiTestHelpers.h"
#include "ZuActionU.h"
#include "ZuUiUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }

// Splits the spare width and height in half by integer division, so an odd pixel ends up at the
// right or bottom. A 200 by 100 form in a 500 by 400 area at (50, 60) lands at (200, 210).
QPoint CenteredIn(const QRect& area, const QSize& size) {
  return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2};
}

}  // namespace

TEST(ShowModalEx, OverAModalParentTheFormSitsFortyPixelsFurther) {
  QDialog parent;
  parent.resize(400, 300);
  SetFormPosition(&parent, poDesigned);
  parent.move(100, 100);
  QDialog child;
  child.resize(200, 100);
  SetFormPosition(&child, poScreenCenter);  // ignored over a modal parent
  QPoint childPos;
  TFormPosition childPosition = poDefault;
  bool parentIsPopupParent = false;
  // The outer hook runs once parent is modal and opens child from inside, so the two modal loops
  // are nested; child must be accepted before the inner ShowModalEx returns and parent can be
  // rejected.
  qntest::WhenModal([&](QWidget* w) { return w == &parent; },
                    [&](QWidget*) {
                      qntest::WhenModal([&](QWidget* w) { return w == &child; },
                                        [&](QWidget*) {
                                          childPos = child.pos();
                                          childPosition = FormPosition(&child);
                                          parentIsPopupParent = PopupParent(&child) == &parent;
                                          child.accept();
                                        });
                      ShowModalEx(&child, &parent);
                      parent.reject();
                    });
  EXPECT_EQ(ShowModalEx(&parent, nullptr), QDialog::Rejected);
  EXPECT_EQ(parent.pos(), QPoint(100, 100));  // no parent: the position is its own
  // Parent at (100, 100) plus forty pixels each way; poDesigned replaces the poScreenCenter given
  // above, so the computed spot is kept.
  EXPECT_EQ(childPos, QPoint(140, 140));
  EXPECT_EQ(childPosition, poDesigned);
  EXPECT_TRUE(parentIsPopupParent);
}

TEST(ShowModalEx, OverAVisibleParentCentredFormsKeepTheirPositionOthersCentreOnTheDesktop) {
  QWidget parent;
  parent.setGeometry(50, 60, 500, 400);
  parent.show();
  struct TCase {
    TFormPosition Given;
    TFormPosition Expected;
  };
  // The parent is visible but not modal, so no forty pixel offset applies: the two centring
  // positions stay as given, while poDefault and poDesigned turn into poDesktopCenter.
  for (const TCase& c : {TCase{poMainFormCenter, poMainFormCenter}, TCase{poDefault, poDesktopCenter},
                         TCase{poDesigned, poDesktopCenter}, TCase{poOwnerFormCenter, poOwnerFormCenter}}) {
    QDialog form;
    form.resize(200, 100);
    SetFormPosition(&form, c.Given);
    QPoint shownAt;
    QSize frame;
    qntest::WhenModal([&](QWidget* w) { return w == &form; },
                      [&](QWidget*) {
                        shownAt = form.pos();
                        frame = form.frameGeometry().size();
                        form.accept();
                      });
    EXPECT_EQ(ShowModalEx(&form, &parent, true), QDialog::Accepted);
    EXPECT_EQ(FormPosition(&form), c.Expected) << c.Given;
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    if (c.Expected == poOwnerFormCenter) {
      EXPECT_EQ(shownAt, CenteredIn(parent.frameGeometry(), frame));
    }
    if (c.Expected == poDesktopCenter) {
      // virtualGeometry covers all screens joined together, so with several monitors this centre
      // can differ from the primary screen's.
      EXPECT_EQ(shownAt, CenteredIn(QGuiApplication::primaryScreen()->virtualGeometry(), frame));
    }
  }
}

TEST(FormHelpers, PlaceAliveAndMaximize) {
  QWidget ref;
  ref.move(30, 40);
  QWidget form;
  PlaceAtOffset(&form, &ref, 40);
  EXPECT_EQ(form.pos(), QPoint(70, 80));

  EXPECT_FALSE(IsFormAlive(nullptr));
  auto* alive = new QWidget;
  EXPECT_TRUE(IsFormAlive(alive));
  delete alive;
  // The widget is gone and only its old address is left, so IsFormAlive has to answer by looking
  // the address up, not by reading through it.
  EXPECT_FALSE(IsFormAlive(alive));

  QWidget inside;
  inside.setGeometry(10, 10, 200, 100);
  EXPECT_FALSE(MaximizeIfOutside(&inside, QRect(0, 0, 800, 600)));
  QWidget farRight;
  farRight.setGeometry(5000, 10, 200, 100);
  EXPECT_TRUE(MaximizeIfOutside(&farRight, QRect(0, 0, 800, 600)));
  EXPECT_TRUE(farRight.windowState() & Qt::WindowMaximized);
  EXPECT_FALSE(MaximizeIfOutside(&farRight, QRect(0, 0, 800, 600)));  // no longer normal
  // The same rule against the primary screen, whatever size it has here.
  QWidget onScreen;
  onScreen.setGeometry(QRect(Screen().topLeft() + QPoint(10, 10), QSize(100, 50)));
  EXPECT_FALSE(MaximizeIfOffScreen(&onScreen));
  QWidget tooWide;
  // One pixel wider than the screen and starting at its left edge: sticking out by that pixel is
  // enough, though nearly all of the form is on screen.
  tooWide.setGeometry(Screen().x(), Screen().y() + 10, Screen().width() + 1, 100);
  EXPECT_TRUE(MaximizeIfOffScreen(&tooWide));

  QWidget named;
  EXPECT_EQ(GetWndClassName(quintptr(named.winId())), QStringLiteral("QWidget"));
  EXPECT_EQ(GetWndClassName(0), QString());
}

TEST(BusyCursor, OnTwiceGivesTrueThenFalseAndOffRestores) {
  // With a false second argument the call does nothing: it returns false and no cursor is set.
  EXPECT_FALSE(SetBusyCursor(true, false));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(SetBusyCursor(true, true));
  // Qt stacks override cursors, so a second push would need a second restore. The repeated call
  // returns false and adds none, which is why a single off below clears the cursor.
  EXPECT_FALSE(SetBusyCursor(true, true));
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_TRUE(SetBusyCursor(false, true));
  EXPECT_FALSE(SetBusyCursor(false, true));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(FileDialogs, TheFilterSplitsIntoPairsAndAllFilesIsAppended) {
  const QString filter = QStringLiteral("Text|*.txt|Word|*.docx");
  EXPECT_EQ(SplitFileDialogFilter(filter, false),
            (QList<TFileDialogType>{{QStringLiteral("Text"), QStringLiteral("*.txt")},
                                    {QStringLiteral("Word"), QStringLiteral("*.docx")}}));
  EXPECT_EQ(SplitFileDialogFilter(filter, true),
            (QList<TFileDialogType>{{QStringLiteral("Text"), QStringLiteral("*.txt")},
                                    {QStringLiteral("Word"), QStringLiteral("*.docx")},
                                    {QStringLiteral("All Files"), QStringLiteral("*.*")}}));
  EXPECT_EQ(SplitFileDialogFilter(QString(), false), QList<TFileDialogType>());
  // A name without a mask gives no type.
  EXPECT_EQ(SplitFileDialogFilter(QStringLiteral("Text|*.txt|Odd"), false).size(), 1);
}

TEST(FileDialogs, TheChosenPathsReplaceTheListAndCancelKeepsIt) {
  QTemporaryDir dir;
  const QString a = qntest::WriteFile(dir.filePath(QStringLiteral("a.txt")), "a");
  QStringList labels;
  QString acceptText;
  qntest::WhenModalOf<QFileDialog>([&](QFileDialog* d) {
    labels = d->nameFilters();
    acceptText = d->labelText(QFileDialog::Accept);
    d->selectFile(a);
    // accept() is protected in QFileDialog but public in QDialog; the cast gives access, and the
    // virtual call still runs QFileDialog's own code.
    static_cast<QDialog*>(d)->accept();
  });
  QStringList files{QStringLiteral("old")};
  EXPECT_TRUE(ShowOpenFilesDialog(files, nullptr, dir.path(), QStringLiteral("Text|*.txt;*.md"), false, true,
                                  false, true));
  EXPECT_EQ(files, QStringList({a}));
  // The semicolon between masks becomes the space that Qt name filters use.
  EXPECT_EQ(labels, QStringList({QStringLiteral("Text (*.txt *.md)"), QStringLiteral("All Files (*.*)")}));
  EXPECT_EQ(acceptText, QStringLiteral("Select"));

  qntest::WhenModalOf<QFileDialog>([](QFileDialog* d) { d->reject(); });
  QString name = QStringLiteral("keep.txt");
  EXPECT_FALSE(ShowOpenFileDialog(name, nullptr, dir.path(), QString(), true, false));
  EXPECT_EQ(name, QStringLiteral("keep.txt"));
}

TEST(Actions, UpdateAndExecuteByShortcut) {
  TZuAction first(QStringLiteral("first")), second(QStringLiteral("second"));
  QAction plain(QStringLiteral("plain"));
  first.setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
  second.setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
  plain.setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
  QStringList log;
  first.setEnabled(false);
  QObject::connect(&first, &TZuAction::OnUpdate, [&](TZuAction*) { log << QStringLiteral("update first"); });
  QObject::connect(&second, &TZuAction::OnUpdate, [&](TZuAction*) { log << QStringLiteral("update second"); });
  QObject::connect(&first, &QAction::triggered, [&] { log << QStringLiteral("run first"); });
  QObject::connect(&second, &QAction::triggered, [&] { log << QStringLiteral("run second"); });
  QObject::connect(&plain, &QAction::triggered, [&] { log << QStringLiteral("run plain"); });
  const QList<QAction*> list{&first, &second, &plain};

  UpdateAllActions(list);
  // plain is a bare QAction without the OnUpdate signal, so it may stand in the list but adds
  // nothing to the log.
  EXPECT_EQ(log, QStringList({QStringLiteral("update first"), QStringLiteral("update second")}));

  log.clear();
  // Enabled only: the disabled first is passed over.
  EXPECT_TRUE(ExecuteActionByShortCut(list, QKeySequence(QStringLiteral("Ctrl+K")), true, true));
  // first gets OnUpdate although it is disabled and does not run; both updates come before second
  // is triggered.
  EXPECT_EQ(log, QStringList({QStringLiteral("update first"), QStringLiteral("update second"),
                              QStringLiteral("run second")}));
  // Otherwise the first match decides, and a disabled action does not run.
  log.clear();
  // second is enabled and has the same shortcut, yet it is not tried, and no OnUpdate is sent.
  EXPECT_FALSE(ExecuteActionByShortCut(list, QKeySequence(QStringLiteral("Ctrl+K")), false, false));
  EXPECT_TRUE(log.isEmpty());
  EXPECT_TRUE(ExecuteActionByShortCut(list, QKeySequence(QStringLiteral("Ctrl+P")), false, false));
  EXPECT_EQ(log, QStringList({QStringLiteral("run plain")}));
  EXPECT_FALSE(ExecuteActionByShortCut(list, QKeySequence(QStringLiteral("Ctrl+Z")), false, false));
}

TEST(Controls, WidthsLeftmostAndCentring) {
  QWidget panel;
  panel.resize(400, 50);
  auto* box = new QHBoxLayout(&panel);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  auto* a = new QLabel(QStringLiteral("a"));
  auto* b = new QLabel(QStringLiteral("b"));
  auto* hidden = new QLabel(QStringLiteral("c"));
  for (QLabel* l : {a, b, hidden}) {
    l->setFixedWidth(100);
    box->addWidget(l);
  }
  // The stretch takes the spare width of the panel, keeping the fixed-width labels packed at the
  // left.
  box->addStretch();
  // An explicit hide() survives the panel's show(), so this label stays out of the widths below.
  hidden->hide();
  SetControlMargins(a, QMargins(5, 0, 7, 0));
  panel.show();
  EXPECT_EQ(GetControlWidthWithMargins(a, false), 100);
  // 100 plus margins of 5 and 7; the two visible labels together give 200, or 212 with margins.
  EXPECT_EQ(GetControlWidthWithMargins(a, true), 112);
  EXPECT_EQ(GetChildrenWidth(&panel, false), 200);
  EXPECT_EQ(GetChildrenWidth(&panel, true), 212);
  EXPECT_EQ(GetLeftmostChild(&panel), a);

  // (400 - 200) / 2 = 100 becomes the left margin of the leftmost child, replacing its 5. The old
  // margins are left out of the sum; with them it would be (400 - 212) / 2 = 94.
  CenterPanelChildren(&panel);
  EXPECT_EQ(ControlMargins(a).left(), 100);
  // Applies the new margin at once, since a changed layout otherwise waits for an event before it
  // moves the labels.
  box->activate();
  EXPECT_EQ(a->x(), 100);
  EXPECT_EQ(b->x(), 200);

  QWidget empty;
  EXPECT_EQ(GetLeftmostChild(&empty), nullptr);
  CenterPanelChildren(&empty);  // nothing to do

  QWidget free;
  SetBoundsFromRect(&free, QRect(1, 2, 30, 40));
  EXPECT_EQ(free.geometry(), QRect(1, 2, 30, 40));
}

TEST(Controls, FocusMouseTabsAndImages) {
  EXPECT_FALSE(TrySetFocus(nullptr));
  QWidget window;
  auto* edit = new QLineEdit(&window);
  auto* label = new QLabel(&window);
  EXPECT_FALSE(TrySetFocus(edit));  // not visible yet
  window.show();
  window.activateWindow();
  EXPECT_TRUE(TrySetFocus(edit));
  EXPECT_FALSE(TrySetFocus(label));  // takes no focus

  window.setGeometry(100, 100, 200, 200);
  QCursor::setPos(150, 150);
  EXPECT_TRUE(IsMouseOverControl(&window));
  QCursor::setPos(10, 10);
  EXPECT_FALSE(IsMouseOverControl(&window));

  QTabWidget tabs;
  tabs.addTab(new QWidget, QStringLiteral("one"));
  tabs.addTab(new QWidget, QStringLiteral("two"));
  tabs.show();
  HideAllTabs(&tabs);
  EXPECT_FALSE(tabs.tabBar()->isVisible());
  EXPECT_EQ(tabs.count(), 2);

  QPixmap red(16, 16);
  red.fill(Qt::red);
  const QList<QIcon> images{QIcon(), QIcon(red)};
  // Index 0 holds an empty icon, so the 16 by 16 pixmap can come from index 1 alone.
  LoadImageFromImageList(images, label, 1);
  EXPECT_EQ(label->pixmap().size(), QSize(16, 16));
  // An index past the end clears the label instead of leaving the earlier image.
  LoadImageFromImageList(images, label, 5);
  EXPECT_TRUE(label->pixmap().isNull());
}
