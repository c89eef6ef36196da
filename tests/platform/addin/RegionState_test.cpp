// Region states and the pane's user actions: stored per position, read for
// new windows within what the kind allows; close button with and without a
// veto; the restore strip; Show's two notifications; highlight.
#include "AddinFixture.h"
#include "TaskPane.h"
#include "registry/Registry.h"

using namespace addintest;
using addin::RegionState;
using testaddin::kLeft;
using testaddin::kRight;
using testaddin::kTop;

namespace {

class RegionStateTest : public AddinFixture {
protected:
  // Looks the pane up anew on each call. After a second document is opened, the same expression
  // means the pane of the new window.
  addin::TaskPane* Pane(int kind) { return Panes().CurrentTaskPaneInstance(kind); }
};

TEST_F(RegionStateTest, EachChangeIsStoredUnderItsPosition) {
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  Pane(kLeft)->SetRegionState(RegionState::Hidden);
  Pane(kRight)->SetRegionState(RegionState::Minimized);
  Pane(kTop)->SetRegionState(RegionState::Hidden);
  // The numbers stored are 0 for Normal, 1 for Minimized and 2 for Hidden.
  EXPECT_EQ(StoredState("Left_State"), 2);
  EXPECT_EQ(StoredState("Right_State"), 1);
  EXPECT_EQ(StoredState("Top_State"), 2);
  Pane(kLeft)->SetRegionState(RegionState::Normal);
  EXPECT_EQ(StoredState("Left_State"), 0);
}

TEST_F(RegionStateTest, ANewWindowStartsFromTheStoredStates) {
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  // The left kind starts minimized when nothing is stored. Normal in the second window therefore
  // proves that a stored 0 was read and not taken for a missing value.
  Pane(kLeft)->SetRegionState(RegionState::Normal);
  Pane(kRight)->SetRegionState(RegionState::Hidden);
  NewDocument();
  EXPECT_EQ(Pane(kLeft)->GetRegionState(), RegionState::Normal);
  EXPECT_EQ(Pane(kRight)->GetRegionState(), RegionState::Hidden);
  EXPECT_EQ(Pane(kTop)->GetRegionState(), RegionState::Normal);
}

TEST_F(RegionStateTest, StoredValuesOutsideTheRangeOrTheKindsFlagsAreIgnored) {
  // A stored value of -1 means that nothing is written before connecting, which leaves the kind to
  // its default.
  struct Case { const char* value; int stored; int kind; RegionState expected; };
  const Case cases[] = {
      {"Left_State", -1, kLeft, RegionState::Minimized},  // none stored: MinimizedByDefault
      {"Right_State", -1, kRight, RegionState::Normal},   // none stored, no such flag
      {"Left_State", 0, kLeft, RegionState::Normal},
      {"Left_State", 2, kLeft, RegionState::Hidden},
      {"Left_State", 3, kLeft, RegionState::Minimized},   // out of range
      {"Right_State", 7, kRight, RegionState::Normal},    // out of range
      {"Right_State", 1, kRight, RegionState::Minimized},
      {"Top_State", 1, kTop, RegionState::Normal},        // Minimized is not allowed for the top kind
      {"Top_State", 2, kTop, RegionState::Hidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1=%2").arg(QLatin1String(c.value)).arg(c.stored).toStdString());
    // Written before the connection and the new window, because the value is read for a new pane.
    // A 3 for the left kind is above the highest state, 2, so the default Minimized wins.
    if (c.stored >= 0) StoreState(QLatin1String(c.value), c.stored);
    ASSERT_EQ(Connect(), com::S_OK);
    auto doc = NewDocument();
    EXPECT_EQ(Pane(c.kind)->GetRegionState(), c.expected);
    Disconnect();
    doc->Close();
    qn::TRegistry reg;
    // Each case must start with nothing stored. Without this, the 2 of one Left_State case would
    // still be there for a later one.
    reg.DeleteKey(QStringLiteral("\\Software\\Microsoft\\Office\\Word\\Addins\\QnTest.TestAddin"));
  }
}

TEST_F(RegionStateTest, MinimizedIsRefusedForTheTopKind) {
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  Pane(kTop)->SetRegionState(RegionState::Hidden);
  // The pane was Hidden before this call and is Normal after it: a state the kind does not allow
  // is replaced by Normal, and that 0 is stored, not the old 2.
  Pane(kTop)->SetRegionState(RegionState::Minimized);
  EXPECT_EQ(Pane(kTop)->GetRegionState(), RegionState::Normal);
  EXPECT_EQ(StoredState("Top_State"), 0);
}

TEST_F(RegionStateTest, TheCloseButtonHidesUnlessThePaneVetoes) {
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  addin::TaskPane* right = Pane(kRight);
  int changed = 0;
  QObject::connect(right, &addin::TaskPane::stateChanged, [&] { ++changed; });
  // The pane reads the switch at the moment of the click, so it can be changed between two clicks
  // without connecting again.
  SetSwitch("VetoClose", 1);
  right->UserClickedClose();
  EXPECT_TRUE(right->Visible());
  EXPECT_EQ(changed, 0);
  SetSwitch("VetoClose", 0);
  right->UserClickedClose();
  EXPECT_FALSE(right->Visible());
  EXPECT_EQ(changed, 1);
  // The pane is asked both times; the veto decides what follows, not whether the question is put.
  // A vetoed close sends no stateChanged.
  EXPECT_EQ(AddinTrace().filter("OnADXCloseButtonClick TTestRight").size(), 2);
  EXPECT_EQ(right->GetRegionState(), RegionState::Normal);  // hiding is not a region state
}

TEST_F(RegionStateTest, ARestoreClickGivesNormalThenEnterThenActivate) {
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  addin::TaskPane* left = Pane(kLeft);
  left->SetRegionState(RegionState::Hidden);
  ClearTrace();
  left->UserClickedRestore();
  EXPECT_EQ(left->GetRegionState(), RegionState::Normal);
  EXPECT_EQ(StoredState("Left_State"), 0);
  // The user's click brings the pane to the front as well, so the focus notifications follow.
  // There is no OnShow, since a hidden region does not make the pane itself hidden.
  EXPECT_EQ(AddinTrace(), (QStringList{"OnEnter TTestLeft Document1", "OnActivate TTestLeft Document1"}));
}

TEST_F(RegionStateTest, ShowOnAHiddenPaneGivesOnShowNowAndAfterShowLater) {
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  addin::TaskPane* top = Pane(kTop);
  top->Hide();
  // Runs the after-show call still queued from the creation, which would otherwise appear among
  // the lines checked below.
  Drain();
  ClearTrace();
  top->Show();
  EXPECT_TRUE(top->Visible());
  EXPECT_EQ(AddinTrace(), QStringList{"OnShow TTestTop Document1"});
  Drain();
  EXPECT_EQ(AddinTrace(), (QStringList{"OnShow TTestTop Document1", "OnADXAfterShow TTestTop Document1"}));
  top->Show();  // already visible: nothing
  Drain();
  EXPECT_EQ(AddinTrace().size(), 2);
}

TEST_F(RegionStateTest, ActivatingAHiddenPaneShowsItAndRestoresItsRegion) {
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  addin::TaskPane* right = Pane(kRight);
  right->Hide();
  // Visibility and region state are two separate things, and here both are off. Activate has to
  // undo both.
  right->SetRegionState(RegionState::Minimized);
  ClearTrace();
  right->Activate();
  EXPECT_TRUE(right->Visible());
  EXPECT_EQ(right->GetRegionState(), RegionState::Normal);
  // OnADXAfterShow is missing because it is queued and this test does not run the event loop.
  EXPECT_EQ(AddinTrace(), (QStringList{"OnShow TTestRight Document1", "OnEnter TTestRight Document1",
                                       "OnActivate TTestRight Document1"}));
}

TEST_F(RegionStateTest, HighlightCountsAndSignals) {
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  addin::TaskPane* left = Pane(kLeft);
  int changed = 0;
  QObject::connect(left, &addin::TaskPane::stateChanged, [&] { ++changed; });
  left->Highlight();
  left->Highlight();
  EXPECT_EQ(left->HighlightCount(), 2);
  // Each call sends the signal, also when the pane is highlighted already.
  EXPECT_EQ(changed, 2);
}

}  // namespace
