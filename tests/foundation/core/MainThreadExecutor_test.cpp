#include "MainThreadSyncU.h"
#include "SysUtilsU.h"
#include "ZuFixDllThreadSynchronizeNotWorkIssue.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

Qt::HANDLE MainId() { return QThread::currentThreadId(); }

TEST(MainThreadSync, SynchronizeRunsOnTheMainThreadAndWaits) {
  Qt::HANDLE ranOn = nullptr;
  std::atomic<bool> returned{false};
  bool ranBeforeReturn = false;
  std::thread worker([&] {
    TMainThreadSync::Synchronize([&] { ranOn = QThread::currentThreadId(); });
    ranBeforeReturn = ranOn != nullptr;
    returned = true;
  });
  const bool workerDone = qntest::WaitUntil([&] { return returned.load(); });
  worker.join();  // before any assertion: a joinable thread left behind aborts the program
  ASSERT_TRUE(workerDone);
  EXPECT_EQ(ranOn, MainId());
  EXPECT_TRUE(ranBeforeReturn);
}

TEST(MainThreadSync, ASynchronizedExceptionIsRaisedAgainInTheWorker) {
  std::atomic<bool> done{false};
  QString caught;
  std::thread worker([&] {
    try {
      TMainThreadSync::Synchronize([] { throw EConvertError("on main"); });
    } catch (const EConvertError& e) {
      caught = e.Message();
    }
    done = true;
  });
  const bool workerDone = qntest::WaitUntil([&] { return done.load(); });
  worker.join();  // before any assertion: a joinable thread left behind aborts the program
  ASSERT_TRUE(workerDone);
  EXPECT_EQ(caught, "on main");
}

TEST(MainThreadSync, QueuedCallsRunInOrderAndAFreedOwnerDropsItsCall) {
  auto* owner = new QObject;
  QStringList ran;
  std::thread worker([&] {
    TMainThreadSync::Queue([&] { ran << "1"; });
    TMainThreadSync::Queue([&] { ran << "owned"; }, owner);
    TMainThreadSync::Queue([&] { ran << "2"; });
  });
  worker.join();
  delete owner;  // before the main thread got round to the calls
  ASSERT_TRUE(qntest::WaitUntil([&] { return ran.size() == 2; }));
  EXPECT_EQ(ran, QStringList({"1", "2"}));
}

TEST(MainThreadSync, QueueOnTheMainThreadRunsAtOnceAndForceQueueDefers) {
  bool direct = false, deferred = false;
  TMainThreadSync::Queue([&] { direct = true; });
  EXPECT_TRUE(direct);
  TMainThreadSync::ForceQueue([&] { deferred = true; });
  EXPECT_FALSE(deferred);
  ASSERT_TRUE(qntest::WaitUntil([&] { return deferred; }));
}

TEST(MainThreadExecutor, FreeingItRestoresTheHookInstalledBefore) {
  std::atomic<int> earlierHookCalls{0};
  TWakeMainThreadHook original =
      TMainThreadSync::SetWakeMainThread([&] { ++earlierHookCalls; });

  auto executor = std::make_unique<TDLLCheckSynchronizeExecutor>();
  bool viaExecutor = false;
  std::thread([&] { TMainThreadSync::Queue([&] { viaExecutor = true; }); }).join();
  ASSERT_TRUE(qntest::WaitUntil([&] { return viaExecutor; }));
  EXPECT_EQ(earlierHookCalls, 0);

  executor.reset();
  bool viaEarlierHook = false;
  std::thread([&] { TMainThreadSync::Queue([&] { viaEarlierHook = true; }); }).join();
  EXPECT_EQ(earlierHookCalls, 1);
  // The earlier hook only counted; the call waits for somebody to check.
  EXPECT_FALSE(viaEarlierHook);
  EXPECT_TRUE(TMainThreadSync::CheckSynchronize());
  EXPECT_TRUE(viaEarlierHook);

  TMainThreadSync::SetWakeMainThread(std::move(original));
}

TEST(MainThreadExecutor, CallsQueuedBeforeItExistedRunOnceItIsCreated) {
  TWakeMainThreadHook original = TMainThreadSync::SetWakeMainThread(nullptr);
  bool ran = false;
  std::thread([&] { TMainThreadSync::Queue([&] { ran = true; }); }).join();
  {
    TDLLCheckSynchronizeExecutor executor;
    ASSERT_TRUE(qntest::WaitUntil([&] { return ran; }));
  }
  TMainThreadSync::SetWakeMainThread(std::move(original));
}

TEST(MainThreadSync, WaitingOnTheMainThreadServesASynchronizingWorker) {
  // No event loop runs here: only the serving wait can let the worker on.
  TEvent finished;
  std::thread worker([&] {
    TMainThreadSync::Synchronize([] {});
    finished.SetEvent();
  });
  EXPECT_EQ(TMainThreadSync::WaitForServing(finished, 10000), TWaitResult::wrSignaled);
  worker.join();
}

// A program that starts the foundation and leaves without Shutdown (a tool,
// a crashed host's last exit call) must not crash in the static destructors.
TEST(FoundationLifetime, ExitWithoutShutdownIsClean) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
