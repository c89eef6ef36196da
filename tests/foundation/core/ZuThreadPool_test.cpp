/*
 * Drives the thread pool through its queueing calls and watches it through the tokens they return,
 * which report an item's state, wait for its end and carry cancellation. Gated items hold workers
 * busy until the test lets go, so that running, queued and idle counts can be read at a known
 * moment. Workers change those counts on their own threads, so a test first polls with WaitUntil
 * and only then compares. Other tests cover stopping, events, supplied workers and deadlocks.
 */
#include "SysUtilsU.h"
#include "ZuThreadPool.h"
#include "clock/Clock.h"
#include "crash/CrashReporter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Items that block until the test opens their gate.
class TGates {
public:
  explicit TGates(int n) {
    // Each gate starts closed and belongs to one item, so items can be released one at a time.
    for (int i = 0; i < n; ++i) FGates.push_back(std::make_unique<TEvent>(true, false));
  }
  // Opens every gate so that a test left early by a failed ASSERT does not leave workers blocked.
  ~TGates() { OpenAll(); }
  TZuThreadProc Item(int i) {
    return [this, i](TZuWorkerThread&) {
      // Counted before the wait, so Started == n means that n items are running and held at their
      // gates or already past them. The item refers to this object, which must outlive it.
      ++Started;
      FGates[size_t(i)]->WaitFor();
    };
  }
  void Open(int i) { FGates[size_t(i)]->SetEvent(); }
  void OpenAll() {
    for (auto& g : FGates) g->SetEvent();
  }
  // Atomic because workers raise it while the test polls it.
  std::atomic<int> Started{0};

private:
  std::vector<std::unique_ptr<TEvent>> FGates;
};

// A timeout after ten seconds counts as failure, so a stuck item fails the test instead of hanging
// it.
bool WaitDone(const TZuWorkItemHandle& t) { return t->WaitForDone(10000) == TWaitResult::wrSignaled; }

// Queues the gated items 0..n-1 and returns their tokens.
std::vector<TZuWorkItemHandle> QueueGated(TZuThreadPool& pool, TGates& gates, int n) {
  std::vector<TZuWorkItemHandle> tokens;
  // The two flags make the item neither critical nor cancellable.
  for (int i = 0; i < n; ++i) tokens.push_back(pool.QueueAnonymousMethod(gates.Item(i), false, false));
  return tokens;
}

TEST(ZuThreadPool, SixBlockingItemsOnFiveWorkersGiveFiveRunningAndOneQueued) {
  TZuThreadPool pool;
  TGates gates(6);
  std::vector<TZuWorkItemHandle> tokens = QueueGated(pool, gates, 6);
  // Queueing returns before the items run. The counts below are steady only once all five workers
  // are inside an item.
  ASSERT_TRUE(qntest::WaitUntil([&] { return gates.Started == 5; }));
  EXPECT_EQ(pool.GetRunningThreadCount(), 5);
  EXPECT_EQ(pool.GetBusyWorkerCount(), 5);
  EXPECT_EQ(pool.GetQueuedItemCount(), 1);
  EXPECT_EQ(tokens[5]->State(), TZuWorkItemState::wisQueued);

  gates.Open(0);  // the first worker frees up and takes the sixth item
  ASSERT_TRUE(WaitDone(tokens[0]));
  ASSERT_TRUE(qntest::WaitUntil([&] { return gates.Started == 6; }));
  // Its own gate is still closed, so the sixth item cannot finish before this check.
  EXPECT_EQ(tokens[5]->State(), TZuWorkItemState::wisRunning);
  EXPECT_EQ(pool.GetQueuedItemCount(), 0);
  EXPECT_EQ(pool.GetRunningThreadCount(), 5);
  gates.OpenAll();
  for (auto& t : tokens) ASSERT_TRUE(WaitDone(t));
  EXPECT_EQ(tokens[5]->State(), TZuWorkItemState::wisFinished);
}

TEST(ZuThreadPool, SurplusIdleWorkersAreTrimmedAtTheNextQueueingButABusyOneStays) {
  TZuThreadPool pool;
  TGates gates(6);
  std::vector<TZuWorkItemHandle> tokens = QueueGated(pool, gates, 5);
  ASSERT_TRUE(qntest::WaitUntil([&] { return gates.Started == 5; }));
  for (int i = 0; i < 4; ++i) gates.Open(i);  // the last worker stays busy
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(WaitDone(tokens[size_t(i)]));
  // A finished token does not yet say that its worker counts as idle, so the busy count is polled
  // before the next queueing.
  ASSERT_TRUE(qntest::WaitUntil([&] { return pool.GetBusyWorkerCount() == 1; }));
  // Idle workers do not leave by themselves; all five are still there.
  EXPECT_EQ(pool.GetWorkerCount(), 5);

  // With the initial minimum of 1, four of the five workers are surplus. One of these is still
  // held at gate 4, so 5 - 3 = 2 remain.
  auto next = pool.QueueAnonymousMethod(gates.Item(5), false, false);
  // The first worker took the new item; of the last four, the idle three went.
  EXPECT_EQ(pool.GetWorkerCount(), 2);
  EXPECT_EQ(pool.GetRunningThreadCount(), 2);
  EXPECT_EQ(pool.GetBusyWorkerCount(), 2);
  gates.OpenAll();
  ASSERT_TRUE(WaitDone(next));
}

TEST(ZuThreadPool, TheMinimumKeepsWorkersAndTheMaximumBoundsThem) {
  TZuThreadPool pool;
  // A single item is enough to bring the pool up to its minimum of three workers.
  pool.SetMinRunningThreadCount(3);
  auto t = pool.QueueAnonymousMethod([](TZuWorkerThread&) {}, false, false);
  EXPECT_EQ(pool.GetWorkerCount(), 3);
  ASSERT_TRUE(WaitDone(t));

  TZuThreadPool serial;
  // One worker allows one item to run at a time, so the other two of the three wait.
  serial.SetMaxThreadCount(1);
  TGates gates(3);
  std::vector<TZuWorkItemHandle> tokens = QueueGated(serial, gates, 3);
  ASSERT_TRUE(qntest::WaitUntil([&] { return gates.Started == 1; }));
  EXPECT_EQ(serial.GetWorkerCount(), 1);
  EXPECT_EQ(serial.GetQueuedItemCount(), 2);
  gates.OpenAll();
  for (auto& tok : tokens) ASSERT_TRUE(WaitDone(tok));
}

// One setter call on a fresh pool, with the value read back afterwards.
struct TSetterCase {
  bool Max;       // MaxThreadCount, else MinRunningThreadCount
  int Value;
  int Expected;
};

TEST(ZuThreadPool, SettersAcceptOnlyTheirRanges) {
  // The maximum accepts 1 to 64 and the minimum 2 to 64. Anything else is ignored without an
  // error, which leaves the initial 5 or 1.
  const TSetterCase cases[] = {
      {true, 0, 5},   {true, 65, 5},  {true, -1, 5}, {true, 1, 1},   {true, 64, 64}, {true, 7, 7},
      {false, 1, 1},  {false, 0, 1},  {false, 65, 1}, {false, 2, 2}, {false, 64, 64}, {false, -3, 1},
  };
  for (const TSetterCase& c : cases) {
    TZuThreadPool pool;
    if (c.Max) pool.SetMaxThreadCount(c.Value); else pool.SetMinRunningThreadCount(c.Value);
    int got = c.Max ? pool.MaxThreadCount() : pool.MinRunningThreadCount();
    EXPECT_EQ(got, c.Expected) << (c.Max ? "Max " : "Min ") << c.Value;
  }
  // A refused value keeps the previous one, not the initial one.
  TZuThreadPool pool;
  pool.SetMinRunningThreadCount(4);
  // On a fresh pool a refused 1 looks the same as an accepted one, since 1 is the initial value.
  // Starting from 4 shows the refusal.
  pool.SetMinRunningThreadCount(1);
  EXPECT_EQ(pool.MinRunningThreadCount(), 4);
  pool.SetMaxThreadCount(9);
  pool.SetMaxThreadCount(65);
  EXPECT_EQ(pool.MaxThreadCount(), 9);
}

// One worker kept busy, so that everything queued after it waits.
class TStopFixture : public ::testing::Test {
protected:
  void SetUp() override {
    FPool = std::make_unique<TZuThreadPool>();
    FPool->SetMaxThreadCount(1);
    Blocker = FPool->QueueAnonymousMethod(FGates.Item(0), false, false);
    // The blocker must have started before anything else is queued; otherwise it could still be
    // among the queued items counted below.
    ASSERT_TRUE(qntest::WaitUntil([&] { return FGates.Started == 1; }));
    // Builds an item that notes its name when it runs. The lock is needed because it runs on a
    // worker thread.
    auto record = [this](const char* name) {
      return [this, name](TZuWorkerThread&) {
        std::lock_guard<std::mutex> g(FRanLock);
        Ran << name;
      };
    };
    // Critical and plain items alternate, so removing the plain ones has to pick from the middle
    // and keep the order of the rest.
    Critical1 = FPool->QueueAnonymousMethod(record("c1"), true, false);
    Plain1 = FPool->QueueAnonymousMethod(record("u1"), false, false);
    Critical2 = FPool->QueueAnonymousMethod(record("c2"), true, false);
    Plain2 = FPool->QueueAnonymousMethod(record("u2"), false, false);
    ASSERT_EQ(FPool->GetQueuedItemCount(), 4);
  }
  // Releases the blocker before the members are destroyed; its worker would otherwise be waiting
  // on an event that goes away with FGates.
  void TearDown() override { FGates.OpenAll(); }

  TGates FGates{1};
  std::unique_ptr<TZuThreadPool> FPool;
  std::mutex FRanLock;
  QStringList Ran;
  TZuWorkItemHandle Blocker, Critical1, Plain1, Critical2, Plain2;
};

TEST_F(TStopFixture, StopKeepingCriticalItemsFreesOnlyTheOthers) {
  FPool->Stop(true);
  // Of the four queued items only the two critical ones are left.
  EXPECT_EQ(FPool->GetQueuedItemCount(), 2);
  EXPECT_EQ(Plain1->State(), TZuWorkItemState::wisDiscarded);
  EXPECT_EQ(Plain2->State(), TZuWorkItemState::wisDiscarded);
  EXPECT_EQ(Critical1->State(), TZuWorkItemState::wisQueued);

  // The running item finishes; the stopped worker takes nothing more.
  FGates.OpenAll();
  ASSERT_TRUE(WaitDone(Blocker));
  // The token is done before the worker has ended, so its sign-off is polled separately.
  ASSERT_TRUE(qntest::WaitUntil([&] { return FPool->GetRunningThreadCount() == 0; }));
  EXPECT_EQ(Critical1->State(), TZuWorkItemState::wisQueued);

  // Critical items still queued when the pool goes are freed, not leaked.
  FPool.reset();
  EXPECT_EQ(Critical1->State(), TZuWorkItemState::wisDiscarded);
  EXPECT_EQ(Critical2->State(), TZuWorkItemState::wisDiscarded);
  // The kept items were discarded without ever being executed.
  EXPECT_TRUE(Ran.isEmpty());
}

TEST_F(TStopFixture, StopWithoutKeepingFreesEveryQueuedItem) {
  FPool->Stop(false);
  EXPECT_EQ(FPool->GetQueuedItemCount(), 0);
  for (auto& t : {Critical1, Plain1, Critical2, Plain2}) EXPECT_EQ(t->State(), TZuWorkItemState::wisDiscarded);
}

TEST_F(TStopFixture, QueueingAfterAStopRunsTheKeptItemsFirst) {
  FPool->Stop(true);
  FGates.OpenAll();
  ASSERT_TRUE(WaitDone(Blocker));
  // A stop is not final: queueing again sets a worker going, and it takes the two kept items
  // before the new one.
  auto later = FPool->QueueAnonymousMethod(
      [this](TZuWorkerThread&) {
        std::lock_guard<std::mutex> g(FRanLock);
        Ran << "later";
      },
      false, false);
  // Waiting for the last item is enough. The single worker takes items in order, so c1 and c2 are
  // done by then.
  ASSERT_TRUE(WaitDone(later));
  std::lock_guard<std::mutex> g(FRanLock);
  EXPECT_EQ(Ran, QStringList({"c1", "c2", "later"}));
}

TEST_F(TStopFixture, DeletingQueuedItemsKeepsTheRunningOne) {
  // The first call removes the two plain items and the second the two critical ones. Neither
  // reaches the item already running.
  FPool->DeleteAllQueuedUnCriticalItems();
  EXPECT_EQ(FPool->GetQueuedItemCount(), 2);
  FPool->DeleteAllQueuedItems();
  EXPECT_EQ(FPool->GetQueuedItemCount(), 0);
  EXPECT_EQ(Blocker->State(), TZuWorkItemState::wisRunning);
}

TEST(ZuThreadPool, TokensCancelAndOutliveTheirItems) {
  TZuThreadPool pool;
  std::atomic<bool> sawCancel{false};
  auto token = pool.QueueAnonymousMethod(
      [&](TZuWorkerThread& w) {
        // Holds the item until the test signals, so the checks before the signal see it
        // unfinished. The time limit keeps a lost signal from blocking the worker.
        w.WorkItem()->Token()->WaitForCancellation(10000);
        sawCancel = w.WorkItem()->IsCancellationTokenSignaled();
      },
      false, true);
  EXPECT_TRUE(token->HasCancellationToken());
  EXPECT_FALSE(token->IsCancellationTokenSignaled());
  token->SignalCancellationToken();
  EXPECT_TRUE(token->IsCancellationTokenSignaled());
  ASSERT_TRUE(WaitDone(token));
  EXPECT_TRUE(sawCancel);
  // The item is gone; its token still answers.
  EXPECT_EQ(token->State(), TZuWorkItemState::wisFinished);
  // Signalling a token whose item has ended is allowed.
  token->SignalCancellationToken();

  auto plain = pool.QueueAnonymousMethod([](TZuWorkerThread&) {}, false, false);
  // Without a cancellation token the signal has no effect, neither now nor after the item has run.
  plain->SignalCancellationToken();
  EXPECT_FALSE(plain->IsCancellationTokenSignaled());
  ASSERT_TRUE(WaitDone(plain));
  EXPECT_FALSE(plain->IsCancellationTokenSignaled());
}

TEST(ZuThreadPool, FreeingAnItemWakesThoseWaitingOnItsToken) {
  TEvent gate;
  // A minimal item that is never queued, so that its destruction alone is observed.
  class TItem : public TZuWorkItem {
  public:
    using TZuWorkItem::TZuWorkItem;
    void Execute(TZuWorkerThread&) override {}
  };
  auto item = std::make_unique<TItem>(false, true);
  auto token = item->Token();
  EXPECT_FALSE(item->IsCancellationTokenSignaled());
  item.reset();
  // A timeout of 0 only looks: destroying the item must already have signalled the token. The item
  // never ran, so its state is discarded, not finished.
  EXPECT_EQ(token->WaitForCancellation(0), TWaitResult::wrSignaled);
  EXPECT_EQ(token->State(), TZuWorkItemState::wisDiscarded);
}

TEST(ZuThreadPool, ExecProcItemsGetTheirContextAndTheWorker) {
  TZuThreadPool pool;
  auto context = std::make_shared<int>(41);
  std::atomic<int> seen{0};
  std::atomic<bool> gotWorker{false};
  auto token = pool.QueueWorkItem(
      context,
      [&](const std::shared_ptr<void>& c, TThread& t) {
        // The context arrives without its type and has to be cast back; 41 + 1 shows that the item
        // got the right object.
        seen = *static_cast<int*>(c.get()) + 1;
        gotWorker = dynamic_cast<TZuWorkerThread*>(&t) != nullptr;
      },
      true, false);
  EXPECT_TRUE(token->IsCritical());
  ASSERT_TRUE(WaitDone(token));
  EXPECT_EQ(seen, 42);
  EXPECT_TRUE(gotWorker);
  // A count of 1 straight after the wait means the item releases its context before it reports
  // itself done.
  EXPECT_EQ(context.use_count(), 1);  // the item let go of it
}

// Adds nothing; the separate type lets an item recognise the worker it runs on.
class TSuppliedWorker : public TZuWorkerThread {
public:
  using TZuWorkerThread::TZuWorkerThread;
};

TEST(ZuThreadPool, ASuppliedWorkerReplacesThePoolsOwnAndIsCounted) {
  TZuThreadPool pool;
  int created = 0;
  // The handler fills in the worker, and the pool takes it over as one of its own.
  pool.OnCreateWorkerThread = [&](TZuThreadPool& p, std::unique_ptr<TZuWorkerThread>& w) {
    ++created;
    w = std::make_unique<TSuppliedWorker>(p);
  };
  std::atomic<bool> onSupplied{false};
  auto token = pool.QueueAnonymousMethod(
      [&](TZuWorkerThread& w) { onSupplied = dynamic_cast<TSuppliedWorker*>(&w) != nullptr; }, false, false);
  ASSERT_TRUE(WaitDone(token));
  EXPECT_TRUE(onSupplied);
  // One item and a minimum of 1 need a single worker, so the handler is called once.
  EXPECT_EQ(created, 1);
  EXPECT_EQ(pool.GetRunningThreadCount(), 1);
}

TEST(ZuThreadPool, WithInitializeComTheWorkersRunInAnApartment) {
  TZuThreadPool pool;
  // Set before the first queueing, since that is when the worker is created.
  pool.SetInitializeCOM(true);
  std::atomic<bool> com{false};
  auto token = pool.QueueAnonymousMethod(
      [&](TZuWorkerThread& w) {
        // Asked from inside the item, because an apartment belongs to the thread that entered it.
        com = dynamic_cast<TZuWorkerThreadCom*>(&w) != nullptr && w.IsApartmentInitialized();
      },
      false, false);
  ASSERT_TRUE(WaitDone(token));
  EXPECT_TRUE(com);
}

TEST(ZuThreadPool, EventsFireAndAFailingItemIsReportedWithoutEndingItsWorker) {
  std::vector<qn::TCrashReport> reports;
  std::mutex reportLock;
  // The handler is process-wide and is called on the worker's thread, hence the lock. The previous
  // one is put back below.
  auto prev = qn::SetCrashHandler([&](const qn::TCrashReport& r) {
    std::lock_guard<std::mutex> g(reportLock);
    reports.push_back(r);
  });
  std::atomic<int> queued{0}, run{0}, finished{0}, terminating{0};
  {
    // The pool lives in an inner scope so that its worker has ended before the counters and
    // reports are read.
    TZuThreadPool pool;
    pool.SetMaxThreadCount(1);
    pool.OnQueueWorkItem = [&](TZuThreadPool&, TZuWorkItem&) { ++queued; };
    pool.OnRunWorkItem = [&](TZuThreadPool&, TZuWorkItem&, TZuWorkerThread&) { ++run; };
    // The failing item arrives here with terminated false as well, so two finishes are expected.
    pool.OnFinishWorkItem = [&](TZuThreadPool&, TZuWorkItem&, TZuWorkerThread&, bool terminated) {
      if (!terminated) ++finished;
    };
    pool.OnTerminatingWorkerThread = [&](TZuThreadPool&, TZuWorkerThread&) { ++terminating; };
    auto bad = pool.QueueAnonymousMethod([](TZuWorkerThread&) { throw EAbort("item failed"); }, false, false);
    // With a single worker this item can only run after the failing one, so its success shows that
    // the pool carried on.
    auto good = pool.QueueAnonymousMethod([](TZuWorkerThread&) {}, false, false);
    ASSERT_TRUE(WaitDone(bad));
    ASSERT_TRUE(WaitDone(good));
    EXPECT_EQ(good->State(), TZuWorkItemState::wisFinished);
    EXPECT_EQ(pool.GetRunningThreadCount(), 1);
  }
  qn::SetCrashHandler(prev);
  EXPECT_EQ(queued, 2);
  EXPECT_EQ(run, 2);
  EXPECT_EQ(finished, 2);
  // The only worker ended once, with the pool. Had the failure ended it, a second worker would
  // have raised the count to 2.
  EXPECT_EQ(terminating, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Message, "item failed");
  EXPECT_EQ(reports[0].Where, "TZuThreadPool worker");
}

TEST(ZuThreadPool, WaitingForWorkersCountsTwentyMillisecondSteps) {
  // The fake clock records the pool's sleeps, so the full second of waiting passes at once.
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  TZuThreadPool pool;
  TGates gates(1);
  auto token = pool.QueueAnonymousMethod(gates.Item(0), false, false);
  ASSERT_TRUE(qntest::WaitUntil([&] { return gates.Started == 1; }));
  // One second is 1000 ms, and 1000 / 20 gives the 50 sleeps expected below. The call then returns
  // although the worker is still busy.
  pool.WaitForThreadsToTerminate(1);  // the worker stays busy throughout
  EXPECT_EQ(clock->Sleeps().size(), 50u);
  EXPECT_EQ(clock->TotalSleptMs(), 1000);
  gates.OpenAll();
  ASSERT_TRUE(WaitDone(token));
}

// Trimming stops workers under the lock but waits for them only after
// releasing it, while other workers end and sign off under that lock.
TEST(ZuThreadPool, TrimmingWhileWorkersEndNeverDeadlocks) {
  std::atomic<bool> finished{false};
  // The rounds run on a thread of their own, so that a deadlock shows up as a timeout here and
  // does not hang the test program.
  std::thread driver([&] {
    // A deadlock would depend on timing, so many rounds with fresh pools give it many chances.
    for (int round = 0; round < 200; ++round) {
      TZuThreadPool pool;
      pool.SetMinRunningThreadCount(2);
      std::vector<TZuWorkItemHandle> tokens;
      for (int i = 0; i < 8; ++i) tokens.push_back(pool.QueueAnonymousMethod([](TZuWorkerThread&) {}, false, false));
      // Rounds 0, 3, 6 and so on stop the pool halfway; the others queue onto workers that are
      // still running.
      if (round % 3 == 0) pool.Stop(true);  // workers end while the next queueing trims
      for (int i = 0; i < 8; ++i) tokens.push_back(pool.QueueAnonymousMethod([](TZuWorkerThread&) {}, i % 2 == 0, false));
      // The result is not checked: an item discarded by the stop is as acceptable as one that ran.
      for (auto& t : tokens) t->WaitForDone(10000);
    }
    finished = true;
  });
  bool done = qntest::WaitUntil([&] { return finished.load(); }, 120000);
  if (!done) {
    // Destroying a thread that is still joinable ends the program, and joining a stuck one would
    // never return.
    driver.detach();
    FAIL() << "the pool deadlocked";
  }
  driver.join();
}

}  // namespace
