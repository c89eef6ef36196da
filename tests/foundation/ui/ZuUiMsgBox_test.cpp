/*
 * Checks that the message box calls return the right button id, both through real QMessageBox
 * windows and through a scripted presenter. A hook for the next modal box is set before the
 * blocking call, and it reads or presses the box while that call waits. Where a worker thread
 * asks, the main thread waits in WaitUntil so that the request can be answered there.
 */
#include "UiTestHelpers.h"
#include "ZuQtMsgBoxPresenterU.h"
#include "ZuScriptedMsgBoxPresenterU.h"
#include "ZuUiUtils.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <atomic>
#include <thread>

TEST(QtMsgBox, AWorkerGetsTheButtonIdOfARealBoxClosedOnTheMainThread) {
  std::atomic<bool> shownOnMainThread{false};
  QString text, caption;
  qntest::WhenModalOf<QMessageBox>([&](QMessageBox* box) {
    shownOnMainThread = QThread::currentThread() == qApp->thread();
    text = box->text();
    caption = box->windowTitle();
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Yes));
    box->button(QMessageBox::No)->click();
  });
  // -1 stands for no answer yet; the worker overwrites it with the id MsgBox returns, which ends
  // the wait below.
  std::atomic<int> answer{-1};
  std::thread worker([&] {
    answer = MsgBox(QStringLiteral("Keep going?"), QStringLiteral("Worker"), true, MB_YESNO | MB_ICONQUESTION);
  });
  const bool workerDone = qntest::WaitUntil([&] { return answer.load() != -1; });
  worker.join();  // before any assertion: a joinable thread left behind aborts the program
  ASSERT_TRUE(workerDone);
  EXPECT_EQ(answer, IDNO);
  EXPECT_TRUE(shownOnMainThread);
  EXPECT_EQ(text, QStringLiteral("Keep going?"));
  EXPECT_EQ(caption, QStringLiteral("Worker"));
}

TEST(QtMsgBox, EscapeAnswersCancelAndOkOnALoneOkButton) {
  struct TCase {
    int Options;
    int Expected;
  };
  // Escape picks Cancel where there is one; a lone OK button leaves no Cancel to pick, so Escape
  // answers IDOK.
  for (const TCase& c : {TCase{MB_OKCANCEL | MB_ICONEXCLAMATION, IDCANCEL}, TCase{MB_OK, IDOK},
                         TCase{MB_YESNOCANCEL, IDCANCEL}}) {
    qntest::WhenModalOf<QMessageBox>([](QMessageBox* box) { qntest::PressKey(box, Qt::Key_Escape); });
    EXPECT_EQ(MsgBox(QStringLiteral("m"), QStringLiteral("c"), true, c.Options), c.Expected) << c.Options;
  }
  qntest::WhenModalOf<QMessageBox>([](QMessageBox* box) { qntest::PressKey(box, Qt::Key_Escape); });
  EXPECT_FALSE(ConfirmOkCancel(QStringLiteral("Proceed?")));
}

TEST(QtMsgBox, ButtonsCarryTheirIdsAndTheDefaultFollowsTheFlags) {
  // The box is built but not shown, so the test owns it and reads its buttons directly.
  std::unique_ptr<QMessageBox> box(
      TQtMsgBoxPresenter::CreateBox({QStringLiteral("m"), QStringLiteral("c"), MB_CANCELTRYCONTINUE | MB_DEFBUTTON3}));
  const auto buttons = box->buttons();
  ASSERT_EQ(buttons.size(), 3);
  QList<int> ids;
  for (auto* b : buttons) ids << b->property("qnAnswerId").toInt();
  // Sorting makes the check independent of the order in which buttons() lists them.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, QList<int>({IDCANCEL, IDTRYAGAIN, IDCONTINUE}));
  ASSERT_NE(box->defaultButton(), nullptr);
  EXPECT_EQ(box->defaultButton()->property("qnAnswerId").toInt(), IDCONTINUE);
  EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Continue"));
}

TEST(QtMsgBox, AnEmptyCaptionShowsTheApplicationName) {
  QCoreApplication::setApplicationName(QStringLiteral("Quillnest"));
  QString caption;
  qntest::WhenModalOf<QMessageBox>([&](QMessageBox* box) {
    caption = box->windowTitle();
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(MsgBox(QStringLiteral("hello")), IDOK);
  EXPECT_EQ(caption, QStringLiteral("Quillnest"));
}

TEST(QtMsgBox, AScriptedPresenterAnswersAWorkerWithoutAnyWindow) {
  auto script = std::make_shared<TScriptedMsgBoxPresenter>();
  // The presenter is shared by later MsgBox calls, so the old one is kept here and put back below.
  auto previous = SetMsgBoxPresenter(script);
  script->Answer({IDYES});
  std::atomic<int> answer{-1};
  // Turning the bool back into an id keeps -1 free to mean no answer yet.
  std::thread worker([&] { answer = ConfirmYesNo(QStringLiteral("Sure?")) ? IDYES : IDNO; });
  const bool workerDone = qntest::WaitUntil([&] { return answer.load() != -1; });
  worker.join();  // before any assertion: a joinable thread left behind aborts the program
  ASSERT_TRUE(workerDone);
  SetMsgBoxPresenter(previous);
  EXPECT_EQ(answer, IDYES);
  ASSERT_EQ(script->ShownCount(), 1);
  EXPECT_TRUE(script->Shown()[0].OnMainThread);
  // No top-level widget exists at all, so the scripted answer came without a QMessageBox.
  EXPECT_EQ(QApplication::topLevelWidgets().count(), 0);
}
