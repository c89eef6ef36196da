/*
 * Tests the text window first as a plain form and then through ShowModalTextEditor. The modal
 * tests queue an action that types, presses keys or closes the window, because the call returns
 * only afterwards.
 */
#include "ModalResults.h"
#include "UiTestHelpers.h"
#include "ZuModalTextEditorFormU.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

TEST(ModalTextEditor, LooksAsDesigned) {
  TfrmZuModalTextEditor form(nullptr, QStringLiteral("one\ttwo"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Text Viewer/Editor"));
  EXPECT_EQ(form.size(), QSize(TfrmBase::ScaleControlSize(784), TfrmBase::ScaleControlSize(486)));
  EXPECT_EQ(form.btnCancel->text(), QStringLiteral("&Cancel"));
  EXPECT_EQ(form.memText->toPlainText(), QStringLiteral("one\ttwo"));
  // Tab has to enter a tab character instead of moving the focus; the next test types one.
  EXPECT_FALSE(form.memText->tabChangesFocus());
  EXPECT_EQ(mrOk, 1);
  EXPECT_EQ(mrCancel, 2);
}

TEST(ModalTextEditor, EscCancelsShiftEscDoesNotAndEditsAreNotHandedBack) {
  const QString original = QStringLiteral("long cell text");
  bool stillOpenAfterShiftEsc = false;
  QString typed;
  // The typed text is read before Escape, while the editor still exists. Shift+Escape comes first,
  // since a plain Escape ends the call.
  qntest::WhenModalOf<TfrmZuModalTextEditor>([&](TfrmZuModalTextEditor* f) {
    QTest::keyClicks(f->memText, QStringLiteral("abc"));
    QTest::keyClick(f->memText, Qt::Key_Tab);
    typed = f->memText->toPlainText();
    QTest::keyClick(f->memText, Qt::Key_Escape, Qt::ShiftModifier);
    stillOpenAfterShiftEsc = f->isVisible();
    QTest::keyClick(f->memText, Qt::Key_Escape);
  });
  QString text = original;
  EXPECT_EQ(ShowModalTextEditor(text), mrCancel);
  EXPECT_TRUE(stillOpenAfterShiftEsc);
  EXPECT_TRUE(typed.contains(QStringLiteral("abc\t")));
  // The typing did reach the editor, so an unchanged variable shows that edits are dropped on
  // cancel.
  EXPECT_EQ(text, original);
}

TEST(ModalTextEditor, TheCancelButtonAndClosingTheWindowGiveCancel) {
  qntest::WhenModalOf<TfrmZuModalTextEditor>([](TfrmZuModalTextEditor* f) { f->btnCancel->click(); });
  EXPECT_EQ(ShowModalTextEditor(QStringLiteral("x")), mrCancel);
  qntest::WhenModalOf<TfrmZuModalTextEditor>([](TfrmZuModalTextEditor* f) { f->close(); });
  EXPECT_EQ(ShowModalTextEditor(QStringLiteral("x")), mrCancel);
}
