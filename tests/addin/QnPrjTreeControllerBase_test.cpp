/*
 * Checks the static helpers that project trees share: choosing icons, finding and walking rows,
 * placing the drop mark, selecting, and keeping the expanded flag. The fixture builds four
 * documents under a root and a real, shown tree whose callbacks create each row from the document
 * at the same place. Helpers then work from row to document through the node data, which is why
 * that data and the documents must outlive the rows. Shell icons come from a recording source, so
 * a test can tell whether the shell was asked and for which name.
 */
#include "QnPrjTreeControllerBaseU.h"

#include "AddinTestSupport.h"
#include "ImagesModuleU.h"
#include "QnDocU.h"
#include "QnStringTree.h"
#include "ZuShellIconServiceU.h"

#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Hands out a new, distinct icon for every name.
class TDistinctIconSource : public qn::IShellIconSource {
public:
  QIcon IconForPath(const QString& aPath) override { return IconForFileName(aPath); }
  QIcon IconForFileName(const QString& aName) override {
    Names << aName;
    QPixmap pm(16, 16);
    // The hue moves by 47 degrees a name, giving 47, 94 and so on, and 16 for the eighth (376 -
    // 360). As 47 and 360 share no factor, a hue repeats only after 360 names.
    pm.fill(QColor::fromHsv((int(Names.size()) * 47) % 360, 255, 255));
    return QIcon(pm);
  }
  QStringList Names;
};

// A tree of document rows over a small document tree: every node carries
// the TQnNodeData of the document at its place.
class ControllerTest : public addintest::AddinTest {
protected:
  void SetUp() override {
    AddinTest::SetUp();
    qn::TShellSystemImageList::Instance().SetSource(Source);
    // Dropped so that the service starts with an empty cache; an icon cached by an earlier test
    // would keep names from reaching Source.
    TZuShellIconService::FreeInst();
    Folder = Add(&Root, QStringLiteral("Folder"), TQnDocType::dtFolder);
    Add(Folder, QStringLiteral("Chapter one"));
    Add(Folder, QStringLiteral("Chapter two"));
    Add(&Root, QStringLiteral("Loose notes"));
    Tree.Header().Add(QStringLiteral("Title"), 300);
    Tree.SetDefaultNodeHeight(24);
    Tree.OnInitNode = [this](TVirtualStringTree*, PVirtualNode aParent, PVirtualNode aNode,
                             TVirtualNodeInitStates& aStates) {
      // A top-level row has no parent row and takes its document from Root. For "Chapter two" the
      // parent is the "Folder" row and Index is 1, which gives the folder's second child.
      TQnDoc* parent = aParent ? QnDocOfDocRow(aParent) : &Root;
      TQnDoc* doc = parent->GetChildByIdx(aNode->Index);
      Data.push_back({TQnNodeType::ntDoc, doc, -1});
      aNode->Data = TNodeData(&Data.back());
      // Folders start expanded, so all four rows are visible before a test collapses anything.
      if (doc->HasChildren(false)) aStates |= ivsHasChildren | ivsExpanded;
    };
    Tree.OnInitChildren = [](TVirtualStringTree*, PVirtualNode aNode, int& aCount) {
      aCount = QnDocOfDocRow(aNode)->GetChildCount(false);
    };
    Tree.OnGetText = [](TVirtualStringTree*, PVirtualNode aNode, TColumnIndex, TVSTTextType aType, QString& s) {
      if (aType == TVSTTextType::ttNormal) s = QnDocOfDocRow(aNode)->Title();
    };
    // The count is taken once, so documents that a test adds to Root later get no row.
    Tree.SetRootNodeCount(Root.GetChildCount(false));
    Tree.resize(400, 300);
    Tree.show();
    // The tests read row rectangles and cell layouts, so the tree has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Tree));
  }
  void TearDown() override {
    // Rows go before documents, because the node data points at documents that FreeChildren() is
    // about to release.
    Tree.Clear();
    Root.FreeChildren();
    TZuShellIconService::FreeInst();
    qn::TShellSystemImageList::Instance().SetSource(nullptr);
    AddinTest::TearDown();
  }
  TQnDoc* Add(TQnDoc* aParent, const QString& aTitle, TQnDocType aType = TQnDocType::dtNormal,
              const QString& aExt = QStringLiteral(".docx")) {
    auto* d = new TQnDoc(&Root);
    d->SetDocType(aType);
    d->SetTitle(aTitle);
    // Only normal documents get an extension; for the other types aExt is ignored.
    if (aType == TQnDocType::dtNormal) d->SetExt(aExt);
    // Added after the last child, so the order of the calls is the order of the rows.
    aParent->AddChild(d, aParent->GetLastChild());
    return d;
  }
  // Returns the first row with this title, or null. The walk also reaches rows under a collapsed
  // parent, which the quiet selection test needs.
  PVirtualNode RowOf(const QString& aTitle) {
    for (PVirtualNode n = Tree.GetFirst(); n; n = Tree.GetNext(n))
      if (QnDocOfDocRow(n)->Title() == aTitle) return n;
    return nullptr;
  }

  std::shared_ptr<TDistinctIconSource> Source = std::make_shared<TDistinctIconSource>();
  TQnDoc Root;
  TQnDoc* Folder = nullptr;
  // A deque, because rows keep pointers to its elements: push_back leaves existing elements where
  // they are, while a vector could move them.
  std::deque<TQnNodeData> Data;
  TQnStringTree Tree;
};

}  // namespace

TEST_F(ControllerTest, DocumentIconsFollowTheTypeAndTheExtension) {
  TImageList& tree = Images->lstProjectTree;
  TImageList& common = Images->lstCommon;
  struct Case {
    TQnDocType type;
    QString ext;
    TVTImageList* list;
    int index;
  };
  // Special types have fixed images and ignore the extension. A normal document goes by its
  // extension without regard to case, so ".DOC" and ".docx" share image 9, and without an
  // extension it has no image.
  const Case cases[] = {
      {TQnDocType::dtInbox, {}, tree.TreeImages(), 6},
      {TQnDocType::dtDraftsFolder, {}, tree.TreeImages(), 0},
      {TQnDocType::dtResearchFolder, {}, tree.TreeImages(), 1},
      {TQnDocType::dtNotesFolder, {}, tree.TreeImages(), 2},
      {TQnDocType::dtTrashFolder, {}, tree.TreeImages(), 3},
      {TQnDocType::dtNativeCompileOutput, {}, tree.TreeImages(), 5},
      {TQnDocType::dtFolder, {}, common.TreeImages(), 57},
      {TQnDocType::dtRootDoc, {}, nullptr, -1},
      {TQnDocType::dtPrjSettings, {}, nullptr, -1},
      {TQnDocType::dtNormal, QStringLiteral(".docx"), tree.TreeImages(), 9},
      {TQnDocType::dtNormal, QStringLiteral(".DOC"), tree.TreeImages(), 9},
      {TQnDocType::dtNormal, QString(), nullptr, -1},
  };
  for (const Case& c : cases) {
    TQnDoc* doc = Add(&Root, QStringLiteral("Doc"), c.type, c.ext);
    // Neither this pointer nor -2 is an expected result, so the rows with nullptr and -1 pass only
    // if the function really writes both outputs. The pointer is compared and never followed.
    TVTImageList* list = reinterpret_cast<TVTImageList*>(1);
    int index = -2;
    TQnPrjTreeControllerBase::GetDocImageIndex(doc, list, index);
    EXPECT_EQ(list, c.list) << int(c.type) << c.ext.toStdString();
    EXPECT_EQ(index, c.index) << int(c.type) << c.ext.toStdString();
  }
  EXPECT_TRUE(Source->Names.isEmpty());  // none of these asks the shell
}

TEST_F(ControllerTest, APdfGetsTheShellsIconOfItsExtension) {
  TQnDoc* pdf = Add(&Root, QStringLiteral("Scan"), TQnDocType::dtNormal, QStringLiteral(".pdf"));
  TVTImageList* list = nullptr;
  int index = -1;
  TQnPrjTreeControllerBase::GetDocImageIndex(pdf, list, index);
  TZuShellIconService& shell = TZuShellIconService::GetInst();
  ASSERT_EQ(list, shell.ShellSmallTreeImages());
  EXPECT_EQ(index, shell.GetShellSmallIconIndexByExt(QStringLiteral(".pdf")));
  // The shell is asked about a made-up name with the extension, not about the document. The index
  // lookup above did not ask a second time.
  EXPECT_EQ(Source->Names, QStringList{QStringLiteral("file.pdf")});
  ASSERT_TRUE(list->IsValidIndex(index));
  // Copies of one icon share a cache key, so equal keys show that the same index leads to the same
  // icon in both lists.
  EXPECT_EQ(list->Images[index].cacheKey(), qn::TShellSystemImageList::Instance().Icon(index).cacheKey());
  // A second PDF is answered from the cache.
  TQnPrjTreeControllerBase::GetDocImageIndex(Add(&Root, QStringLiteral("Other"), TQnDocType::dtNormal,
                                                 QStringLiteral(".pdf")),
                                             list, index);
  EXPECT_EQ(Source->Names.size(), 1);
}

TEST_F(ControllerTest, TheTitleColumnIconIsOnlyForDocumentRows) {
  TVTImageList* list = nullptr;
  int index = -1;
  TQnPrjTreeControllerBase::GetDocTitleColumnImageIndex(&Tree, RowOf(QStringLiteral("Folder")), list, index);
  EXPECT_EQ(index, 57);
  TQnNodeData hit{TQnNodeType::ntSearchResult, Folder, 0};
  PVirtualNode row = RowOf(QStringLiteral("Chapter one"));
  // The row borrows a search result that lives on the stack; its own data is kept here and put
  // back right after the call.
  const TNodeData kept = row->Data;
  row->Data = TNodeData(&hit);
  TQnPrjTreeControllerBase::GetDocTitleColumnImageIndex(&Tree, row, list, index);
  row->Data = kept;
  // The first call left a list and 57 in these variables, so the function must have cleared them
  // for a row that is not a document.
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(index, -1);
}

TEST_F(ControllerTest, VisibleRowNavigationStartsAtTheEndsWithoutAStart) {
  // Without a start row, going back begins at the last visible row and going forward at the first.
  EXPECT_EQ(TQnPrjTreeControllerBase::GetPrevVisibleNodeVirtically(&Tree, nullptr), RowOf("Loose notes"));
  EXPECT_EQ(TQnPrjTreeControllerBase::GetNextVisibleNodeVirtically(&Tree, nullptr), RowOf("Folder"));
  EXPECT_EQ(TQnPrjTreeControllerBase::GetNextVisibleNodeVirtically(&Tree, RowOf("Folder")), RowOf("Chapter one"));
  // With the folder collapsed its two chapters are skipped in both directions.
  Tree.SetExpanded(RowOf("Folder"), false);
  EXPECT_EQ(TQnPrjTreeControllerBase::GetNextVisibleNodeVirtically(&Tree, RowOf("Folder")), RowOf("Loose notes"));
  EXPECT_EQ(TQnPrjTreeControllerBase::GetPrevVisibleNodeVirtically(&Tree, RowOf("Loose notes")), RowOf("Folder"));
  EXPECT_EQ(TQnPrjTreeControllerBase::GetNextVisibleNodeVirtically(&Tree, RowOf("Loose notes")), nullptr);
}

TEST_F(ControllerTest, FindsTheRowOfADocumentAndTheRowAtAPoint) {
  TQnDoc* two = Folder->GetChildByIdx(1);
  EXPECT_EQ(TQnPrjTreeControllerBase::GetVisibleNodeByDoc(&Tree, two), RowOf("Chapter two"));
  // The root document is the invisible parent of the rows and has no row itself.
  EXPECT_EQ(TQnPrjTreeControllerBase::GetVisibleNodeByDoc(&Tree, &Root), nullptr);
  EXPECT_EQ(TQnPrjTreeControllerBase::GetVisibleNodeByDoc(&Tree, nullptr), nullptr);
  const QPoint onTwo = Tree.GetDisplayRect(RowOf("Chapter two"), 0, false).center();
  EXPECT_EQ(TQnPrjTreeControllerBase::GetNodeAtPos(&Tree, onTwo), RowOf("Chapter two"));
  ASSERT_NE(TQnPrjTreeControllerBase::GetNodeDataAtPos(&Tree, onTwo), nullptr);
  EXPECT_EQ(TQnPrjTreeControllerBase::GetNodeDataAtPos(&Tree, onTwo)->Doc, two);
  // Four rows of 24 pixels take 96, so a point at 280 lies in the empty space below them.
  EXPECT_EQ(TQnPrjTreeControllerBase::GetNodeAtPos(&Tree, QPoint(10, 280)), nullptr);
  EXPECT_EQ(TQnPrjTreeControllerBase::GetNodeDataAtPos(&Tree, QPoint(10, 280)), nullptr);
}

TEST_F(ControllerTest, DropModeComesFromWhereThePointLiesInTheRow) {
  PVirtualNode row = RowOf("Loose notes");
  const QRect r = Tree.GetDisplayRect(row, 0, false);
  const TVTCellLayout l = Tree.CellLayout(row, 0);
  const int middle = r.top() + r.height() / 2;
  // A point 20 pixels past the end of the text is still in the row but not on the text, so only
  // its height decides between above and below.
  const int blankX = l.Text.left() + l.TextWidth + 20;
  struct Case {
    QPoint at;
    PVirtualNode node;
    TVTDropMode mode;
  };
  // With a row 24 pixels high the middle is 12 below the top: offset 11 gives dmAbove and offset
  // 12 gives dmBelow. On the text the height is not used in this way; near the top edge the mode
  // is still dmOnNode.
  const Case cases[] = {
      {QPoint(blankX, middle), row, TVTDropMode::dmBelow},  // exactly the middle: below
      {QPoint(blankX, middle - 1), row, TVTDropMode::dmAbove},
      {QPoint(blankX, r.top()), row, TVTDropMode::dmAbove},
      {QPoint(blankX, r.bottom()), row, TVTDropMode::dmBelow},
      {QPoint(l.Text.left() + 2, r.top() + 1), row, TVTDropMode::dmOnNode},  // on the text
      {QPoint(blankX, 280), nullptr, TVTDropMode::dmNowhere},
  };
  for (const Case& c : cases) {
    TQnPrjTreeControllerBase::SetDropTargetNodeAndMode(&Tree, c.at, true);
    EXPECT_EQ(Tree.DropTargetNode(), c.node) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(Tree.DropMode(), c.mode) << c.at.x() << "," << c.at.y();
  }
  // The last case left no target, so one is set again to give the reset something to clear.
  TQnPrjTreeControllerBase::SetDropTargetNodeAndMode(&Tree, QPoint(blankX, middle), false);
  TQnPrjTreeControllerBase::ResetDropTargetNodeAndMode(&Tree, true);
  EXPECT_EQ(Tree.DropTargetNode(), nullptr);
  EXPECT_EQ(Tree.DropMode(), TVTDropMode::dmNowhere);
}

TEST_F(ControllerTest, AQuietSelectionRunsNoFocusHandling) {
  int told = 0;
  Tree.OnFocusChanged = [&](TVirtualStringTree*, PVirtualNode, TColumnIndex) { ++told; };
  // Collapsed so that selecting a chapter has to open its parent again.
  Tree.SetExpanded(RowOf("Folder"), false);
  PVirtualNode two = RowOf("Chapter two");
  TQnPrjTreeControllerBase::SelectNode(&Tree, two, true);
  EXPECT_EQ(told, 0);
  EXPECT_EQ(Tree.FocusedNode(), two);
  EXPECT_TRUE(Tree.Selected(two));
  EXPECT_EQ(Tree.SelectedCount(), 1);
  EXPECT_TRUE(Tree.Expanded(RowOf("Folder")));  // its path is shown
  ASSERT_TRUE(Tree.OnFocusChanged);              // and the handler is back
  // The same call without quiet must reach the handler exactly once, and it replaces the earlier
  // selection instead of adding to it.
  TQnPrjTreeControllerBase::SelectNode(&Tree, RowOf("Loose notes"), false);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(Tree.Selected(two));
}

TEST_F(ControllerTest, ExpandingARowKeepsTheDocumentsFlag) {
  Tree.OnExpanded = &TQnPrjTreeControllerBase::OnExpanded;
  Tree.OnCollapsed = &TQnPrjTreeControllerBase::OnCollapsed;
  // The row starts expanded, so this is a real change that runs OnCollapsed and clears the flag;
  // expanding again sets it.
  Tree.SetExpanded(RowOf("Folder"), false);
  EXPECT_FALSE(Folder->Expanded());
  Tree.SetExpanded(RowOf("Folder"), true);
  EXPECT_TRUE(Folder->Expanded());
}

TEST_F(ControllerTest, TextFitsOnlyWhenTheCellIsWideEnough) {
  PVirtualNode row = RowOf("Loose notes");
  EXPECT_TRUE(TQnPrjTreeControllerBase::IsNodeTextFullyShown(&Tree, row, 0));
  Tree.Header()[0].Width = 40;
  // The minimum must lie below the new width of 40, or the column could not become that narrow.
  Tree.Header()[0].MinWidth = 10;
  Tree.Header().Update();
  EXPECT_FALSE(TQnPrjTreeControllerBase::IsNodeTextFullyShown(&Tree, row, 0));
}

TEST_F(ControllerTest, TheColourSchemeIsApplied) {
  // The colours are plain fields of the tree, so they can be read back straight after the call
  // without a repaint.
  TQnPrjTreeControllerBase::InitTreeColors(&Tree);
  EXPECT_EQ(Tree.FocusedSelectionColor, QColor(0xCD, 0xF3, 0x9F));
  EXPECT_EQ(Tree.UnfocusedSelectionColor, QColor(0xE6, 0xFA, 0xCD));
  EXPECT_EQ(Tree.DropMarkColor, QColor(0xFF, 0x00, 0x00));
  EXPECT_EQ(Tree.SelectionTextColor, QColor(Qt::black));
}
