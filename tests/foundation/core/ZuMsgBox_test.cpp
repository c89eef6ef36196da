/*
 * Checks the message box functions without showing a window: a scripted presenter takes the place
 * of the real one, hands out prepared answers and records each request. A test queues an answer,
 * calls the function, then compares the returned id and the recorded options. The presenter is
 * process-wide, so the fixture puts the former one back. Other tests cover the call from a worker
 * thread, the answers given when there is no presenter, and the reading of button sets from the
 * option bits.
 */
#include "ZuMsgBoxU.h"
#include "ZuScriptedMsgBoxPresenterU.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <thread>

namespace {

// FScript is shared with the message box code, so a test can go on scripting and reading it while
// it is installed.
class ZuMsgBox : public ::testing::Test {
protected:
  void SetUp() override {
    FScript = std::make_shared<TScriptedMsgBoxPresenter>();
    FPrevious = SetMsgBoxPresenter(FScript);
  }
  void TearDown() override { SetMsgBoxPresenter(FPrevious); }
  std::shared_ptr<TScriptedMsgBoxPresenter> FScript;
  std::shared_ptr<IMsgBoxPresenter> FPrevious;
};

}  // namespace

TEST_F(ZuMsgBox, AskedFromAWorkerItShowsOnTheMainThreadAndReturnsTheId) {
  FScript->Answer({IDNO});
  // Starts at -1, since 0 is a real result: it means that the box was not shown.
  std::atomic<int> answer{-1};
  std::thread worker([&] { answer = MsgBox(QStringLiteral("Go on?"), QStringLiteral("Q"), true, MB_YESNO); });
  // The worker waits for the main thread, which must keep pumping events.
  const bool workerDone = qntest::WaitUntil([&] { return answer.load() != -1; });
  worker.join();  // before any assertion: a joinable thread left behind aborts the program
  ASSERT_TRUE(workerDone);
  EXPECT_EQ(answer, IDNO);
  ASSERT_EQ(FScript->ShownCount(), 1);
  EXPECT_TRUE(FScript->Shown()[0].OnMainThread);
  EXPECT_EQ(FScript->Shown()[0].Request.Options, MB_YESNO);
}

TEST_F(ZuMsgBox, NotShownGivesZeroAndAsksNobody) {
  EXPECT_EQ(MsgBox(QStringLiteral("x"), QStringLiteral("c"), false, MB_OK), 0);
  MsgBoxErr(QStringLiteral("x"), QStringLiteral("c"), false);
  EXPECT_EQ(FScript->ShownCount(), 0);
}

TEST_F(ZuMsgBox, EmptyCaptionBecomesTheApplicationName) {
  QCoreApplication::setApplicationName(QStringLiteral("Quillnest"));
  MsgBox(QStringLiteral("hello"));
  ASSERT_EQ(FScript->ShownCount(), 1);
  EXPECT_EQ(FScript->Shown()[0].Request.Caption, QStringLiteral("Quillnest"));
}

TEST_F(ZuMsgBox, RoutinesPassTheirOptionsAndReadTheAnswer) {
  // The expected options are plain numbers, so a changed flag constant shows up here as well.
  struct TCase {
    const char* Name;
    std::function<bool()> Ask;
    int Answer;
    int ExpectedOptions;
    bool Expected;
  };
  const std::vector<TCase> cases = {
      {"Yes/No answered Yes", [] { return ConfirmYesNo(QStringLiteral("m")); }, IDYES, 36, true},
      {"Yes/No answered No", [] { return ConfirmYesNo(QStringLiteral("m")); }, IDNO, 36, false},
      {"OK/Cancel answered OK", [] { return ConfirmOkCancel(QStringLiteral("m")); }, IDOK, 49, true},
      {"OK/Cancel closed with Esc", [] { return ConfirmOkCancel(QStringLiteral("m")); }, IDCANCEL, 49, false},
      {"error box", [] { MsgBoxErr(QStringLiteral("m")); return true; }, IDOK, 16, true},
  };
  for (const auto& c : cases) {
    FScript->Answer({c.Answer});
    // The script keeps its record from one case to the next, so each case checks for exactly one
    // box more than before.
    const int before = FScript->ShownCount();
    EXPECT_EQ(c.Ask(), c.Expected) << c.Name;
    ASSERT_EQ(FScript->ShownCount(), before + 1) << c.Name;
    EXPECT_EQ(FScript->Shown().last().Request.Options, c.ExpectedOptions) << c.Name;
  }
}

TEST_F(ZuMsgBox, WithoutAUserTheAnswerCommitsToNothing) {
  SetMsgBoxPresenter(nullptr);  // the non-interactive default
  EXPECT_EQ(MsgBox(QStringLiteral("m"), {}, true, MB_OK), IDOK);
  // With nobody to ask, the choice is Cancel where there is one, else No or Abort; OK is given
  // only when it is the sole button.
  EXPECT_EQ(MsgBox(QStringLiteral("m"), {}, true, MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(MsgBox(QStringLiteral("m"), {}, true, MB_YESNOCANCEL), IDCANCEL);
  EXPECT_EQ(MsgBox(QStringLiteral("m"), {}, true, MB_YESNO), IDNO);
  EXPECT_EQ(MsgBox(QStringLiteral("m"), {}, true, MB_ABORTRETRYIGNORE), IDABORT);
  EXPECT_FALSE(ConfirmYesNo(QStringLiteral("Delete everything?")));
}

// A suite name of its own, as GoogleTest does not allow TEST and TEST_F to share one.
TEST(ZuMsgBoxButtons, ButtonSetsAndDefaults) {
  EXPECT_EQ(MsgBoxButtons(MB_OK), QList<int>({IDOK}));
  // The icon bits must not disturb the reading of the button set.
  EXPECT_EQ(MsgBoxButtons(MB_YESNOCANCEL | MB_ICONQUESTION), QList<int>({IDYES, IDNO, IDCANCEL}));
  EXPECT_EQ(MsgBoxButtons(MB_CANCELTRYCONTINUE), QList<int>({IDCANCEL, IDTRYAGAIN, IDCONTINUE}));
  EXPECT_EQ(MsgBoxDefaultButton(MB_YESNO), IDYES);
  EXPECT_EQ(MsgBoxDefaultButton(MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(MsgBoxDefaultButton(MB_YESNO | MB_DEFBUTTON4), IDYES);  // past the last: the first
}
