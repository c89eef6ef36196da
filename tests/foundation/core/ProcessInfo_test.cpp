#include "ProcessInfo.h"
#include "clock/TimerService.h"
#include "SleepingChildren.h"
#include "ZuSysUtilsSystem.h"
#include "process/ProcessWindowQuery.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

// Answers for the children: every child asked to close ends (as a window
// closed by its user would end its program).
class TClosableWindows : public qn::IProcessWindowQuery {
public:
  int VisibleWindowCount(qint64) override { return 1; }
  // SIGTERM takes the place of the close message, and the returned 1 says that one window was
  // asked.
  int PostCloseToTopLevelWindows(qint64 aPid) override {
    ::kill(pid_t(aPid), SIGTERM);
    return 1;
  }
};

class TScopedWindowQuery {
public:
  explicit TScopedWindowQuery(std::shared_ptr<qn::IProcessWindowQuery> q) : FPrev(qn::SetProcessWindowQuery(std::move(q))) {}
  ~TScopedWindowQuery() { qn::SetProcessWindowQuery(FPrev); }

private:
  std::shared_ptr<qn::IProcessWindowQuery> FPrev;
};

TEST(ProcessInfo, TheOwnProcessIsListedWithItsFigures) {
  TOsProcessInfo info;
  TProcessItem* own = info.RunningProcesses().FindByID(getpid());
  ASSERT_NE(own, nullptr);
  // The canonical path has symbolic links resolved, as has the path the system reports for a
  // running program; comparing with the plain path would fail when the tests are started through a
  // link.
  const QString exePath = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  const QString exeName = QFileInfo(exePath).fileName();
  EXPECT_EQ(own->ExeFile(), exeName);
  EXPECT_EQ(own->ToString(), exeName);
  EXPECT_EQ(own->ParentProcessID(), getppid());
  EXPECT_EQ(own->FullPath(), exePath);
  EXPECT_EQ(own->Is64Bits(), sizeof(void*) == 8);
  EXPECT_TRUE(own->IsAccessible());
  // A uid may have no account name, as in some containers. The expected text is then empty,
  // without the computer name or the backslash.
  const QString account = UserNameOfUid(geteuid());
  EXPECT_EQ(own->UserName(), account.isEmpty() ? QString() : GetComputerNameText() + "\\" + account);
  EXPECT_EQ(info.CurrentProcess().ProcessID(), getpid());
  EXPECT_EQ(info.CurrentProcess().ExeFile(), exeName);

  TProcessMemoryCounters mem = own->MemoryInfo();
  EXPECT_GT(mem.WorkingSetSize, 0u);
  EXPECT_GE(mem.PeakWorkingSetSize, mem.WorkingSetSize);
  EXPECT_GT(mem.PageFaultCount, 0u);
  // Dates count in days, so 1.0 / 86400 is one second of tolerance for a start time that comes out
  // slightly late, and 1.0 is a whole day back.
  TDateTime started = own->Times(0);
  EXPECT_LE(started, Now() + 1.0 / 86400);
  EXPECT_GT(started, Now() - 1.0);
  EXPECT_GE(own->Times(2), 0.0);
  EXPECT_EQ(own->Times(3), 0.0);

  // The upper-case spelling shows that modules are found whatever the case of the name.
  const TModuleItem* exe = own->Modules().FindByName(exeName.toUpper());
  ASSERT_NE(exe, nullptr);
  EXPECT_EQ(exe->ModulePath, exePath);
  EXPECT_EQ(exe->ProcessID, getpid());
  EXPECT_GT(exe->BaseSize, 0u);
  EXPECT_EQ(own->Modules().FindByHandle(exe->Handle), exe);
  EXPECT_NE(own->Modules().FindByName("libc.so.6"), nullptr);

  EXPECT_GE(own->Threads().Count(), 1);
  // On Linux the main thread's id equals the process id, so the pid must turn up among the
  // threads.
  ASSERT_NE(own->Threads().FindByID(getpid()), nullptr);
  EXPECT_EQ(own->Threads().FindByID(getpid())->OwnerProcessID(), getpid());
}

TEST(ProcessInfo, ChildProcessesAreFoundByNameAndCanBeTerminated) {
  TSleepingChildren kids;
  qint64 pid = kids.Start();
  ASSERT_GT(pid, 0);
  TProcessCollection list;
  list.Refresh();
  // The random name makes this lookup unambiguous: the item terminated below can only be the child
  // started here.
  TProcessItem* child = list.FindByName(kids.ExeName().toUpper());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->ProcessID(), pid);
  EXPECT_EQ(child->ParentProcessID(), getpid());
  EXPECT_EQ(child->ThreadsCount(), 1);
  EXPECT_EQ(child->KnownExePath(), QFileInfo(kids.ExePath()).canonicalFilePath());
  // Once its start-up is over the child sleeps and uses no CPU time.
  EXPECT_TRUE(qntest::WaitUntil([&] { return child->CpuUsage() == 0; }));
  EXPECT_GT(list.LastUpdate(), 0.0);

  EXPECT_TRUE(child->TerminateProcess());
  // Waiting also reaps the child. Until then an ended process remains as a zombie that still holds
  // its pid, and the checks below could still find it.
  ASSERT_TRUE(kids.Child(0).waitForFinished(10000));
  // QProcess reports an end by signal as CrashExit, so this tells a termination from sleep
  // finishing by itself.
  EXPECT_EQ(kids.Child(0).exitStatus(), QProcess::CrashExit);
  // Reaped and gone: nothing to end, nothing to read.
  EXPECT_FALSE(child->TerminateProcess());
  EXPECT_THROW(child->FullPath(), EOSError);
  EXPECT_FALSE(child->IsAccessible());
  // For a process that is gone this still answers true, while the user name, memory and times come
  // back empty or zero.
  EXPECT_TRUE(child->Is64Bits());
  EXPECT_EQ(child->CpuUsage(), 0);
  EXPECT_TRUE(child->UserName().isEmpty());
  EXPECT_EQ(child->MemoryInfo().WorkingSetSize, 0u);
  EXPECT_EQ(child->Times(0), 0.0);
}

TEST(ProcessInfo, CloseProcessAsksTheWindowsAndWaitsForTheEnd) {
  TSleepingChildren kids;
  qint64 pid = kids.Start();
  TProcessCollection list;
  list.Refresh();
  TProcessItem* child = list.FindByID(pid);
  ASSERT_NE(child, nullptr);
  // Without windows nothing can be asked to close.
  EXPECT_FALSE(child->CloseProcess());
  EXPECT_EQ(kids.Child(0).state(), QProcess::Running);

  // From here on the same call finds a window to close, so the only difference from the refused
  // attempt above is the installed query.
  TScopedWindowQuery windows(std::make_shared<TClosableWindows>());
  EXPECT_TRUE(child->CloseProcess());
  ASSERT_TRUE(kids.Child(0).waitForFinished(10000));
}

TEST(ProcessInfo, ThreadsOfOtherProcessesCannotBeHeldOrEnded) {
  TSleepingChildren kids;
  qint64 pid = kids.Start();
  TThreadCollection threads(pid);
  // The sleep program runs a single thread, so item 0 is the main thread and its id is the pid.
  ASSERT_EQ(threads.Count(), 1);
  TThreadItem& t = threads.Items(0);
  EXPECT_EQ(t.ThreadID(), pid);
  EXPECT_EQ(t.ToString(), QString::number(pid));
  EXPECT_THROW(t.SuspendThread(), EOSError);
  EXPECT_FALSE(t.TerminateThread());
  EXPECT_TRUE(t.SetBasePriority(t.BasePriority() + 1));  // lowering is always allowed
}

TEST(ProcessInfo, TheListRefreshesOnDemandOnTimerAndCanBeCancelled) {
  qn::TScopedManualTimers timers;
  TOsProcessInfo info;
  EXPECT_FALSE(info.Active());
  EXPECT_EQ(info.UpdateInterval(), 1000);
  int after = 0;
  bool cancel = true;
  // The handler reads cancel by reference at each refresh, so changing the variable further down
  // lets later refreshes through.
  info.OnBeforeUpdateList = [&](TOsProcessInfo&, bool& c) { c = cancel; };
  info.OnAfterUpdateList = [&](TOsProcessInfo&) { ++after; };
  info.UpdateList();
  EXPECT_EQ(after, 0);
  EXPECT_EQ(info.RunningProcesses().Count(), 0);  // refresh asked, and cancelled

  cancel = false;
  info.SetActive(true);
  EXPECT_EQ(after, 1);  // at once
  EXPECT_GT(info.RunningProcesses().Count(), 0);
  // The refresh made on activation counts as 1; ticks at 1000 and 2000 make it 3, and the one at
  // 3000 is still a millisecond away.
  timers.Advance(2999);
  EXPECT_EQ(after, 3);
  // The new interval counts from the present 2999, so an advance of 250 brings ticks at 3099 and
  // 3199 and raises the count from 3 to 5.
  info.SetUpdateInterval(100);  // takes effect from now
  timers.Advance(250);
  EXPECT_EQ(after, 5);
  info.SetActive(false);
  EXPECT_FALSE(info.Active());
  timers.Advance(1000);
  EXPECT_EQ(after, 5);
}

TEST(ProcessInfo, ABusyProcessShowsCpuUsage) {
  std::atomic<bool> stop{false};
  // Burns processor time inside this process, so that its own usage has to rise above zero.
  std::thread spinner([&] {
    while (!stop) {
    }
  });
  TProcessCollection list;
  list.Refresh();
  TProcessItem* own = list.FindByID(getpid());
  // The result is kept rather than asserted here, because the thread must be stopped and joined
  // first. A null item skips the wait and is reported below.
  const bool busySeen = own && qntest::WaitUntil([&] { return own->CpuUsage() > 0; });
  stop = true;
  spinner.join();  // before any assertion: a joinable thread left behind aborts the program
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(busySeen);
}

TEST(ProcessInfo, CpuShareIsTheUsedTimeOverTheSampleAndAllProcessors) {
  // Five ticks at 100 per second are 50 ms of work: all of a 50 ms sample on one processor, or
  // 12.5 percent over eight, rounded to 13. One tick on four processors is 20 / 4 = 5. Negative
  // ticks and a processor count of zero give 0.
  struct TCase { qint64 Ticks, TicksPerSecond; int ElapsedMs, Processors, Expected; };
  const TCase cases[] = {
      {5, 100, 50, 1, 100}, {5, 100, 50, 8, 13}, {1, 100, 50, 4, 5},
      {0, 100, 50, 1, 0},   {-2, 100, 50, 1, 0}, {5, 100, 50, 0, 0},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(CpuPercent(c.Ticks, c.TicksPerSecond, c.ElapsedMs, c.Processors), c.Expected)
        << c.Ticks << " ticks on " << c.Processors;
}

}  // namespace
