/*
 * Checks that TEventThrottling passes the first event at once, holds back those that follow within
 * the interval and delivers only the last of them when it ends. Time comes from
 * TScopedManualTimers, so it moves only through Advance and the millisecond limits are exact.
 * Deliveries land in the fixture's list through Record.
 */
#include <gtest/gtest.h>

#include "ZuEventThrottlingU.h"
#include "clock/TimerService.h"

#include <memory>

namespace {

struct ThrottleFixture : ::testing::Test {
  // Declared before Owner and so destroyed after it: throttles owned by Owner go while the manual
  // timers still exist.
  qn::TScopedManualTimers Timers;
  QObject Owner;
  std::vector<QObject*> Delivered;
  TEventThrottling::TNotifyEvent Record = [this](QObject* s) { Delivered.push_back(s); };
};

TEST_F(ThrottleFixture, FirstAtOnceLastLateMiddleNever) {
  auto* throttle = new TEventThrottling(&Owner, Record, 100);
  QObject a, b, c;
  throttle->DebouncedEvent(&a);
  EXPECT_EQ(Delivered, std::vector<QObject*>({&a}));
  Timers.Advance(30);
  throttle->DebouncedEvent(&b);
  Timers.Advance(30);
  // Replaces b as the one held sender, so b is lost.
  throttle->DebouncedEvent(&c);
  EXPECT_EQ(Delivered.size(), 1u);
  Timers.Advance(39);  // 99 ms after the first delivery
  EXPECT_EQ(Delivered.size(), 1u);
  // The interval runs from the first delivery, not from the latest call: 30 + 30 + 39 + 1 = 100.
  Timers.Advance(1);
  EXPECT_EQ(Delivered, std::vector<QObject*>({&a, &c}));
  Timers.Advance(1000);
  EXPECT_EQ(Delivered.size(), 2u);
  // After a quiet interval the next call passes at once again.
  throttle->DebouncedEvent(&b);
  EXPECT_EQ(Delivered.back(), &b);
}

TEST_F(ThrottleFixture, ForcePendingCall) {
  auto* throttle = new TEventThrottling(&Owner, Record, 100);
  QObject a, b;
  throttle->ForcePendingCall();  // nothing held: nothing happens
  EXPECT_TRUE(Delivered.empty());
  throttle->DebouncedEvent(&a);
  throttle->DebouncedEvent(&b);
  throttle->ForcePendingCall();
  EXPECT_EQ(Delivered, std::vector<QObject*>({&a, &b}));
  Timers.Advance(500);  // the timer was stopped: no second late delivery
  EXPECT_EQ(Delivered.size(), 2u);
}

TEST_F(ThrottleFixture, ASenderFreedWhileHeldIsNotDelivered) {
  const auto event = TEventThrottling::Wrap(Record, 100, &Owner);
  QObject a;
  event(&a);
  auto gone = std::make_unique<QObject>();
  event(gone.get());
  gone.reset();
  Timers.Advance(200);
  EXPECT_EQ(Delivered, std::vector<QObject*>({&a}));
  event(nullptr);  // a nil sender is never delivered
  EXPECT_EQ(Delivered.size(), 1u);
}

TEST_F(ThrottleFixture, AThrottleFreedWithItsOwnerStopsDelivering) {
  TEventThrottling::TNotifyEvent event;
  QObject a, b;
  {
    QObject owner;
    event = TEventThrottling::Wrap(Record, 100, &owner);
    event(&a);
    event(&b);
  }
  Timers.Advance(200);
  // The wrapped function outlives its throttle, and calling it then does nothing.
  event(&a);
  EXPECT_EQ(Delivered, std::vector<QObject*>({&a}));
}

}  // namespace
