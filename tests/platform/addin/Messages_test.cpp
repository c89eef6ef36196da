// Posted and sent window messages and window timers: delivery after the
// poster returned, a dead receiver, a dead object argument, numbers kept;
// a 250 ms timer on manual time.
#include "AddinFixture.h"
#include "TaskPane.h"

using namespace addintest;
using testaddin::kLeft;
using testaddin::kMsgTrace;

namespace {

class MessagesTest : public AddinFixture {
protected:
  // The document must come after the connection here and the pane after the document, since the
  // current instance belongs to the active window. Clearing the trace last leaves the tests with
  // their own lines only.
  void SetUp() override {
    AddinFixture::SetUp();
    ASSERT_EQ(Connect(), com::S_OK);
    doc = NewDocument();
    pane = Panes().CurrentTaskPaneInstance(kLeft);
    ClearTrace();
  }
  QStringList Messages() { return AddinTrace().filter("message"); }

  word::DocumentPtr doc;
  // Becomes null by itself when the pane is destroyed, which the test of the deleted receiver
  // relies on.
  QPointer<addin::TaskPane> pane;
};

TEST_F(MessagesTest, APostedMessageArrivesAfterThePosterReturnedWithItsNumbersKept) {
  // Starts as true, so the check below also fails if the click handler never ran.
  bool seenWhilePosting = true;
  // Replaces the handler the module gave this button, so no "click btnSay" line is traced.
  Module().Ribbon()->Find(u"btnSay")->OnClick = [&] {
    addin::PostWindowMessage(pane, kMsgTrace, 7, {-3, nullptr});
    seenWhilePosting = !Messages().isEmpty();
  };
  Module().Ribbon()->Find(u"btnSay")->Click();
  EXPECT_FALSE(seenWhilePosting);
  EXPECT_TRUE(Messages().isEmpty());
  Drain();
  // The parts are the message number, wParam 7, the value -3 with its sign, null for the absent
  // object, then the pane's class and document.
  EXPECT_EQ(Messages(), QStringList{"message 1025 7 -3 null TTestLeft Document1"});
}

TEST_F(MessagesTest, AReceiverDeletedBeforeDeliveryGetsNothing) {
  addin::PostWindowMessage(pane, kMsgTrace, 1);
  // Closing destroys the pane while its message is still in the queue. Delivery must then skip it
  // without a crash report.
  ASSERT_TRUE(doc->Close());
  EXPECT_TRUE(pane.isNull());
  Drain();
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_TRUE(reports.empty());
}

TEST_F(MessagesTest, AnObjectThatDiedMeanwhileArrivesAsNull) {
  auto* form = new QObject;
  form->setObjectName("form");
  auto* kept = new QObject;
  kept->setObjectName("kept");
  addin::PostWindowMessage(pane, kMsgTrace, 0, {0, form});
  addin::PostWindowMessage(pane, kMsgTrace, 0, {0, kept});
  // Deleted between posting and delivery. The message itself still arrives, with null in place of
  // the object, and the order of the two posts is kept.
  delete form;
  Drain();
  EXPECT_EQ(Messages(), (QStringList{"message 1025 0 0 null TTestLeft Document1",
                                     "message 1025 0 0 kept TTestLeft Document1"}));
  delete kept;
}

TEST_F(MessagesTest, ASentMessageIsHandledAtOnceAndSaysWhetherItWas) {
  EXPECT_TRUE(addin::SendWindowMessage(pane, kMsgTrace, 2, {5, nullptr}));
  EXPECT_EQ(Messages(), QStringList{"message 1025 2 5 null TTestLeft Document1"});
  // The pane's WindowMessage returns false for 1026, one above the number it knows, and that
  // answer comes back to the sender.
  EXPECT_FALSE(addin::SendWindowMessage(pane, kMsgTrace + 1));  // not handled
  QObject plain;
  EXPECT_FALSE(addin::SendWindowMessage(&plain, kMsgTrace));     // no message target
  EXPECT_FALSE(addin::SendWindowMessage(nullptr, kMsgTrace));
}

// Qt's warnings while alive.
class TWarningLog {
public:
  // Qt takes a plain function as handler, so the static pointer is the way from it to this object.
  // It holds one log, hence two must not be alive at once.
  TWarningLog() : FPrev(qInstallMessageHandler(&TWarningLog::handle)) { gLog = this; }
  ~TWarningLog() {
    qInstallMessageHandler(FPrev);
    gLog = nullptr;
  }
  QStringList Lines;

private:
  static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Nothing is passed on to the previous handler: while the log lives, messages of other types
    // are swallowed.
    if (gLog && type == QtWarningMsg) gLog->Lines << text;
  }
  static inline TWarningLog* gLog = nullptr;
  QtMessageHandler FPrev;
};

TEST_F(MessagesTest, AMessageToAnObjectThatIsNoTargetIsDroppedWithAWarning) {
  QObject plain;
  TWarningLog warnings;
  EXPECT_FALSE(addin::SendWindowMessage(&plain, kMsgTrace));
  addin::PostWindowMessage(&plain, kMsgTrace);
  Drain();
  // Two equal lines, one from the send and one from the post. The posted one is reported by the
  // time Drain returns.
  EXPECT_EQ(warnings.Lines.filter(QStringLiteral("Window message")),
            QStringList(2, QStringLiteral("Window message 1025 to QObject dropped: the object is no "
                                          "WindowMessageTarget, or is one twice over")));
}

TEST_F(MessagesTest, AQuarterSecondTimerFiresFourTimesASecondUntilDisabled) {
  addin::WindowTimer* poll = Module().Poll;
  ASSERT_NE(poll, nullptr);
  EXPECT_FALSE(poll->Enabled());
  timers.Advance(1000);
  EXPECT_TRUE(AddinTrace().filter("timer").isEmpty());
  poll->SetEnabled(true);
  timers.Advance(1000);
  // 1000 ms at an interval of 250 ms gives 4 ticks. The second before, with the timer still
  // disabled, gave none.
  EXPECT_EQ(AddinTrace().filter("timer").size(), 4);
  poll->SetEnabled(false);
  timers.Advance(1000);
  EXPECT_EQ(AddinTrace().filter("timer").size(), 4);
}

TEST_F(MessagesTest, ADeletedTimerNeverFires) {
  int ticks = 0;
  auto* timer = new addin::WindowTimer(&Module());
  timer->Interval = 150;
  timer->OnTimer = [&] { ++ticks; };
  timer->SetEnabled(true);
  timers.Advance(300);
  // 300 ms at 150 ms gives 2 ticks. After the deletion the count stays, and no pending entry is
  // left in the timer source.
  EXPECT_EQ(ticks, 2);
  delete timer;
  timers.Advance(300);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(timers.Timers().PendingCount(), 0);
}

}  // namespace
