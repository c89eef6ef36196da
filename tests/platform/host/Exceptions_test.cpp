// What an add-in's handler throws, with the host in between: a ribbon
// click, a shortcut, a pane's close button and a Word event each give one
// report; the host runs on and the next event reaches the handler.
#include "HostFixture.h"

#include "DocumentView.h"
#include "RegionWidget.h"
#include "TaskPane.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QtTest/QTest>

namespace hosttest {
namespace {

struct Row {
  const char* handler;  // where the test add-in throws once
  std::function<void(HostFixture&)> act;
  QString traced;  // what the handler writes when it does not throw
};

void ClickSay(HostFixture& t) {
  QWidget* page = t.Frame()->Ribbon()->findChild<QWidget*>("QnTestTab");
  QTest::mouseClick(page->findChild<QToolButton*>("btnSay"), Qt::LeftButton);
}

void PressShortcut(HostFixture& t) {
  ASSERT_TRUE(t.ActivateFrame(t.Frame()));
  t.Frame()->Editor()->setFocus();
  QTest::keyClick(t.Frame()->Editor(), Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
}

void CloseRightPane(HostFixture& t) {
  host::RegionWidget* r = t.Frame()->Region(addin::PanePosition::Right);
  r->Pane()->Show();
  QTest::mouseClick(r->CloseButton(), Qt::LeftButton);
}

void MoveCaret(HostFixture& t) {
  static int pos = 0;
  pos = pos == 1 ? 2 : 1;
  host::DocumentView* ed = t.Frame()->Editor();
  QTextCursor c = ed->textCursor();
  c.setPosition(pos);
  ed->setTextCursor(c);
  t.Drain();
}

using ExceptionsTest = HostFixture;

TEST_F(ExceptionsTest, AHandlerThatThrowsIsReportedOnceAndTheHostRunsOn) {
  const Row rows[] = {
      {"Click", ClickSay, "click btnSay"},
      {"Shortcut", PressShortcut, "shortcut Ctrl+Shift+PgDn"},
      {"CloseButton", CloseRightPane, "OnADXCloseButtonClick TTestRight Document1"},
      {"WindowSelectionChange", MoveCaret, "WindowSelectionChange"},
  };
  Start();
  Doc()->ActiveWindow()->Selection()->TypeText("Some text");
  Drain();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.handler);
    reports.clear();
    ThrowOnceIn(r.handler);
    r.act(*this);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Message, QString("TestAddin fails in %1").arg(r.handler));
    EXPECT_EQ(reports[0].ExceptionClass, "EInvalidOperation");
    EXPECT_FALSE(reports[0].Where.isEmpty());
    EXPECT_TRUE(Host().Running());
    ASSERT_NE(Frame(), nullptr);
    // The next event of that kind reaches the handler.
    ClearTrace();
    r.act(*this);
    EXPECT_EQ(reports.size(), 1u);
    bool seen = false;
    for (const QString& l : AddinTrace()) seen = seen || l.startsWith(r.traced);
    EXPECT_TRUE(seen) << AddinTrace().join('\n').toStdString();
  }
  boxes->Answer({IDNO});  // the typed text is not saved
  EXPECT_TRUE(Quit());
  EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
}  // namespace hosttest
