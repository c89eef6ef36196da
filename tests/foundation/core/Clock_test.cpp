/*
 * Checks the fake clock through the process-wide qn::Clock(): inside a scope time moves by sleeps
 * and explicit advances alone, and a clock pointer taken there stays usable after the scope ends.
 */
#include "clock/Clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Clock, FakeClockMovesOnlyWhenToldOrSleptOn) {
  auto fake = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(fake);
  const qint64 start = qn::Clock().MonotonicMs();
  const QDateTime now = qn::Clock().Now();
  qn::Clock().SleepMs(250);
  fake->Advance(50);
  // 250 slept plus 50 advanced make 300, while the sleep records hold only the 250.
  EXPECT_EQ(qn::Clock().MonotonicMs() - start, 300);
  EXPECT_EQ(now.msecsTo(qn::Clock().Now()), 300);
  EXPECT_EQ(fake->Sleeps(), std::vector<qint64>{250});
  EXPECT_EQ(fake->TotalSleptMs(), 250);
}

TEST(Clock, AReplacedClockStaysUsable) {
  qn::IClock* held = nullptr;
  {
    qn::TScopedClock scoped(std::make_shared<qn::TFakeClock>());
    held = &qn::Clock();
  }
  // The scoped fake clock was replaced; a worker still holding it may sleep on.
  std::thread([held] { held->SleepMs(10); }).join();
  EXPECT_NE(&qn::Clock(), held);
}

}  // namespace
