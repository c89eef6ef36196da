/*
 * Tests timers on a manual clock and, in the last test, on the real event loop. A scoped object
 * installs the manual service and its clock; time then moves only through Advance, which fires
 * what falls due on the way and sets the clock to each timer's due time. RunOnce is built on the
 * same service, so its timers obey the same clock and show in the same pending counts. Callbacks
 * write to local variables that the tests compare with exact times and orders.
 */
#include "SysUtilsU.h"
#include "ZuOneTimeExec.h"
#include "clock/TimerService.h"
#include "crash/CrashReporter.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Collects crash reports for as long as it lives and then restores the earlier handler. The
// handler holds a pointer to this object, so it must not be copied or moved while installed.
struct Reports {
  std::vector<qn::TCrashReport> seen;
  qn::TCrashHandler previous;
  Reports() : previous(qn::SetCrashHandler([this](const qn::TCrashReport& r) { seen.push_back(r); })) {}
  ~Reports() { qn::SetCrashHandler(previous); }
};

TEST(ManualTimers, AFiveSecondRunOnceFiresOnceAtItsTime) {
  qn::TScopedManualTimers timers;
  int runs = 0;
  RunOnce([&] { ++runs; }, 5000);
  // One millisecond short of the due time nothing may run; the next advance of 1 reaches 5000
  // exactly, which counts as due.
  timers.Advance(4999);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(RunOncePendingCount(), 1);
  timers.Advance(1);
  EXPECT_EQ(runs, 1);
  timers.Advance(60000);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(RunOncePendingCount(), 0);
}

TEST(ManualTimers, ARepeatingTimerFiresOncePerIntervalOnTheClock) {
  qn::TScopedManualTimers timers;
  std::vector<qint64> at;
  // The manual clock need not begin at zero, so times are measured from here.
  const qint64 start = qn::Clock().MonotonicMs();
  // Reads the clock inside the callback: during the single advance of 1000 it must show 250, 500,
  // 750 and 1000, not the end time on each call.
  timers.Timers().Start(nullptr, 250, false, [&] { at.push_back(qn::Clock().MonotonicMs() - start); });
  timers.Advance(1000);
  EXPECT_EQ(at, (std::vector<qint64>{250, 500, 750, 1000}));
  EXPECT_EQ(qn::Clock().MonotonicMs() - start, 1000);
}

TEST(ManualTimers, DueTimersFireInDueOrderAndTheClockShowsEachTime) {
  qn::TScopedManualTimers timers;
  auto& t = timers.Timers();
  QStringList log;
  const qint64 start = qn::Clock().MonotonicMs();
  auto note = [&](const char* name) {
    // The name is copied because the parameter is gone once note returns, while log and start live
    // until the end of the test.
    return [&, name] { log << QStringLiteral("%1@%2").arg(name).arg(qn::Clock().MonotonicMs() - start); };
  };
  t.Start(nullptr, 150, false, note("cover"));
  t.Start(nullptr, 250, false, note("poll"));
  t.Start(nullptr, 300, true, note("once"));
  // Two timers are due at 300, and cover, started earlier, goes before once. The poll due at
  // exactly 500 still fires, while the next cover would be at 600.
  timers.Advance(500);
  EXPECT_EQ(log, QStringList({"cover@150", "poll@250", "cover@300", "once@300", "cover@450", "poll@500"}));
}

TEST(ManualTimers, ADeadContextNeverFires) {
  qn::TScopedManualTimers timers;
  int fired = 0;
  auto* context = new QObject;
  const qn::TTimerId id = timers.Timers().Start(context, 100, false, [&] { ++fired; });
  EXPECT_TRUE(timers.Timers().IsActive(id));
  // Deleting the context must end the timer at once, without any advance of the clock.
  delete context;
  EXPECT_FALSE(timers.Timers().IsActive(id));
  timers.Advance(1000);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(timers.Timers().PendingCount(), 0);
}

TEST(ManualTimers, ACancelledRunOnceNeverFires) {
  qn::TScopedManualTimers timers;
  int runs = 0;
  const quint64 id = RunOnce([&] { ++runs; }, 5000);
  EXPECT_TRUE(RunOnceCancel(id));
  EXPECT_FALSE(RunOnceCancel(id));
  EXPECT_EQ(RunOncePendingCount(), 0);
  // Cancelling has to remove the timer from the service too, not only the entry that RunOnce
  // keeps.
  EXPECT_EQ(timers.Timers().PendingCount(), 0);
  timers.Advance(10000);
  EXPECT_EQ(runs, 0);
}

TEST(ManualTimers, AThrowingCallbackIsReportedOnceAndTheNextTimerStillFires) {
  qn::TScopedManualTimers timers;
  Reports reports;
  bool next = false;
  // The exception is caught around the callback and handed to the crash handler. If it left
  // Advance, the timer at 200 would not be reached.
  RunOnce([] { throw EInvalidOperation("in a timer"); }, 100);
  timers.Timers().Start(nullptr, 200, true, [&] { next = true; });
  timers.Advance(200);
  ASSERT_EQ(reports.seen.size(), 1u);
  EXPECT_EQ(reports.seen[0].Message, "in a timer");
  EXPECT_EQ(reports.seen[0].Where, "RunOnce");
  EXPECT_TRUE(next);
}

TEST(ManualTimers, CallbacksMayStartAndStopTimers) {
  qn::TScopedManualTimers timers;
  auto& t = timers.Timers();
  QStringList log;
  // Captured by reference, because the first callback is created before the timer it is to stop
  // has an id.
  qn::TTimerId victim = 0;
  t.Start(nullptr, 100, true, [&] {
    log << "first";
    t.Stop(victim);
    t.Start(nullptr, 50, true, [&] { log << "started inside"; });
  });
  // Due at 120, so it is still waiting when the first callback stops it at 100. The timer started
  // there is due at 150.
  victim = t.Start(nullptr, 120, true, [&] { log << "stopped"; });
  // A repeating timer that stops itself on its second tick.
  int ticks = 0;
  qn::TTimerId self = 0;
  self = t.Start(nullptr, 40, false, [&] {
    // Stops the timer from inside its own callback. It ticks at 40 and 80, and a tick at 120 would
    // raise the count to 3.
    if (++ticks == 2) t.Stop(self);
  });
  timers.Advance(1000);
  EXPECT_EQ(log, QStringList({"first", "started inside"}));
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(t.PendingCount(), 0);
}

TEST(ManualTimers, TheScopeRestoresTheServiceAndTheClock) {
  const auto before = qn::TimerService();
  {
    qn::TScopedManualTimers timers;
    EXPECT_NE(qn::TimerService(), before);
    EXPECT_FALSE(qn::TimerService()->RunsInRealTime());
    EXPECT_EQ(&qn::Clock(), timers.Timers().FakeClock().get());
  }
  // Leaving the inner block must bring back real time for both the timers and the clock, or later
  // tests would wait on a clock that nobody advances.
  EXPECT_TRUE(qn::TimerService()->RunsInRealTime());
  EXPECT_NE(dynamic_cast<qn::TSystemClock*>(&qn::Clock()), nullptr);
}

// The default service on QTimer: one shot, repeat and a dead context.
TEST(QtTimers, OneShotRepeatAndContext) {
  auto service = qn::TimerService();
  ASSERT_TRUE(service->RunsInRealTime());
  int once = 0, repeats = 0, orphan = 0;
  const qn::TTimerId a = service->Start(nullptr, 0, true, [&] { ++once; });
  const qn::TTimerId b = service->Start(nullptr, 1, false, [&] { ++repeats; });
  auto* context = new QObject;
  const qn::TTimerId c = service->Start(context, 0, true, [&] { ++orphan; });
  // The event loop has not run yet, so the zero-delay timer has had no chance to fire before its
  // context goes.
  delete context;
  EXPECT_FALSE(service->IsActive(c));
  // Real time gives no exact number of repeats, so at least three will do, while the single shot
  // must have run exactly once.
  ASSERT_TRUE(qntest::WaitUntil([&] { return once == 1 && repeats >= 3; }));
  EXPECT_FALSE(service->IsActive(a));
  EXPECT_TRUE(service->IsActive(b));
  // The callback writes to a local variable, so the repeating timer must not outlive this test.
  service->Stop(b);
  EXPECT_FALSE(service->IsActive(b));
  EXPECT_EQ(orphan, 0);
}

}  // namespace
