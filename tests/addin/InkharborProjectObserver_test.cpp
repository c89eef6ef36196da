// The add-in module as a project observer over RecordingSite: a loaded
// project shows its panes and enables the toggles, a closed one hides the
// panes unless it is being reopened, and a project that outlives the module
// reaches nothing.
#include "InkharborTestSupport.h"

#include "InkharborControlIdsU.h"

#include <QTest>

using namespace addintest;

namespace {

// The fixture connects the module, shows a project in a new document and keeps that document's
// panes and the left toggle button at hand. Each test registers the module's observer with the
// project, and most then send load and close events through the project's own observer list,
// checking pane visibility and the button's state. Registration is left to the tests, so an event
// sent before it would not reach the module.
class InkharborObserverTest : public InkharborTest {
protected:
  // The order matters: panes belong to a document, and the project needs one to be shown in. A
  // failed ASSERT here makes the test framework skip the test body, so tests can use these
  // pointers unchecked.
  void SetUp() override {
    InkharborTest::SetUp();
    Create();
    ASSERT_EQ(Connect(), com::S_OK);
    doc = app->Documents()->Add();
    prj = ShowProjectIn(doc, QStringLiteral("/tmp/Book.qnprj"));
    ASSERT_NE(prj, nullptr);
    tabs = Module().GetTabsPane(doc);
    metaData = Module().GetMetaDataPane(doc);
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(metaData, nullptr);
    left = Module().Ribbon()->Find(QString(inkharbor::ids::BtnToggleLeftPane));
    ASSERT_NE(left, nullptr);
  }

  // Each observer of the project, as the project's operations call them.
  template <typename Call>
  void Notify(Call call) {
    // The iterator starts before the first observer, so Next has to succeed before CurrentItem is
    // read.
    for (TQnPrjObserverIterator it(prj); it.Next();) call(*it.CurrentItem());
  }

  word::DocumentPtr doc;
  TQnProject* prj = nullptr;
  addin::TaskPane* tabs = nullptr;
  addin::TaskPane* metaData = nullptr;
  addin::Control* left = nullptr;
};

TEST_F(InkharborObserverTest, RegisteredUnderItsClassName) {
  prj->RegisterObserver(Module().ProjectObserver());
  ASSERT_EQ(prj->Observers().size(), 1u);
  EXPECT_EQ(Module().ProjectObserver()->GetProjectObserverName(), QStringLiteral("TAddInModule"));
  prj->UnregisterObserver(Module().ProjectObserver());
  EXPECT_TRUE(prj->Observers().empty());
}

TEST_F(InkharborObserverTest, ALoadedProjectShowsItsPanesAndEnablesTheToggles) {
  prj->RegisterObserver(Module().ProjectObserver());
  // Both panes are hidden first, so that their being visible later can only come from the
  // notification.
  tabs->Hide();
  metaData->Hide();
  // Showing a project in the pane does not enable the button; the load event does.
  EXPECT_FALSE(left->Enabled());

  Notify([this](IQnProjectObserver& o) { o.AfterProjectLoaded(prj); });
  EXPECT_TRUE(tabs->Visible());
  EXPECT_TRUE(metaData->Visible());
  EXPECT_TRUE(left->Enabled());
  EXPECT_TRUE(reports.empty());
}

TEST_F(InkharborObserverTest, AClosedProjectHidesItsPanesUnlessItIsReopened) {
  prj->RegisterObserver(Module().ProjectObserver());
  Notify([this](IQnProjectObserver& o) { o.AfterProjectLoaded(prj); });

  // True means the project is being reopened, so the panes stay. This case has to come first,
  // because the call with false hides them.
  Notify([this](IQnProjectObserver& o) { o.AfterProjectClosed(prj, true); });
  EXPECT_TRUE(tabs->Visible());
  EXPECT_TRUE(metaData->Visible());

  Notify([this](IQnProjectObserver& o) { o.AfterProjectClosed(prj, false); });
  EXPECT_FALSE(tabs->Visible());
  EXPECT_FALSE(metaData->Visible());
  EXPECT_TRUE(reports.empty());
}

TEST_F(InkharborObserverTest, TheTogglesAreDisabledOnceTheClosedProjectIsGone) {
  prj->RegisterObserver(Module().ProjectObserver());
  Notify([this](IQnProjectObserver& o) { o.AfterProjectLoaded(prj); });
  ASSERT_TRUE(left->Enabled());
  Notify([this](IQnProjectObserver& o) { o.AfterProjectClosed(prj, false); });
  // The project manager form, told last, lets its project go.
  static_cast<TFakePrjMgrForm*>(PrjMgrPaneOf(doc)->Form)->Project = nullptr;
  // The button is polled for, since its state follows the form's project with a delay and not
  // within the close notification itself.
  ASSERT_TRUE(qntest::WaitUntil([&] { return !left->Enabled(); }));
  EXPECT_TRUE(reports.empty());
}

TEST_F(InkharborObserverTest, AProjectThatOutlivesTheModuleReachesNothing) {
  // The observer is left registered on purpose, so the project still holds it after Release.
  prj->RegisterObserver(Module().ProjectObserver());
  Disconnect();
  Release();
  // The observer object stays callable without its module: it still gives its name, while load and
  // close events pass without an error report.
  Notify([this](IQnProjectObserver& o) {
    o.AfterProjectLoaded(prj);
    o.AfterProjectClosed(prj, false);
    EXPECT_EQ(o.GetProjectObserverName(), QStringLiteral("TAddInModule"));
  });
  EXPECT_TRUE(reports.empty());
}

}  // namespace
