/*
 * Tests the wait window that TWait::Run shows on the main thread while the given work runs on a
 * worker thread. The work changes text, caption and bar through its TWait; the tests read the
 * widgets back inside SyncWithMainThread, store what they saw in captured locals and check those
 * after Run has returned. Message boxes and crash reports are caught by replacing the presenter or
 * the crash handler, which is put back afterwards.
 */
#include "SysUtilsU.h"
#include "UiTestHelpers.h"
#include "ZuActivityIndicatorU.h"
#include "ZuMainThreadCallU.h"
#include "ZuScriptedMsgBoxPresenterU.h"
#include "ZuWaitFormU.h"
#include "crash/CrashReporter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

// The bar's state as the main thread has it, asked from the worker.
struct TBarState {
  // The -1 defaults lie outside the bar's range, so a state that was not read cannot pass for a
  // real one.
  bool Shown = false;
  int Value = -1;
  int Maximum = -1;
};

TBarState barOf(TWait& wait) {
  TBarState s;
  // Widgets may be touched on the main thread alone. The call waits for the lambda to finish,
  // which is why it can fill the local s by reference.
  qn::SyncWithMainThread([&] {
    s.Shown = !wait.Form()->ProgressBar->isHidden();
    s.Value = wait.Form()->ProgressBar->value();
    s.Maximum = wait.Form()->ProgressBar->maximum();
  });
  return s;
}

// Tests for visible windows, not existing ones, as a closed widget can stay in the top-level list
// until it is destroyed.
bool anyWaitWindowShown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<TfrmWait*>(w) && w->isVisible()) return true;
  return false;
}

class TScopedPresenter {
public:
  // Installs a scripted presenter for the life of this object and keeps the previous one, which
  // the destructor restores even when an ASSERT leaves the test early.
  TScopedPresenter() : FPresenter(std::make_shared<TScriptedMsgBoxPresenter>()), FPrev(SetMsgBoxPresenter(FPresenter)) {}
  ~TScopedPresenter() { SetMsgBoxPresenter(FPrev); }
  TScriptedMsgBoxPresenter& operator*() { return *FPresenter; }

private:
  // Must stay declared before FPrev: members are initialised in declaration order, and the
  // initialiser of FPrev already hands this pointer over.
  std::shared_ptr<TScriptedMsgBoxPresenter> FPresenter;
  std::shared_ptr<IMsgBoxPresenter> FPrev;
};

}  // namespace

TEST(WaitWindow, HasItsDesignedLayoutAndTheBarHiddenAtFirst) {
  TfrmWait form;
  EXPECT_EQ(form.size(), QSize(TfrmBase::ScaleControlSize(757), TfrmBase::ScaleControlSize(194)));
  form.show();
  // Anchored on all sides: the designed distances to every edge stay.
  const QRect label = form.lblProgressText->geometry();
  EXPECT_EQ(label.topLeft(), QPoint(TfrmBase::ScaleControlSize(118), TfrmBase::ScaleControlSize(43)));
  // QRect::right() is the last pixel inside, hence the extra 1. The designed margins are 757 - 118
  // - 618 = 21 on the right and 194 - 43 - 108 = 43 at the bottom.
  EXPECT_EQ(form.width() - label.right() - 1, TfrmBase::ScaleControlSize(757 - 118 - 618));
  EXPECT_EQ(form.height() - label.bottom() - 1, TfrmBase::ScaleControlSize(194 - 43 - 108));
  form.resize(form.width() + 50, form.height() + 20);
  EXPECT_EQ(form.lblProgressText->width(), label.width() + 50);
  EXPECT_TRUE(form.lblProgressText->wordWrap());
  EXPECT_TRUE(form.ProgressBar->isHidden());
  EXPECT_EQ(form.ProgressBar->minimum(), 0);
  EXPECT_EQ(form.ProgressBar->maximum(), 100);
  EXPECT_EQ(form.ProgressBar->height(), TfrmBase::ScaleControlSize(31));
  EXPECT_EQ(form.ProgressBar->geometry().bottom(), form.height() - 1);
  EXPECT_EQ(form.ActivityIndicator->geometry().topLeft(),
            QPoint(TfrmBase::ScaleControlSize(25), TfrmBase::ScaleControlSize(35)));
}

TEST(WaitWindow, TenStepsOfATenMaximumFillTheBarWhichShowsAtTheFirstCall) {
  QList<TBarState> seen;
  bool indicatorActive = false;
  bool onWorker = true;
  QString caption;
  TWait::Run(nullptr, QStringLiteral("Splitting"), QStringLiteral("Reading..."), [&](TWait& wait) {
    onWorker = !qn::IsMainThread();
    qn::SyncWithMainThread([&] {
      indicatorActive = wait.Form()->ActivityIndicator->Active();
      caption = wait.Form()->windowTitle();
    });
    // Three snapshots are taken: before any progress call, after the maximum is set, and after ten
    // steps of 1. The maximum alone must show the bar, still at 0.
    seen << barOf(wait);
    wait.SetProgressBarMaxValue(10);
    seen << barOf(wait);
    for (int i = 0; i < 10; ++i) wait.StepProgressBar(1);
    seen << barOf(wait);
  });
  EXPECT_TRUE(onWorker);
  EXPECT_TRUE(indicatorActive);
  EXPECT_EQ(caption, QStringLiteral("Splitting"));
  ASSERT_EQ(seen.size(), 3);
  EXPECT_FALSE(seen[0].Shown);
  EXPECT_TRUE(seen[1].Shown);
  EXPECT_EQ(seen[1].Maximum, 10);
  EXPECT_EQ(seen[1].Value, 0);
  EXPECT_EQ(seen[2].Value, 10);
  EXPECT_FALSE(anyWaitWindowShown());
}

TEST(WaitWindow, AStepAloneShowsTheBarAndWithoutProgressCallsItStaysHidden) {
  TBarState quiet, stepped;
  TWait::Run(nullptr, {}, QStringLiteral("Working"), [&](TWait& wait) {
    quiet = barOf(wait);
    wait.StepProgressBar(5);
    stepped = barOf(wait);
  });
  EXPECT_FALSE(quiet.Shown);
  EXPECT_TRUE(stepped.Shown);
  EXPECT_EQ(stepped.Value, 5);
}

TEST(WaitWindow, AProgressTextIsOnTheLabelBeforeItsCallReturns) {
  QString onLabel, content, caption;
  TWait::Run(nullptr, QStringLiteral("Old"), QStringLiteral("first"), [&](TWait& wait) {
    wait.SetProgressText(QStringLiteral("Part 3 of 7"));
    wait.SetFormCaption(QStringLiteral("New"));
    // Read straight after the setters, with no wait in between, so it fails if they merely queue
    // their change for later.
    qn::SyncWithMainThread([&] {
      onLabel = wait.Form()->lblProgressText->text();
      caption = wait.Form()->windowTitle();
    });
    content = wait.Content();
    TWait::SafeSetProgressText(&wait, QStringLiteral("safe"));
    // A null wait is accepted, so code that may run without a wait window needs no check of its
    // own.
    TWait::SafeSetProgressText(nullptr, QStringLiteral("nobody"));
  });
  EXPECT_EQ(onLabel, QStringLiteral("Part 3 of 7"));
  EXPECT_EQ(content, QStringLiteral("Part 3 of 7"));
  EXPECT_EQ(caption, QStringLiteral("New"));
}

TEST(WaitWindow, AnExceptionOfTheWorkIsShownOnTheMainThreadAndRunReturnsNormally) {
  TScopedPresenter presenter;
  // Atomic because the worker writes it and the main thread reads it.
  std::atomic<bool> workEnded{false};
  EXPECT_NO_THROW(TWait::Run(nullptr, {}, QStringLiteral("Working"), [&](TWait&) {
    workEnded = true;
    throw Exception(QStringLiteral("M"));
  }));
  EXPECT_TRUE(workEnded);
  ASSERT_EQ((*presenter).ShownCount(), 1);
  const TScriptedMsgBox box = (*presenter).Shown().first();
  EXPECT_EQ(box.Request.Message, QStringLiteral("M"));
  EXPECT_TRUE(box.OnMainThread);
  EXPECT_EQ(box.Request.Options & MB_ICONMASK, MB_ICONERROR);
  EXPECT_FALSE(anyWaitWindowShown());

  // An abort is the work's way to stop quietly.
  TWait::Run(nullptr, {}, {}, [](TWait&) { throw EAbort(QStringLiteral("stopped")); });
  // The count is still the 1 from the first run, so the EAbort added no box.
  EXPECT_EQ((*presenter).ShownCount(), 1);
}

TEST(WaitWindow, AnyOtherThrowReachesTheCrashReporter) {
  TScopedPresenter presenter;
  QList<qn::TCrashReport> reports;
  auto prev = qn::SetCrashHandler([&](const qn::TCrashReport& r) { reports << r; });
  EXPECT_NO_THROW(TWait::Run(nullptr, {}, {}, [](TWait&) { throw std::runtime_error("broken"); }));
  // The handler writes to the local list by reference and has to be gone before that list is.
  qn::SetCrashHandler(prev);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(reports[0].Message, QStringLiteral("broken"));
  EXPECT_EQ((*presenter).ShownCount(), 0);
}

TEST(WaitWindow, EscapeAndCloseDuringTheWorkCloseNothing) {
  // Holds the work back until the attempts to close are over. Otherwise the window could end with
  // the work, and the visibility check would prove nothing.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool stillShown = false;
  qntest::WhenModalOf<TfrmWait>([&](TfrmWait* form) {
    qntest::PressKey(form, Qt::Key_Escape);
    form->close();
    form->reject();
    stillShown = form->isVisible();
    // Comes last, since it lets the work finish; the work waits for it without a time limit.
    release.set_value();
  });
  bool sawRelease = false;
  TWait::Run(nullptr, {}, QStringLiteral("Working"), [&](TWait&) {
    released.wait();
    sawRelease = true;
  });
  EXPECT_TRUE(stillShown);
  EXPECT_TRUE(sawRelease);
  EXPECT_FALSE(anyWaitWindowShown());
}

TEST(WaitWindow, RunRefusesToStartOffTheMainThread) {
  std::atomic<bool> refused{false}, ran{false};
  std::thread other([&] {
    // The exception has to be caught inside the thread: one that leaves a std::thread function
    // ends the program through std::terminate.
    try {
      TWait::Run(nullptr, {}, {}, [&](TWait&) { ran = true; });
    } catch (const EInvalidOperation&) {
      refused = true;
    }
  });
  other.join();
  EXPECT_TRUE(refused);
  EXPECT_FALSE(ran);
}

TEST(ActivityIndicator, GoesRoundOnlyWhileActive) {
  TZuActivityIndicator indicator;
  EXPECT_FALSE(indicator.Active());
  indicator.SetActive(true);
  const int first = indicator.Frame();
  EXPECT_TRUE(qntest::WaitUntil([&] { return indicator.Frame() != first; }));
  indicator.SetActive(false);
  // Frame numbers wrap round, so -1 means the last point; with 8 points it would read back as 7.
  indicator.SetFrame(-1);
  EXPECT_EQ(indicator.Frame(), TZuActivityIndicator::PointCount - 1);
}
