#include "ZuWindowSearchU.h"
#include "process/ProcessWindowQuery.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

quintptr idOf(QWidget* w) { return quintptr(w->winId()); }

// top
//   panel (QFrame)          native
//     inner (QFrame)        native
//     edit (QLineEdit)      native
//   box (plain QWidget)     not native
//     label (QLabel)        native
//   first (QPushButton)     native
//   second (QPushButton)    native, topmost
struct TWindows {
  QWidget top;
  QFrame* panel = new QFrame(&top);
  QFrame* inner = new QFrame(panel);
  QLineEdit* edit = new QLineEdit(panel);
  QWidget* box = new QWidget(&top);
  QLabel* label = new QLabel(box);
  QPushButton* first = new QPushButton(&top);
  QPushButton* second = new QPushButton(&top);
  TWindows() {
    // Only the widgets named native get a window of their own.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    label->setAttribute(Qt::WA_DontCreateNativeAncestors);
    for (QWidget* w : {static_cast<QWidget*>(panel), static_cast<QWidget*>(inner), static_cast<QWidget*>(edit),
                       static_cast<QWidget*>(label), static_cast<QWidget*>(first), static_cast<QWidget*>(second)})
      w->winId();
  }
};

class TAnswering : public qn::IProcessWindowQuery {
public:
  int VisibleWindowCount(qint64) override { return 1; }
  int PostCloseToTopLevelWindows(qint64) override { return 0; }
  bool BringFirstTopLevelWindowToFront(qint64 aPid) override { return aPid == 4242; }
};

}  // namespace

TEST(WindowSearch, FindsChildWindowsByClassNameRecursiveOrNot) {
  TWindows w;
  const quintptr top = idOf(&w.top);
  struct TCase {
    QString Class;
    bool Recursive;
    QWidget* Expected;
  };
  for (const TCase& c : {
           TCase{QStringLiteral("QLineEdit"), false, nullptr},
           TCase{QStringLiteral("QLineEdit"), true, w.edit},
           TCase{QStringLiteral("LineEd"), true, w.edit},
           // The children of a child come before the child itself.
           TCase{QStringLiteral("QFrame"), false, w.panel},
           TCase{QStringLiteral("QFrame"), true, w.inner},
           // A widget without a native window is looked through.
           TCase{QStringLiteral("QLabel"), false, w.label},
           // Topmost first; any class for an empty text.
           TCase{QStringLiteral("QPushButton"), false, w.second},
           TCase{QString(), false, w.second},
           TCase{QStringLiteral("QTreeView"), true, nullptr},
       }) {
    const quintptr expected = c.Expected ? idOf(c.Expected) : 0;
    EXPECT_EQ(FindChildWindowByClassName(top, c.Class, c.Recursive), expected)
        << c.Class.toStdString() << " " << c.Recursive;
  }
}

TEST(WindowSearch, AnAfterWindowStartsTheSearchBelowIt) {
  TWindows w;
  const quintptr top = idOf(&w.top);
  EXPECT_EQ(FindChildWindowByClassName(top, QStringLiteral("QPushButton"), false, idOf(w.second)), idOf(w.first));
  EXPECT_EQ(FindChildWindowByClassName(top, QStringLiteral("QPushButton"), false, idOf(w.first)), 0u);
  EXPECT_EQ(FindChildWindowByClassName(top, QStringLiteral("QFrame"), true, idOf(w.first)), idOf(w.inner));
  // Not one of the parent's children: nothing comes after it.
  EXPECT_EQ(FindChildWindowByClassName(top, QString(), false, idOf(w.edit)), 0u);
}

TEST(WindowSearch, TopLevelWindowsAreSearchedWithoutAParent) {
  TWindows w;
  QLabel other;
  other.winId();
  EXPECT_EQ(FindChildWindowByClassName(0, QStringLiteral("QLabel"), false), idOf(&other));
  EXPECT_EQ(FindChildWindowByClassName(0, QStringLiteral("QLineEdit"), true), idOf(w.edit));
}

TEST(WindowSearch, BringsTheOwnWindowForwardAndAsksTheSeamForOthers) {
  QWidget window;
  window.show();
  EXPECT_TRUE(BringProcessWindowToFront(QCoreApplication::applicationPid()));
  EXPECT_FALSE(BringProcessWindowToFront(4242));
  auto prev = qn::SetProcessWindowQuery(std::make_shared<TAnswering>());
  EXPECT_TRUE(BringProcessWindowToFront(4242));
  EXPECT_FALSE(BringProcessWindowToFront(4243));
  qn::SetProcessWindowQuery(prev);
}
