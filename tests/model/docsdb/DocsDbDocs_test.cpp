// Document rows: saving and reading the tree, deleting, ids and the project
// row.
#include "DocsDbSqlU.h"
#include "DocsDbTestSupport.h"
#include "QnProjectU.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

#include <gtest/gtest.h>

using namespace docsdbtest;

namespace {

// Checks the rows of the documents and of the project, with a fresh project file for each test.
// The usual path is a tree built in memory, saved through TDocsDb and loaded into a second tree
// for comparison, with count() looking past the tree code at the tables.
class DocsDbDocs : public ::testing::Test {
protected:
  void SetUp() override { db = OpenProjectDb(file); }
  qint64 count(const QString& sql) { return QueryInt(*db, sql); }

  TTempFolder dir;
  QString file = dir.File(QStringLiteral("p.qnprj"));
  std::shared_ptr<TDocsDb> db;
};

// A tree with every kind of value set to something other than its default.
TTree sampleTree() {
  TTree root = NewTree();
  TQnDoc* drafts = AddDoc(root.get(), 2, QStringLiteral("Drafts"), TQnDocType::dtDraftsFolder);
  drafts->SetExpanded(true);
  // A quote and a comment mark in the title would break any statement that pasted the text in
  // instead of binding it.
  TQnDoc* ch1 = AddDoc(drafts, 3, QStringLiteral("Chapter 'one'; --"));
  ch1->SetStatusId(4);
  ch1->SetLabelId(2);
  // The fractions of the dates are halves, quarters and eighths, which a double holds exactly, so
  // the values can be compared after the round trip without a tolerance.
  ch1->SetStartDate(45000.25);
  ch1->SetEndDate(45001.5);
  ch1->SetPublishedDate(45002);
  ch1->SetCreatedTime(44999.125);
  ch1->SetImportedTime(44998);
  ch1->SetFileContentModifiedTime(45003.75);
  ch1->SetIncludedInOutput(false);
  ch1->SetLineBreakBeforeCard(true);
  // Counts that sit side by side differ from each other, so two columns swapped in a save or a
  // read would show.
  ch1->SetWordCount(1200);
  ch1->SetTargetWordCount(2000);
  ch1->SetCharCount(6000);
  ch1->SetTargetCharCount(9000);
  ch1->SetPageCount(4);
  ch1->SetTargetPageCount(8);
  ch1->SetBytes(12345);
  ch1->SetParagraphCount(30);
  ch1->SetLineCount(90);
  ch1->SetInternalDocVer(1.5f);
  ch1->SetDocLastTopLine(7);
  ch1->SetDocLastSelectionStart(11);
  ch1->SetDocLastSelectionEnd(19);
  ch1->SetDocLastZoom(140);
  ch1->SetCardXPos(30);
  ch1->SetCardYPos(40);
  ch1->SetCorkboardFreeformMode(true);
  ch1->SetCardBkImgName(QStringLiteral("paper.png"));
  ch1->SetInsertBreakBefore(TQnBreakType::btSectionBreakNextPage);
  ch1->SetAuthor(QStringLiteral("Ann Ó'Reilly"));
  ch1->SetSynopsis(QStringLiteral("Where it starts"));
  ch1->SetNotes(QStringLiteral("Line one\r\nLine two"));
  ch1->SetImportedFrom(QStringLiteral("/home/ann/ch1.docx"));
  ch1->SetDocMetaData(QStringLiteral("{\"Sections\":[]}"));
  TQnDoc* part = AddDoc(drafts, 4, QStringLiteral("Part two"), TQnDocType::dtFolder);
  AddDoc(part, 5, QStringLiteral("Scene"));
  AddDoc(part, 6, QStringLiteral("Scene 2"));
  AddDoc(root.get(), 7, QStringLiteral("Trash"), TQnDocType::dtTrashFolder);
  return root;
}

TEST_F(DocsDbDocs, TheTreeComesBackAsItWasSaved) {
  TTree saved = sampleTree();
  // The third argument takes in the whole subtree, and the last one supplies a parent id for a
  // node that has no parent.
  db->SaveNewDoc(saved.get(), nullptr, true, nullptr, -1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from Docs")), 6);  // no row for the root
  EXPECT_EQ(count(QStringLiteral("select count(*) from DocsFTS")), 6);

  TTree loaded = NewTree();
  EXPECT_TRUE(db->ReadChildDocs(loaded.get(), true));
  EXPECT_EQ(DescribeTree(loaded.get()), DescribeTree(saved.get()));
  EXPECT_TRUE(db->LastReadDamage().isEmpty());

  // Without recursion only the top level comes.
  TTree top = NewTree();
  db->ReadChildDocs(top.get(), false);
  EXPECT_EQ(top->GetChildCount(false), 2);
  EXPECT_FALSE(top->FirstChild()->HasChildren(false));
}

TEST_F(DocsDbDocs, SavedPositionsDecideTheOrderAndStructureSavesOnlyChanges) {
  TTree tree = sampleTree();
  db->SaveNewDoc(tree.get(), nullptr, true, nullptr, -1);
  // Move "Scene 2" to the front of the Drafts folder and collapse it.
  TQnDoc* drafts = tree->FirstChild();
  TQnDoc* scene2 = tree->FindChildById(6, true);
  // A null sibling means the front: scene 6 leaves Part two and becomes the first child of Drafts.
  scene2->MoveTo(drafts, nullptr);
  drafts->SetExpanded(false);
  // Writes parents, positions and the expanded state of the nodes; the reload below has to show
  // all three.
  EXPECT_TRUE(db->SaveChildrenStructure(tree.get(), true));

  TTree loaded = NewTree();
  db->ReadChildDocs(loaded.get(), true);
  EXPECT_EQ(DescribeTree(loaded.get()), DescribeTree(tree.get()));
  EXPECT_EQ(loaded->FirstChild()->FirstChild()->Title(), QStringLiteral("Scene 2"));

  // A new node has id -1 until one is set, and the structure save cannot address a row by it.
  TQnDoc unsaved(tree.get());
  tree->AddChild(&unsaved, tree->GetLastChild());
  EXPECT_THROW(db->SaveChildrenStructure(tree.get(), false), Exception);  // DocId is null(-1)
  // The node lives on the stack, so it has to leave the tree before the tree frees its nodes.
  unsaved.ExtractFromTree();
}

TEST_F(DocsDbDocs, SavingAnExistingIdRaisesAndWritesNothing) {
  TTree tree = sampleTree();
  db->SaveNewDoc(tree.get(), nullptr, true, nullptr, -1);
  // A second tree, which knows nothing of the first, so the clash over id 3 is with the database
  // and not with another node.
  TTree again = NewTree();
  TQnDoc* dup = AddDoc(again.get(), 3, QStringLiteral("Dup"));
  try {
    db->SaveNewDoc(dup, nullptr, false, nullptr, -1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Document ID already exists: 3: Dup.docx"));
  }
  // A document has a row in Docs and one in DocsFTS; a refused save must not leave the second one
  // behind.
  EXPECT_EQ(count(QStringLiteral("select count(*) from DocsFTS where Title = 'Dup'")), 0);

  // A node that never got an id writes nothing either.
  TQnDoc* noId = AddDoc(again.get(), -1, QStringLiteral("No id"));
  try {
    db->SaveNewDoc(noId, nullptr, false, nullptr, -1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("DocId is null(-1)"));
  }
  EXPECT_EQ(count(QStringLiteral("select count(*) from Docs where DocId = -1")), 0);
}

TEST_F(DocsDbDocs, ANodeWithoutParentNeedsItsParentId) {
  TTree tree = NewTree();
  // The constructor's argument does not link the node: Parent stays nil until AddChild is called.
  TQnDoc loose(tree.get());
  loose.SetDocId(9);
  try {
    db->SaveDocNoneTextProperties(&loose, -1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Param aParentId must be supplied to TDocsDb.SaveDocNoneTextProperties "
                                          "when aDoc.Parent is nil."));
  }
  // No document 42 exists here: the parent id is stored as given.
  db->SaveNewDoc(&loose, nullptr, false, nullptr, 42);
  EXPECT_EQ(count(QStringLiteral("select ParentId from Docs where DocId = 9")), 42);
}

TEST_F(DocsDbDocs, TheFullSaveGivesANewNodeBothItsRows) {
  TTree tree = sampleTree();
  db->SaveNewDoc(tree.get(), nullptr, true, nullptr, -1);
  // Node 8 exists in memory alone, as SaveNewDoc is not called for it, so the save below has to
  // insert where it otherwise updates.
  TQnDoc* added = AddDoc(tree->FirstChild(), 8, QStringLiteral("Added later"));
  EXPECT_TRUE(db->SaveChildrenNoneTextProperties(tree.get(), true));
  // Without its DocsFTS row the node would count as damaged on the next read.
  EXPECT_EQ(count(QStringLiteral("select count(*) from DocsFTS where rowid = 8 and Title = 'Added later'")), 1);
  TTree loaded = NewTree();
  db->ReadChildDocs(loaded.get(), true);
  ASSERT_NE(loaded->FindChildById(8, true), nullptr);
  EXPECT_EQ(loaded->FindChildById(8, true)->Parent()->DocId(), added->Parent()->DocId());
}

TEST_F(DocsDbDocs, ANewNodesSearchRowNamesItsStatusAndLabel) {
  TTree tree = sampleTree();
  db->SaveNewDoc(tree.get(), nullptr, true, nullptr, -1);
  // Chapter one has status 4 and label 2; the scene has neither.
  for (int id : {3, 5})
    EXPECT_EQ(count(QStringLiteral("select count(*) from DocsFTS, Docs where DocsFTS.rowid = %1 and Docs.DocId = %1 and "
                                   "DocsFTS.Status is (select StatusName from Statuses where StatusId = Docs.Status) and "
                                   "DocsFTS.Label is (select LabelName from Labels where LabelId = Docs.Label)")
                      .arg(id)),
              1)
        << id;
  // Compares with the Statuses table instead of a fixed 1, so the check holds whether or not the
  // project has a status 4.
  EXPECT_EQ(count(QStringLiteral("select count(*) from DocsFTS where rowid = 3 and Status is not null")),
            count(QStringLiteral("select count(*) from Statuses where StatusId = 4")));
}

TEST_F(DocsDbDocs, AFolderStoresItsOwnTargetNotItsChildrensTotal) {
  TTree tree = NewTree();
  TQnDoc* folder = AddDoc(tree.get(), 2, QStringLiteral("Part"), TQnDocType::dtFolder);
  TQnDoc* a = AddDoc(folder, 3, QStringLiteral("A"));
  AddDoc(folder, 4, QStringLiteral("B"))->SetTargetWordCount(200);
  a->SetTargetWordCount(100);
  a->SetTargetCharCount(500);
  // The folder has no target of its own, so it answers 100 + 200 = 300 from its children.
  ASSERT_EQ(folder->TargetWordCount(), 300);
  db->SaveNewDoc(tree.get(), nullptr, true, nullptr, -1);
  db->SaveChildrenNoneTextProperties(tree.get(), true);
  // The third way to store the folder. Each of the three must write its own value, 0, and not the
  // computed 300.
  db->SaveDocTargetWordCount(folder);
  EXPECT_EQ(count(QStringLiteral("select TargetWordCount from Docs where DocId = 2")), 0);
  EXPECT_EQ(count(QStringLiteral("select TargetCharCount from Docs where DocId = 2")), 0);

  // After a reload the folder still follows its children.
  TTree loaded = NewTree();
  db->ReadChildDocs(loaded.get(), true);
  loaded->FindChildById(3, true)->SetTargetWordCount(50);
  // 50 + 200 = 250. Had 300 been stored as the folder's own target, it would win here and hide the
  // change.
  EXPECT_EQ(loaded->FindChildById(2, true)->TargetWordCount(), 250);
  // Its own target, once set, is stored and wins.
  folder->SetTargetWordCount(1000);
  EXPECT_TRUE(db->SaveDocTargetWordCount(folder));
  EXPECT_EQ(count(QStringLiteral("select TargetWordCount from Docs where DocId = 2")), 1000);
}

TEST_F(DocsDbDocs, SingleValueSavesChangeTheirColumn) {
  TTree tree = sampleTree();
  db->SaveNewDoc(tree.get(), nullptr, true, nullptr, -1);
  TQnDoc* d = tree->FindChildById(5, true);
  d->SetTitle(QStringLiteral("New 'title'"));
  d->SetNotes(QStringLiteral("n"));
  d->SetSynopsis(QStringLiteral("s"));
  d->SetTargetCharCount(77);
  d->SetDocLastTopLine(3);
  d->SetDocLastZoom(75);
  EXPECT_TRUE(db->SaveDocTitle(d));
  EXPECT_TRUE(db->SaveDocNotes(d));
  EXPECT_TRUE(db->SaveDocSynopsis(d));
  EXPECT_TRUE(db->SaveDocTargetCharCount(d));
  EXPECT_TRUE(db->SaveDocCursorSelectionPositionToDb(d));
  TTree loaded = NewTree();
  db->ReadChildDocs(loaded.get(), true);
  // Comparing the whole tree also shows that the single saves left the other columns alone.
  EXPECT_EQ(DescribeTree(loaded.get()), DescribeTree(tree.get()));
}

// ---------------------------------------------------------------- damaged files

TEST_F(DocsDbDocs, DamagedRowsAreSkippedOrRecoveredAndReportedWithoutHanging) {
  TTree tree = sampleTree();
  db->SaveNewDoc(tree.get(), nullptr, true, nullptr, -1);
  TSqlDbConnection& c = db->Connection();
  // A row whose id is the root's (it would load the top level under itself),
  // a row with the seed id, a row of an unknown type with a child, and a row
  // whose DocsFTS row is missing.
  InsertRawDoc(c, -1, -1, 9);
  InsertRawDoc(c, 1, -1, 9);
  // Type 99 matches no document type, so this row is skipped and its child 21 is left without a
  // parent.
  InsertRawDoc(c, 20, -1, 9, 99, QStringLiteral("bad"));
  InsertRawDoc(c, 21, 20, 9, 0, QStringLiteral("below bad"));
  InsertRawDoc(c, 22, -1, 9, 0, QString());

  TTree loaded = NewTree();
  EXPECT_TRUE(db->ReadChildDocs(loaded.get(), true));
  // The child of the skipped row has lost its parent: it is kept, at the end
  // of the top level (this tree has no Inbox).
  TQnDoc* orphan = loaded->GetLastChild();
  // Stops the test on a wrong node, because the lines below take this one out of the tree and
  // delete it.
  ASSERT_EQ(orphan->DocId(), 21);
  EXPECT_EQ(orphan->Title(), QStringLiteral("below bad"));
  EXPECT_EQ(db->LastReadRecoveredCount(), 1);
  EXPECT_EQ(db->LastReadDamage().size(), 4) << db->LastReadDamage().join(QLatin1Char('\n')).toStdString();
  // Extraction hands the node to the caller, so it is deleted by hand; what is left must equal the
  // healthy tree.
  orphan->ExtractFromTree();
  delete orphan;
  EXPECT_EQ(DescribeTree(loaded.get()), DescribeTree(tree.get()));
}

TEST_F(DocsDbDocs, DeletingADamagedLoopEnds) {
  TSqlDbConnection& c = db->Connection();
  for (const auto& [id, parent] : std::vector<std::pair<int, int>>{{10, 11}, {11, 10}, {12, 12}})
    InsertRawDoc(c, id, parent, 0, 0, QString());
  // Walks from 10 to its child 11, whose child is 10 again; the delete has to stop there and still
  // remove both.
  EXPECT_TRUE(db->DeleteDoc(10, false));
  // Children only: 12 is its own child, yet it is the node to keep, so it survives as the single
  // row.
  EXPECT_TRUE(db->DeleteDoc(12, true));
  EXPECT_EQ(count(QStringLiteral("select count(*) from Docs")), 1);
  EXPECT_EQ(count(QStringLiteral("select DocId from Docs")), 12);
}

// ---------------------------------------------------------------- deleting

TEST_F(DocsDbDocs, DeleteClearsEveryTableOfTheSubtree) {
  TTree tree = sampleTree();  // Drafts(2) > [3, Part(4) > [5, 6]], Trash(7)
  db->SaveNewDoc(tree.get(), nullptr, true, nullptr, -1);
  TSqlDbConnection& c = db->Connection();
  for (int id = 2; id <= 7; ++id) {
    // Page -1 replaces the row that saving the document made, and page 0 adds another, so each
    // document ends with two rows in DocFtsIds.
    db->FullTextIndexContent(QStringLiteral("text of %1").arg(id), -1, id);
    db->FullTextIndexContent(QStringLiteral("page of %1").arg(id), 0, id);
    ExecChecked(c, QStringLiteral("insert into Refs (DocId, RefType, RefName, RefUrl) values (?, 0, 'r', 'u')"), {id});
    ExecChecked(c, QStringLiteral("insert into DocTags (DocId, TagId, Idx) values (?, 1, 0)"), {id});
  }
  const QStringList tables = {QStringLiteral("select count(*) from Docs where DocId in (%1)"),
                              QStringLiteral("select count(*) from DocsFTS where rowid in (%1)"),
                              QStringLiteral("select count(*) from DocFtsIds where DocId in (%1)"),
                              QStringLiteral("select count(*) from Refs where DocId in (%1)"),
                              QStringLiteral("select count(*) from DocTags where DocId in (%1)")};
  // Gives the row counts in the order of tables, so {1, 1, 2, 1, 1} reads as Docs, DocsFTS,
  // DocFtsIds, Refs and DocTags.
  auto rowsOf = [&](const QString& ids) {
    QList<qint64> counts;
    for (const QString& sql : tables) counts << count(sql.arg(ids));
    return counts;
  };

  // Children only: Part's own rows stay, its two scenes go.
  EXPECT_TRUE(db->DeleteDoc(4, true));
  EXPECT_EQ(rowsOf(QStringLiteral("5,6")), (QList<qint64>{0, 0, 0, 0, 0}));
  EXPECT_EQ(rowsOf(QStringLiteral("4")), (QList<qint64>{1, 1, 2, 1, 1}));
  // The whole Drafts folder, two levels deep.
  EXPECT_TRUE(db->DeleteDoc(2, false));
  EXPECT_EQ(rowsOf(QStringLiteral("2,3,4,5,6")), (QList<qint64>{0, 0, 0, 0, 0}));
  EXPECT_EQ(rowsOf(QStringLiteral("7")), (QList<qint64>{1, 1, 2, 1, 1}));
  // The content rows went with their links: only Trash's two remain.
  EXPECT_EQ(count(QStringLiteral("select count(*) from ContentFts")), 2);
}

// ---------------------------------------------------------------- ids

TEST_F(DocsDbDocs, IdsOnlyGrow) {
  EXPECT_EQ(db->GetNewDocId(), 2);
  EXPECT_EQ(db->GetNewDocId(), 3);
  TTree tree = NewTree();
  db->SaveNewDoc(AddDoc(tree.get(), 3, QStringLiteral("Max")), nullptr, false, nullptr, -1);
  // After this Docs is empty, so an id taken from its highest row would start over at the bottom.
  db->DeleteDoc(3, false);
  EXPECT_EQ(db->GetNewDocId(), 4);  // the deleted maximum is not handed out again

  // An allocation rolled back with its transaction: a node may still hold
  // that id, so it is not handed out again on this connection.
  db->StartTrans(false);
  const qint64 rolledBack = db->GetNewDocId();
  // The rollback also takes the allocation of 5 out of the table, so the 6 below depends on the
  // connection remembering it.
  db->RollbackTrans();
  EXPECT_EQ(rolledBack, 5);
  EXPECT_EQ(db->GetNewDocId(), 6);
  EXPECT_EQ(count(QStringLiteral("select max(ID) from AllocatedDocIds")), 6);
}

// ---------------------------------------------------------------- project row

TEST_F(DocsDbDocs, TheProjectRowRoundTrips) {
  TQnProject saved(file, QString(), db);
  TQnDoc* a = AddDoc(saved.RootDoc(), 2, QStringLiteral("A"));
  TQnDoc* b = AddDoc(saved.RootDoc(), 3, QStringLiteral("B"));
  saved.SetNotes(QStringLiteral("Notes 'quoted'"));
  saved.SetCreatedTime(45000.5);
  saved.SetModifiedTime(45001.25);
  saved.SetDeadline(45100);
  saved.SetLastClosedTime(45002);
  saved.SetLastTopMostDoc(a);
  saved.SetLastSelectedDoc(b);
  saved.SetLastActiveTab(3);
  saved.SetPrjMetaData(QStringLiteral("{\"PrjMgrOutline\":{}}"));
  db->SaveNewDoc(saved.RootDoc(), nullptr, true, &saved, -1);
  EXPECT_TRUE(db->SaveProjectPropertiesExceptDocs(&saved));
  EXPECT_TRUE(db->SaveProjectPropertiesExceptDocs(&saved));  // replaces, never adds
  EXPECT_EQ(count(QStringLiteral("select count(*) from Project")), 1);
  EXPECT_EQ(count(QStringLiteral("select IsOpened from Project")), 0);

  TQnProject loaded(file, QString(), db);
  // Read before the project row, since LastTopMostDoc and LastSelectedDoc come back as nodes of
  // this tree.
  db->ReadChildDocs(loaded.RootDoc(), true);
  EXPECT_TRUE(db->LoadProjectProperties(&loaded));
  EXPECT_EQ(loaded.Title(), QStringLiteral("p"));  // the file's name while no title is set
  EXPECT_EQ(loaded.Notes(), saved.Notes());
  EXPECT_DOUBLE_EQ(loaded.CreatedTime(), 45000.5);
  EXPECT_DOUBLE_EQ(loaded.ModifiedTime(), 45001.25);
  EXPECT_DOUBLE_EQ(loaded.Deadline(), 45100);
  EXPECT_EQ(loaded.LastTopMostDoc()->DocId(), 2);
  EXPECT_EQ(loaded.LastSelectedDoc()->DocId(), 3);
  EXPECT_EQ(loaded.LastActiveTab(), 3);
  EXPECT_EQ(loaded.PrjMetaData(), saved.PrjMetaData());

  // Inside a transaction that is rolled back the old row stays.
  db->StartTrans(false);
  saved.SetNotes(QStringLiteral("changed"));
  // Takes part in the open transaction; a commit of its own would make the rollback come too late.
  db->SaveProjectPropertiesExceptDocs(&saved);
  db->RollbackTrans();
  db->LoadProjectProperties(&loaded);
  EXPECT_EQ(loaded.Notes(), QStringLiteral("Notes 'quoted'"));
}

TEST_F(DocsDbDocs, AFileWithoutProjectRowSaysSo) {
  // The file has its tables but no project was saved, so Project holds no row. The load goes
  // through the fixture's db, which is why the project itself can do without one.
  TQnProject prj(file, QString(), nullptr);
  try {
    db->LoadProjectProperties(&prj);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Error: Table \"Project\" is empty in the database!"));
  }
}

}  // namespace
