// One project's life from code: created, opened, edited, compiled, closed
// and reopened, with the file checked by SQL at the end.
#include "OperatorTestSupport.h"

using namespace optest;

TEST_F(OperatorTest, AProjectLivesThroughEditingClosingAndReopening) {
  // The recorders are added before the project opens. The fixture keeps them in a list, and
  // OpenProject registers them ahead of the load.
  auto prjMgr = AddObserver("PrjMgr");
  auto tabs = AddObserver("Tabs");
  OpenProject();
  // A newly created file is at user_version 0, and the load inside OpenProject raises it to 4. The
  // value is read over a second connection, so the change is already committed.
  EXPECT_EQ(QueryInt(File, "pragma user_version"), 4);
  TQnDoc* drafts = Top(TQnDocType::dtDraftsFolder);

  // The fourth argument makes this one a folder, so it can hold the two documents added next.
  TQnDoc* part = Op.AddNewMainDoc(Prj.get(), drafts, nullptr, true, nullptr);
  TQnDoc* one = Op.AddNewMainDoc(Prj.get(), part, nullptr, false, nullptr);
  TQnDoc* two = Op.AddNewMainDoc(Prj.get(), part, one, false, nullptr);
  ASSERT_TRUE(Op.ModifyDocTitle(nullptr, Prj.get(), part, "Part One"));
  ASSERT_TRUE(Op.ModifyDocTitle(nullptr, Prj.get(), one, "Opening"));
  ASSERT_TRUE(Op.ModifyDocTitle(nullptr, Prj.get(), two, "Scrap"));
  // The target is set on the child only. The part's own column must stay 0, and the 1000 seen on
  // it after the reopen is worked out from this document.
  ASSERT_TRUE(Op.ModifyDocTargetWordCount(Prj.get(), one, 1000));
  ASSERT_TRUE(Op.ModifyDocSynopsis(nullptr, Prj.get(), one, "Where it starts."));

  const qint32 blue = Op.CreateNewTag(Prj.get(), "Blue");
  // Red is linked on creation and unlinked below, blue is linked twice. One link must remain in
  // the file, while both tags stay in the project.
  const qint32 red = Op.CreateNewTagAndAttachToDoc(Prj.get(), "Red", one);
  ASSERT_GE(blue, 0);
  ASSERT_GE(red, 0);
  ASSERT_TRUE(Op.TagDoc(Prj.get(), one, blue));
  ASSERT_TRUE(Op.TagDoc(Prj.get(), one, blue));  // again: still one link
  ASSERT_TRUE(Op.UnTagDoc(Prj.get(), one, red));
  ASSERT_TRUE(Op.UpdateDocStatus(nullptr, Prj.get(), one, 4));

  // Move the scrap to the top of Drafts, then into the Trash, and empty it.
  ASSERT_TRUE(Op.MoveDoc(nullptr, Prj.get(), nullptr, two, drafts, part, nullptr, one, true, true));
  ASSERT_TRUE(Op.MoveDocToTrash(nullptr, Prj.get(), nullptr, two));
  // Emptying the Trash deletes the document, so its id is taken first and the pointer is not used
  // again.
  const qint64 scrapId = two->DocId();
  ASSERT_TRUE(Op.EmptyTrashFolder(Prj.get()));

  TQnCompileOptions options = Op.ReadCompileOptions(Db.get());
  TQnDoc* output = Prj->NativeCompileOutput();
  const qint64 outputId = output->DocId();
  // The fake compiler only records the call. Its list must hold the part and its remaining child
  // in outline order, without the Drafts Folder itself and without the deleted scrap.
  ASSERT_TRUE(Op.CompileDocs(nullptr, nullptr, Prj.get(), output, drafts, options, false));
  EXPECT_EQ(Compiler.Calls, QStringList({"Compile Compiled Output from Drafts Folder [Part One,Opening]"}));

  // This selection is what LastSelectedDoc must return after the reopen.
  Op.SelectDoc(prjMgr.get(), Prj.get(), one, TQnSelectorType::stPrjMgr, false, false);
  ASSERT_TRUE(Op.CloseProject(prjMgr.get(), prjMgr.get(), tabs.get(), Prj.get(), true, false));
  // The ids are read while the project still exists; the old pointers must not be followed once
  // DropProject has destroyed it.
  const qint64 partId = part->DocId(), oneId = one->DocId();
  DropProject();

  // The file on its own.
  EXPECT_EQ(QueryInt(File, "select count(*) from Docs where DocId not in (select rowid from DocsFTS)"), 0);
  // With the query before it, this proves that both tables hold exactly the same ids.
  EXPECT_EQ(QueryInt(File, "select count(*) from DocsFTS where rowid not in (select DocId from Docs)"), 0);
  EXPECT_EQ(QueryInt(File, "select count(*) from (select DocId, TagId from DocTags group by DocId, TagId "
                           "having count(*) > 1)"),
            0);
  EXPECT_EQ(QueryInt(File, "select count(*) from DocTags where DocId = ?", {oneId}), 1);
  EXPECT_EQ(QueryInt(File, "select count(*) from Docs where DocId = ?", {scrapId}), 0);
  EXPECT_EQ(QueryInt(File, "select count(*) from DocTags where DocId = ?", {scrapId}), 0);
  EXPECT_EQ(QueryInt(File, "select TargetWordCount from Docs where DocId = ?", {partId}), 0)
      << "a folder stores no target of its own";
  EXPECT_EQ(QueryInt(File, "select DocType from Docs where DocId = ?", {outputId}),
            int(TQnDocType::dtNativeCompileOutput));
  EXPECT_EQ(QueryText(File, "select Title from DocsFTS where rowid = ?", {oneId}), "Opening");
  EXPECT_EQ(QueryInt(File, "select Status from Docs where DocId = ?", {oneId}), 4);

  // Opened again.
  OpenProject();
  // The reopened project has new document objects, so they are found again by id, searching below
  // the top level too.
  TQnDoc* part2 = Prj->RootDoc()->FindChildById(partId, true);
  TQnDoc* one2 = Prj->RootDoc()->FindChildById(oneId, true);
  ASSERT_NE(part2, nullptr);
  ASSERT_NE(one2, nullptr);
  EXPECT_EQ(part2->Title(), "Part One");
  EXPECT_EQ(part2->Parent(), Top(TQnDocType::dtDraftsFolder));
  EXPECT_EQ(one2->Title(), "Opening");
  EXPECT_EQ(one2->Synopsis(), "Where it starts.");
  EXPECT_EQ(part2->TargetWordCount(), 1000) << "derived from the child";
  // No save is involved: the part's figure follows its child in memory, from 1000 to 400.
  one2->SetTargetWordCount(400);
  EXPECT_EQ(part2->TargetWordCount(), 400);
  EXPECT_EQ(Prj->LastSelectedDoc(), one2);
  EXPECT_FALSE(Top(TQnDocType::dtTrashFolder)->HasChildren(false));
  TQnDoc* output2 = Top(TQnDocType::dtNativeCompileOutput);
  ASSERT_NE(output2, nullptr);
  EXPECT_EQ(output2->DocId(), outputId) << "the compile output persists";
  // The operator sets this text, since the fake compiler leaves the target document alone.
  EXPECT_EQ(output2->Synopsis(), "Compiled output of [Drafts Folder].");
  EXPECT_FALSE(output2->IsVisible());
  EXPECT_EQ(Prj->Tags.size(), 2);
  UserData->RecentProjects().ReadFromDb(TQnProjectInfoSortType::stByLastClosedTime, false);
  EXPECT_EQ(UserData->RecentProjects().Count(), 1);
  auto info = Db->ReadProjectInfo(File);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->ProjectName, "Book");
  EXPECT_EQ(info->FileName, File);
  EXPECT_GT(info->Created, 40000.0);
}
