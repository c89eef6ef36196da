// The tab strip over stub tab kinds with a real project file: tabs saved
// and restored through Tabs and TabSettings, the selection rule, closing,
// a window whose creation raises, captions, the bus's title changes and a
// tab that closes itself from its own observer call.
#include "TabsFormTestSupport.h"

#include "AppContextU.h"
#include "AppEvents.h"
#include "QnDocU.h"
#include "QnPageControlU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"
#include "SysUtilsU.h"
#include "TobrinUtilsUi.h"

#include "ZuClockTimerU.h"
#include "clock/TimerService.h"

#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tabtest;

namespace {

TfrmTabWindowBaseClass Saved() { return TabWindowKindOf<TSavedTab>(); }
TfrmTabWindowBaseClass Folder() { return TabWindowKindOf<TFolderTab>(); }
TfrmTabWindowBaseClass AnyFile() { return TabWindowKindOf<TAnyFileTab>(); }

// Public: the selection rule's table reaches it from its rows.
class TabsStripTest : public TabsFormTest {
public:
  // The base fixture has already made a strip with no tabs by the time the three documents are
  // added.
  void SetUp() override {
    TabsFormTest::SetUp();
    Drafts = Top(TQnDocType::dtDraftsFolder);
    A = NewDoc(Drafts, QStringLiteral("A"));
    B = NewDoc(Drafts, QStringLiteral("B"));
    C = NewDoc(Drafts, QStringLiteral("C"));
  }
  QString Cap(const TQnDoc* aDoc) const { return aDoc->TitleAndExt(); }
  // Saves the strip's tabs, then opens a new strip that restores them.
  void SaveAndRestore() {
    bool cancel = false;
    // Only the strip is told of the closing; the project stays open, so A, B, C and Drafts remain
    // valid after the restore.
    Strip->BeforeCloseProject(cancel);
    FreeStrip();
    NewStrip();
    Strip->AfterProjectLoaded(Prj.get());
  }
  TQnDoc* Drafts = nullptr;
  TQnDoc* A = nullptr;
  TQnDoc* B = nullptr;
  TQnDoc* C = nullptr;
};

}  // namespace

// The strip places 0, 2 and 4 of A, B and C have to become TabIdx 0, 1 and 2, with no gaps where
// the folder tabs stood.
TEST_F(TabsStripTest, SavedTabsRunFromZeroWithUnsavedTabsBetweenAndTheirSettingsKeyedByRowId) {
  AddTab(Saved(), A);
  AddTab(Folder(), Drafts);
  AddTab(Saved(), B);
  AddTab(Folder(), Drafts);
  AddTab(Saved(), C);
  bool cancel = false;
  Strip->BeforeCloseProject(cancel);
  EXPECT_FALSE(cancel);
  QStringList rows;
  for (int idx = 0; idx < 3; ++idx) {
    // TabSettings refers to a tab by the rowid of its Tabs row, not by its place, so the rowid is
    // fetched first and used as TabId below.
    const qint64 uid = optest::QueryInt(File, QStringLiteral("select rowid from Tabs where TabGroup=-1 and TabIdx=?"), {idx});
    rows << QStringLiteral("%1 %2 %3")
                .arg(idx)
                .arg(optest::QueryText(File, QStringLiteral("select TabTypeName from Tabs where TabIdx=?"), {idx}))
                .arg(optest::QueryText(File, QStringLiteral("select SettingValue from TabSettings where TabId=? and SettingId='DocId'"), {uid}));
  }
  EXPECT_EQ(rows, QStringList({QStringLiteral("0 TSavedTab %1").arg(A->DocId()),
                               QStringLiteral("1 TSavedTab %1").arg(B->DocId()),
                               QStringLiteral("2 TSavedTab %1").arg(C->DocId())}));
  // The rows read above would look the same if folder tabs had been stored under higher places;
  // the count rules that out.
  EXPECT_EQ(optest::QueryInt(File, QStringLiteral("select count(*) from Tabs")), 3);
}

TEST_F(TabsStripTest, AFailedTabListWritesNoSettings) {
  AddTab(Saved(), A);
  AddTab(Saved(), B);
  // Makes the write of the tab list raise. Settings written after that would belong to no tab row.
  // The closing call itself must not let the error out, or the test would fail there.
  Db->Fail.insert(QStringLiteral("SaveTabList"));
  bool cancel = false;
  Strip->BeforeCloseProject(cancel);
  EXPECT_EQ(optest::QueryInt(File, QStringLiteral("select count(*) from TabSettings")), 0);
}

TEST_F(TabsStripTest, TheActiveTabIsRestoredByItsPlaceAmongTheSavedTabs) {
  struct Case {
    const char* Name;
    int Active;       // of [folder, A, folder, B]
    QString Restored;  // the active restored tab
  };
  // The strip holds folder, A, folder, B. Place 3 is B, the second saved tab. Place 2 is a folder,
  // so the nearest saved tab before it counts, which is A at 1. Place 0 has none before it, so the
  // first saved tab is taken, again A.
  const std::vector<Case> cases = {
      {"saved tab after an unsaved one", 3, "B"},
      {"unsaved tab: the saved one before it", 2, "A"},
      {"unsaved tab before any saved one: the first", 0, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FreeStrip();
    NewStrip();
    AddTab(Folder(), Drafts);
    AddTab(Saved(), A);
    AddTab(Folder(), Drafts);
    AddTab(Saved(), B);
    // Set after all four tabs are there, because AddTab makes each new tab active by default.
    Strip->SetActiveIndex(c.Active);
    SaveAndRestore();
    EXPECT_EQ(Captions(), QStringList({Cap(A) + (c.Restored == "A" ? "*" : ""), Cap(B) + (c.Restored == "B" ? "*" : "")}));
    // The caption mark only shows the index; this shows that the window itself was activated, and
    // that nothing deactivated it afterwards.
    EXPECT_EQ(Tab(Strip->ActiveIndex())->Calls.last(), QStringLiteral("ActivateTab"));
  }
}

TEST_F(TabsStripTest, ALastActiveTabOutOfRangeRestoresTheFirst) {
  AddTab(Saved(), A);
  AddTab(Saved(), B);
  bool cancel = false;
  Strip->BeforeCloseProject(cancel);
  // Only two tabs are saved, so 7 names none of them. It is set after the save, so that the save
  // cannot replace it.
  Prj->SetLastActiveTab(7);
  FreeStrip();
  NewStrip();
  Strip->AfterProjectLoaded(Prj.get());
  EXPECT_EQ(Captions(), QStringList({Cap(A) + "*", Cap(B)}));
}

TEST_F(TabsStripTest, ARestoredTabWhoseDocumentIsGoneOrShownIsSkipped) {
  AddTab(Saved(), A);
  AddTab(Saved(), B);
  bool cancel = false;
  Strip->BeforeCloseProject(cancel);
  // Points B's saved tab at A's document. On restoring, the first tab shows A, and the second
  // finds A already shown and is left out, so one tab remains.
  ExecOutside(QStringLiteral("update TabSettings set SettingValue=? where SettingValue=?"),
              {QString::number(A->DocId()), QString::number(B->DocId())});
  FreeStrip();
  NewStrip();
  Strip->AfterProjectLoaded(Prj.get());
  EXPECT_EQ(Captions(), QStringList({Cap(A) + "*"}));
}

TEST_F(TabsStripTest, AnEmptyListOpensTheLastSelectedDocElseTheFirstVisibleElseNothing) {
  // No tab has been added or saved yet, so the strip finds an empty list and falls back on the
  // selected document.
  Prj->SetLastSelectedDoc(B);
  Strip->AfterProjectLoaded(Prj.get());
  EXPECT_EQ(Captions(), QStringList({Cap(B) + "*"}));

  FreeStrip();
  NewStrip();
  // With the selection cleared, the next fallback is the first visible child of the root,
  // whichever that is in a new project.
  Prj->SetLastSelectedDoc(nullptr);
  Strip->AfterProjectLoaded(Prj.get());
  TQnDoc* first = Prj->RootDoc()->GetFirstVisibleChild();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Captions(), QStringList({Cap(first) + "*"}));

  FreeStrip();
  NewStrip();
  // Hiding a document changes the answer, so the first visible child is asked for again until
  // there is none. Walking the children once by position could miss that.
  for (TQnDoc* d = Prj->RootDoc()->GetFirstVisibleChild(); d; d = Prj->RootDoc()->GetFirstVisibleChild())
    d->SetIsVisible(false);
  Strip->AfterProjectLoaded(Prj.get());
  EXPECT_EQ(Strip->Count(), 0);
}

// Each row arranges its tabs, selects a document and compares the captions. Arrange, Selected and
// Expected are functions because they must run against the strip made for that row, not when the
// table is built.
TEST_F(TabsStripTest, SelectionRule) {
  struct Case {
    const char* Name;
    std::function<void(TabsStripTest&)> Arrange;
    std::function<TQnDoc*(TabsStripTest&)> Selected;
    TQnSelectorType Selector;
    std::function<QStringList(TabsStripTest&)> Expected;
  };
  // The title starts with "Any", so the saved kind refuses this document and only the any-file tab
  // suits it when it is picked from the outline.
  TQnDoc* any = NewDoc(Drafts, QStringLiteral("Any.zip"));
  const std::vector<Case> cases = {
      {"an inactive tab showing it, from the outline: activated",
       [](TabsStripTest& t) { t.AddTab(Saved(), t.A); t.AddTab(Saved(), t.B); },
       [](TabsStripTest& t) { return t.A; }, TQnSelectorType::stPrjMgr,
       [](TabsStripTest& t) { return QStringList({t.Cap(t.A) + "*", t.Cap(t.B)}); }},
      {"an inactive tab showing it, from the corkboard: left as it is",
       [](TabsStripTest& t) { t.AddTab(Saved(), t.A); t.AddTab(Saved(), t.B); },
       [](TabsStripTest& t) { return t.A; }, TQnSelectorType::stCorkboard,
       [](TabsStripTest& t) { return QStringList({t.Cap(t.A), t.Cap(t.B) + "*"}); }},
      {"a permanent tab keeps its kind",
       [](TabsStripTest& t) { t.AddTab(Folder(), t.Drafts, true, true); },
       [](TabsStripTest& t) { return t.A; }, TQnSelectorType::stPrjMgr,
       [](TabsStripTest& t) { return QStringList({t.Cap(t.Drafts) + "*"}); }},
      {"a kind that does not show it: replaced in the same sheet",
       [](TabsStripTest& t) { t.AddTab(Saved(), t.A); t.AddTab(Folder(), t.Drafts); },
       [](TabsStripTest& t) { return t.C; }, TQnSelectorType::stPrjMgr,
       [](TabsStripTest& t) { return QStringList({t.Cap(t.A), t.Cap(t.C) + "*"}); }},
      {"the any-file tab is always replaced",
       [any](TabsStripTest& t) { t.AddTab(AnyFile(), any); },
       [](TabsStripTest& t) { return t.B; }, TQnSelectorType::stPrjMgr,
       [](TabsStripTest& t) { return QStringList({t.Cap(t.B) + "*"}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new strip for each row, since tabs left from the row before would change which rule
    // applies.
    FreeStrip();
    NewStrip();
    c.Arrange(*this);
    Strip->AfterDocSelected(c.Selected(*this), c.Selector);
    EXPECT_EQ(Captions(), c.Expected(*this));
  }
}

TEST_F(TabsStripTest, AReplacementIntoTheSameSheetDeactivatesTheOldWindowAndActivatesTheNew) {
  AddTab(Saved(), A);
  // QPointer turns null when the window is destroyed, so the test can tell a window waiting to be
  // freed from one already gone.
  QPointer<TRecordingTab> old = static_cast<TRecordingTab*>(AddTab(Folder(), Drafts));
  // Drops the activation recorded by AddTab, so that only what the replacement does is compared.
  old->Calls.clear();
  Strip->AfterDocSelected(C, TQnSelectorType::stPrjMgr);
  ASSERT_EQ(Strip->Count(), 2);
  ASSERT_TRUE(old);  // freed only after this call returned
  EXPECT_EQ(old->Calls, QStringList({"DeactivateTab"}));
  EXPECT_EQ(Tab(1)->Calls, QStringList({"ActivateTab"}));
  EXPECT_EQ(Tab(1)->CurrDoc(), C);
  // The old window is freed by a later turn of the event loop, which WaitUntil lets run.
  ASSERT_TRUE(qntest::WaitUntil([&] { return old.isNull(); }));
}

TEST_F(TabsStripTest, TheOutlinesSelectionThroughTheOperatorReplacesTheActiveFolderTab) {
  // The folder tab is active; the outline selects C through the operator:
  // the strip replaces the folder tab by a document tab, registered behind
  // the strip, which the same walk then reaches.
  AddTab(Folder(), Drafts);
  ExecOutside(QStringLiteral("update Docs set Content=? where DocId=?"), {QByteArray("text of C"), C->DocId()});
  Op.SelectDoc(nullptr, Prj.get(), C, TQnSelectorType::stPrjMgr, true, false);
  ASSERT_EQ(Strip->Count(), 1);
  // The kind shows that the folder window was really replaced; the document alone could also have
  // been set on the old window.
  EXPECT_EQ(Strip->TabWindow(0)->Kind(), Saved());
  EXPECT_EQ(Strip->TabWindow(0)->CurrDoc(), C);
}

TEST_F(TabsStripTest, ClosingTheActiveTabActivatesTheNextWhenFirstElseThePreviousAndTheLastStays) {
  AddTab(Saved(), A);
  AddTab(Saved(), B);
  AddTab(Saved(), C);
  // Starts from A active in A, B, C. Closing it leaves B at place 0, which becomes active. Then C
  // at place 1 is made active and closed, and having nothing after it gives way to B before it.
  Strip->SetActiveIndex(0);
  EXPECT_TRUE(Strip->CloseTabWindow(0, false, false));
  EXPECT_EQ(Captions(), QStringList({Cap(B) + "*", Cap(C)}));
  Strip->SetActiveIndex(1);
  EXPECT_TRUE(Strip->CloseTabWindow(1, false, false));
  EXPECT_EQ(Captions(), QStringList({Cap(B) + "*"}));
  // With one tab left the close is refused and answers false, so callers cannot count on the strip
  // becoming empty this way.
  EXPECT_FALSE(Strip->CloseTabWindow(0, false, false));
  EXPECT_FALSE(Strip->CanCloseActiveTabWindow());
  EXPECT_EQ(Captions(), QStringList({Cap(B) + "*"}));
}

TEST_F(TabsStripTest, TheCloseButtonAndADoubleClickCloseAfterTheClickReturned) {
  AddTab(Saved(), A);
  AddTab(Saved(), B);
  // Emitting the signal stands for the click. The strip may not remove the tab inside this call,
  // because the tab bar is still in the middle of handling it.
  emit Strip->PageCtrl()->tabCloseRequested(1);
  EXPECT_EQ(Strip->Count(), 2) << "refused while the click runs";
  ASSERT_TRUE(qntest::WaitUntil([&] { return Strip->Count() == 1; }));
  EXPECT_EQ(Captions(), QStringList({Cap(A) + "*"}));
  emit Strip->PageCtrl()->tabBarDoubleClicked(0);
  EXPECT_EQ(Strip->Count(), 1) << "the last tab never closes";
}

TEST_F(TabsStripTest, AWindowWhoseCreationRaisesLeavesNoSheet) {
  AddTab(Saved(), A);
  // The raise comes from the kind's own set-up, when its sheet and window already exist, so the
  // strip has to take both away again before passing the error on.
  EXPECT_THROW(AddTab(TabWindowKindOf<TRaisingTab>(), B), Exception);
  EXPECT_EQ(Captions(), QStringList({Cap(A) + "*"}));
  // The search goes through all levels below the strip, so it would also find a half-made window
  // that no tab shows.
  EXPECT_EQ(Strip->findChildren<TfrmTabWindowBase*>().size(), 1);
}

TEST_F(TabsStripTest, ACaptionOf180PixelsStaysWholeAndOneOf181IsCut) {
  AddTab(Saved(), A);
  // The strip's own font is used for measuring, as widths taken with another font would not meet
  // the limit.
  const QFont font = Strip->PageCtrl()->font();
  // Two captions exactly 180 and 181 pixels wide, made of wide and narrow letters.
  QString at180, at181;
  // The number of wide letters shifts the starting width and the narrow ones raise it in small
  // steps, so some mix hits 180 and some mix hits 181 exactly, whatever the font. The search ends
  // when both are found.
  for (int w = 0; w < 40 && (at180.isEmpty() || at181.isEmpty()); ++w)
    for (int n = 0; n < 200; ++n) {
      const QString s = QString(w, QLatin1Char('W')) + QString(n, QLatin1Char('i'));
      const int width = TZuHelperUi::GetTextWidth(s, font);
      if (width == 180 && at180.isEmpty()) at180 = s;
      if (width == 181 && at181.isEmpty()) at181 = s;
      // More letters only make the text wider, so the rest of this row cannot match.
      if (width > 181) break;
    }
  ASSERT_FALSE(at180.isEmpty());
  ASSERT_FALSE(at181.isEmpty());
  Strip->SetTabCaption(0, at180);
  EXPECT_EQ(Strip->TabCaption(0), at180);
  Strip->SetTabCaption(0, at181);
  const QString cut = Strip->TabCaption(0);
  EXPECT_TRUE(cut.endsWith(QLatin1String("..."))) << cut.toStdString();
  EXPECT_LE(TZuHelperUi::GetTextWidth(cut, font), 180);
  // Takes off the three dots to get the part of the caption that was kept.
  const QString prefix = cut.chopped(3);
  EXPECT_TRUE(at181.startsWith(prefix));
  // One more letter before the dots must go over the limit; otherwise the strip would have cut
  // more than it had to.
  EXPECT_GT(TZuHelperUi::GetTextWidth(at181.left(prefix.size() + 1) + "...", font), 180) << "the longest prefix";
}

TEST_F(TabsStripTest, ATitleChangeOnTheBusRenamesTheTab) {
  AddTab(Saved(), A);
  AddTab(Saved(), B);
  A->SetTitle(QStringLiteral("Renamed"));
  // The event is posted and arrives later, so the caption is waited for rather than read at once.
  TQnProjectOperator::PostDocModifiedEvent(nullptr, Prj.get(), A, TQnDocProps{TQnDocProp::dpTitle});
  ASSERT_TRUE(qntest::WaitUntil([&] { return Strip->TabCaption(0) == A->TitleAndExt(); }));
  // Shows that the event renames the tab of its own document and leaves the others alone.
  EXPECT_EQ(Strip->TabCaption(1), Cap(B));
}

TEST_F(TabsStripTest, ATabClosingItselfFromItsOwnObserverCallIsFreedOnlyAfterwards) {
  AddTab(Saved(), A);
  QPointer<TRecordingTab> self = static_cast<TRecordingTab*>(AddTab(TabWindowKindOf<TSelfClosingTab>(), B));
  bool cancel = false;
  // Calls the window's observer directly. During the call the window closes its tab, then goes on
  // writing to its own members, which would be a use of freed memory if closing deleted it at
  // once.
  self->ProjectObserver()->BeforeDocDeleted(B, cancel);
  ASSERT_TRUE(self);
  EXPECT_EQ(self->Calls.last(), QStringLiteral("closed itself"));
  EXPECT_EQ(Captions(), QStringList({Cap(A) + "*"}));
  // The window is out of the strip but not yet freed, so it has to be hidden in the meantime.
  EXPECT_FALSE(self->isVisible());
  // No call reaches it any more: the project no longer holds it.
  Op.SelectDoc(nullptr, Prj.get(), A, TQnSelectorType::stPrjMgr, true, false);
  ASSERT_TRUE(qntest::WaitUntil([&] { return self.isNull(); }));
}

TEST_F(TabsStripTest, TabKindsThatShowAFormSwitchTheCoverAndLiveInIt) {
  QWidget cover;
  StripWin->Cover = &cover;
  TfrmTabWindowBase* w = AddTab(Saved(), A);
  // With a cover present the window is made a child of the cover instead of a widget in the strip.
  EXPECT_EQ(w->parentWidget(), &cover);
  EXPECT_TRUE(StripWin->Calls.contains(QStringLiteral("cover on")));
  // Cleared so that the comparison below sees only what closing the project records.
  StripWin->Calls.clear();
  bool cancel = false;
  Strip->BeforeCloseProject(cancel);
  Strip->AfterProjectClosed(Prj.get(), false);
  // The tabs have to be gone before this test ends: the cover is a local widget and would
  // otherwise delete their windows while the strip still lists them.
  EXPECT_EQ(Strip->Count(), 0);
  EXPECT_EQ(StripWin->Calls, QStringList({"cover off"}));
  // StripWin outlives the local cover, and TearDown still frees the strip, which must not find a
  // dangling pointer here.
  StripWin->Cover = nullptr;
}

TEST_F(TabsStripTest, TheAddButtonFollowsTheLastTab) {
  Strip->show();
  // With no tabs the button stands at its margin of 6 pixels. The strip is shown first and the
  // place waited for, as layout follows through the event loop.
  ASSERT_TRUE(qntest::WaitUntil([&] { return Strip->AddButton()->x() == 6; }));
  AddTab(Saved(), A);
  const QTabBar* bar = Strip->PageCtrl();
  // right() is the last pixel inside the tab, hence the 1. A tab from 0 to 99 puts the button at
  // 99 + 1 + 6 = 106.
  ASSERT_TRUE(qntest::WaitUntil([&] { return Strip->AddButton()->x() == bar->tabRect(0).right() + 1 + 6; }));
  EXPECT_FALSE(bar->tabsClosable()) << "one tab: no close button";
  AddTab(Saved(), B);
  ASSERT_TRUE(qntest::WaitUntil([&] { return bar->tabsClosable(); }));
}

TEST_F(TabsStripTest, TheTimerColoursTheActiveTabByFocusWhileWordIsInFrontAndStopsForGoodOnAnError) {
  // The strip from SetUp was made before the manual timers, so its timer would not follow them.
  // The replacement is made only once they are in place.
  FreeStrip();
  qn::TScopedManualTimers timers;
  NewStrip();
  Strip->show();
  AddTab(Saved(), A);
  QWidget editor;
  // This property is how a plain widget passes for Word's editing window when it holds the focus.
  editor.setProperty("windowClass", QStringLiteral("_WwG"));
  editor.setFocusPolicy(Qt::StrongFocus);

  struct Step {
    const char* Name;
    bool Foreground;
    bool FocusEditor;
    QColor Expected;
  };
  // The steps build on each other. In the third the editor has lost the focus, so an update would
  // give the unfocused colour; the focused one from the second step stays because Word is not in
  // front. The fourth then catches up.
  const std::vector<Step> steps = {
      {"nothing focused", true, false, TfrmTabs::cUnfocusedColor},
      {"Word's editing window focused", true, true, TfrmTabs::cFocusedColor},
      {"Word behind another program: left as it was", false, false, TfrmTabs::cFocusedColor},
      {"Word in front again", true, false, TfrmTabs::cUnfocusedColor},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    Host->Foreground = s.Foreground;
    if (s.FocusEditor) {
      editor.show();
      editor.activateWindow();
      editor.setFocus();
      // Focus moves through the event loop, so it has to have arrived before the timer looks at
      // it.
      ASSERT_TRUE(qntest::WaitUntil([&] { return QApplication::focusWidget() == &editor; }));
    } else {
      editor.hide();
      ASSERT_TRUE(qntest::WaitUntil([&] { return QApplication::focusWidget() != &editor; }));
    }
    // One whole interval lets the timer fire; until then the colour is that of the step before.
    timers.Advance(TfrmTabs::cTimerIntervalMs);
    EXPECT_EQ(Strip->ActiveTabColor(), s.Expected);
  }
  Host->Raise = true;
  timers.Advance(TfrmTabs::cTimerIntervalMs);
  EXPECT_FALSE(Strip->Timer()->IsActive());
  Host->Raise = false;
  // The host answers again and four intervals pass, yet the timer stays off: one error stops it
  // for as long as this strip lives.
  timers.Advance(TfrmTabs::cTimerIntervalMs * 4);
  EXPECT_FALSE(Strip->Timer()->IsActive());
}

TEST_F(TabsStripTest, TheAddButtonActivatesTheTabsPane) {
  // The handler runs inside click(), so the host's counter can be read on the next line without
  // waiting.
  Strip->AddButton()->click();
  EXPECT_EQ(Host->ActivateTabsPaneCalls, 1);
  EXPECT_EQ(Strip->AddButton()->toolTip(), QStringLiteral("Add a new tab"));
}
