#include "ZuClockTimerU.h"
#include "clock/Clock.h"

#include <gtest/gtest.h>

TEST(ClockTimer, FiresOnlyWhenTheClockHasAdvanced) {
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  qn::TClockTimer timer;
  int fired = 0;
  timer.Start(5000, [&] { ++fired; });
  EXPECT_TRUE(timer.IsActive());

  clock->Advance(4999);
  // Give the timer many chances to look at the clock.
  EXPECT_FALSE(qntest::WaitUntil([&] { return fired > 0; }, 100));

  clock->Advance(1);
  ASSERT_TRUE(qntest::WaitUntil([&] { return fired > 0; }));
  EXPECT_FALSE(timer.IsActive());
  EXPECT_EQ(fired, 1);
}

TEST(ClockTimer, RestartReplacesAndStopCancels) {
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  qn::TClockTimer timer;
  QStringList log;
  timer.Start(100, [&] { log << QStringLiteral("first"); });
  timer.Start(300, [&] { log << QStringLiteral("second"); });
  clock->Advance(200);
  EXPECT_FALSE(qntest::WaitUntil([&] { return !log.isEmpty(); }, 50));
  clock->Advance(100);
  ASSERT_TRUE(qntest::WaitUntil([&] { return !log.isEmpty(); }));
  EXPECT_EQ(log, QStringList({QStringLiteral("second")}));

  timer.Start(10, [&] { log << QStringLiteral("third"); });
  timer.Stop();
  clock->Advance(20);
  EXPECT_FALSE(qntest::WaitUntil([&] { return log.size() > 1; }, 50));
}

TEST(ClockTimer, ACallbackMayDeleteItsTimer) {
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  auto* timer = new qn::TClockTimer;
  bool fired = false;
  timer->Start(0, [&] {
    fired = true;
    delete timer;
  });
  EXPECT_TRUE(qntest::WaitUntil([&] { return fired; }));
}
