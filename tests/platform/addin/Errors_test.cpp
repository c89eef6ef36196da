// An exception in a handler is reported once, with its class, message and
// where, and does no more harm: the next event of that kind reaches the
// handler, a Cancel flag keeps the value it had at the throw, and while
// reports are paused the handler gets none.
#include "AddinFixture.h"
#include "TaskPane.h"

#include <functional>

using namespace addintest;

namespace {

// One way into the add-in's code. The handler name arms the throw and appears in the message,
// while the place reported may say more: the switch "Click" is reported as "Click btnSay". The
// marker is matched as a part of a trace line, with regard to case.
struct Row {
  const char* handler;  // the TestAddin switch
  const char* where;
  const char* marker;   // a trace line the handler writes when it runs
  std::function<void(AddinFixture&)> trigger;
};

class ErrorsTest : public AddinFixture, public ::testing::WithParamInterface<Row> {
public:
  // The fixture's helpers for the rows.
  using AddinFixture::Module;
  using AddinFixture::NewDocument;
  using AddinFixture::Panes;
  using AddinFixture::timers;
  using AddinFixture::app;
  void Drain() { AddinFixture::Drain(); }
};

// The downcast holds because the rows are run by ErrorsTest alone; a plain AddinFixture must not
// be passed.
addin::TaskPane* Left(AddinFixture& f) {
  return static_cast<ErrorsTest&>(f).Panes().CurrentTaskPaneInstance(testaddin::kLeft);
}

// The test runs a trigger twice, so a row must be repeatable: the close row uses up one document
// per run, and the create row opens a new one.
const Row kRows[] = {
    {"WindowSelectionChange", "WindowSelectionChange", "WindowSelectionChange",
     [](AddinFixture& f) { static_cast<ErrorsTest&>(f).app->Selection()->SetRange(0, 0); }},
    {"DocumentBeforeClose", "DocumentBeforeClose", "DocumentBeforeClose",
     [](AddinFixture& f) { static_cast<ErrorsTest&>(f).app->ActiveDocument()->Close(); }},
    {"Click", "Click btnSay", "click btnSay",
     [](AddinFixture& f) { static_cast<ErrorsTest&>(f).Module().Ribbon()->Find(u"btnSay")->Click(); }},
    {"Shortcut", "Shortcut Ctrl+Shift+PgDn", "shortcut",
     [](AddinFixture& f) { static_cast<ErrorsTest&>(f).Module().Ui().shortcuts[0]->Fire(); }},
    {"Timer", "WindowTimer", "timer",
     [](AddinFixture& f) {
       auto& t = static_cast<ErrorsTest&>(f);
       // The timers are manual, so nothing fires until Advance. Poll is stopped afterwards so that
       // the second run starts from the same state.
       t.Module().Poll->SetEnabled(true);
       t.timers.Advance(250);
       t.Module().Poll->SetEnabled(false);
     }},
    {"Message", "WindowMessage 1025", "message",
     [](AddinFixture& f) {
       // Posting only queues the message; without Drain the handler would not have run when the
       // test looks at the reports.
       addin::PostWindowMessage(Left(f), testaddin::kMsgTrace);
       static_cast<ErrorsTest&>(f).Drain();
     }},
    {"PaneCreate", "Create TTestLeft", "OnCreate TTestLeft",
     [](AddinFixture& f) { static_cast<ErrorsTest&>(f).NewDocument(); }},
    {"CloseButton", "TTestLeft.OnADXCloseButtonClick", "OnADXCloseButtonClick",
     [](AddinFixture& f) { Left(f)->UserClickedClose(); }},
};

TEST_P(ErrorsTest, OneReportAndTheNextEventStillReachesTheHandler) {
  const Row& row = GetParam();
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  NewDocument();  // a document the close row can lose and one to keep
  ThrowOnceIn(QString::fromLatin1(row.handler));
  row.trigger(*this);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].ExceptionClass, "EInvalidOperation");
  EXPECT_EQ(reports[0].Message, QStringLiteral("TestAddin fails in %1").arg(QLatin1String(row.handler)));
  EXPECT_EQ(reports[0].Where, QLatin1String(row.where));
  // Counted after the failing run, because that run may already have written a marker line before
  // it threw. The second run must add to the count while the reports stay at one.
  const int before = AddinTrace().filter(QLatin1String(row.marker)).size();
  row.trigger(*this);
  EXPECT_GT(AddinTrace().filter(QLatin1String(row.marker)).size(), before);
  EXPECT_EQ(reports.size(), 1u);
}

// The handler becomes part of the test's name, so it must be unique among the rows and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EntryPoints, ErrorsTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.handler); });

class ErrorFlagsTest : public AddinFixture {};

// With the switch at 1, Cancel is already true when the handler throws, so Close returns false and
// the document stays open. With 0 it is still false, so the document closes. Both throws are
// reported, which makes two.
TEST_F(ErrorFlagsTest, CancelKeepsTheValueItHadAtTheThrow) {
  ASSERT_EQ(Connect(), com::S_OK);
  auto doc = NewDocument();
  SetSwitch("CancelClose", 1);
  ThrowOnceIn("DocumentBeforeClose");  // throws after setting Cancel
  EXPECT_FALSE(doc->Close());
  EXPECT_FALSE(doc->IsClosed());
  EXPECT_EQ(reports.size(), 1u);
  SetSwitch("CancelClose", 0);
  ThrowOnceIn("DocumentBeforeClose");  // throws with Cancel untouched
  EXPECT_TRUE(doc->Close());
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ErrorFlagsTest, AThrowingConnectionIsReportedAndTheNextConnectionWorks) {
  NewDocument();
  ThrowOnceIn("OnConnection");
  EXPECT_EQ(Connect(), com::E_FAIL);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Where, "OnConnection");
  connection->Release();
  // Connect reuses an object that is still set, so the pointer is cleared to get a new one. One
  // top pane for the one open document then shows that the failed attempt left none behind.
  connection = nullptr;
  ASSERT_EQ(Connect(), com::S_OK);
  EXPECT_EQ(Panes().TaskPaneInstances(testaddin::kTop).size(), 1);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ErrorFlagsTest, WhileReportsArePausedTheHandlerGetsNone) {
  ASSERT_EQ(Connect(), com::S_OK);
  qn::PauseCrashReports();
  ThrowOnceIn("Click");
  Module().Ribbon()->Find(u"btnSay")->Click();
  qn::ResumeCrashReports();
  // Checked after resuming: an error from the pause is dropped, not kept and delivered later.
  EXPECT_TRUE(reports.empty());
  // Armed again because the paused click used up the first throw.
  ThrowOnceIn("Click");
  Module().Ribbon()->Find(u"btnSay")->Click();
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ErrorFlagsTest, AModuleThatHandlesAnErrorKeepsItFromTheReporter) {
  ASSERT_EQ(Connect(), com::S_OK);
  QStringList handled;
  // Setting h marks the error as handled, which keeps it from the crash handler and leaves reports
  // empty.
  Panes().OnError = [&](const std::exception& e, bool& h) {
    handled << QString::fromUtf8(e.what());
    h = true;
  };
  ThrowOnceIn("CloseButton");
  NewDocument();
  Panes().CurrentTaskPaneInstance(testaddin::kLeft)->UserClickedClose();
  EXPECT_EQ(handled, QStringList{"TestAddin fails in CloseButton"});
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(Panes().CurrentTaskPaneInstance(testaddin::kLeft)->Visible());  // a throw closes nothing
}

}  // namespace
