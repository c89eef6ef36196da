/*
 * Drives the toast windows through creation, stacking, timing and closing. Toasts come from the
 * helper, or from the free ShowNotification, which the worker thread also uses, and the helper
 * puts them into its stack. A closed toast leaves the stack's list at once, slides out and is
 * destroyed later by the event loop, so the tests watch the list and the live windows separately.
 * Time comes from a fake clock, and FinishAnimations must run before positions are compared. An
 * active or hovered toast does not time out, so the fixture parks the mouse and gives activation
 * back to its main window.
 */
#include "NotificationWindows.h"
#include "UiTestHelpers.h"
#include "ZuNotificationWindow.h"
#include "ZuNotificationWindowHelper.h"
#include "clock/Clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>

#include <thread>

namespace {

class Notifications : public ::testing::Test {
protected:
  // A cursor resting where toasts appear would hold them open, and FMain must be on screen before
  // it can take activation back from one.
  void SetUp() override {
    QCursor::setPos(0, 0);  // well away from the bottom-right corner
    FMain.setGeometry(0, 0, 100, 100);
    FMain.show();
  }
  // The helper outlives the test, so toasts left over would be counted by the next one. The wait
  // lets the event loop carry out the deletions that CloseAllWindows leaves behind.
  void TearDown() override {
    Helper().CloseAllWindows(false);
    EXPECT_TRUE(qntest::WaitUntil([] { return CountToasts() == 0; }));
  }

  static TNotificationWindowHelper& Helper() { return TNotificationWindowHelper::Inst(); }
  static TNotificationStack& Stack() { return Helper().WindowStack(); }
  // Counts live toast windows, including those that are closed and still sliding out, which
  // Stack().Windows() no longer lists.
  static int CountToasts() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TNotificationWindow*>(w)) ++n;
    return n;
  }

  // The offscreen platform activates every window it shows, where a desktop
  // leaves a toast inactive: hand activation back to the main window.
  void KeepMainActive() {
    FMain.activateWindow();
    ASSERT_TRUE(qntest::WaitUntil([&] { return FMain.isActiveWindow(); }));
  }

  TZuNotificationWindow* Show(const QString& text, TNotificationType type = ntInfo, int timeout = 5000) {
    auto* w = Helper().ShowNotification(text, type, timeout, true);
    KeepMainActive();
    return w;
  }

  // Advances the test clock and lets the window's timer look at it: either
  // it fired and closed the window, or it is armed for a later time.
  void Advance(TNotificationWindow* w, qint64 ms) {
    FClock->Advance(ms);
    // The toast may be deleted while WaitUntil runs the event loop, so the condition goes through
    // a QPointer and takes a null one as done.
    QPointer<TNotificationWindow> guard(w);
    ASSERT_TRUE(qntest::WaitUntil([&] {
      // A due time beyond the clock's present means the timer has already had its look and been
      // armed again. Without this wait a test could check Closed() before the timer reacted.
      return !guard || guard->Closed() || guard->AutoCloseTimer().DueAt() > FClock->MonotonicMs();
    }));
  }

  QWidget FMain;
  // Members are built in order of declaration, so FClock must stand before FScoped, which takes
  // it.
  std::shared_ptr<qn::TFakeClock> FClock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock FScoped{FClock};
};

}  // namespace

TEST_F(Notifications, ThreeStackUpwardsAndTheGapClosesWhenTheMiddleOneGoes) {
  auto* first = Show(QStringLiteral("first"));
  auto* second = Show(QStringLiteral("second"), ntSuccess);
  auto* third = Show(QStringLiteral("third"), ntWarning);
  EXPECT_EQ(Stack().Windows(), (QList<TNotificationWindow*>{first, second, third}));
  // They start just below the screen, invisible.
  EXPECT_LT(third->windowOpacity(), 1.0);
  Stack().FinishAnimations();

  const QRect area = TNotificationStack::WorkArea();
  // Computed as x plus width because QRect::right() and bottom() lie one pixel short of the real
  // edge.
  const int right = area.x() + area.width();
  const int bottom = area.y() + area.height();
  const int h = third->height();
  // The newest toast sits lowest and older ones are pushed up. With a bottom of 1000 and toasts 80
  // high, third is at 920, second at 840 and first at 760.
  EXPECT_EQ(third->pos(), QPoint(right - third->width(), bottom - h));
  EXPECT_EQ(second->pos(), QPoint(right - second->width(), bottom - 2 * h));
  EXPECT_EQ(first->pos(), QPoint(right - first->width(), bottom - 3 * h));
  for (auto* w : {first, second, third}) {
    EXPECT_TRUE(w->isVisible());
    EXPECT_DOUBLE_EQ(w->windowOpacity(), 1.0);
  }

  QPointer<TNotificationWindow> middle(second);
  // Read before closing, since this is the height that second keeps while sliding out and that
  // first must drop to.
  const int middleTop = second->y();
  second->Close();
  EXPECT_TRUE(second->Closed());
  EXPECT_EQ(Stack().Windows(), (QList<TNotificationWindow*>{first, third}));
  Stack().FinishAnimations();
  ASSERT_FALSE(middle.isNull());  // released after its current events
  EXPECT_EQ(middle->x(), right);  // slid out to the right, at its height
  EXPECT_EQ(middle->y(), middleTop);
  EXPECT_DOUBLE_EQ(middle->windowOpacity(), 0.0);
  EXPECT_TRUE(qntest::WaitUntil([&] { return middle.isNull(); }));

  EXPECT_EQ(first->y(), middleTop);  // moved down into the gap
  EXPECT_EQ(third->y(), bottom - h);
}

TEST_F(Notifications, ToastsLookTheirKind) {
  struct TCase {
    TNotificationType Type;
    QColor Colour;
  };
  for (const TCase& c : {TCase{ntInfo, QColor(13, 139, 242)}, TCase{ntSuccess, QColor(15, 109, 13)},
                         TCase{ntError, QColor(226, 40, 35)}, TCase{ntWarning, QColor(234, 147, 0)}}) {
    // The toasts of earlier rounds stay open, so four are stacked at the end and TearDown removes
    // them.
    auto* w = Show(QStringLiteral("text"), c.Type);
    EXPECT_EQ(w->MsgLabel()->palette().color(QPalette::Window), c.Colour) << c.Type;
    EXPECT_EQ(w->MsgLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(w->MsgLabel()->text(), QStringLiteral("text"));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  }
}

TEST_F(Notifications, TheTimeOutIsCappedAt9999) {
  // The free function is called without using a result, so the window is fetched from the stack.
  // Of the 20000 ms asked for, 9999 count: after 9998 it is still open and one more closes it.
  ShowNotification(QStringLiteral("long"), ntInfo, 20000);
  ASSERT_EQ(Stack().Windows().size(), 1);
  auto* w = Stack().Windows().first();
  KeepMainActive();
  EXPECT_EQ(w->CloseTimeout(), 9999);
  Advance(w, 9998);
  EXPECT_FALSE(w->Closed());
  Advance(w, 1);
  EXPECT_TRUE(w->Closed());
}

TEST_F(Notifications, StaysOpenWhileTheMouseRestsOnItAndClosesFiveSecondsAfterItLeft) {
  auto* w = Show(QStringLiteral("hover me"));
  // The toast must have reached its final place, or the cursor would be set to a point it then
  // moves away from.
  Stack().FinishAnimations();
  QCursor::setPos(w->frameGeometry().center());
  Advance(w, 5000);
  Advance(w, 3000);
  EXPECT_FALSE(w->Closed());
  QCursor::setPos(0, 0);
  Advance(w, 100);  // the next look sees the mouse gone and starts over
  // The look at 8100 ms begins a new period of 5000, so the toast is open at 13099 and closes at
  // 13100.
  Advance(w, 4999);
  EXPECT_FALSE(w->Closed());
  Advance(w, 1);
  EXPECT_TRUE(w->Closed());
}

TEST_F(Notifications, AnActiveToastWaitsUntilItIsLeft) {
  auto* w = Show(QStringLiteral("focus me"));
  Stack().FinishAnimations();
  w->activateWindow();
  ASSERT_TRUE(qntest::WaitUntil([&] { return w->isActiveWindow(); }));
  EXPECT_FALSE(w->CanAutoClose());
  // The mouse is still parked at 0, 0, so activation alone holds the toast through two full
  // periods.
  Advance(w, 5000);
  Advance(w, 5000);
  EXPECT_FALSE(w->Closed());
  KeepMainActive();
  Advance(w, 100);
  Advance(w, 5000);
  EXPECT_TRUE(w->Closed());
}

TEST_F(Notifications, EscClickAndTheWindowSystemCloseAllSlideOut) {
  auto* byEsc = Show(QStringLiteral("esc"));
  auto* byClick = Show(QStringLiteral("click"));
  auto* bySystem = Show(QStringLiteral("alt+f4"));
  Stack().FinishAnimations();

  qntest::PressKey(byEsc, Qt::Key_Escape);
  EXPECT_TRUE(byEsc->Closed());

  // The release goes to the label without a press before it, which shows that the release alone
  // closes the toast.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(byClick->MsgLabel(), &release);
  EXPECT_TRUE(byClick->Closed());

  QPointer<TNotificationWindow> guard(bySystem);
  EXPECT_FALSE(bySystem->close());  // refused: it animates out instead
  EXPECT_TRUE(bySystem->Closed());
  EXPECT_TRUE(bySystem->isVisible());
  EXPECT_TRUE(Stack().Windows().isEmpty());
  Stack().FinishAnimations();
  EXPECT_TRUE(qntest::WaitUntil([&] { return guard.isNull(); }));
}

TEST_F(Notifications, NotStackedOrNotShownCreatesNothing) {
  EXPECT_EQ(Helper().ShowNotification(QStringLiteral("nowhere"), ntInfo, 5000, false), nullptr);
  ShowNotification(QStringLiteral("hidden"), ntInfo, 5000, true, false);
  ShowNotification(QStringLiteral("unstacked"), ntInfo, 5000, false, true);
  // Gives a queued creation the chance to happen, so that a count of zero means something.
  QCoreApplication::processEvents();
  EXPECT_EQ(CountToasts(), 0);
}

TEST_F(Notifications, FromAWorkerTheCallIsQueuedAndTheWindowLivesOnTheMainThread) {
  std::thread worker([] { ShowNotification(QStringLiteral("from a worker"), ntError); });
  // Nothing runs the main event loop during the join, so a call that waited for the main thread
  // would hang here.
  worker.join();  // returned without waiting for the main thread
  EXPECT_EQ(CountToasts(), 0);
  ASSERT_TRUE(qntest::WaitUntil([] { return Stack().Windows().size() == 1; }));
  EXPECT_EQ(Stack().Windows().first()->thread(), qApp->thread());
}

TEST_F(Notifications, CloseAllAnimatedOrAtOnce) {
  Show(QStringLiteral("a"));
  Show(QStringLiteral("b"));
  Helper().CloseAllWindows(true);
  EXPECT_TRUE(Stack().Windows().isEmpty());
  // The list is empty while both windows live on, which sets the animated way apart from a plain
  // deletion.
  EXPECT_EQ(CountToasts(), 2);  // still sliding out
  Stack().FinishAnimations();
  EXPECT_TRUE(qntest::WaitUntil([] { return CountToasts() == 0; }));

  Show(QStringLiteral("c"));
  Helper().CloseAllWindows(false);
  EXPECT_TRUE(Stack().Windows().isEmpty());
  EXPECT_TRUE(qntest::WaitUntil([] { return CountToasts() == 0; }));
}

TEST(NotificationStack, FreeingTheStackFreesItsWindows) {
  // A stack of its own, apart from the helper's, so that it can be destroyed within the test.
  auto stack = std::make_unique<TNotificationStack>();
  QPointer<TNotificationWindow> open = new TZuNotificationWindow(QStringLiteral("x"), ntInfo, 0);
  QPointer<TNotificationWindow> closing = new TZuNotificationWindow(QStringLiteral("y"), ntInfo, 0);
  stack->Add(open);
  stack->Add(closing);
  // This one has been closed but not yet deleted. The stack must free it too, and at once, as no
  // event loop runs before the checks.
  closing->Close();
  stack.reset();
  EXPECT_TRUE(open.isNull());
  EXPECT_TRUE(closing.isNull());
}
