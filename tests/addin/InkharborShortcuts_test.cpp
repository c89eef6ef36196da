// The module's keyboard shortcuts over RecordingSite: each acts on the
// active document's panes, and does nothing without the pane it needs.
#include "InkharborTestSupport.h"

#include "KeyboardShortcut.h"
#include "QnTestSupport.h"
#include "WindowMessages.h"

#include <QWidget>

using namespace addintest;

namespace {

// The tests call ActiveProjectWindow before PaneOf, because PaneOf compares each pane's document
// with doc, which is empty until a document has been added.
class InkharborShortcutsTest : public InkharborTest {
protected:
  // Runs the declared shortcut's handler as the host does on the keys.
  void Press(const QString& aKeys) {
    // The match is on the exact key text, and the return after Fire means the failure below is
    // reached when no declared shortcut has those keys. A misspelt key in a test therefore fails
    // instead of passing silently.
    for (addin::KeyboardShortcut* k : Module().Ui().shortcuts)
      if (k->Keys == aKeys) return k->Fire();
    ADD_FAILURE() << "no shortcut " << aKeys.toStdString();
  }

  // A document showing a project, active; its project manager pane.
  TFakePrjMgrPane* ActiveProjectWindow() {
    // Adding the document makes its window and panes, so the project manager pane is already there
    // for ShowProjectIn to give a form.
    doc = app->Documents()->Add();
    ShowProjectIn(doc, QStringLiteral("/tmp/Book.qnprj"));
    doc->Activate();
    return PrjMgrPaneOf(doc);
  }

  // Walks the module's panes of one kind, passing over entries whose pane or window is gone, and
  // returns the first whose window shows doc. The result is null when there is none, so callers
  // assert on it.
  addin::TaskPane* PaneOf(int aKind) const {
    for (const auto& p : Module().TaskPanes().TaskPaneInstances(aKind))
      if (p && p->WindowObj() && p->WindowObj()->Document() == doc) return p.data();
    return nullptr;
  }

  word::DocumentPtr doc;
};

}  // namespace

TEST_F(InkharborShortcutsTest, TheModuleDeclaresItsSevenShortcuts) {
  ASSERT_EQ(Connect(), com::S_OK);
  QStringList keys;
  for (const addin::KeyboardShortcut* k : Module().Ui().shortcuts) {
    keys << k->Keys;
    EXPECT_FALSE(k->Sequence.isEmpty()) << k->Keys.toStdString();
  }
  // The lists are compared in order, so moving a declaration fails here as much as adding or
  // dropping one.
  EXPECT_EQ(keys, (QStringList{"Ctrl+Alt+F12", "Ctrl+Alt+F11", "Ctrl+Shift+Alt+F12", "Ctrl+Shift+T", "Ctrl+Shift+PgDn",
                               "Ctrl+Shift+PgUp", "Ctrl+Shift+Alt+S"}));
}

TEST_F(InkharborShortcutsTest, ShowOrHideAllHidesTheThreeWhenOnlyTheProjectManagerIsHiddenThenShowsThem) {
  ASSERT_EQ(Connect(), com::S_OK);
  TFakePrjMgrPane* prjMgr = ActiveProjectWindow();
  addin::TaskPane* metaData = PaneOf(pkMetaData);
  addin::TaskPane* tabs = PaneOf(pkTabs);
  ASSERT_TRUE(prjMgr && metaData && tabs);
  // Puts the other two panes in the normal state, so that the project manager is the one hidden
  // pane and the first press starts from a mixed state.
  for (addin::TaskPane* p : {metaData, tabs}) {
    p->Show();
    p->SetRegionState(addin::RegionState::Normal);
  }
  prjMgr->SetRegionState(addin::RegionState::Hidden);

  Press(QStringLiteral("Ctrl+Shift+Alt+F12"));
  for (addin::TaskPane* p : {static_cast<addin::TaskPane*>(prjMgr), metaData, tabs})
    EXPECT_EQ(p->GetRegionState(), addin::RegionState::Hidden) << p->metaObject()->className();

  // All three are hidden now, so the same keys take the other branch and bring them back.
  Press(QStringLiteral("Ctrl+Shift+Alt+F12"));
  for (addin::TaskPane* p : {static_cast<addin::TaskPane*>(prjMgr), metaData, tabs}) {
    EXPECT_EQ(p->GetRegionState(), addin::RegionState::Normal) << p->metaObject()->className();
    EXPECT_TRUE(p->Visible()) << p->metaObject()->className();
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(InkharborShortcutsTest, TheProjectShortcutsDoNothingWithoutAProjectManagerPane) {
  ASSERT_EQ(Connect(), com::S_OK);
  // The hook has to be in place before the document is added, since that is when panes are made.
  // It cancels the project manager kind alone and lets the other kinds through.
  Module().TaskPanes().OnBeforeInstanceCreate = [](int aKind, const word::WindowPtr&, bool& aCancel) {
    aCancel = aKind == pkPrjMgr;
  };
  doc = app->Documents()->Add();
  doc->Activate();
  ASSERT_EQ(Module().GetPrjMgrPane(), nullptr);
  // All seven declared shortcuts are pressed, not just the project ones; a handler that followed
  // the null pane would crash or leave a report.
  for (const char* keys : {"Ctrl+Shift+PgDn", "Ctrl+Shift+PgUp", "Ctrl+Shift+Alt+S", "Ctrl+Alt+F12",
                           "Ctrl+Shift+Alt+F12", "Ctrl+Shift+T", "Ctrl+Alt+F11"})
    Press(QString::fromLatin1(keys));
  EXPECT_TRUE(reports.empty());
}

TEST_F(InkharborShortcutsTest, SaveRunsTheFormsSaveOnlyWithAnOpenProject) {
  ASSERT_EQ(Connect(), com::S_OK);
  TFakePrjMgrPane* pane = ActiveProjectWindow();
  auto* form = static_cast<TFakePrjMgrForm*>(pane->Form);
  Press(QStringLiteral("Ctrl+Shift+Alt+S"));
  EXPECT_EQ(form->Saved, 1);
  // The pane and its form stay and just the project goes, so HasOpenProject turns false. The count
  // staying at 1 shows that the second press did not reach SaveProject.
  form->Project = nullptr;
  Press(QStringLiteral("Ctrl+Shift+Alt+S"));
  EXPECT_EQ(form->Saved, 1);
}

TEST_F(InkharborShortcutsTest, TheToggleKeysActAsTheRibbonsToggles) {
  ASSERT_EQ(Connect(), com::S_OK);
  TFakePrjMgrPane* prjMgr = ActiveProjectWindow();
  addin::TaskPane* metaData = PaneOf(pkMetaData);
  ASSERT_NE(metaData, nullptr);
  // Both panes start hidden, so each toggle has to bring its pane to the normal state.
  prjMgr->SetRegionState(addin::RegionState::Hidden);
  metaData->SetRegionState(addin::RegionState::Hidden);
  Press(QStringLiteral("Ctrl+Alt+F12"));
  EXPECT_EQ(prjMgr->GetRegionState(), addin::RegionState::Normal);
  // Showing the project manager also moves the focus into its tree, which the fake form counts.
  EXPECT_EQ(static_cast<TFakePrjMgrForm*>(prjMgr->Form)->TreeFocused, 1);
  Press(QStringLiteral("Ctrl+Alt+F11"));
  EXPECT_EQ(metaData->GetRegionState(), addin::RegionState::Normal);
  EXPECT_TRUE(metaData->Visible());
}

namespace {
// A form's widget that keeps the window messages it receives.
class TMessageWidget : public QWidget, public addin::WindowMessageTarget {
public:
  QList<uint32_t> Got;
  bool WindowMessage(uint32_t aMsg, intptr_t, const addin::MessageArg&) override {
    Got << aMsg;
    return true;
  }
};
}  // namespace

TEST_F(InkharborShortcutsTest, PageKeysPostTheNextAndPreviousRowMessagesOnlyWithAnOpenProject) {
  struct TCase {
    const char* keys;
    bool withProject;
    QList<uint32_t> got;
  };
  // Page down gives 1026 and page up 1027; the third case clears the project and expects an empty
  // list.
  for (const TCase& c : {TCase{"Ctrl+Shift+PgDn", true, {1026}}, TCase{"Ctrl+Shift+PgUp", true, {1027}},
                         TCase{"Ctrl+Shift+PgDn", false, {}}}) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(Connect(), com::S_OK);
    TFakePrjMgrPane* pane = ActiveProjectWindow();
    auto* form = static_cast<TFakePrjMgrForm*>(pane->Form);
    // The widget lives for one pass of the loop, and the module is released at the end of the
    // pass, before the widget goes out of scope.
    TMessageWidget widget;
    form->Widget = &widget;
    if (!c.withProject) form->Project = nullptr;
    Press(QString::fromLatin1(c.keys));
    EXPECT_TRUE(widget.Got.isEmpty());  // posted, not sent
    // Waiting makes sense just where a message is due. The event rounds below then give an
    // unwanted or second message the chance to show up.
    if (!c.got.isEmpty()) {
      ASSERT_TRUE(qntest::WaitUntil([&] { return !widget.Got.isEmpty(); }));
    }
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(widget.Got, c.got);
    // Each pass ends its own connection, so that the next Connect finds none and makes a new
    // module.
    doc->Close();
    Disconnect();
    Release();
  }
}
