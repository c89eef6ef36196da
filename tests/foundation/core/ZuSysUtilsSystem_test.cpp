/*
 * Checks the system helpers partly against the running machine and partly against replaceable
 * services: the window query, the execution state, the clipboard and the clock. Those services are
 * process-wide, so a test installs its fake, keeps the one it replaced and puts that back at the
 * end. Process choice is tested first on a made-up list, then on real child processes that may be
 * ended. The window query decides between them: a process is chosen only if it is known to show no
 * window.
 */
#include "ProcessInfo.h"
#include "SleepingChildren.h"
#include "ZuSysUtilsSystem.h"
#include "process/ExecutionState.h"
#include "clock/Clock.h"
#include "process/ProcessWindowQuery.h"
#include "shell/Clipboard.h"

#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

namespace {

using F = qn::TExecutionStateFlag;

// Says which processes show a window.
class TWindowsOf : public qn::IProcessWindowQuery {
public:
  explicit TWindowsOf(std::set<qint64> pids) : FPids(std::move(pids)) {}
  // A process outside the set gets a definite 0, which marks it as windowless; it is never
  // reported as unknown.
  int VisibleWindowCount(qint64 aPid) override { return FPids.count(aPid) ? 2 : 0; }
  int PostCloseToTopLevelWindows(qint64 aPid) override { return VisibleWindowCount(aPid); }

private:
  std::set<qint64> FPids;
};

// Installs the fake query for one scope. The destructor restores the previous one even when a
// failed ASSERT leaves the test early.
class TScopedWindowQuery {
public:
  explicit TScopedWindowQuery(std::set<qint64> pids)
      : FPrev(qn::SetProcessWindowQuery(std::make_shared<TWindowsOf>(std::move(pids)))) {}
  ~TScopedWindowQuery() { qn::SetProcessWindowQuery(FPrev); }

private:
  // Shared ownership keeps the replaced query alive until it is put back.
  std::shared_ptr<qn::IProcessWindowQuery> FPrev;
};

TEST(ZuSysUtilsSystem, TheSystemInfoTextHasItsThreeLines) {
  const QStringList lines = GetSystemInfoText().split("\r\n");
  // Must stop the test on failure, because the lines are indexed below.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], "OS: " + GetOsVersionText());
  EXPECT_FALSE(GetOsVersionText().isEmpty());
  EXPECT_EQ(lines[1], "Windows Account: " + GetWindowsUserName());
  EXPECT_FALSE(GetWindowsUserName().isEmpty());
  EXPECT_TRUE(lines[2].startsWith("PreferredUILanguages: "));
  EXPECT_FALSE(GetComputerNameText().isEmpty());
}

TEST(ZuSysUtilsSystem, KeepAwakeAsksForAwayModeAndFallsBackWithoutIt) {
  // Runs once with a service that accepts away mode and once with one that refuses it.
  for (bool awayMode : {true, false}) {
    auto recorded = std::make_shared<qn::TRecordedExecutionState>(awayMode);
    auto prev = qn::SetExecutionStateService(recorded);
    // Passing false places the stay-awake request; passing true reduces it to esContinuous alone,
    // which ends it.
    SetKeepAwake(false);
    const qn::TExecutionState wanted = F::esContinuous | F::esSystemRequired | F::esAwayModeRequired;
    const qn::TExecutionState fallback = F::esContinuous | F::esSystemRequired;
    EXPECT_EQ(recorded->Current(), awayMode ? wanted : fallback);
    // An accepted first request is the only one. A refused one is followed by a second without the
    // away mode flag, so two are recorded, and the full request still comes first.
    EXPECT_EQ(recorded->Requests().size(), awayMode ? 1u : 2u);
    EXPECT_EQ(recorded->Requests().front(), wanted);

    SetKeepAwake(true);
    EXPECT_EQ(recorded->Current(), qn::TExecutionState(F::esContinuous));
    qn::SetExecutionStateService(prev);
  }
}

TEST(ZuSysUtilsSystem, TheDeveloperMachineIsASettingComparedWithoutCase) {
  SetDeveloperMachineName(GetComputerNameText().toUpper());
  EXPECT_TRUE(IsDeveloperMachine());
  SetDeveloperMachineName(GetComputerNameText() + "x");
  EXPECT_FALSE(IsDeveloperMachine());
  // An empty setting matches no machine, and it leaves nothing behind for later tests.
  SetDeveloperMachineName({});
  EXPECT_FALSE(IsDeveloperMachine());
}

TEST(ZuSysUtilsSystem, OnlyMainlandSimplifiedChineseCounts) {
  EXPECT_TRUE(IsSimplifiedChineseLocale(QLocale("zh_CN")));
  EXPECT_FALSE(IsSimplifiedChineseLocale(QLocale("zh_TW")));
  // Singapore also writes simplified characters, but the check goes by mainland China and not by
  // script.
  EXPECT_FALSE(IsSimplifiedChineseLocale(QLocale("zh_SG")));
  EXPECT_FALSE(IsSimplifiedChineseLocale(QLocale("en_US")));
  // Compares the two functions with each other, so it holds whatever language the machine uses.
  EXPECT_EQ(IsSystemLangSimplifiedChinese(), IsSimplifiedChineseLocale(QLocale::system()));
}

// A made-up process list: which entry does the choosing step pick?
TEST(ZuSysUtilsSystem, ChoosingSkipsOwnForeignEndedAndWindowedProcesses) {
  const qint64 me = 100, uid = 1000;
  // By default an entry has no known path and is still running.
  auto snap = [](qint64 pid, QString exe, qint64 owner, QString path = {}, bool ended = false) {
    TProcessSnapshot s;
    s.ProcessID = pid;
    s.ExeFile = std::move(exe);
    s.OwnerUid = owner;
    s.ExePath = std::move(path);
    s.Ended = ended;
    return s;
  };
  // The order matters. Each entry before 500 matches the name and fails for one reason only, so
  // dropping any single check would return an earlier process id.
  TProcessCollection list;
  list.Add(snap(me, "word", uid));                       // the own process
  list.Add(snap(200, "word", 0));                        // somebody else's
  list.Add(snap(300, "word", uid, {}, true));            // ended already
  list.Add(snap(400, "word", uid));                      // shows a window
  list.Add(snap(500, "WORD", uid, "/opt/other/WORD"));   // the one
  list.Add(snap(600, "word", uid, "/opt/word/word"));
  // Only process 400 shows a window; the rest answer 0.
  TScopedWindowQuery windows({400});

  TProcessItem* found = FindWindowlessProcess(list, "Word", me, uid);
  // The name matches without case, and 500 wins over 600 because it comes first in the list.
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->ProcessID(), 500);
  // A full path is compared as a whole; an unknown path never matches it.
  found = FindWindowlessProcess(list, "/opt/word/word", me, uid);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->ProcessID(), 600);
  // The file name would fit, but no entry has this path, so nothing is found.
  EXPECT_EQ(FindWindowlessProcess(list, "/opt/none/word", me, uid), nullptr);
  EXPECT_EQ(FindWindowlessProcess(list, "excel", me, uid), nullptr);
}

// Without an answer for its processes the query cannot tell a hung program
// from a working one: nothing is chosen, so nothing is ended.
TEST(ZuSysUtilsSystem, AProcessTheQueryCannotSeeIsNeverChosen) {
  TSleepingChildren kids;
  ASSERT_GT(kids.Start(), 0);
  // The query in place by default has no answer for the child. The refusal below depends on this.
  EXPECT_EQ(qn::ProcessWindowQuery()->VisibleWindowCount(kids.Child(0).processId()), qn::kUnknownWindowCount);
  // The terminate flag is set, yet the call returns false and the child keeps running.
  EXPECT_FALSE(KillWindowlessProcessByExeName(kids.ExePath(), true));
  EXPECT_EQ(kids.Child(0).state(), QProcess::Running);
}

TEST(ZuSysUtilsSystem, KillingEndsOnlyTheFirstWindowlessChild) {
  TSleepingChildren kids;
  qint64 first = kids.Start(), second = kids.Start();
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  // The child started first need not have the lower id. Giving the window to the lower one makes
  // the walk meet it first and have to pass over it.
  qint64 windowed = std::min(first, second);  // the walk goes in process-id order
  // Turns the process id back into the child's index in start order.
  int windowedIndex = windowed == first ? 0 : 1;
  TScopedWindowQuery windows({windowed});

  // Without the terminate flag it only reports.
  EXPECT_TRUE(KillWindowlessProcessByExeName(kids.ExeName(), false));
  EXPECT_EQ(kids.Child(0).state(), QProcess::Running);
  EXPECT_EQ(kids.Child(1).state(), QProcess::Running);

  EXPECT_TRUE(KillWindowlessProcessByExeName(kids.ExeName().toUpper(), true));
  // With two children, 1 - index is the other one. Ending takes a moment, hence the wait of up to
  // ten seconds.
  ASSERT_TRUE(kids.Child(1 - windowedIndex).waitForFinished(10000));
  EXPECT_EQ(kids.Child(windowedIndex).state(), QProcess::Running);
  // The remaining child shows a window: nothing more to end.
  EXPECT_FALSE(KillWindowlessProcessByExeName(kids.ExeName(), true));
  EXPECT_FALSE(KillWindowlessProcessByExeName(kids.ExePath() + "-other", false));
}

TEST(ZuSysUtilsSystem, KillingByFullPathFindsTheChild) {
  TSleepingChildren kids;
  ASSERT_GT(kids.Start(), 0);
  // An empty set makes every process windowless, so the path alone decides.
  TScopedWindowQuery windows({});
  EXPECT_TRUE(KillWindowlessProcessByExeName(kids.ExePath(), true));
  ASSERT_TRUE(kids.Child(0).waitForFinished(10000));
}

// A clipboard that refuses the first writes.
class TBusyClipboard : public qn::IClipboard {
public:
  explicit TBusyClipboard(int refusals) : FRefusals(refusals) {}
  void SetText(const QString& aText) override {
    // The count rises before the test below, so with 2 refusals the third write is the first to
    // succeed.
    ++Tries;
    // The number alternates between 1 and 0, so that neighbouring failures carry different
    // messages.
    if (Tries <= FRefusals) throw EOSError(QString("held by another program (%1)").arg(Tries % 2));
    Text = aText;
  }
  int Tries = 0;
  QString Text;

private:
  int FRefusals;
};

TEST(ZuSysUtilsSystem, ClipboardWritesAreRetriedFiveTimes100MsApart) {
  // With the fake clock the waits between attempts are recorded and cost no real time.
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);

  // Two refusals mean two waits of 100 ms, then a successful third attempt.
  auto lateClipboard = std::make_shared<TBusyClipboard>(2);
  auto prev = qn::SetClipboard(lateClipboard);
  SetClipboardTextRetry("copied");
  EXPECT_EQ(lateClipboard->Text, "copied");
  EXPECT_EQ(clock->Sleeps(), (std::vector<qint64>{100, 100}));

  // More refusals than attempts, so every write fails and the last error reaches the caller.
  auto heldClipboard = std::make_shared<TBusyClipboard>(99);
  qn::SetClipboard(heldClipboard);
  try {
    SetClipboardTextRetry("lost");
    ADD_FAILURE() << "no exception";
  } catch (const EOSError& e) {
    // The earlier, differing failures lead the final message.
    EXPECT_EQ(e.Message(), "1: EOSError: held by another program (1); 2: EOSError: held by another program (0); "
                           "3: EOSError: held by another program (1); 4: EOSError: held by another program (0); "
                           "held by another program (1)");
  }
  // Four numbered failures lead the message and the fifth closes it, which makes five attempts.
  EXPECT_EQ(heldClipboard->Tries, 5);
  qn::SetClipboard(prev);
}

}  // namespace
