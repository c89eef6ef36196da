/*
 * Shows alerts through the application object and examines the windows that result: their texts,
 * how long they stay, how they close and how they stack. A window is reached either through the
 * global module's alert of its kind or by a scan of the top-level widgets. Where a test expects a
 * window to be freed, it holds a guarded pointer, which turns null at that moment.
 */
#include "AddinTestSupport.h"
#include "DesktopAlertU.h"
#include "GlobalModule.h"
#include "QnAppU.h"
#include "clock/TimerService.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using addintest::AddinTest;

namespace {

// Hidden alerts are left out. The order is that of Qt's widget list, which says nothing about
// which alert was shown first.
QList<TDesktopAlertForm*> ShownAlerts() {
  QList<TDesktopAlertForm*> alerts;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* a = qobject_cast<TDesktopAlertForm*>(w); a && a->isVisible()) alerts << a;
  return alerts;
}

}  // namespace

TEST_F(AddinTest, InfoAndErrorHeadersAreTheApplicationName) {
  EXPECT_EQ(Global->InfoAlert.HeaderText, "Quillnest");
  EXPECT_EQ(Global->ErrorAlert.HeaderText, "Quillnest");
  EXPECT_EQ(Global->InfoAlert.ShowTimeMs, 4500);
}

TEST_F(AddinTest, EachAlertKindShowsItsPopupWithTitleOrAppName) {
  struct Row {
    // A pointer to member lets one loop run the same checks on four methods.
    void (TQnApp::*Show)(const QString&, const QString&);
    TDesktopAlertKind Alert;
    const char* Kind;
  };
  const Row rows[] = {{&TQnApp::ShowInfoAlert, TDesktopAlertKind::Info, "alert-info"},
                      {&TQnApp::ShowWarningAlert, TDesktopAlertKind::Warning, "alert-warning"},
                      {&TQnApp::ShowErrorAlert, TDesktopAlertKind::Error, "alert-error"},
                      {&TQnApp::ShowSuccessAlert, TDesktopAlertKind::Success, "alert-success"}};
  for (const Row& r : rows) {
    (QnApp()->*r.Show)("Saved 3 documents.", "");
    TDesktopAlertForm* popup = Global->AlertOf(r.Alert).LastShown();
    // An assertion, because the lines below dereference the pointer.
    ASSERT_NE(popup, nullptr) << r.Kind;
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->property("qnPopupKind").toString(), r.Kind);
    EXPECT_EQ(popup->property("qnPopupText").toString(), "Saved 3 documents.");
    // The empty title is replaced by the application's name in the header; the second call gives a
    // title, which is then used instead.
    EXPECT_EQ(popup->HeaderText(), "Quillnest") << r.Kind;
    EXPECT_EQ(popup->height(), TDesktopAlertForm::cHeight);
    EXPECT_TRUE(popup->findChild<QLabel*>("lblHeader")->font().bold());
    (QnApp()->*r.Show)("Another", "Backup");
    EXPECT_EQ(Global->AlertOf(r.Alert).LastShown()->HeaderText(), "Backup") << r.Kind;
    EXPECT_EQ(Global->AlertOf(r.Alert).LastShown()->MessageText(), "Another");
  }
}

TEST_F(AddinTest, AlertClosesAfter4500MsOfClockTime) {
  // The manual timers must be in place before the alert appears, so that its closing time runs on
  // them.
  qn::TScopedManualTimers timers;
  QnApp()->ShowInfoAlert("Backup finished", "");
  QPointer<TDesktopAlertForm> popup = ShownAlerts().value(0);
  ASSERT_TRUE(popup);
  timers.Advance(4499);
  // At 4499 of the 4500 ms nothing may have closed yet; running the events first gives a close
  // that came too early the chance to show.
  QApplication::processEvents();
  ASSERT_TRUE(popup && popup->isVisible());
  timers.Advance(1);
  // The window is freed through the event loop, so the test waits for the pointer to turn null.
  EXPECT_TRUE(qntest::WaitUntil([&] { return !popup; })) << "closed and freed";
}

TEST_F(AddinTest, AlertClosesWhenClicked) {
  QnApp()->ShowWarningAlert("Look here", "");
  QPointer<TDesktopAlertForm> popup = ShownAlerts().value(0);
  ASSERT_TRUE(popup);
  // The click lands on the message label, not on the window itself, and must close the alert all
  // the same.
  QTest::mouseClick(popup->findChild<QLabel*>("lblMessage"), Qt::LeftButton);
  EXPECT_TRUE(qntest::WaitUntil([&] { return !popup; }));
}

TEST_F(AddinTest, AlertsShownTogetherStackUpwards) {
  QnApp()->ShowInfoAlert("first", "");
  QnApp()->ShowInfoAlert("second", "");
  const QList<TDesktopAlertForm*> alerts = ShownAlerts();
  ASSERT_EQ(alerts.size(), 2);
  // The two are told apart by their text, since the list has no fixed order.
  TDesktopAlertForm* first = alerts[0]->MessageText() == "first" ? alerts[0] : alerts[1];
  TDesktopAlertForm* second = first == alerts[0] ? alerts[1] : alerts[0];
  // Screen coordinates grow downwards, so the later alert lies above when its bottom is no greater
  // than the top of the earlier one.
  EXPECT_LE(second->geometry().bottom(), first->geometry().top());
}

// What the library closes before it unloads: no window of its code is left.
TEST_F(AddinTest, EveryAlertStillShownGoesWhenAllAreClosed) {
  QnApp()->ShowInfoAlert("first", "");
  QnApp()->ShowErrorAlert("second", "");
  QList<QPointer<TDesktopAlertForm>> shown;
  for (TDesktopAlertForm* a : ShownAlerts()) shown << a;
  ASSERT_EQ(shown.size(), 2);
  CloseAllDesktopAlerts();
  // No events are run in between, so the windows must be gone as soon as the call returns.
  for (const auto& a : shown) EXPECT_FALSE(a);
  EXPECT_TRUE(ShownAlerts().isEmpty());
  CloseAllDesktopAlerts();  // none left: nothing to do
}
