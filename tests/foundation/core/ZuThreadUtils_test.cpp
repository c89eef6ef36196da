/*
 * Exercises the base thread class and the event types: starting, listing and counting threads,
 * asking them to end, where exceptions go, and how signals are used up. The test threads raise a
 * flag, then block on a gate until the test opens it, so the test knows when a body is surely
 * running and decides when it goes on. Results are read from the thread object after the wait for
 * its end. A gate left shut would make that wait run into its time limit.
 */
#include "MainThreadSyncU.h"
#include "ZuThreadUtilsU.h"
#include "clock/Clock.h"
#include "crash/CrashReporter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

// A thread whose work waits for the test to let it go.
class TGatedThread : public TZuBaseThread {
public:
  TEvent Gate;
  // Atomic because the test polls it while the worker writes it.
  std::atomic<bool> Working{false};
  std::atomic<bool> AfterWorkRan{false};
  std::function<void()> Work = [] {};
  QString HandledMessage;

protected:
  void ExecuteWork() override {
    Working = true;
    Gate.WaitFor();
    Work();
  }
  void AfterExecuteWork() override { AfterWorkRan = true; }
  void HandleWorkException(const Exception& e) override { HandledMessage = e.Message(); }
};

class TOtherThread : public TGatedThread {};

class TReportCollector {
public:
  // Reports is declared before FPrevious, so it is already built when this initializer installs
  // the handler that fills it.
  TReportCollector() : FPrevious(qn::SetCrashHandler([this](const qn::TCrashReport& r) { Reports.push_back(r); })) {}
  ~TReportCollector() { qn::SetCrashHandler(FPrevious); }
  std::vector<qn::TCrashReport> Reports;

private:
  qn::TCrashHandler FPrevious;
};

TEST(ZuBaseThread, RunningThreadsAreListedAndCountedByClass) {
  auto a = TZuBaseThread::Create<TGatedThread>(false);
  auto b = TZuBaseThread::Create<TOtherThread>(false);
  auto suspended = TZuBaseThread::Create<TGatedThread>(true);
  ASSERT_TRUE(qntest::WaitUntil([&] { return a->Working && b->Working; }));
  EXPECT_EQ(TZuBaseThread::GetThreadCount(), 2);
  // Two, because b's class derives from TGatedThread and counts as one; the suspended thread is
  // left out.
  EXPECT_EQ(TZuBaseThread::ThreadList().GetCountByThreadType<TGatedThread>(), 2);
  EXPECT_EQ(TZuBaseThread::ThreadList().GetCountByThreadType<TOtherThread>(), 1);
  EXPECT_FALSE(TZuBaseThread::ThreadList().Add(a.get()));  // no duplicates

  a->Gate.SetEvent();
  ASSERT_TRUE(a->WaitFor(10000));
  EXPECT_TRUE(a->AfterWorkRan);
  EXPECT_EQ(TZuBaseThread::GetThreadCount(), 1);
  b->Gate.SetEvent();
  // No WaitFor comes before the next check, so dropping the object has to cover the end of its
  // body.
  b.reset();
  EXPECT_EQ(TZuBaseThread::GetThreadCount(), 0);
  EXPECT_FALSE(suspended->Started());
}

TEST(ZuBaseThread, AnExceptionOfOurOwnIsHandledAndTheAfterStepStillRuns) {
  auto t = TZuBaseThread::Create<TGatedThread>(true);
  t->Work = [] { throw EConvertError("bad value"); };
  t->Gate.SetEvent();
  t->Start();
  ASSERT_TRUE(t->WaitFor(10000));
  EXPECT_EQ(t->HandledMessage, "bad value");
  EXPECT_TRUE(t->AfterWorkRan);
  EXPECT_FALSE(t->FatalException());
}

TEST(ZuBaseThread, AForeignExceptionEndsTheBodyAndReachesTheCrashReporter) {
  TReportCollector reports;
  auto t = TZuBaseThread::Create<TGatedThread>(true);
  t->Work = [] { throw std::runtime_error("foreign"); };
  t->Gate.SetEvent();
  t->Start();
  ASSERT_TRUE(t->WaitFor(10000));
  EXPECT_TRUE(t->HandledMessage.isEmpty());
  // Unlike an Exception, a foreign one skips AfterExecuteWork.
  EXPECT_FALSE(t->AfterWorkRan);
  EXPECT_TRUE(t->FatalException());
  ASSERT_EQ(reports.Reports.size(), 1u);
  EXPECT_EQ(reports.Reports[0].Message, "foreign");
  EXPECT_EQ(TZuBaseThread::GetThreadCount(), 0);
}

TEST(ZuBaseThread, NotifyAllAsksAndWaitsAtMostFourStepsFor200Ms) {
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  auto t = TZuBaseThread::Create<TGatedThread>(false);
  ASSERT_TRUE(qntest::WaitUntil([&] { return t->Working.load(); }));

  TZuBaseThread::NotifyAllThreadsToTerminate(0);
  EXPECT_TRUE(t->Terminated());
  EXPECT_TRUE(clock->Sleeps().empty());

  TZuBaseThread::NotifyAllThreadsToTerminate(200);  // the thread ignores the request
  // The body is still blocked on Gate, so nothing cuts the wait short and 200 ms become four
  // sleeps of 50.
  EXPECT_EQ(clock->Sleeps(), (std::vector<qint64>{50, 50, 50, 50}));
  t->Gate.SetEvent();
}

TEST(ZuBaseThread, WaitingOnTheMainThreadServesAThreadThatSynchronizes) {
  auto t = TZuBaseThread::Create<TGatedThread>(true);
  bool ranOnMain = false;
  t->Work = [&] { TMainThreadSync::Synchronize([&] { ranOnMain = TMainThreadSync::IsMainThread(); }); };
  t->Gate.SetEvent();
  t->Start();
  // WaitFor has to run the worker's synchronized call itself; otherwise each side would wait for
  // the other until the 10 seconds are over.
  EXPECT_TRUE(t->WaitFor(10000));  // no event loop runs meanwhile
  EXPECT_TRUE(ranOnMain);
}

TEST(ZuSignal, SignalResetAndAskWithoutWaiting) {
  TZuSignal s;
  EXPECT_FALSE(s.IsSignaled());
  s.Signal();
  EXPECT_TRUE(s.IsSignaled());
  EXPECT_TRUE(s.IsSignaled());  // manual reset: asking does not clear it
  s.Reset();
  EXPECT_FALSE(s.IsSignaled());

  TTerminationEvent e;
  EXPECT_EQ(e.WaitFor(0), TWaitResult::wrTimeout);
  EXPECT_EQ(e.ParentThread(), nullptr);
  e.SetEvent();
  EXPECT_EQ(e.WaitFor(0), TWaitResult::wrSignaled);
  EXPECT_EQ(e.WaitFor(0), TWaitResult::wrSignaled);
}

TEST(ZuSignal, AnAutoResetEventLetsOneWaiterThrough) {
  // Starts signaled, as no SetEvent precedes the first wait; that wait uses the signal up.
  TEvent e(false, true);
  EXPECT_EQ(e.WaitFor(0), TWaitResult::wrSignaled);
  EXPECT_EQ(e.WaitFor(0), TWaitResult::wrTimeout);
}

}  // namespace
