// The tab window base with a real project file: the two phases of making a
// window, its caption, name and tab updates, following the outline's
// selection, keeping the document it shows from Empty Trash, and a window
// freed while its project still holds its forwarder.
#include "TabWindowTestSupport.h"

#include "AppContextU.h"
#include "LocalizedConstU.h"
#include "QnDocU.h"

#include <gtest/gtest.h>

using namespace tabtest;

namespace {

class TabWindowBaseTest : public TabWindowTest {
protected:
  void SetUp() override {
    TabWindowTest::SetUp();
    Draft = NewDoc(Top(TQnDocType::dtDraftsFolder), QStringLiteral("Draft"));
    Other = NewDoc(Top(TQnDocType::dtDraftsFolder), QStringLiteral("Other"));
  }
  TQnDoc* Draft = nullptr;
  TQnDoc* Other = nullptr;
};

}  // namespace

TEST_F(TabWindowBaseTest, ANilParentRaisesAndTheHalfMadeWindowIsFreed) {
  try {
    TfrmTabWindowBase::Create(TabWindowKindOf<TStubTabWindow>(), Sheet.get(), MainWin, nullptr, Prj.get(), -1, Draft,
                              0, false);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Cannot pass null aParent to TfrmTabWindowBase.Create"));
  }
  EXPECT_TRUE(Sheet->findChildren<TfrmTabWindowBase*>().isEmpty());
}

TEST_F(TabWindowBaseTest, TheKindsOwnSetUpRunsAfterTheFirstPhaseThenItsFontSize) {
  // A user scale of 1.5: base size 9, scaled 14 (13.5 to the even), factor 1.5.
  TZuUIScaleHelper* scale = GetAppContext()->UIScaleHelper();
  ASSERT_NE(scale, nullptr);
  const float userScale = scale->UserCustomScale();
  scale->SetUserCustomScale(1.5f);
  auto* w = static_cast<TStubTabWindow*>(TfrmTabWindowBase::Create(
      TabWindowKindOf<TStubTabWindow>(), nullptr, MainWin, Sheet.get(), Prj.get(), 7, Draft, 3, true));
  scale->SetUserCustomScale(userScale);
  EXPECT_EQ(w->Calls,
            QStringList({"InitializeTabWindow parent:filled prj:set uid:7 doc:Draft tag:3 visible:no permanent:yes",
                         "UpdateFontSize 9 14 1.5"}));
  EXPECT_EQ(w->Kind(), TabWindowKindOf<TStubTabWindow>());
  EXPECT_EQ(w->CurrDoc(), Draft);
  EXPECT_EQ(w->Project(), Prj.get());
  EXPECT_TRUE(w->IsPermanentTab());
  // Without an owner the parent holds the window and it keeps filling it.
  EXPECT_EQ(w->parentWidget(), Sheet.get());
  Sheet->show();
  Sheet->resize(800, 500);
  ASSERT_TRUE(qntest::WaitUntil([&] { return w->geometry() == Sheet->rect(); }));
  EXPECT_FALSE(w->isVisible()) << "hidden until its tab is activated";
  EXPECT_TRUE(w->ActivateTab());
  EXPECT_TRUE(w->isVisible());
  w->DeactivateTab();
  EXPECT_FALSE(w->isVisible());
}

TEST_F(TabWindowBaseTest, CaptionIsTheDocumentsTitleAndExtensionElseTheClassName) {
  EXPECT_EQ(NewWindow(Draft)->GetTabCaption(), Draft->TitleAndExt());
  EXPECT_EQ(NewWindow(nullptr)->GetTabCaption(), QStringLiteral("TStubTabWindow"));
  TfrmTabWindowBase* base =
      TfrmTabWindowBase::Create(nullptr, Sheet.get(), MainWin, Sheet.get(), Prj.get(), -1, nullptr, 0, false);
  EXPECT_EQ(base->GetTabCaption(), QStringLiteral("TfrmTabWindowBase"));
}

TEST_F(TabWindowBaseTest, ObserverNameIsTheClassNameAndTheAddressAlsoOnTheForwarder) {
  TStubTabWindow* w = NewWindow(Draft);
  const QString expected = QStringLiteral("TStubTabWindow.%1").arg(qint64(reinterpret_cast<quintptr>(w)));
  EXPECT_EQ(w->GetProjectObserverName(), expected);
  EXPECT_EQ(w->ProjectObserver()->GetProjectObserverName(), expected);
}

TEST_F(TabWindowBaseTest, CaptionAndIconGoToTheWindowsTabAndNowhereWhenTheStripLacksIt) {
  struct TCase {
    int index;
    QStringList calls;
  };
  const QString caption = Draft->TitleAndExt();
  for (const TCase& c : {TCase{2, {"SetTabCaption 2 " + caption, "SetTabIcon 2 5"}}, TCase{-1, {}}}) {
    MainWin->Calls.clear();
    MainWin->Index = c.index;
    TStubTabWindow* w = NewWindow(Draft);
    w->ImageIndex = 5;
    w->UpdateAssociatedTabCaption();
    w->UpdateRelatedTabIcon();
    EXPECT_EQ(MainWin->Calls, c.calls) << c.index;
  }
}

// Selecting a document through the operator reaches the window through its
// forwarder; only the active tab whose kind shows the document and that no
// other tab shows takes it.
TEST_F(TabWindowBaseTest, TheActiveTabTakesTheSelectedDocumentUnlessAnotherTabShowsIt) {
  QWidget elsewhere;
  TQnDoc* folder = NewDoc(Top(TQnDocType::dtDraftsFolder), QStringLiteral("Part"), true);
  struct TCase {
    const char* what;
    bool active;
    int shownBy;  // 0 no tab, 1 this tab, 2 another tab
    bool folder;
    bool taken;
  };
  const TCase cases[] = {
      {"active", true, 0, false, true},
      {"shown by this tab", true, 1, false, true},
      {"inactive", false, 0, false, false},
      {"shown by another tab", true, 2, false, false},
      {"not the kind's", true, 0, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    Prj->SetLastSelectedDoc(nullptr);
    MainWin->Calls.clear();
    MainWin->Index = 1;
    TStubTabWindow* w = NewWindow(Other);
    MainWin->Active = c.active ? w : nullptr;
    MainWin->ShowingDoc = c.shownBy == 1 ? static_cast<QWidget*>(w) : c.shownBy == 2 ? &elsewhere : nullptr;
    TQnDoc* selected = c.folder ? folder : Draft;
    Op.SelectDoc(nullptr, Prj.get(), selected, TQnSelectorType::stPrjMgr, false, false);
    EXPECT_EQ(w->CurrDoc(), c.taken ? selected : Other);
    EXPECT_EQ(w->Calls.contains("LoadDocFromStream Draft TEMPLATE"), c.taken);
    EXPECT_EQ(MainWin->Calls, c.taken ? QStringList{"SetTabCaption 1 " + Draft->TitleAndExt()} : QStringList{});
    Prj->UnregisterObserver(w->ProjectObserver());
  }
}

TEST_F(TabWindowBaseTest, ADocumentWithoutContentIsNotTakenAndTheWindowKeepsItsOwn) {
  ExecOutside(QStringLiteral("update Docs set Content = null where DocId = ?"), {Draft->DocId()});
  TStubTabWindow* w = NewWindow(Other);
  EXPECT_FALSE(w->LoadDocFromDb(Draft));
  MainWin->Active = w;
  Op.SelectDoc(nullptr, Prj.get(), Draft, TQnSelectorType::stPrjMgr, false, false);
  EXPECT_EQ(w->CurrDoc(), Other);
  EXPECT_TRUE(w->Calls.filter("LoadDocFromStream").isEmpty());
}

// Empty Trash frees the trashed documents; a window showing one of them
// would be left pointing at freed memory, so it keeps them all.
TEST_F(TabWindowBaseTest, EmptyTrashIsRefusedWhileAWindowShowsATrashedDocument) {
  struct TCase {
    const char* what;
    int shows;  // 0 the trashed document, 1 the trashed folder's child, 2 a document outside the Trash
    bool emptied;
  };
  const TCase cases[] = {{"trashed document", 0, false}, {"child of a trashed folder", 1, false},
                         {"document outside the Trash", 2, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int shownBefore = MsgBoxes->ShownCount();
    TQnDoc* doc = NewDoc(Top(TQnDocType::dtDraftsFolder), QStringLiteral("Gone"));
    TQnDoc* folder = NewDoc(Top(TQnDocType::dtDraftsFolder), QStringLiteral("Box"), true);
    TQnDoc* child = NewDoc(folder, QStringLiteral("Inside"));
    const qint64 docId = doc->DocId(), childId = child->DocId();
    ASSERT_TRUE(Op.MoveDocToTrash(nullptr, Prj.get(), nullptr, doc));
    ASSERT_TRUE(Op.MoveDocToTrash(nullptr, Prj.get(), nullptr, folder));
    TStubTabWindow* w = NewWindow(c.shows == 0 ? doc : c.shows == 1 ? child : Draft);
    EXPECT_EQ(Op.EmptyTrashFolder(Prj.get()), c.emptied);
    const qint64 rows = optest::QueryInt(File, QStringLiteral("select count(*) from Docs where DocId in (?, ?)"),
                                         {docId, childId});
    EXPECT_EQ(rows, c.emptied ? 0 : 2);
    EXPECT_EQ(Top(TQnDocType::dtTrashFolder)->HasChildren(false), !c.emptied);
    EXPECT_EQ(Boxes().mid(shownBefore), c.emptied ? QStringList{}
                                 : QStringList{GetLocalizedConst(QStringLiteral("sPlzCloseAllTabsBeforeEmptyTrash"))});
    Prj->UnregisterObserver(w->ProjectObserver());
    delete w;
    Op.EmptyTrashFolder(Prj.get());  // what the next case starts from
  }
}

// The project may hold the forwarder after the strip freed the window; the
// operator's walks then reach nothing (the sanitizer build sees any use).
TEST_F(TabWindowBaseTest, AWindowFreedWhileItsProjectHoldsTheForwarderGetsNoCall) {
  TStubTabWindow* w = NewWindow(Draft);
  w->Modified = true;
  const std::shared_ptr<IQnProjectObserver> forwarder = w->ProjectObserver();
  const QString name = forwarder->GetProjectObserverName();
  MainWin->Active = w;
  delete w;
  MainWin->Calls.clear();
  Op.SelectDoc(nullptr, Prj.get(), Other, TQnSelectorType::stPrjMgr, false, true);
  Op.InformAllObserversBeforeSavingToDb(nullptr, Prj.get(), false);
  ASSERT_TRUE(Op.MoveDocToTrash(nullptr, Prj.get(), nullptr, Draft));
  EXPECT_TRUE(Op.EmptyTrashFolder(Prj.get())) << "the freed window keeps nothing";
  EXPECT_EQ(forwarder->GetProjectObserverName(), name);
  EXPECT_TRUE(MainWin->Calls.isEmpty());
}
