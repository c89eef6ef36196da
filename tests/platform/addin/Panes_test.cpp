// Pane instances per Word window: creation in kind order, the before-create
// veto, a failing or unknown class, destruction in reverse order, the
// current instance per active window, disabled kinds and ShowKind.
#include "AddinFixture.h"
#include "PaneClassRegistry.h"
#include "TaskPane.h"

using namespace addintest;
using testaddin::kLeft;
using testaddin::kRight;
using testaddin::kTop;

namespace {

// A pane that starts hidden, as panes shown only on demand do.
class QuietPane : public addin::TaskPane {
public:
  // Set in the constructor, so the choice is already there when the framework comes to attach and
  // show the new pane.
  QuietPane() { SetInitiallyVisible(false); }
  int shows = 0, afterShows = 0;

protected:
  void OnShow() override { ++shows; }
  void OnADXAfterShow() override { ++afterShows; }
};

class PanesTest : public AddinFixture {
protected:
  // Gives the document name for each instance of the kind, in the order the instances are kept.
  // One list thus tells both how many there are and which windows they belong to.
  QStringList Classes(int kind) {
    QStringList out;
    for (const auto& p : Panes().TaskPaneInstances(kind)) out << p->WindowObj()->Document()->Name();
    return out;
  }
};

TEST_F(PanesTest, EachWindowGetsOneInstancePerKindInOrderLeftRightTop) {
  // This document is open before the connection and the next one is opened after it, so both ways
  // a window can get its panes are covered. The log must show the same order for both.
  NewDocument();
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  EXPECT_EQ(site->Log(), (QStringList{"install ribbon", "attach TTestLeft Document1", "attach TTestRight Document1",
                                      "attach TTestTop Document1", "attach TTestLeft Document2",
                                      "attach TTestRight Document2", "attach TTestTop Document2"}));
  for (int kind : {kLeft, kRight, kTop}) EXPECT_EQ(Classes(kind), (QStringList{"Document1", "Document2"}));
  // Index 1 is the second window's instance, since this list counts from 0. Word's own collection
  // below counts from 1, so Item(2) is the same document.
  auto* pane = Panes().TaskPaneInstances(kTop)[1].data();
  EXPECT_EQ(pane->KindIndex(), kTop);
  EXPECT_EQ(pane->Module(), &Module());
  EXPECT_EQ(pane->WindowObj(), app->Documents()->Item(2)->ActiveWindow());
  EXPECT_EQ(pane->Caption(), "TTestTop");
}

TEST_F(PanesTest, PanesExistBeforeTheDocumentEventsOfTheirWindow) {
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  const QStringList t = AddinTrace();
  // A handler of NewDocument may therefore ask for the panes of the new window and find them.
  EXPECT_LT(t.indexOf("OnCreate TTestTop Document1"), t.indexOf("NewDocument Document1"));
}

TEST_F(PanesTest, ABeforeCreateCancelSkipsThatKindOnly) {
  ASSERT_EQ(Connect(), com::S_OK);
  QVector<int> asked;
  Panes().OnBeforeInstanceCreate = [&](int kind, const word::WindowPtr& w, bool& cancel) {
    asked << kind;
    EXPECT_TRUE(w != nullptr);
    // Assigned on each call, so the flag is true for the right kind and false for the other two.
    // All three kinds are still asked about: a veto does not end the round.
    cancel = kind == kRight;
  };
  NewDocument();
  EXPECT_EQ(asked, (QVector<int>{kLeft, kRight, kTop}));
  EXPECT_EQ(Classes(kLeft).size(), 1);
  EXPECT_TRUE(Classes(kRight).isEmpty());
  EXPECT_EQ(Classes(kTop).size(), 1);
}

TEST_F(PanesTest, AClassThrowingInOnCreateRaisesTheErrorEventOnceAndTheOthersAreMade) {
  ASSERT_EQ(Connect(), com::S_OK);
  QStringList errors;
  Panes().OnError = [&](const std::exception& e, bool& handled) {
    errors << QString::fromUtf8(e.what());
    // Marks the error as dealt with, which keeps it out of the crash reports checked below.
    handled = true;
  };
  QVector<addin::TaskPane*> created;
  Panes().OnAfterPaneCreate = [&](addin::TaskPane* p) { created << p; };
  // The request is used up by the first pane whose OnCreate runs. Kinds are made in the order
  // left, right, top, so the left one fails and the other two find nothing to throw.
  ThrowOnceIn("PaneCreate");
  NewDocument();
  EXPECT_EQ(errors, QStringList{"TestAddin fails in PaneCreate"});
  EXPECT_TRUE(reports.empty());  // handled by the error event
  EXPECT_TRUE(Classes(kLeft).isEmpty());
  EXPECT_EQ(Classes(kRight).size(), 1);
  EXPECT_EQ(Classes(kTop).size(), 1);
  // The after-create event comes for the right and top panes, not for the one that failed. That
  // pane was never attached to the site either.
  EXPECT_EQ(created.size(), 2);
  EXPECT_FALSE(site->Log().join(',').contains("TTestLeft"));
}

TEST_F(PanesTest, AnUnknownClassNameIsAnErrorAndNoInstance) {
  ASSERT_EQ(Connect(), com::S_OK);
  // The module adds three kinds of its own, so this one gets index 3. The class name is not looked
  // up here; the error comes when a window needs the instance.
  Panes().AddKind({"TNoSuchPane", addin::PanePosition::Bottom, {addin::PanePosition::Bottom}, 0});
  NewDocument();
  // No error event is set in this test, so the failure goes to the crash reports, once for the one
  // window. The kinds before it are made as usual.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Message, "Unknown task pane class \"TNoSuchPane\"");
  EXPECT_EQ(reports[0].Where, "Create TNoSuchPane");
  EXPECT_TRUE(Panes().TaskPaneInstances(3).isEmpty());
  EXPECT_EQ(Classes(kTop).size(), 1);
}

TEST_F(PanesTest, AClosingWindowLosesItsPanesInReverseOrder) {
  ASSERT_EQ(Connect(), com::S_OK);
  auto d1 = NewDocument();
  NewDocument();
  QPointer<addin::TaskPane> left1 = Panes().TaskPaneInstances(kLeft)[0];
  // Both logs are emptied so that the creation lines of the two windows don't stand before the
  // ones compared.
  site->ClearLog();
  ClearTrace();
  ASSERT_TRUE(d1->Close());
  EXPECT_EQ(site->Log(), (QStringList{"detach TTestTop Document1", "detach TTestRight Document1",
                                      "detach TTestLeft Document1"}));
  // Skips the first line and takes six: three panes with two lines each. Each pane is closed and
  // destroyed before the next one is touched.
  EXPECT_EQ(AddinTrace().mid(1, 6),  // after DocumentBeforeClose
            (QStringList{"OnClose TTestTop Document1", "OnDestroy TTestTop Document1", "OnClose TTestRight Document1",
                         "OnDestroy TTestRight Document1", "OnClose TTestLeft Document1",
                         "OnDestroy TTestLeft Document1"}));
  EXPECT_TRUE(left1.isNull());
  for (int kind : {kLeft, kRight, kTop}) EXPECT_EQ(Classes(kind), QStringList{"Document2"});
}

TEST_F(PanesTest, DisconnectionDestroysEveryRemainingInstance) {
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  NewDocument();
  // Guarded pointers, taken before the disconnection, since the pane lists cannot tell afterwards
  // whether the objects themselves were deleted.
  QVector<QPointer<addin::TaskPane>> all;
  for (int kind : {kLeft, kRight, kTop}) all += Panes().TaskPaneInstances(kind);
  site->ClearLog();
  Disconnect();
  for (const auto& p : all) EXPECT_TRUE(p.isNull());
  // Two windows with three kinds each make six. The first line names the top pane of Document1, so
  // the kinds go in reverse within a window, but the older window goes first.
  EXPECT_EQ(site->Log().filter("detach").size(), 6);
  EXPECT_EQ(site->Log().first(), "detach TTestTop Document1");
  EXPECT_TRUE(site->AttachedPanes().isEmpty());
}

TEST_F(PanesTest, TheCurrentInstanceFollowsTheActiveWindow) {
  ASSERT_EQ(Connect(), com::S_OK);
  auto d1 = NewDocument();
  auto d2 = NewDocument();
  EXPECT_EQ(Panes().CurrentTaskPaneInstance(kRight)->WindowObj(), d2->ActiveWindow());
  d1->Activate();
  EXPECT_EQ(Panes().CurrentTaskPaneInstance(kRight)->WindowObj(), d1->ActiveWindow());
  ASSERT_TRUE(d1->Close());
  // With Document1 gone, Word activates the window that is left, and the current instance must
  // move there instead of staying on a deleted pane.
  ASSERT_NE(Panes().CurrentTaskPaneInstance(kRight), nullptr);
  EXPECT_EQ(Panes().CurrentTaskPaneInstance(kRight)->WindowObj(), d2->ActiveWindow());
}

TEST_F(PanesTest, TheWindowActiveAtConnectionHasTheCurrentInstances) {
  NewDocument();
  // Both windows are open before the connection, so no activation event tells the module which is
  // active. It has to find that out while connecting.
  auto d2 = NewDocument();
  ASSERT_EQ(Connect(), com::S_OK);
  ASSERT_NE(Panes().CurrentTaskPaneInstance(kLeft), nullptr);
  EXPECT_EQ(Panes().CurrentTaskPaneInstance(kLeft)->WindowObj(), d2->ActiveWindow());
}

TEST_F(PanesTest, ADisabledKindGetsNoInstancesAndNoCurrentOne) {
  ASSERT_EQ(Connect(), com::S_OK);
  // Done before the document is opened, so no right pane exists yet. ShowKind does not override
  // this: it returns null and makes nothing.
  Panes().SetEnabled(kRight, false);
  NewDocument();
  EXPECT_TRUE(Classes(kRight).isEmpty());
  EXPECT_EQ(Panes().CurrentTaskPaneInstance(kRight), nullptr);
  EXPECT_EQ(Panes().ShowKind(kRight), nullptr);
  EXPECT_FALSE(Panes().Enabled(kRight));
  EXPECT_NE(Panes().CurrentTaskPaneInstance(kLeft), nullptr);
}

TEST_F(PanesTest, ShowKindCreatesTheMissingInstanceOfTheActiveWindowAndShowsIt) {
  ASSERT_EQ(Connect(), com::S_OK);
  // Leaves the window without its top pane, the state ShowKind has to repair. The handler is taken
  // off again before ShowKind is called.
  Panes().OnBeforeInstanceCreate = [](int kind, const word::WindowPtr&, bool& cancel) { cancel = kind == kTop; };
  auto doc = NewDocument();
  ASSERT_TRUE(Classes(kTop).isEmpty());
  Panes().OnBeforeInstanceCreate = nullptr;
  addin::TaskPane* top = Panes().ShowKind(kTop);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->WindowObj(), doc->ActiveWindow());
  EXPECT_TRUE(top->Visible());
  EXPECT_EQ(Panes().ShowKind(kTop), top);  // not made twice
  EXPECT_EQ(Classes(kTop).size(), 1);
}

TEST_F(PanesTest, APaneHiddenAtCreationIsNotShownUntilAsked) {
  int tag = 0;
  // The address of a local serves as the library tag. The class must be registered before a window
  // needs the kind, as the kind knows it by name only.
  addin::PaneClassRegistry::Register("TQuietPane", [] { return new QuietPane; }, &tag);
  ASSERT_EQ(Connect(), com::S_OK);
  const int kind = Panes().AddKind({"TQuietPane", addin::PanePosition::Bottom, {addin::PanePosition::Bottom}, 0});
  NewDocument();
  // The cast holds because the factory registered above makes a QuietPane for this kind.
  auto* pane = static_cast<QuietPane*>(Panes().CurrentTaskPaneInstance(kind));
  ASSERT_NE(pane, nullptr);
  Drain();
  EXPECT_FALSE(pane->Visible());
  // Neither counter can go below 0, so a sum of 0 means that neither notification came.
  EXPECT_EQ(pane->shows + pane->afterShows, 0);
  EXPECT_EQ(site->AttachedPanes().count(pane), 1);  // attached all the same
  EXPECT_EQ(Panes().ShowKind(kind), pane);
  EXPECT_EQ(pane->shows, 1);
  // OnShow runs inside ShowKind, while the after-show call is queued and needs the event loop.
  EXPECT_EQ(pane->afterShows, 0);
  Drain();
  EXPECT_EQ(pane->afterShows, 1);
  // The panes go first, then their class. The registration has to be removed by hand, because the
  // registry outlives this test and the tag does not.
  Disconnect();
  addin::PaneClassRegistry::UnregisterAll(&tag);
}

TEST_F(PanesTest, ClassesOfOneLibraryAreRemovedTogether) {
  int otherTag = 0;
  // The factory may return null here because no kind names this class, so it is never called.
  addin::PaneClassRegistry::Register("TOther", [] { return nullptr; }, &otherTag);
  EXPECT_TRUE(addin::PaneClassRegistry::Has("TOther"));
  addin::PaneClassRegistry::UnregisterAll(&otherTag);
  EXPECT_FALSE(addin::PaneClassRegistry::Has("TOther"));
  // Registered under another tag, so removing the classes of otherTag must leave it alone.
  EXPECT_TRUE(addin::PaneClassRegistry::Has("TTestLeft"));
}

}  // namespace
