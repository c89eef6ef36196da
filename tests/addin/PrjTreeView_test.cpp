/*
 * Opens the project outline over a real project and checks its rows, cell texts, fonts, images and
 * drawn pixels. A test usually prepares documents, search hits or stored settings first and then
 * calls MakeView, which registers the form with the project and fills the tree. After that,
 * changes come either from the tree and its menu or from the project operator, whose notices reach
 * the form as an observer. What the form sends out is read from the observer's log, the main
 * window's calls and the pane host's request count. The form has to leave the project's observers
 * before it is destroyed, which DropView sees to.
 */
#include "PrjTreeViewForm.h"

#include "ImagesModuleU.h"
#include "OutlineTestSupport.h"
#include "QnAppU.h"
#include "QnDocU.h"
#include "QnProjectOperatorU.h"
#include "QnStickyMenuU.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using outlinetest::OutlineTest;

namespace {

// The outline of the fixture's project in a pane of its own, registered
// with the project as the project manager registers it.
class PrjTreeViewTest : public OutlineTest {
protected:
  void SetUp() override {
    OutlineTest::SetUp();
    // Looked up after the base SetUp, since the folder belongs to the project opened there.
    Drafts = Top(TQnDocType::dtDraftsFolder);
  }
  void TearDown() override {
    // The form goes before the base fixture takes down the project that it observes.
    DropView();
    OutlineTest::TearDown();
  }
  // The project is already open when the form joins it, so the form is told of the load by hand
  // before the tree is filled. Anything it should read on opening must be set before this call.
  TfrmPrjTreeView* MakeView() {
    Pane = std::make_unique<QWidget>();
    Pane->resize(420, 520);
    // The pane owns the form, and View is only a pointer into it. The selector type marks the
    // selections that this outline makes as its own.
    View = new TfrmPrjTreeView(Pane.get(), MainWin, Prj->RootDoc(), TQnSelectorType::stPrjMgr, Prj.get());
    Prj->RegisterObserver(View->GetProjectObserverInterface());
    Pane->show();
    // Clicks and pixel checks need a window that is laid out and on the screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Pane.get()));
    View->AfterProjectLoaded(Prj.get());
    View->PopulateTree(true);
    return View;
  }
  // May run twice: a test can drop the form itself and TearDown calls this again. The observer is
  // fetched from the form, so unregistering has to come before the pane is deleted.
  void DropView() {
    if (View && Prj) Prj->UnregisterObserver(View->GetProjectObserverInterface());
    Pane.reset();
    View = nullptr;
  }
  TQnStringTree* Tree() const { return View->treePrj; }
  // Null when the document has no row, which some tests wait for or rule out.
  PVirtualNode Row(const TQnDoc* aDoc) const { return TQnPrjTreeControllerBase::GetVisibleNodeByDoc(Tree(), aDoc); }
  // The row, scrolled into view (its parents expanded).
  PVirtualNode Shown(const TQnDoc* aDoc) const {
    PVirtualNode row = Row(aDoc);
    // A row outside the viewport could be neither clicked nor found in the grabbed image, so
    // callers take its rectangle only after this.
    Tree()->ScrollIntoView(row, false);
    return row;
  }
  // Pages count from zero, so page 1 is shown as P2 in front of the snippet. The default of -1
  // shows no page.
  static TQnSearchReplaceInfo Hit(const QString& aSnippet, int aPage = -1) {
    TQnSearchReplaceInfo h;
    h.Snippet = aSnippet;
    h.PageNum = aPage;
    return h;
  }
  // Brought to one fixed opaque format, so that single pixels can be compared with plain colours.
  QImage Grab() const { return Tree()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  TQnDoc* Drafts = nullptr;
  std::unique_ptr<QWidget> Pane;
  TfrmPrjTreeView* View = nullptr;
};

}  // namespace

TEST_F(PrjTreeViewTest, ADocumentsHitsComeBeforeItsShownChildren) {
  TQnDoc* chapter = NewDoc(Drafts, QStringLiteral("Chapter"), true);
  NewDoc(chapter, QStringLiteral("Scene one"));
  TQnDoc* hidden = NewDoc(chapter, QStringLiteral("Hidden scene"));
  NewDoc(chapter, QStringLiteral("Scene two"));
  // Hidden before the tree is filled, so it gets no row at all.
  hidden->SetIsVisible(false);
  chapter->SetSearchResults({Hit("a <b>storm</b>"), Hit("the <b>storm</b> ends", 1), Hit("no <b>storm</b>")});
  MakeView();
  PVirtualNode row = Row(chapter);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(Tree()->Expanded(row));  // a document with hits is shown open
  // Three hits and two visible scenes make five rows; the hidden scene is not counted.
  ASSERT_EQ(Tree()->ChildCount(row), 5);
  QStringList kinds;
  for (PVirtualNode c = Tree()->GetFirstChild(row); c; c = Tree()->GetNextSibling(c)) {
    const TQnNodeData* d = QnNodeDataOf(c);
    // A hit row carries the index of its hit in the document's results, so the names also show
    // that the hits keep their order.
    kinds << (d->NodeType == TQnNodeType::ntSearchResult ? QStringLiteral("hit%1").arg(d->SearchResultIdx)
                                                         : d->Doc->Title());
  }
  EXPECT_EQ(kinds, (QStringList{"hit0", "hit1", "hit2", "Scene one", "Scene two"}));
}

TEST_F(PrjTreeViewTest, CellsShowTitlesCountsBlanksAndHitTexts) {
  TQnDoc* doc = NewDoc(Drafts, QStringLiteral("Storm"));
  doc->SetSearchResults({Hit("calm"), Hit("a <b>storm</b>", 1), Hit("x")});
  MakeView();
  PVirtualNode row = Row(doc);
  struct Case {
    PVirtualNode node;
    int column;
    TVSTTextType type;
    QString text;
  };
  PVirtualNode first = Tree()->GetFirstChild(row);
  PVirtualNode second = Tree()->GetNextSibling(first);
  // The title column has two texts: the title itself and, as static text, the number of hits,
  // which is empty for a document without any. The other columns give a single blank on a
  // document's row but an empty text on a hit's row.
  const Case cases[] = {
      {row, 0, TVSTTextType::ttNormal, "Storm"},
      {row, 0, TVSTTextType::ttStatic, "(3)"},
      {row, 1, TVSTTextType::ttNormal, " "},
      {row, 2, TVSTTextType::ttNormal, " "},
      {row, 3, TVSTTextType::ttNormal, " "},
      {row, 1, TVSTTextType::ttStatic, ""},
      {Row(Drafts), 0, TVSTTextType::ttStatic, ""},
      {first, 0, TVSTTextType::ttNormal, "calm"},
      {second, 0, TVSTTextType::ttNormal, "P2 a <b>storm</b>"},
      {second, 1, TVSTTextType::ttNormal, ""},
      {second, 3, TVSTTextType::ttNormal, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Tree()->Text(c.node, c.column, c.type), c.text) << c.text.toStdString() << " column " << c.column;
  // The hint of a hit is its snippet without markup.
  QString hint;
  // The page goes along with the markup: the cell reads P2 a <b>storm</b>, its hint only a storm.
  Tree()->OnGetHint(Tree(), second, 0, hint);
  EXPECT_EQ(hint, QStringLiteral("a storm"));
}

TEST_F(PrjTreeViewTest, FontsMarkTrashedFilteredFoldersAndBuiltIns) {
  TQnDoc* folder = NewDoc(Drafts, QStringLiteral("Part"), true);
  TQnDoc* doc = NewDoc(folder, QStringLiteral("Page"));
  TQnDoc* trashed = NewDoc(Top(TQnDocType::dtTrashFolder), QStringLiteral("Gone"));
  folder->SetMatchesFilter(false);  // shown only for its matching child
  MakeView();
  Tree()->SetExpanded(Row(Top(TQnDocType::dtTrashFolder)), true);
  // The layout is asked for anew at each call, so the same helper shows the fonts before and after
  // the icons are switched off.
  const auto font = [&](const TQnDoc* d) { return Tree()->CellLayout(Row(d), 0).Font; };
  EXPECT_TRUE(font(trashed).Font.strikeOut());
  EXPECT_FALSE(font(doc).Font.strikeOut());
  EXPECT_EQ(font(folder).Color, QColor(Qt::gray));
  EXPECT_EQ(font(doc).Color, QColor(Qt::black));
  EXPECT_FALSE(font(folder).Font.bold());
  EXPECT_EQ(font(Drafts).Color, QColor(Qt::black));
  // Without icons the fonts must set the rows apart: folders turn bold, and the built-in ones also
  // get a colour of their own. An ordinary document stays plain.
  View->SetShowDocTypeIcons(false);
  EXPECT_TRUE(font(folder).Font.bold());
  EXPECT_TRUE(font(Drafts).Font.bold());
  EXPECT_EQ(font(Drafts).Color, QColor(0xD2, 0x54, 0x00));
  EXPECT_FALSE(font(doc).Font.bold());
  EXPECT_EQ(Tree()->CellLayout(Row(doc), 0).ImageIndex, -1);  // no document icons either
}

TEST_F(PrjTreeViewTest, BuiltInFoldersShowNoLabelOrStatus) {
  TQnDoc* doc = NewDoc(Drafts, QStringLiteral("Scene"));
  doc->SetLabelId(3);
  doc->SetStatusId(4);
  MakeView();
  // The label and status ids serve directly as image indexes, 3 and 4 here. An index of -1 means
  // that no image is drawn.
  EXPECT_EQ(Tree()->CellLayout(Row(doc), TfrmPrjTreeView::LabelColumn).ImageIndex, 3);
  EXPECT_EQ(Tree()->CellLayout(Row(doc), TfrmPrjTreeView::StatusColumn).ImageIndex, 4);
  EXPECT_EQ(Tree()->CellLayout(Row(doc), TfrmPrjTreeView::TitleColumn).ImageIndex, 9);
  EXPECT_EQ(Tree()->CellLayout(Row(Drafts), TfrmPrjTreeView::LabelColumn).ImageIndex, -1);
  EXPECT_EQ(Tree()->CellLayout(Row(Drafts), TfrmPrjTreeView::StatusColumn).ImageIndex, -1);
  QString hint;
  Tree()->OnGetHint(Tree(), Row(doc), TfrmPrjTreeView::LabelColumn, hint);
  EXPECT_EQ(hint, Prj->LabelList().GetNameById(3));
  // Emptied first, or the label's name from the call above could still be in it.
  hint.clear();
  Tree()->OnGetHint(Tree(), Row(Drafts), TfrmPrjTreeView::StatusColumn, hint);
  EXPECT_TRUE(hint.isEmpty());
}

TEST_F(PrjTreeViewTest, AProjectWithoutStoredSettingsKeepsTheInitialState) {
  // Valid data that lacks the outline's own entry, so this is a project whose settings were never
  // stored and not one with unreadable data.
  Prj->SetPrjMetaData(QStringLiteral("{\"Other\":1}"));
  MakeView();
  EXPECT_EQ(View->VisualStyle(), TfrmPrjTreeView::TextBasedOutline);
  EXPECT_TRUE(View->ShowDocTypeIcons());
  EXPECT_FALSE(View->TitleColumnIsFixed());
  EXPECT_TRUE(View->WordWrapping());
  EXPECT_FALSE(View->AlwaysFocusDoc());
  EXPECT_TRUE(Tree()->TreeOptions() & toShowHorzGridLines);
  EXPECT_EQ(Tree()->Header()[TfrmPrjTreeView::LabelColumn].Width, 24);
}

TEST_F(PrjTreeViewTest, StoredColumnsAreRaisedToTheLabelIconWidthAndTheMenuColumnKeepsItsOwn) {
  // Idx names the column and Position its place, so columns 1 and 2 change places. The width of 3
  // is too narrow for a label icon and is raised. Column 3 is stored as hidden and 99 wide but
  // must stay visible at 20. The form stores four columns, so the entry with Idx 4 belongs to none
  // of them.
  const QJsonArray columns{
      QJsonObject{{"Idx", 0}, {"Position", 0}, {"Width", 300}, {"Visible", true}},
      QJsonObject{{"Idx", 1}, {"Position", 2}, {"Width", 3}, {"Visible", true}},
      QJsonObject{{"Idx", 2}, {"Position", 1}, {"Width", 30}, {"Visible", false}},
      QJsonObject{{"Idx", 3}, {"Position", 3}, {"Width", 99}, {"Visible", false}},
      QJsonObject{{"Idx", 4}, {"Position", 4}, {"Width", 99}, {"Visible", true}},
  };
  const QJsonObject settings{{"VisualStyle", 1}, {"ShowDocTypeIcon", false}, {"AlwaysFocusDoc", true},
                             {"TitleColFixed", true}, {"Columns", columns}};
  // The settings lie under a key of their own within the project's metadata, and must be there
  // before the form opens.
  Prj->SetPrjMetaData(QString::fromUtf8(QJsonDocument(QJsonObject{{"PrjMgrOutline", settings}}).toJson()));
  MakeView();
  const TVirtualTreeColumns& cols = Tree()->Header();
  EXPECT_EQ(cols[1].Width, Images->lstLabels.Width());
  EXPECT_EQ(cols[1].Position, 2);
  EXPECT_FALSE(cols[2].Visible());
  EXPECT_EQ(cols[3].Width, 20);
  EXPECT_TRUE(cols[3].Visible());
  EXPECT_EQ(View->VisualStyle(), TfrmPrjTreeView::ShapeBasedOutline);
  EXPECT_FALSE(View->ShowDocTypeIcons());
  EXPECT_TRUE(View->AlwaysFocusDoc());
  EXPECT_TRUE(View->TitleColumnIsFixed());
  // The header menu's marks follow what was loaded.
  for (QAction* a : View->pmHeader->actions())
    if (a->text() == QStringLiteral("Status")) {
      EXPECT_FALSE(a->isChecked());
    }
}

TEST_F(PrjTreeViewTest, TheShapeStyleDrawsFramesAndSurvivesReopening) {
  TQnDoc* doc = NewDoc(Drafts, QStringLiteral("Scene"));
  MakeView();
  PVirtualNode row = Shown(doc);
  const QRect r = Tree()->GetDisplayRect(row, 0, false);
  QImage before = Grab();
  // The bottom of a QRect is its last row of pixels, and that is where the text style draws the
  // grid line.
  EXPECT_EQ(before.pixelColor(r.center().x(), r.bottom()), TfrmPrjTreeView::TreeLinesColor);  // a grid line
  View->SetVisualStyle(TfrmPrjTreeView::ShapeBasedOutline);
  EXPECT_FALSE(Tree()->TreeOptions() & toShowHorzGridLines);
  // Grabbing paints the viewport anew, so there is no need to wait for a paint event after the
  // change of style.
  const QImage after = Grab();
  const int x = r.center().x();
  // The frame's top edge one pixel below the row's top, the gradient inside
  // it getting darker downwards, and no grid line at the row's bottom.
  EXPECT_EQ(after.pixelColor(x, r.top() + 1), TfrmPrjTreeView::TreeLinesColor);
  EXPECT_EQ(after.pixelColor(x, r.bottom() - 1), TfrmPrjTreeView::TreeLinesColor);
  EXPECT_EQ(after.pixelColor(x, r.bottom()), Tree()->palette().color(QPalette::Base));
  // The frame takes the pixels one in from the top and the bottom, so the gradient is read two
  // pixels in at either end.
  const QColor top = after.pixelColor(x, r.top() + 2);
  const QColor bottom = after.pixelColor(x, r.bottom() - 2);
  EXPECT_GT(top.lightness(), bottom.lightness());
  // Stored with the project when it closes, and read back on opening.
  CloseProject();
  const QJsonObject meta =
      QJsonDocument::fromJson(QueryText(QStringLiteral("select PrjMetaData from Project")).toUtf8()).object();
  EXPECT_EQ(meta.value("PrjMgrOutline").toObject().value("VisualStyle").toInt(), 1);
  EXPECT_EQ(meta.value("PrjMgrOutline").toObject().value("Columns").toArray().size(), 4);
  // The old form still refers to the closed project, so it goes before the project is opened again
  // and a new form reads the stored style.
  DropView();
  OpenProject();
  MakeView();
  EXPECT_EQ(View->VisualStyle(), TfrmPrjTreeView::ShapeBasedOutline);
  EXPECT_FALSE(Tree()->TreeOptions() & toShowHorzGridLines);
}

TEST_F(PrjTreeViewTest, SelectingARowSelectsItsDocumentThroughTheOperator) {
  TQnDoc* one = NewDoc(Drafts, QStringLiteral("One"));
  TQnDoc* two = NewDoc(Drafts, QStringLiteral("Two"));
  MakeView();
  // Clears what was logged while the documents and the view were made, so that only the click is
  // compared.
  Observer->Log.clear();
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->GetDisplayRect(Shown(one), 0, false).center());
  EXPECT_EQ(Prj->LastSelectedDoc(), one);
  EXPECT_EQ(Observer->Log, QStringList{"AfterDocSelected(One)"});
  // Without always-focus the tree takes the focus back on a later pass.
  EXPECT_EQ(PaneHost->PaneRequests, 0);
  ASSERT_TRUE(qntest::WaitUntil([&] { return PaneHost->PaneRequests == 1; }));
  EXPECT_TRUE(MainWin->Calls.isEmpty());
  // With it the active tab gets the focus.
  View->SetAlwaysFocusDoc(true);
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->GetDisplayRect(Shown(two), 0, false).center());
  EXPECT_EQ(Prj->LastSelectedDoc(), two);
  // Here the focus call comes within the click itself, so no waiting is needed.
  EXPECT_EQ(MainWin->Calls, QStringList{"FocusActiveTabWindow"});
  // A quiet selection runs none of this.
  Observer->Log.clear();
  // The last argument makes the selection quiet: the focused row moves to One, while the project
  // still has Two as its selected document and the observers hear nothing.
  TQnPrjTreeControllerBase::SelectNode(Tree(), Row(one), true);
  EXPECT_EQ(Tree()->FocusedNode(), Row(one));
  EXPECT_TRUE(Observer->Log.isEmpty());
  EXPECT_EQ(Prj->LastSelectedDoc(), two);
}

TEST_F(PrjTreeViewTest, SelectingAHitAsksTheMainWindowForTheTab) {
  TQnDoc* doc = NewDoc(Drafts, QStringLiteral("Storm"));
  doc->SetSearchResults({Hit("first"), Hit("second")});
  MakeView();
  Observer->Log.clear();
  PVirtualNode hit = Tree()->GetNextSibling(Tree()->GetFirstChild(Row(doc)));
  TQnPrjTreeControllerBase::SelectNode(Tree(), hit, false);
  // The main window has no tab for the document yet, so the attempt to activate one fails and a
  // tab is added.
  EXPECT_EQ(MainWin->Calls, (QStringList{"ActivateDocumentTabWindow Storm", "AddDocumentTab Storm"}));
  // The document's selection is announced before the hit's, so observers already have the right
  // document when the hit arrives.
  EXPECT_EQ(Observer->Log,
            (QStringList{"AfterDocSelected(Storm)", "OnSelectSearchResultOrReplace(Storm,second)"}));
  EXPECT_TRUE(View->IsASearchResultSelected());
  EXPECT_EQ(View->GetSelectedSearchResult().Snippet, QStringLiteral("second"));
  EXPECT_EQ(View->GetSelectedDoc(), doc);
  MainWin->Calls.clear();
  // Now the tab exists: activating it succeeds and none is added.
  MainWin->HasTab = true;
  TQnPrjTreeControllerBase::SelectNode(Tree(), Tree()->GetFirstChild(Row(doc)), false);
  EXPECT_EQ(MainWin->Calls, QStringList{"ActivateDocumentTabWindow Storm"});
}

TEST_F(PrjTreeViewTest, ASelectionElsewhereMovesTheRowAndMovingSelectsTheNextDocument) {
  TQnDoc* one = NewDoc(Drafts, QStringLiteral("One"));
  TQnDoc* two = NewDoc(Drafts, QStringLiteral("Two"));
  MakeView();
  // The selector type says that a tab caused this selection, so the outline has to follow it with
  // its focused row.
  QnApp()->GetProjectOperator().SelectDoc(nullptr, Prj.get(), one, TQnSelectorType::stTabActivated, false, false);
  EXPECT_EQ(Tree()->FocusedNode(), Row(one));
  Observer->Log.clear();
  // The step goes through the operator as a click does, which is why the observer hears of it
  // exactly once.
  View->SelectNextNodeVertically();
  EXPECT_EQ(Prj->LastSelectedDoc(), two);
  EXPECT_EQ(Observer->Log, QStringList{"AfterDocSelected(Two)"});
  // A selection the outline made itself leaves the rows alone.
  QnApp()->GetProjectOperator().SelectDoc(nullptr, Prj.get(), one, TQnSelectorType::stPrjMgr, false, false);
  EXPECT_EQ(Tree()->FocusedNode(), Row(one));
}

TEST_F(PrjTreeViewTest, TheEmptyProjectHintShowsUntilTheFirstDocument) {
  MakeView();
  EXPECT_TRUE(View->lblEmptyProjectHint->isVisible());
  EXPECT_TRUE(View->imgUpArrow->isVisible());
  EXPECT_EQ(View->lblEmptyProjectHint->text(),
            QStringLiteral("This is main <b>project outline</b><br>view. Each node of the outline<br>is a "
                           "<u>separated</u> document - be it<br>a draft, a research file or a note<br>file."));
  // Added through the operator, which tells the observers. The form hides the hint and adds the
  // row on that notice, before the call returns.
  TQnDoc* doc = QnApp()->GetProjectOperator().AddNewMainDoc(Prj.get(), Drafts, nullptr, false, nullptr);
  EXPECT_FALSE(View->lblEmptyProjectHint->isVisible());
  EXPECT_FALSE(View->imgUpArrow->isVisible());
  EXPECT_NE(Row(doc), nullptr);  // and the new document has its row
}

TEST_F(PrjTreeViewTest, AFilterRepopulatesLaterAndShowsTheReplaceBar) {
  TQnDoc* doc = NewDoc(Drafts, QStringLiteral("Kept"));
  TQnDoc* other = NewDoc(Drafts, QStringLiteral("Dropped"));
  MakeView();
  // Changed after the tree was filled, so the row stays until the tree is filled again.
  other->SetIsVisible(false);
  QnApp()->GetProjectOperator().InformAllObserversProjectFiltered(Prj.get(), QStringLiteral(" kept "));
  EXPECT_NE(Row(other), nullptr);  // not yet: the message is posted
  // The replace button follows the filter text at once, while the rows wait for the posted
  // message.
  EXPECT_TRUE(View->btnReplaceOptions->isVisible());
  ASSERT_TRUE(qntest::WaitUntil([&] { return Row(other) == nullptr; }));
  EXPECT_NE(Row(doc), nullptr);
  // Text of nothing but blanks counts as no filter, so the button disappears again.
  QnApp()->GetProjectOperator().InformAllObserversProjectFiltered(Prj.get(), QStringLiteral("  "));
  EXPECT_FALSE(View->btnReplaceOptions->isVisible());
}

TEST_F(PrjTreeViewTest, TrashingADocumentRepopulatesAndClosingClearsTheRows) {
  TQnDoc* doc = NewDoc(Drafts, QStringLiteral("Scene"));
  MakeView();
  ASSERT_TRUE(QnApp()->GetProjectOperator().MoveDocToTrash(nullptr, Prj.get(), Db.get(), doc));
  PVirtualNode row = Row(doc);
  ASSERT_NE(row, nullptr);
  // The document keeps a row, but it now stands below the trash folder.
  EXPECT_EQ(QnDocOfDocRow(Tree()->NodeParent(row)), Top(TQnDocType::dtTrashFolder));
  // While a project is being reopened the rows are kept; the same notice with false empties the
  // tree.
  View->AfterProjectClosed(Prj.get(), true);
  EXPECT_GT(Tree()->RootNodeCount(), 0);  // not when reopening
  View->AfterProjectClosed(Prj.get(), false);
  EXPECT_EQ(Tree()->RootNodeCount(), 0);
}

TEST_F(PrjTreeViewTest, TheHeaderMenuSwitchesColumnsStyleAndIcons) {
  MakeView();
  // Looks the entry up by its caption each time and returns null when there is none.
  const auto item = [&](const QString& aText) -> QAction* {
    for (QAction* a : View->pmHeader->actions())
      if (a->text() == aText) return a;
    return nullptr;
  };
  ASSERT_NE(item("Label"), nullptr);
  // The entry is in the menu but not offered to the user.
  EXPECT_FALSE(item("Word Wrapping")->isVisible());
  item("Label")->trigger();
  EXPECT_FALSE(View->GetColumnVisible(TfrmPrjTreeView::LabelColumn));
  item("Shape-based Outline")->trigger();
  EXPECT_EQ(View->VisualStyle(), TfrmPrjTreeView::ShapeBasedOutline);
  item("Show Document Type Icon")->trigger();
  EXPECT_FALSE(View->ShowDocTypeIcons());
  item("Keep Document Window Focused After Selecting A Document")->trigger();
  EXPECT_TRUE(View->AlwaysFocusDoc());
  // Marks follow the state when the menu is next used.
  View->SetColumnVisible(TfrmPrjTreeView::LabelColumn, true);
  View->SetVisualStyle(TfrmPrjTreeView::TextBasedOutline);
  Tree()->OnHeaderClick(Tree(), THeaderClickInfo{0, Qt::LeftButton});
  EXPECT_TRUE(View->pmHeader->isVisible());
  EXPECT_GE(View->pmHeader->width(), View->pmHeader->sizeHint().width());  // no caption cut short
  EXPECT_TRUE(item("Label")->isChecked());
  EXPECT_TRUE(item("Text-based Outline")->isChecked());
  EXPECT_FALSE(item("Shape-based Outline")->isChecked());
  // The menu is a window of its own and is closed so that it does not stay open after the test.
  View->pmHeader->hide();
}

TEST_F(PrjTreeViewTest, TheHotRowShowsTheMenuImageAndTheHandCursor) {
  TQnDoc* doc = NewDoc(Drafts, QStringLiteral("Scene"));
  MakeView();
  const QPoint menuCell = Tree()->GetDisplayRect(Shown(doc), TfrmPrjTreeView::MenuColumn, false).center();
  // The event is sent straight to the viewport, so the result does not depend on where the real
  // pointer is.
  QMouseEvent move(QEvent::MouseMove, menuCell, Tree()->viewport()->mapToGlobal(menuCell), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(Tree()->viewport(), &move);
  EXPECT_EQ(View->HotNode(), Row(doc));
  EXPECT_EQ(View->HotColumn(), TfrmPrjTreeView::MenuColumn);
  EXPECT_EQ(Tree()->CellLayout(Row(doc), TfrmPrjTreeView::MenuColumn).ImageIndex, 43);
  // The menu image belongs to the row under the pointer alone; the row of Drafts has none.
  EXPECT_EQ(Tree()->CellLayout(Row(Drafts), TfrmPrjTreeView::MenuColumn).ImageIndex, -1);
  EXPECT_EQ(Tree()->viewport()->cursor().shape(), Qt::PointingHandCursor);
  QEvent leave(QEvent::Leave);
  // Leaving the viewport must forget both the row and the column, or the image would stay without
  // a pointer over it.
  QApplication::sendEvent(Tree()->viewport(), &leave);
  EXPECT_EQ(View->HotNode(), nullptr);
  EXPECT_EQ(View->HotColumn(), NoColumn);
}

TEST_F(PrjTreeViewTest, TheFormGoesBeforeTheProjectWithoutLeavingItADanglingObserver) {
  MakeView();
  std::shared_ptr<IQnProjectObserver> ref = View->GetProjectObserverInterface();
  // Deletes the form along with its pane while the project still lists it as an observer. View is
  // cleared so that DropView in TearDown does not touch the deleted form.
  Pane.reset();
  View = nullptr;
  // The project still holds the forwarder; calls through it reach nothing.
  bool cancel = false;
  ref->BeforeCloseProject(cancel);
  ref->AfterProjectLoaded(Prj.get());
  // The name does not come from the form, so it can still be asked for after the form has gone.
  EXPECT_EQ(ref->GetProjectObserverName(), QStringLiteral("TfrmPrjTreeView"));
  // Done by hand with the kept reference, since DropView skips this step once View is null.
  Prj->UnregisterObserver(ref);
}
