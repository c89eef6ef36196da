// The project: default structure, built-in folders, the temporary folder,
// names, tags and selections.
#include "DocsDbU.h"
#include "ModelTestSupport.h"
#include "QnAppServicesU.h"
#include "QnProjectU.h"
#include "SQLite3DbU.h"
#include "ZuMormotUtils.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qnmodeltest;
using DT = TQnDocType;

namespace {

// Gives each test a project over a fake database that hands out ids and records calls. The project
// sits in a unique_ptr so that a test can destroy it early and check what is left behind.
class QnProjectTest : public ::testing::Test {
protected:
  std::shared_ptr<TFakeDocsDb> db = std::make_shared<TFakeDocsDb>();
  std::unique_ptr<TQnProject> prj =
      std::make_unique<TQnProject>("/books/Saga.qnprj", "/books/Saga_QNTempWorking.DOCX", db);
};

// Lists the root's direct children as title:type:id:expanded, hidden ones included. "Inbox:5:2:1"
// is an expanded Inbox of type 5 with id 2.
QStringList TopLevel(const TQnProject& p) {
  QStringList out;
  for (TQnDoc* c = p.RootDoc()->FirstChild(); c; c = c->NextSibling())
    out << QStringLiteral("%1:%2:%3:%4").arg(c->Title()).arg(int(c->DocType())).arg(c->DocId()).arg(c->Expanded());
  return out;
}

}  // namespace

TEST_F(QnProjectTest, StartsWithTheDocumentedValues) {
  EXPECT_TRUE(prj->RootDoc()->IsRoot());
  EXPECT_EQ(prj->Title(), "Saga");
  prj->SetTitle("The Saga");
  EXPECT_EQ(prj->Title(), "The Saga");
  // Comes from the file name, so the new title set above does not change it.
  EXPECT_EQ(prj->GetProjectFileNameWithoutPathAndExt(), "Saga");
  EXPECT_EQ(prj->WorkingDocFileName(), "/books/Saga_QNTempWorking.DOCX");
  // The file name ends in .DOCX, but the extension is reported in lower case.
  EXPECT_EQ(prj->GetWorkingDocFileExt(), ".docx");
  EXPECT_EQ(prj->Db(), db);
  EXPECT_GT(prj->CreatedTime(), 0);
  EXPECT_EQ(prj->ModifiedTime(), prj->CreatedTime());
  EXPECT_EQ(prj->LastMainTextSelectionInfo().StoryType, 1);
  EXPECT_EQ(prj->LastMainTextSelectionInfo().SelStart, -1);
  EXPECT_EQ(prj->CurrMSWordSelectionInfo.SelEnd, -1);
  EXPECT_EQ(prj->StatusListUpdateCount(), 1);
  EXPECT_EQ(prj->DefaultDocumentTemplate().size(), 0);
  EXPECT_TRUE(prj->IsProjectEmpty());
  EXPECT_EQ(prj->GetCountOfDocWhoseContentIsModified(), 0);
}

TEST(QnProject, WorkingDocumentNeedsAFileName) {
  TQnProject prj("", "", std::make_shared<TFakeDocsDb>());
  try {
    // The project can be built without a file name; the exception comes when the working
    // document's name is first asked for.
    prj.WorkingDocFileName();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "FileName is empty when TQnProject.GetWorkingDocFileName was called!");
  }
}

TEST_F(QnProjectTest, DefaultStructureWithIdsFromTheProjectFile) {
  prj->CreateDefaultProjectStructure();
  EXPECT_EQ(TopLevel(*prj), QStringList({"Inbox:5:2:1", "Drafts Folder:2:3:1", "Research Folder:3:4:1",
                                         "Notes Folder:4:5:1", "Trash:6:6:0"}));
  for (TQnDoc* c = prj->RootDoc()->FirstChild(); c; c = c->NextSibling()) EXPECT_EQ(c->Ext(), "folder");
  EXPECT_FALSE(prj->Inbox()->IsVisible());
  // Drafts is selected from the start, although the Inbox comes before it in the tree.
  EXPECT_EQ(prj->LastSelectedDoc(), prj->GetDraftsFolder());
  EXPECT_TRUE(db->Calls.isEmpty()) << "nothing is saved";

  prj->CreateDefaultProjectStructure();  // only on an empty tree
  EXPECT_EQ(prj->RootDoc()->GetChildCount(false), 5);
  // The five folders took ids 2 to 6, so an unchanged last id shows that the second call did not
  // even ask for one.
  EXPECT_EQ(db->LastId, 6);
}

namespace {

// A real project file whose structure write fails (a full disk, say) when
// asked to, after the new document's row was written.
class TStructureFailingDb : public TDocsDb {
public:
  bool FailStructure = false;
  // Throws before the real write, at a point where the document's row is already in the open
  // transaction. That is the state from which a rollback has to recover.
  bool SaveChildrenStructure(TQnDoc* aParentDoc, bool aRecursive) override {
    if (FailStructure) throw Exception(QStringLiteral("disk full"));
    return TDocsDb::SaveChildrenStructure(aParentDoc, aRecursive);
  }
};

// The Inbox is saved into a real project file in a folder of the test's.
class InboxTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  QString file = dir.filePath(QStringLiteral("Saga.qnprj"));
  // A lambda that is called at once, because opening the database needs a check. It throws on
  // failure since the ASSERT macros cannot be used in a function that returns a value.
  std::shared_ptr<TStructureFailingDb> db = [this] {
    auto d = std::make_shared<TStructureFailingDb>();
    if (!d->OpenDatabase(file, true, true)) throw Exception(QStringLiteral("OpenDatabase failed"));
    return d;
  }();
  TQnProject prj{file, dir.filePath(QStringLiteral("Saga_QNTempWorking.docx")), db};

  // What another connection sees in the file.
  qint64 InboxRows() {
    // A second connection sees committed rows and nothing of a transaction still open on db, so
    // the count tells what was really saved.
    TSqlDbConnection outside(file);
    outside.Connect(true, true);
    return SelectInt64(outside, QStringLiteral("select count(*) from Docs where DocType = %1").arg(int(DT::dtInbox)));
  }
  // A stored Drafts folder, so that the Inbox goes in front of something.
  void AddDrafts() {
    TQnDoc* drafts = new TQnDoc(prj.RootDoc());
    drafts->SetDocType(DT::dtDraftsFolder);
    // The id has to be set before SaveNewDoc writes the row.
    drafts->SetDocId(db->GetNewDocId());
    prj.RootDoc()->AddChild(drafts, nullptr);
    db->SaveNewDoc(drafts, nullptr, false, &prj, -1);
  }
};

}  // namespace

TEST_F(InboxTest, IsMadeAndSavedExactlyOnce) {
  AddDrafts();
  // The first call creates the Inbox, puts it in front of Drafts and saves it, all within the
  // getter.
  TQnDoc* inbox = prj.Inbox();
  ASSERT_NE(inbox, nullptr);
  EXPECT_EQ(prj.RootDoc()->FirstChild(), inbox);
  EXPECT_EQ(inbox->DocType(), DT::dtInbox);
  EXPECT_EQ(inbox->Title(), "Inbox");
  EXPECT_EQ(inbox->Ext(), "folder");
  EXPECT_TRUE(inbox->Expanded());
  EXPECT_GT(inbox->DocId(), 0);
  EXPECT_FALSE(db->IsInTransaction());
  EXPECT_EQ(InboxRows(), 1);

  EXPECT_EQ(prj.Inbox(), inbox);
  EXPECT_EQ(InboxRows(), 1) << "a second call saves nothing";
}

TEST_F(InboxTest, ThatCouldNotBeSavedIsNotKeptAndLeavesNoRow) {
  db->FailStructure = true;
  EXPECT_THROW(prj.Inbox(), Exception);
  // The node has to leave the tree as well as the file. If it stayed, the next Inbox call would
  // find it and return a document that has no row.
  EXPECT_FALSE(prj.RootDoc()->HasChildren(false));
  EXPECT_FALSE(db->IsInTransaction());
  EXPECT_EQ(InboxRows(), 0) << "the row written before the failure is rolled back with it";
  db->FailStructure = false;
  // The same project can try again after the failure, and the tree then holds one Inbox, not two.
  EXPECT_NE(prj.Inbox(), nullptr);
  EXPECT_EQ(prj.RootDoc()->GetChildCount(false), 1);
  EXPECT_EQ(InboxRows(), 1);
}

TEST_F(QnProjectTest, CompileOutputIsPlacedBeforeTrash) {
  // The output's place is defined by Trash, so without Trash the call returns null and does not
  // put the output somewhere else.
  EXPECT_EQ(prj->NativeCompileOutput(), nullptr) << "no Trash, no output";
  prj->CreateDefaultProjectStructure();
  TQnDoc* output = prj->NativeCompileOutput();
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->NextSibling()->DocType(), DT::dtTrashFolder);
  EXPECT_EQ(output->PrevSibling()->DocType(), DT::dtNotesFolder);
  EXPECT_EQ(output->DocType(), DT::dtNativeCompileOutput);
  EXPECT_EQ(output->Title(), "Compiled Output");
  EXPECT_EQ(output->Ext(), ".docx");
  EXPECT_FALSE(output->IsVisible());
  // The next id after the 2 to 6 of the default folders: an id is reserved although nothing is
  // written.
  EXPECT_EQ(output->DocId(), 7);
  EXPECT_TRUE(db->Calls.isEmpty()) << "made in memory only";
  EXPECT_EQ(prj->NativeCompileOutput(), output);
}

namespace {
// Stands in for an application whose documents are .doc files. Busy and UnBusy move a counter, so
// a balanced pair brings it back to zero; the user data and the compiler are null, so code under
// test must not need them here.
class TOldWordServices : public IQnAppServices {
public:
  QString GetMainDocExt(bool aIncludeDot) override { return aIncludeDot ? ".doc" : "doc"; }
  bool IsNativeExt(const QString& aExt) override { return aExt.toLower() == ".doc"; }
  void Busy() override { ++BusyCount; }
  void UnBusy() override { --BusyCount; }
  void ShowInfoAlert(const QString&, const QString&) override {}
  TQnUserData* GetUserData() override { return nullptr; }
  IQnDocCompiler* NativeDocCompiler() override { return nullptr; }
  int BusyCount = 0;
};
}  // namespace

TEST_F(QnProjectTest, CompileOutputTakesTheApplicationsDocumentExtension) {
  auto services = std::make_shared<TOldWordServices>();
  // The services are shared by the whole process. The previous ones are kept and put back at the
  // end, or later tests would get .doc as their document extension.
  auto previous = SetQnAppServices(services);
  prj->CreateDefaultProjectStructure();
  EXPECT_EQ(prj->NativeCompileOutput()->Ext(), ".doc");
  {
    // The scope's constructor calls Busy and its destructor calls UnBusy, which is why the counter
    // is read both inside and after the block.
    TQnBusyScope busy;
    EXPECT_EQ(services->BusyCount, 1);
  }
  EXPECT_EQ(services->BusyCount, 0);
  SetQnAppServices(previous);
  EXPECT_EQ(QnAppServices()->GetMainDocExt(false), "docx") << "the default is back";
}

TEST_F(QnProjectTest, TempFolderIsPrivateAndGoesWithTheProject) {
  // Asking with TempFolderIfMade does not create the folder; the first TempFolder call does, and
  // later calls return the same path.
  EXPECT_TRUE(prj->TempFolderIfMade().isEmpty());
  const QString folder = prj->TempFolder();
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(prj->TempFolder(), folder);
  // Masks out the owner's bits; nothing may remain, so group and others have no access at all.
  EXPECT_EQ(QFileInfo(folder).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
            QFile::Permissions());
  // A file in a subfolder makes sure that the removal is recursive, since a plain rmdir fails on a
  // folder with contents.
  qntest::WriteFile(folder + "/sub/file.tmp", "x");
  prj.reset();
  EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(QnProjectTest, FreesItsWholeTree) {
  // Under the sanitizer build a leaked node fails the run.
  prj->CreateDefaultProjectStructure();
  TQnDoc* n = prj->GetDraftsFolder();
  // AddDoc returns the new document, so the parent of the scene is the chapter just made. Each
  // round starts inside the previous chapter, which gives 20 nested levels and 40 documents to
  // free.
  for (int i = 0; i < 20; ++i) n = AddDoc(AddDoc(n, "Chapter", DT::dtFolder), "Scene")->Parent();
  prj->NativeCompileOutput();
  prj->StatusList().Add(new TQnDocStatus(1, "Draft"));
  prj->LabelList().Add(new TQnDocLabel(1, "Red"));
  prj.reset();
  // The one reference left is the fixture's own db member.
  EXPECT_EQ(db.use_count(), 1) << "the project let go of its file";
}

TEST_F(QnProjectTest, TagsSelectionsAndTimes) {
  EXPECT_FALSE(prj->HasTags());
  prj->Tags = {{1, "Hero", 3}, {2, "Plot", 0}};
  EXPECT_TRUE(prj->HasTags());
  // Tag names are compared without regard to case: "PLOT" finds "Plot".
  EXPECT_TRUE(prj->TagExists("PLOT"));
  EXPECT_FALSE(prj->TagExists("Villain"));
  EXPECT_EQ(prj->GetTagById(1).DocCount, 3);
  // An unknown id does not raise; it gives a tag with id -1 and no name, so callers can test the
  // id.
  const TQnTag unknown = prj->GetTagById(9);
  EXPECT_EQ(unknown.TagId, -1);
  EXPECT_TRUE(unknown.TagName.isEmpty());

  prj->CreateDefaultProjectStructure();
  TQnDoc* scene = AddDoc(AddDoc(prj->GetDraftsFolder(), "Ch"), "Scene");
  EXPECT_FALSE(prj->IsProjectEmpty());
  TQnDocList list;
  list.Add(scene);
  EXPECT_FALSE(prj->IsAnyDocSelected(list));
  prj->SetLastSelectedDoc(scene);
  EXPECT_TRUE(prj->IsAnyDocSelected(list));
  // The search goes below the direct children, as the scene is a grandchild of Drafts. The
  // document itself does not count, so asking about the scene gives false.
  EXPECT_TRUE(prj->IsAnyChildDocSelected(prj->GetDraftsFolder()));
  EXPECT_FALSE(prj->IsAnyChildDocSelected(scene));

  // The project takes over a document's time when it is later than its own. The second call, with
  // time 1, is earlier and changes nothing.
  scene->SetModifiedTime(prj->ModifiedTime() + 1);
  prj->UpdateProjectModifiedTime(scene);
  EXPECT_EQ(prj->ModifiedTime(), scene->ModifiedTime());
  scene->SetModifiedTime(1);
  prj->UpdateProjectModifiedTime(scene);
  EXPECT_GT(prj->ModifiedTime(), 1) << "never moved back";
}

TEST_F(QnProjectTest, MainTextSelectionIsKeptOnlyWhenValid) {
  prj->CurrMSWordSelectionInfo = {1, 10, 20};
  prj->SaveLastMainTextSelectionInfo();
  EXPECT_EQ(prj->LastMainTextSelectionInfo().SelStart, 10);
  EXPECT_EQ(prj->LastMainTextSelectionInfo().SelEnd, 20);
  // The values are story type, start and end. This one is refused for its negative start and the
  // next for story type 2, so the start remains 10 after both.
  prj->CurrMSWordSelectionInfo = {1, -1, 5};
  prj->SaveLastMainTextSelectionInfo();
  prj->CurrMSWordSelectionInfo = {2, 30, 40};
  prj->SaveLastMainTextSelectionInfo();
  EXPECT_EQ(prj->LastMainTextSelectionInfo().SelStart, 10);
}

TEST_F(QnProjectTest, MetaDataAndJson) {
  // The argument decides whether missing metadata is created: false reports that there is none,
  // while true makes an empty object, which then reads as "{}".
  EXPECT_FALSE(prj->GetPrjMetaDataAsJSON(false).has_value());
  EXPECT_TRUE(prj->GetPrjMetaDataAsJSON(true).has_value());
  EXPECT_EQ(prj->PrjMetaData(), "{}");
  prj->SetNotes("n");
  EXPECT_TRUE(prj->ToJson().contains("\"Title\":\"Saga\""));
}

// The projects are local variables, so a list that deleted its items would free memory that never
// came from new. The flag passed to the constructor does not change this, and after SetItem the
// list even holds b twice.
TEST(QnProjectList, NeverOwnsItsProjects) {
  auto db = std::make_shared<TFakeDocsDb>();
  TQnProject a("/a.qnprj", "", db), b("/b.qnprj", "", db);
  TQnProjectList list(true);
  EXPECT_TRUE(list.IsEmpty());
  list.Add(&a);
  list.Add(&b);
  EXPECT_EQ(list.First(), &a);
  EXPECT_EQ(list.Last(), &b);
  list.SetItem(0, &b);
  EXPECT_EQ(list.GetItem(0), &b);
  EXPECT_THROW(list.GetItem(5), EListError);
}

TEST(QnProject, WithoutAProjectFileBuiltInFoldersRaiseClearly) {
  TQnProject prj("/p.qnprj", "", nullptr);
  // Making the Inbox needs the database, so a project without one raises, and the check after this
  // shows that no unsaved node is left in the tree.
  EXPECT_THROW(prj.Inbox(), EInvalidOperation);
  EXPECT_FALSE(prj.RootDoc()->HasChildren(false));
}
