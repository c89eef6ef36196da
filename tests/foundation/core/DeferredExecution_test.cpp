/*
 * Exercises three ways of running a procedure later on the main thread: ProcQueue delivers one
 * procedure per posted event, RunOnce uses timers, and the idle queue runs one item per idle pass.
 * Most tests queue work and then let qntest::WaitUntil run the event loop until the expected state
 * is seen. The procedures capture locals of the test by reference, so a test may end only when
 * they have run or been dropped. Exceptions they throw end up in the crash handler, where
 * TReportCollector picks them up.
 */
#include "SysUtilsU.h"
#include "ZuIdledAction.h"
#include "ZuOneTimeExec.h"
#include "clock/TimerService.h"
#include "crash/CrashReporter.h"
#include "uProcQueue.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Counts the procedure events the main thread delivers, so tests can tell
// which event ran which procedure.
class TProcEventCounter : public QObject {
public:
  // A filter on the application object sees the main thread's events before their receivers do, so
  // Count already includes the event whose procedure is running.
  TProcEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~TProcEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == ProcQueue::EventType()) ++Count;
    // The base filter returns false, so the counted event still goes on to its receiver.
    return QObject::eventFilter(o, e);
  }
  int Count = 0;
};

// Collects crash reports while alive.
class TReportCollector {
public:
  TReportCollector() {
    // The handler captures this, so the destructor has to put the earlier handler back before
    // Reports is gone.
    FPrevious = qn::SetCrashHandler([this](const qn::TCrashReport& r) { Reports.push_back(r); });
  }
  ~TReportCollector() { qn::SetCrashHandler(FPrevious); }
  std::vector<qn::TCrashReport> Reports;

private:
  qn::TCrashHandler FPrevious;
};

// ---------------------------------------------------------------- ProcQueue

TEST(ProcQueue, ProceduresQueuedInOneHandlerRunInOrderOnePerEvent) {
  TProcEventCounter events;
  std::vector<std::pair<QString, int>> runs;  // name, events delivered so far
  // A, B and C are queued while the outer procedure is still running. Enqueue only posts them, so
  // "handler" is recorded first although it is pushed after the loop.
  ProcQueue::Enqueue([&] {
    for (const char* name : {"A", "B", "C"})
      ProcQueue::Enqueue([&runs, &events, name] { runs.push_back({name, events.Count}); });
    runs.push_back({"handler", events.Count});
  });
  ASSERT_TRUE(qntest::WaitUntil([&] { return runs.size() == 4; }));
  ASSERT_EQ(runs[0].first, "handler");
  EXPECT_EQ(runs[1].first, "A");
  EXPECT_EQ(runs[2].first, "B");
  EXPECT_EQ(runs[3].first, "C");
  // Each procedure ran in an event of its own, after the handler's event.
  EXPECT_EQ(runs[1].second, runs[0].second + 1);
  // With the handler in event 1, A, B and C run in events 2, 3 and 4.
  EXPECT_EQ(runs[2].second, runs[0].second + 2);
  EXPECT_EQ(runs[3].second, runs[0].second + 3);
}

TEST(ProcQueue, AnOwnerFreedBeforeDeliveryDropsOnlyItsEntry) {
  auto* owner = new QObject;
  auto* keeper = new QObject;
  QStringList ran;
  ProcQueue::Enqueue([&] { ran << "owned"; }, owner);
  ProcQueue::Enqueue([&] { ran << "kept"; }, keeper);
  ProcQueue::Enqueue([&] { ran << "free"; });
  // The event loop has not run yet, so the owned entry is still pending when its owner goes.
  // "free" was queued last: once it has run, a surviving owned entry would have run before it.
  delete owner;
  ASSERT_TRUE(qntest::WaitUntil([&] { return ran.size() == 2; }));
  EXPECT_EQ(ran, QStringList({"kept", "free"}));
  delete keeper;
}

TEST(ProcQueue, TheQueuingCallStackIsAppendedToTheExceptionMessage) {
  TReportCollector reports;
  // The last argument asks for the call stack of this Enqueue call to be kept for the message;
  // nullptr means the entry has no owner.
  ProcQueue::Enqueue([] { throw EConvertError("M"); }, nullptr, true);
  ProcQueue::Enqueue([] { throw EConvertError("plain"); });
  ProcQueue::Enqueue([] { throw std::runtime_error("foreign"); }, nullptr, true);
  ASSERT_TRUE(qntest::WaitUntil([&] { return reports.Reports.size() == 3; }));

  const QString& withStack = reports.Reports[0].Message;
  const QString prefix = "M" + ProcQueue::CallstackMarker();
  EXPECT_EQ(ProcQueue::CallstackMarker(), " [Original Callstack in ProcQueue.Enqueue]: ");
  ASSERT_TRUE(withStack.startsWith(prefix)) << withStack.toStdString();
  // Longer than the prefix, so some stack text does follow the marker.
  EXPECT_GT(withStack.size(), prefix.size());
  EXPECT_EQ(reports.Reports[0].ExceptionClass, "EConvertError");
  EXPECT_EQ(reports.Reports[1].Message, "plain");
  // Only exceptions of our own hierarchy carry a message that can be extended.
  EXPECT_EQ(reports.Reports[2].Message, "foreign");
}

TEST(ProcQueue, FinalizeDropsPendingProceduresAndTheQueueStillWorksAfterwards) {
  bool dropped = false;
  ProcQueue::Enqueue([&] { dropped = true; });
  // The second procedure is queued after this call, so once it has run, a first one that had
  // survived would have run too.
  ProcQueue::Finalize();
  bool later = false;
  ProcQueue::Enqueue([&] { later = true; });
  ASSERT_TRUE(qntest::WaitUntil([&] { return later; }));
  EXPECT_FALSE(dropped);
}

// ---------------------------------------------------------------- RunOnce

TEST(RunOnce, ZeroDelayRunsExactlyOnce) {
  int runs = 0;
  RunOnce([&] { ++runs; }, 0);
  ASSERT_TRUE(qntest::WaitUntil([&] { return runs == 1; }));
  // Let a later timer through; the first must not fire again.
  bool marker = false;
  RunOnce([&] { marker = true; }, 0);
  ASSERT_TRUE(qntest::WaitUntil([&] { return marker; }));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(RunOncePendingCount(), 0);
}

// Each run is scheduled from inside the one before it, so the pending runs change while a
// procedure is executing; the count must still end at zero.
TEST(RunOnce, ARunScheduledInsideARunningOneRunsToo) {
  QStringList ran;
  RunOnce([&] {
    ran << "outer";
    RunOnce([&] {
      ran << "inner";
      RunOnce([&] { ran << "innermost"; }, 0);
    }, 0);
  }, 0);
  ASSERT_TRUE(qntest::WaitUntil([&] { return ran.size() == 3; }));
  EXPECT_EQ(ran, QStringList({"outer", "inner", "innermost"}));
  EXPECT_EQ(RunOncePendingCount(), 0);
}

TEST(RunOnce, EachCallGetsItsOwnIdAndShorterDelaysRunFirst) {
  // Manual timers fire when the test advances them, so no event loop is needed. Advancing by 30
  // makes both delays due, and the 0 one runs first although it was scheduled second.
  qn::TScopedManualTimers timers;
  QStringList ran;
  quint64 a = RunOnce([&] { ran << "later"; }, 30);
  quint64 b = RunOnce([&] { ran << "sooner"; }, 0);
  EXPECT_NE(a, b);
  timers.Advance(30);
  EXPECT_EQ(ran, QStringList({"sooner", "later"}));
}

TEST(RunOnce, ARaisingProcedureIsReportedAndItsEntryRemoved) {
  TReportCollector reports;
  RunOnce([] { throw EAbort("stop"); }, 0);
  ASSERT_TRUE(qntest::WaitUntil([&] { return reports.Reports.size() == 1; }));
  EXPECT_EQ(reports.Reports[0].Where, "RunOnce");
  // A procedure that throws still uses up its entry; otherwise the count would stay at 1.
  EXPECT_EQ(RunOncePendingCount(), 0);
}

TEST(RunOnce, FinalizeDropsPendingRunsUnrun) {
  // The queued procedure holds a second reference to the witness. A use_count back at 1 therefore
  // shows that the procedure itself was destroyed, not just its timer stopped.
  auto witness = std::make_shared<int>(0);
  RunOnce([witness] { ++*witness; }, 600000);
  EXPECT_EQ(RunOncePendingCount(), 1);
  RunOnceFinalize();
  EXPECT_EQ(RunOncePendingCount(), 0);
  EXPECT_EQ(witness.use_count(), 1);  // the procedure is gone, never run
  EXPECT_EQ(*witness, 0);
}

// ---------------------------------------------------------------- idle queue

TEST(IdleQueue, FiveItemsRunOnFiveIdlePassesAndThenTheLoopWaitsAgain) {
  QStringList seen;
  for (int i = 1; i <= 5; ++i) {
    // i is captured by value because each item runs after its loop pass has ended.
    QueueIdleProc([&seen, i] {
      seen << QString("idle%1").arg(i);
      // Whatever an item posts is delivered before the next idle pass.
      ProcQueue::Enqueue([&seen, i] { seen << QString("posted%1").arg(i); });
    });
  }
  EXPECT_EQ(TIdleQueue::Instance().Count(), 5);
  EXPECT_TRUE(TIdleQueue::Instance().IsWaitingForIdle());
  ASSERT_TRUE(qntest::WaitUntil([&] { return seen.size() == 10; }));
  EXPECT_EQ(seen, QStringList({"idle1", "posted1", "idle2", "posted2", "idle3", "posted3",
                               "idle4", "posted4", "idle5", "posted5"}));
  EXPECT_EQ(TIdleQueue::Instance().Count(), 0);
  EXPECT_FALSE(TIdleQueue::Instance().IsWaitingForIdle());
}

TEST(IdleQueue, TheHandlerRunsOneItemAndSaysDoneOnlyWhenEmpty) {
  // A queue of its own, driven by hand: calling the handler directly stands for one idle pass.
  // done starts as true, so the first false must come from the handler, which reports that an item
  // is left.
  TIdleQueue queue;
  int runs = 0;
  queue.Enqueue([&] { ++runs; });
  queue.Enqueue([&] { ++runs; });
  bool done = true;
  queue.AppIdleHandler(done);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(done);
  queue.AppIdleHandler(done);
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(done);
  queue.AppIdleHandler(done);  // nothing left: nothing runs
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(done);
}

TEST(IdleQueue, ItemsQueuedFromAnotherThreadRunOnTheMainThread) {
  Qt::HANDLE ranOn = nullptr;
  // The worker only queues the item. It is joined before the wait, so the item is in the queue for
  // certain and its captured locals outlive the thread.
  std::thread worker([&] { QueueIdleProc([&] { ranOn = QThread::currentThreadId(); }); });
  worker.join();
  ASSERT_TRUE(qntest::WaitUntil([&] { return ranOn != nullptr; }));
  EXPECT_EQ(ranOn, QThread::currentThreadId());
}

}  // namespace
