/*
 * Checks how TZuEventBus routes posted events to handlers: by exact event class, by context string
 * and by thread mode, and who frees the event and its copies. The tests register receivers that
 * log what they get, post events and compare the logs. On the default mode a handler has run by
 * the time Post returns, so those logs are read at once, while results from other threads are
 * awaited with qntest::WaitUntil. A live-instance counter shows whether the TPing copies and
 * originals are gone.
 */
#include "ZuEventBusUtils.h"
#include "ZuMainThreadCallU.h"
#include "crash/CrashReporter.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <thread>

namespace {

// Counts live instances, so tests see which copies and originals were freed.
std::atomic<int> gLiveEvents{0};

class TPing : public TZuEventCopyable<TPing> {
public:
  explicit TPing(int value = 0) : Value(value) { ++gLiveEvents; }
  // Copies count as well, so a clone that the bus makes and forgets to free leaves gLiveEvents
  // above its starting value.
  TPing(const TPing& o) : TZuEventCopyable<TPing>(o), Value(o.Value) { ++gLiveEvents; }
  ~TPing() override { --gLiveEvents; }
  int Value;
};

// Is a TPing by inheritance, which makes it the probe for exact matching: a bus that matched by
// base class would hand it to TPing subscribers too. The inherited constructors let TPingChild(2)
// set Value.
class TPingChild : public TZuEventCopyable<TPingChild, TPing> {
public:
  using TZuEventCopyable<TPingChild, TPing>::TZuEventCopyable;
};

// Clone() hands back nothing: the copy cannot be made.
class TUncopyable : public TZuEvent {
public:
  TZuEvent* Clone() const override { return nullptr; }
};

struct TReceiver {
  // The four vectors grow together, so entries at one index describe the same delivery. There is
  // no lock: read them only once the handler is known to have finished.
  std::vector<int> Values;
  // Addresses for comparison only. The bus frees its copies after delivery, so these pointers must
  // not be dereferenced later.
  std::vector<const TZuEvent*> Seen;
  std::vector<bool> OnMainThread;
  std::vector<Qt::HANDLE> Threads;
  void OnPing(TPing& e) {
    Values.push_back(e.Value);
    Seen.push_back(&e);
    OnMainThread.push_back(qn::IsMainThread());
    Threads.push_back(QThread::currentThreadId());
  }
};

class TObjectReceiver : public QObject {
public:
  int Count = 0;
  void OnPing(TPing&) { ++Count; }
};

}  // namespace

TEST(ZuEventBus, DeliversOnlyToSubscribersOfTheExactClass) {
  TZuEventBus bus;
  TReceiver parent, child;
  bus.RegisterSubscriber(&parent, &TReceiver::OnPing);
  // Here the subscriber pointer is only the key of the registration; the function object does the
  // work and writes to child itself.
  bus.RegisterSubscriber<TPingChild>(&child, std::function<void(TPingChild&)>(
                                                 [&](TPingChild& e) { child.Values.push_back(e.Value); }));
  bus.Post(new TPing(1));
  bus.Post(new TPingChild(2));
  EXPECT_EQ(parent.Values, std::vector<int>({1}));
  EXPECT_EQ(child.Values, std::vector<int>({2}));
}

TEST(ZuEventBus, ContextFilterSplitsTheSubscribers) {
  TZuEventBus bus;
  TReceiver any, a, b;
  bus.RegisterSubscriber(&any, &TReceiver::OnPing);
  bus.RegisterSubscriber(&a, &TReceiver::OnPing, TThreadMode::Posting, QStringLiteral("A"));
  bus.RegisterSubscriber(&b, &TReceiver::OnPing, TThreadMode::Posting, QStringLiteral("B"));

  bus.Post(new TPing(1), QStringLiteral("A"));
  bus.Post(new TPing(2));  // no context: every subscriber of the class
  bus.Post(new TPing(3), QStringLiteral("C"));

  // A subscriber without a context misses events posted with one, so any sees only 2. Subscriber a
  // gets 1 by its context and 2 because that post has none, and 3 finds nobody registered for "C".
  EXPECT_EQ(any.Values, std::vector<int>({2}));
  EXPECT_EQ(a.Values, std::vector<int>({1, 2}));
  EXPECT_EQ(b.Values, std::vector<int>({2}));
}

TEST(ZuEventBus, EverySubscriberGetsACopyOfItsOwn) {
  TZuEventBus bus;
  TReceiver r1, r2;
  bus.RegisterSubscriber(&r1, &TReceiver::OnPing);
  bus.RegisterSubscriber(&r2, &TReceiver::OnPing);
  TPing original(7);
  // The last argument leaves ownership with the caller. It has to be false here, since original
  // lives on the stack and must not be deleted.
  bus.Post(&original, {}, false);
  ASSERT_EQ(r1.Seen.size(), 1u);
  ASSERT_EQ(r2.Seen.size(), 1u);
  EXPECT_NE(r1.Seen[0], &original);
  EXPECT_NE(r2.Seen[0], &original);
  EXPECT_NE(r1.Seen[0], r2.Seen[0]);
  EXPECT_EQ(r1.Values, std::vector<int>({7}));
}

TEST(ZuEventBus, OwnerFlagDecidesWhoFreesThePostedEvent) {
  TZuEventBus bus;
  TReceiver r;
  bus.RegisterSubscriber(&r, &TReceiver::OnPing);
  // The checks compare with this starting count, not with zero, so they hold even if other events
  // are alive.
  const int before = gLiveEvents;

  bus.Post(new TPing(1));  // owner flag set: the bus frees it and the copy
  EXPECT_EQ(gLiveEvents, before);

  auto* kept = new TPing(2);
  bus.Post(kept, {}, false);  // the caller keeps it
  // One more than before is the kept original alone: the copy made for r is already gone when Post
  // returns.
  EXPECT_EQ(gLiveEvents, before + 1);
  EXPECT_EQ(kept->Value, 2);
  delete kept;
  EXPECT_EQ(gLiveEvents, before);
}

TEST(ZuEventBus, AFailingCopyRaisesFreesTheEventAndDeliversNothing) {
  TZuEventBus bus;
  int calls = 0;
  TReceiver r;
  bus.RegisterSubscriber<TUncopyable>(&r, std::function<void(TUncopyable&)>([&](TUncopyable&) { ++calls; }));
  // The null from Clone() surfaces as EInvalidCast in the posting code, and no handler is called
  // with a reference to nothing.
  EXPECT_THROW(bus.Post(new TUncopyable), EInvalidCast);
  EXPECT_EQ(calls, 0);
}

TEST(ZuEventBus, AHandlerThatRaisesDoesNotHideTheEventFromTheOthers) {
  TZuEventBus bus;
  TReceiver thrower, after;
  bus.RegisterSubscriber<TPing>(&thrower, std::function<void(TPing&)>([](TPing&) {
                                  throw EAbort(QStringLiteral("handler failed"));
                                }));
  bus.RegisterSubscriber(&after, &TReceiver::OnPing);
  // The exception still reaches the poster, but only after the later subscriber was served: after
  // holds 5 although thrower was registered first.
  EXPECT_THROW(bus.Post(new TPing(5)), EAbort);
  EXPECT_EQ(after.Values, std::vector<int>({5}));
}

TEST(ZuEventBus, UnregisterStopsDeliveryAndAHandlerMayUnregisterItself) {
  TZuEventBus bus;
  TReceiver r;
  bus.RegisterSubscriber<TPing>(&r, std::function<void(TPing&)>([&](TPing& e) {
                                  r.Values.push_back(e.Value);
                                  // Runs inside a delivery on the posting thread. Unregister waits
                                  // for handlers running elsewhere, but it must not wait for the
                                  // one that calls it, or this line would hang.
                                  bus.Unregister(&r);
                                }));
  EXPECT_TRUE(bus.IsRegistered(&r));
  bus.Post(new TPing(1));
  EXPECT_FALSE(bus.IsRegistered(&r));
  bus.Post(new TPing(2));
  EXPECT_EQ(r.Values, std::vector<int>({1}));
}

TEST(ZuEventBus, ADestroyedQObjectSubscriberIsSkipped) {
  TZuEventBus bus;
  auto* r = new TObjectReceiver;
  bus.RegisterSubscriber(r, &TObjectReceiver::OnPing);
  bus.Post(new TPing);
  EXPECT_EQ(r->Count, 1);
  // Deleted without Unregister, so the bus itself has to notice that the QObject is gone;
  // otherwise the next Post would call into freed memory.
  delete r;
  EXPECT_NO_THROW(bus.Post(new TPing));
}

TEST(ZuEventBus, AnUnknownThreadModeIsRefused) {
  TZuEventBus bus;
  TReceiver r;
  try {
    bus.RegisterSubscriber(&r, &TReceiver::OnPing, static_cast<TThreadMode>(42));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Unknown thread mode"));
  }
  // A refused registration leaves no entry behind.
  EXPECT_FALSE(bus.IsRegistered(&r));
}

TEST(ZuEventBus, MainModeFromAWorkerIsDeliveredOnTheMainThread) {
  TZuEventBus bus;
  TReceiver main, posting;
  bus.RegisterSubscriber(&main, &TReceiver::OnPing, TThreadMode::Main);
  bus.RegisterSubscriber(&posting, &TReceiver::OnPing, TThreadMode::Posting);

  Qt::HANDLE workerId = nullptr;
  std::atomic<bool> posted{false};
  std::thread worker([&] {
    workerId = QThread::currentThreadId();
    bus.Post(new TPing(9));
    posted = true;
  });
  // The worker does not wait for the main thread.
  const bool workerDone = qntest::WaitUntil([&] { return posted.load(); });
  worker.join();  // before any assertion: a joinable thread left behind aborts the program
  ASSERT_TRUE(workerDone);
  // The Posting handler ran inside Post on the worker, and join makes its writes visible here.
  ASSERT_EQ(posting.Values, std::vector<int>({9}));
  EXPECT_EQ(posting.Threads[0], workerId);
  // The Main handler writes main.Values on this same thread, so polling it needs no lock.
  ASSERT_TRUE(qntest::WaitUntil([&] { return main.Values.size() == 1; }));
  EXPECT_TRUE(main.OnMainThread[0]);

  // Posted on the main thread, it runs at once.
  bus.Post(new TPing(10));
  EXPECT_EQ(main.Values.size(), 2u);
}

TEST(ZuEventBus, AsyncAndBackgroundModesPickTheirThreads) {
  TZuEventBus bus;
  // Guards runs, which the handlers fill from other threads while this thread polls its size.
  std::mutex m;
  std::vector<std::pair<QString, Qt::HANDLE>> runs;
  auto record = [&](const QString& who) {
    // Takes who by value, because the handler runs after record has returned and a reference to
    // its parameter would dangle.
    return std::function<void(TPing&)>([&, who](TPing&) {
      std::lock_guard<std::mutex> g(m);
      runs.emplace_back(who, QThread::currentThreadId());
    });
  };
  TReceiver a, b;
  bus.RegisterSubscriber<TPing>(&a, record(QStringLiteral("async")), TThreadMode::Async);
  bus.RegisterSubscriber<TPing>(&b, record(QStringLiteral("background")), TThreadMode::Background);

  const Qt::HANDLE mainId = QThread::currentThreadId();
  bus.Post(new TPing);  // from the main thread: both on other threads
  ASSERT_TRUE(qntest::WaitUntil([&] {
    std::lock_guard<std::mutex> g(m);
    return runs.size() == 2;
  }));
  for (const auto& r : runs) EXPECT_NE(r.second, mainId) << r.first.toStdString();

  // Needs no lock: both handlers of the first post have recorded, and nothing else is posted yet.
  // Clearing makes the next wait count from zero.
  runs.clear();
  Qt::HANDLE workerId = nullptr;
  std::thread worker([&] {
    workerId = QThread::currentThreadId();
    bus.Post(new TPing);
  });
  // Joining first ensures that workerId is written before the checks below read it.
  worker.join();
  ASSERT_TRUE(qntest::WaitUntil([&] {
    std::lock_guard<std::mutex> g(m);
    return runs.size() == 2;
  }));
  for (const auto& r : runs) {
    if (r.first == QStringLiteral("background"))
      EXPECT_EQ(r.second, workerId);  // posted off the main thread: at once
    else
      EXPECT_NE(r.second, workerId);
  }
}

TEST(ZuEventBus, UnregisterWaitsForAHandlerRunningElsewhere) {
  TZuEventBus bus;
  TReceiver r;
  // These flags order three threads: the handler sets entered and spins, this thread sets
  // unregistering, and the releaser then sets release so that the handler can end.
  std::atomic<bool> entered{false}, unregistering{false}, release{false}, finished{false};
  bus.RegisterSubscriber<TPing>(&r, std::function<void(TPing&)>([&](TPing&) {
                                  entered = true;
                                  while (!release) QThread::yieldCurrentThread();
                                  finished = true;
                                }),
                                TThreadMode::Async);
  bus.Post(new TPing);
  ASSERT_TRUE(qntest::WaitUntil([&] { return entered.load(); }));
  std::thread releaser([&] {
    while (!unregistering) QThread::yieldCurrentThread();
    release = true;
  });
  // Must come before Unregister. That call blocks until the handler ends, the handler waits for
  // release, and the releaser waits for this flag, so the other order would deadlock.
  unregistering = true;
  bus.Unregister(&r);
  // Set by the handler's last line. Unregister may not return earlier, since the handler uses
  // locals of this test by reference.
  EXPECT_TRUE(finished);
  releaser.join();
}

TEST(ZuEventBus, AnAsyncHandlerThatRaisesGoesToTheCrashReporter) {
  std::atomic<int> reports{0};
  // The crash handler is shared by the whole program and this one refers to a local counter, so
  // the previous one is put back at the end, after the inner block has destroyed the bus.
  auto previous = qn::SetCrashHandler([&](const qn::TCrashReport&) { ++reports; });
  {
    TZuEventBus bus;
    TReceiver r;
    bus.RegisterSubscriber<TPing>(&r, std::function<void(TPing&)>([](TPing&) {
                                    throw EAbort(QStringLiteral("boom"));
                                  }),
                                  TThreadMode::Async);
    // The handler raises on another thread, so the poster sees nothing; the failure shows up only
    // as a report, which has to be waited for.
    EXPECT_NO_THROW(bus.Post(new TPing));
    EXPECT_TRUE(qntest::WaitUntil([&] { return reports == 1; }));
  }
  qn::SetCrashHandler(previous);
}
