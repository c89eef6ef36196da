/*
 * Exercises a one-shot timer whose delay is measured on the program's clock. Most tests install
 * the manual timers first, and Advance then moves the time and runs what has fallen due, so they
 * do not wait in real time. The last test replaces only the clock and waits for the real timer
 * service to notice.
 */
#include "ZuClockTimerU.h"
#include "clock/Clock.h"
#include "clock/TimerService.h"

#include <gtest/gtest.h>

TEST(ClockTimer, FiresOnlyWhenTheClockHasAdvanced) {
  qn::TScopedManualTimers timers;
  qn::TClockTimer timer;
  int fired = 0;
  timer.Start(5000, [&] { ++fired; });
  EXPECT_TRUE(timer.IsActive());
  EXPECT_EQ(timer.DueAt(), qn::Clock().MonotonicMs() + 5000);

  // One millisecond short of the delay, so the next step lands exactly on the due time, which
  // already counts as due.
  timers.Advance(4999);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(timer.IsActive());

  timers.Advance(1);
  EXPECT_FALSE(timer.IsActive());
  EXPECT_EQ(fired, 1);
  timers.Advance(10000);
  EXPECT_EQ(fired, 1);
}

TEST(ClockTimer, RestartReplacesAndStopCancels) {
  qn::TScopedManualTimers timers;
  qn::TClockTimer timer;
  QStringList log;
  timer.Start(100, [&] { log << QStringLiteral("first"); });
  timer.Start(300, [&] { log << QStringLiteral("second"); });
  timers.Advance(200);
  EXPECT_TRUE(log.isEmpty());
  timers.Advance(100);
  EXPECT_EQ(log, QStringList({QStringLiteral("second")}));

  timer.Start(10, [&] { log << QStringLiteral("third"); });
  timer.Stop();
  timers.Advance(20);
  EXPECT_EQ(log.size(), 1);
  EXPECT_EQ(timers.Timers().PendingCount(), 0);
}

TEST(ClockTimer, ACallbackMayDeleteItsTimer) {
  qn::TScopedManualTimers timers;
  auto* timer = new qn::TClockTimer;
  bool fired = false;
  // A delay of 0 still waits for the next Advance. The callback destroys the timer that is running
  // it, so the timer must not touch its own members once the callback has been called.
  timer->Start(0, [&] {
    fired = true;
    delete timer;
  });
  timers.Advance(0);
  EXPECT_TRUE(fired);
}

TEST(ClockTimer, ADeletedTimerLeavesNothingBehind) {
  qn::TScopedManualTimers timers;
  bool fired = false;
  {
    qn::TClockTimer timer;
    timer.Start(50, [&] { fired = true; });
  }
  // Checked before the time moves, so the entry must have gone with the timer and not merely have
  // been skipped when due.
  EXPECT_EQ(timers.Timers().PendingCount(), 0);
  timers.Advance(100);
  EXPECT_FALSE(fired);
}

// A fake clock under the real-time service: the timer looks at the clock
// every few milliseconds, so moving the clock is enough.
TEST(ClockTimer, PollsAFakeClockUnderRealTimers) {
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  qn::TClockTimer timer;
  int fired = 0;
  timer.Start(5000, [&] { ++fired; });
  clock->Advance(5000);
  ASSERT_TRUE(qntest::WaitUntil([&] { return fired > 0; }));
  EXPECT_EQ(fired, 1);
}
