// Creating, loading, saving and closing a project through the operator,
// checked on the file with SQL.
#include "OperatorTestSupport.h"

#include "SQLite3StatementU.h"
#include "clock/Clock.h"

#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QFileInfo>

using namespace optest;

namespace {

QStringList fileEntries(const QString& aFolder) {
  // Hidden entries are included so that a leftover building folder shows up, and sorting by name
  // lets the result be compared with a fixed list.
  return QDir(aFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// ---------------------------------------------------------------- creating

TEST_F(OperatorTest, ANewProjectFileHoldsTheDefaultStructureAtGenerationZero) {
  // Nothing of the building is left beside the file.
  EXPECT_EQ(fileEntries(Dir.path()), QStringList({"Book.qnprj", "user_options.qnfile"}));
  // SetUp has created the file but nothing has opened it, so these queries see what the creation
  // alone wrote.
  EXPECT_EQ(QueryInt(File, "select count(*) from Docs"), 5);
  EXPECT_EQ(QueryInt(File, "select min(DocId) from Docs"), 2);
  EXPECT_EQ(QueryInt(File, "select max(DocId) from Docs"), 6);
  // Listed in id order: index 0 is DocId 2, the Inbox, and index 4 is DocId 6, the Trash.
  const QList<int> types = {int(TQnDocType::dtInbox), int(TQnDocType::dtDraftsFolder),
                            int(TQnDocType::dtResearchFolder), int(TQnDocType::dtNotesFolder),
                            int(TQnDocType::dtTrashFolder)};
  for (int i = 0; i < types.size(); ++i)
    EXPECT_EQ(QueryInt(File, "select DocType from Docs where DocId = ?", {i + 2}), types[i]) << i;
  // The compile output is not part of a new file. Loading makes it in memory, and a full save
  // writes it.
  EXPECT_EQ(QueryInt(File, "select count(*) from Docs where DocType = ?", {int(TQnDocType::dtNativeCompileOutput)}),
            0);
  EXPECT_EQ(QueryInt(File, "select count(*) from DocsFTS"), 5);
  EXPECT_EQ(QueryInt(File, "select count(*) from Project"), 1);
  EXPECT_EQ(QueryText(File, "select ProjectTitle from Project"), QStringLiteral("Book"));
  EXPECT_EQ(QueryInt(File, "select count(*) from Statuses"), 10);
  EXPECT_EQ(QueryInt(File, "select count(*) from Labels"), 9);
  // This has to be read before OpenProject, because loading moves the file on to 4.
  EXPECT_EQ(QueryInt(File, "pragma user_version"), 0);

  OpenProject();
  EXPECT_EQ(Db->GetDbUserVersion(), 4);
}

TEST_F(OperatorTest, CreatingOverAProjectOpenInThisProcessIsRefusedAndKeepsIt) {
  OpenProject();
  // This row exists only in the present file, so it tells whether the file was replaced.
  TQnDoc* doc = NewDoc(Top(TQnDocType::dtDraftsFolder), "Chapter");
  const qint64 id = doc->DocId();
  EXPECT_FALSE(Op.CreateAndSaveNewProject(File));
  EXPECT_EQ(Boxes(), QStringList({"Couldn't overwrite the target file!"}));
  // The row is looked up through the open connection and then through a new one. An open
  // connection could go on reading a file that had been replaced under it; the second lookup would
  // notice.
  EXPECT_TRUE(Db->DocIdExists(id));
  EXPECT_EQ(QueryInt(File, "select count(*) from Docs where DocId = ?", {id}), 1);
  EXPECT_EQ(fileEntries(Dir.path()).filter(".qnnew").size(), 0);
}

TEST_F(OperatorTest, CreatingOverAClosedProjectReplacesItAndItsStaleLog) {
  OpenProject();
  NewDoc(Top(TQnDocType::dtDraftsFolder), "Old chapter");
  // The project has to be closed first, as creating over an open one is refused.
  DropProject();
  // A log left by a crashed session must not be replayed into the new file.
  qntest::WriteFile(File + "-wal", QByteArray(4096, 'x'));
  ASSERT_TRUE(Op.CreateAndSaveNewProject(File));
  EXPECT_FALSE(QFileInfo::exists(File + "-wal"));
  // The old file held six documents, the five defaults and the old chapter. Five means its content
  // was replaced, not added to.
  EXPECT_EQ(QueryInt(File, "select count(*) from Docs"), 5);
  EXPECT_TRUE(MsgBoxes->Shown().isEmpty());
}

TEST_F(OperatorTest, ACreationThatFailsLeavesTheOldFileAndNothingElse) {
  const QString target = Dir.filePath("Other.qnprj");
  // The content is not a database at all, so any write to the old file would be noticed.
  qntest::WriteFile(target, "not touched");
  // The per-user defaults cannot be had: the write fails halfway through
  // the new file.
  Services->FailUserData = true;
  // The exception reaches the caller; it is not turned into a box and a false result.
  EXPECT_THROW(Op.CreateAndSaveNewProject(target), Exception);
  // The old file gives way only to a finished new one, so a failure halfway leaves its bytes as
  // they were.
  EXPECT_TRUE(qntest::ReadFile(target) == QByteArray("not touched"));
  // Unlike a killed process, an exception unwinds the stack, and the building folder is gone as
  // well.
  EXPECT_EQ(fileEntries(Dir.path()), QStringList({"Book.qnprj", "Other.qnprj", "user_options.qnfile"}));
}

TEST_F(OperatorTest, CreatingOverAFolderIsRefused) {
  const QString target = Dir.filePath("Folder.qnprj");
  ASSERT_TRUE(QDir().mkdir(target));
  EXPECT_FALSE(Op.CreateAndSaveNewProject(target));
  EXPECT_EQ(Boxes(), QStringList({"Couldn't overwrite the target file!"}));
  EXPECT_TRUE(QFileInfo(target).isDir());
}

// ---------------------------------------------------------------- loading

TEST_F(OperatorTest, LoadingMakesAHiddenCompileOutputRightBeforeTheTrash) {
  OpenProject();
  TQnDoc* output = Top(TQnDocType::dtNativeCompileOutput);
  ASSERT_NE(output, nullptr);
  EXPECT_FALSE(output->IsVisible());
  // The Trash stays behind the output in the top-level order.
  EXPECT_EQ(output->NextSibling(), Top(TQnDocType::dtTrashFolder));
  EXPECT_FALSE(Db->DocIdExists(output->DocId())) << "made in memory only";
  EXPECT_EQ(Prj->StatusList().Count(), 10);
  EXPECT_EQ(Prj->LabelList().Count(), 9);
  EXPECT_EQ(Prj->Title(), QStringLiteral("Book"));
  // Nothing has been selected in this new project yet, and the load settles on the Drafts Folder.
  EXPECT_EQ(Prj->LastSelectedDoc(), Top(TQnDocType::dtDraftsFolder));
  // The recent-projects entry comes from the project row of the open file.
  EXPECT_EQ(Db->ReadProjectInfo(Dir.filePath("missing.qnprj")), nullptr);
  auto info = Db->ReadProjectInfo(File);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->ProjectName, "Book");
  EXPECT_NEAR(info->Created, Prj->CreatedTime(), 1e-6);
}

TEST_F(OperatorTest, ObserverNoticesGoInRegistrationOrderSkippingTheCaller) {
  auto a = AddObserver("A");
  AddObserver("B");
  AddObserver("C");
  OpenProject();
  // The observer passed first is the caller and gets no notice. The next call takes no caller, so
  // all three are told.
  Op.InformAllObserversProjectLoaded(a.get(), Prj.get());
  Op.InformAllObserversProjectFiltered(Prj.get(), "x");
  // The log is not cleared after OpenProject, so the exact match also shows that loading itself
  // logs nothing here.
  EXPECT_EQ(Log, QStringList({"B.AfterProjectLoaded", "C.AfterProjectLoaded", "A.AfterProjectFiltered",
                              "B.AfterProjectFiltered", "C.AfterProjectFiltered"}));
}

// One way of damaging the outline. The word in Parent is turned into a document id inside the
// test, because the ids are known only after the documents are made.
struct TDamageCase {
  const char* Name;
  // The folder's new parent: "loop" (its own child) or "missing".
  const char* Parent;
};

TEST_F(OperatorTest, DocumentsTheOutlineCannotReachAreLoadedIntoTheInboxWithOneBox) {
  for (const TDamageCase& c : {TDamageCase{"parent loop", "loop"}, TDamageCase{"missing parent", "missing"}}) {
    SCOPED_TRACE(c.Name);
    // Each round starts from a new file in place of the damaged one. This works only because the
    // round before ended with DropProject.
    ASSERT_TRUE(Op.CreateAndSaveNewProject(File));
    OpenProject();
    // Only the folder's parent will be damaged, but its child is cut off with it, hence the two
    // documents named in the box.
    TQnDoc* folder = NewDoc(Top(TQnDocType::dtDraftsFolder), "Part", true);
    TQnDoc* child = NewDoc(folder, "Scene");
    const qint64 folderId = folder->DocId(), childId = child->DocId();
    const qint64 inboxId = Top(TQnDocType::dtInbox)->DocId();
    DropProject();
    // In the loop case the folder hangs under its child and the child under the folder, so no walk
    // from the root meets either. In the other case no document has the id 9999.
    const qint64 badParent = QLatin1String(c.Parent) == QLatin1String("loop") ? childId : 9999;
    {
      // The damage is done over a separate connection, and the block closes it before the project
      // is opened again.
      TSqlDbConnection outside(File);
      outside.Connect(true);
      outside.ExecuteNoResult("update Docs set ParentId = ? where DocId = ?", {badParent, folderId});
    }
    // The presenter keeps the boxes of earlier rounds, so only those after this count belong to
    // the load.
    qsizetype seen = Boxes().size();

    OpenProject();
    const QStringList boxes = Boxes().mid(seen);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("2 document(s) could not be reached")) << boxes[0].toStdString();
    TQnDoc* inbox = Top(TQnDocType::dtInbox);
    EXPECT_TRUE(inbox->IsVisible());
    for (qint64 id : {folderId, childId}) {
      TQnDoc* d = Prj->RootDoc()->FindChildById(id, true);
      ASSERT_NE(d, nullptr) << id;
      // Being below the Inbox at any depth is enough; the two need not both be its direct
      // children.
      EXPECT_TRUE(d->IsChildOf(inbox, true)) << id;
    }
    EXPECT_EQ(QueryInt(File, "select ParentId from Docs where DocId = ?", {folderId}), badParent)
        << "loading writes nothing";

    // The load repaired the outline in memory only. This full save puts the new parents into the
    // file.
    EXPECT_TRUE(Op.SaveAllProjectData(nullptr, Prj.get(), false));
    DropProject();
    seen = Boxes().size();
    OpenProject();
    EXPECT_TRUE(Boxes().mid(seen).isEmpty()) << "the save wrote the repaired outline";
    EXPECT_TRUE(Prj->RootDoc()->FindChildById(childId, true)->IsChildOf(Top(TQnDocType::dtInbox), true));
    // One row sits directly under the Inbox and the other below that one, so the repair kept one
    // parent link between the two.
    EXPECT_EQ(QueryInt(File, "select count(*) from Docs where ParentId = ?", {inboxId}), 1);
    DropProject();
  }
}

// ---------------------------------------------------------------- saving

TEST_F(OperatorTest, SaveAllInsideAnOpenTransactionNeitherCommitsNorRollsBack) {
  OpenProject();
  TQnDoc* doc = NewDoc(Top(TQnDocType::dtDraftsFolder), "Chapter");
  // This changes the document in memory only, which leaves something for the save to write.
  doc->SetWordCount(123);
  // The save below runs inside this transaction and must leave its end to whoever started it.
  Db->StartTrans(false);
  EXPECT_TRUE(Op.SaveAllProjectData(nullptr, Prj.get(), false));
  EXPECT_TRUE(Db->IsInTransaction());
  // The query uses its own connection and sees committed data only: still 0 here, and 123 after
  // CommitTrans.
  EXPECT_EQ(QueryInt(File, "select WordCount from Docs where DocId = ?", {doc->DocId()}), 0) << "not committed";
  Db->CommitTrans();
  EXPECT_EQ(QueryInt(File, "select WordCount from Docs where DocId = ?", {doc->DocId()}), 123);
}

TEST_F(OperatorTest, AFailedCommitIsWrittenByTheNextSave) {
  qn::TScopedClock clock(std::make_shared<qn::TFakeClock>());
  OpenProject();
  TQnDoc* doc = NewDoc(Top(TQnDocType::dtDraftsFolder), "Chapter");
  // Without the shared-memory log a reader blocks the commit.
  Db->Connection().SetJournalMode(TSqlJournalMode::Delete);
  TSqlDbConnection reader(File);
  reader.Connect(true);
  reader.StartTransaction();
  // Stepping the query takes a read lock, which the open transaction keeps after the statement is
  // gone. With a rollback journal a commit needs the file to itself, so commits fail until the
  // reader rolls back.
  ASSERT_TRUE(reader.Prepare("select count(*) from Docs")->Step());

  EXPECT_FALSE(Op.ModifyDocTitle(nullptr, Prj.get(), doc, "Renamed")) << "the failed commit is reported";
  // A second change, made after the failure, so the later save has both an old and a new one to
  // write.
  doc->SetWordCount(77);
  // The single edit above reported its failure by returning false; a full save throws instead.
  EXPECT_THROW(Op.SaveAllProjectData(nullptr, Prj.get(), false), Exception);
  reader.Rollback();

  // The lock is gone. This save must write the title from the failed commit as well as the word
  // count, not just what changed last.
  EXPECT_TRUE(Op.SaveAllProjectData(nullptr, Prj.get(), false));
  EXPECT_FALSE(Db->Connection().InTransaction());
  EXPECT_EQ(QueryText(File, "select Title from DocsFTS where rowid = ?", {doc->DocId()}), QStringLiteral("Renamed"));
  EXPECT_EQ(QueryInt(File, "select WordCount from Docs where DocId = ?", {doc->DocId()}), 77);
  EXPECT_FALSE(doc->TextsSavePending());
}

TEST_F(OperatorTest, AFailedTextSaveIsReportedAndWrittenByTheNextFullSave) {
  OpenProject();
  TQnDoc* doc = NewDoc(Top(TQnDocType::dtDraftsFolder), "Chapter");
  // Each name is that of a database method, which then throws before it reaches the file.
  Db->Fail = {"SaveDocTitle", "SaveDocSynopsis"};
  EXPECT_FALSE(Op.ModifyDocTitle(nullptr, Prj.get(), doc, "New title"));
  EXPECT_FALSE(Op.ModifyDocSynopsis(nullptr, Prj.get(), doc, "New synopsis"));
  ASSERT_EQ(Boxes().size(), 2);
  EXPECT_TRUE(Boxes()[0].startsWith("The change could not be saved to the project file."));
  // The box starts with a fixed sentence and ends with the text of the exception.
  EXPECT_TRUE(Boxes()[0].endsWith("injected failure of SaveDocTitle"));
  EXPECT_EQ(doc->Title(), "New title") << "the screen keeps the change";
  // This flag records that the file is behind the screen; the next full save writes the texts and
  // clears it.
  EXPECT_TRUE(doc->TextsSavePending());
  // The file still has the title that NewDoc stored.
  EXPECT_EQ(QueryText(File, "select Title from DocsFTS where rowid = ?", {doc->DocId()}), "Chapter");

  Db->Fail.clear();
  EXPECT_TRUE(Op.SaveAllProjectData(nullptr, Prj.get(), false));
  EXPECT_EQ(QueryText(File, "select Title from DocsFTS where rowid = ?", {doc->DocId()}), "New title");
  EXPECT_EQ(QueryText(File, "select Synopsis from DocsFTS where rowid = ?", {doc->DocId()}), "New synopsis");
  EXPECT_FALSE(doc->TextsSavePending());
}

TEST_F(OperatorTest, ASaveWritesOnlyWhatChangedAndEveryChangeSurvivesAReopen) {
  OpenProject();
  TQnDoc* doc = NewDoc(Top(TQnDocType::dtDraftsFolder), "Chapter");
  const qint64 id = doc->DocId();
  // This writes whatever creating the document left open, so the traced save that follows has
  // nothing to do.
  EXPECT_TRUE(Op.SaveAllProjectData(nullptr, Prj.get(), false));
  QStringList docsWrites;
  Db->Connection().SetStatementTracer([&](const QString& aSql) {
    // Spacing and case are evened out before the comparison. The space after the table name in the
    // prefixes keeps statements on DocsFTS from being counted.
    const QString lower = aSql.simplified().toLower();
    if (lower.startsWith("update docs ") || lower.startsWith("insert into docs ")) docsWrites << aSql.left(30);
  });
  EXPECT_TRUE(Op.SaveAllProjectData(nullptr, Prj.get(), false));
  EXPECT_EQ(docsWrites, QStringList()) << "nothing changed";
  EXPECT_EQ(QueryInt(File, "select count(*) from Project"), 1) << "the project row is written as before";

  ASSERT_TRUE(Op.ModifyDocTitle(nullptr, Prj.get(), doc, "Renamed"));
  ASSERT_TRUE(Op.ModifyDocSynopsis(nullptr, Prj.get(), doc, "In short"));
  ASSERT_TRUE(Op.UpdateDocStatus(nullptr, Prj.get(), doc, 3));
  QBuffer content;
  content.setData("CONTENT");
  // The content goes straight to the database, past the document object. The full save must not
  // overwrite it.
  ASSERT_TRUE(Db->SaveDocContentFromStream(id, content));
  doc->SetWordCount(42);
  EXPECT_TRUE(Op.SaveAllProjectData(nullptr, Prj.get(), false));
  // The tracer holds docsWrites by reference and must not be called once that list is gone.
  Db->Connection().SetStatementTracer({});
  // DropProject rolls back and never saves, so whatever the reopened project shows was committed
  // before this point.
  DropProject();

  OpenProject();
  const TQnDoc* back = Prj->RootDoc()->FindChildById(id, true);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Title(), "Renamed");
  EXPECT_EQ(back->Synopsis(), "In short");
  EXPECT_EQ(back->StatusId(), 3);
  EXPECT_EQ(back->WordCount(), 42);
  QBuffer read;
  read.open(QIODevice::ReadWrite);
  ASSERT_TRUE(Db->ReadDocContentToStream(id, read));
  EXPECT_EQ(read.data(), QByteArray("CONTENT"));
}

TEST_F(OperatorTest, SaveProjectStructWritesMovedPositions) {
  OpenProject();
  TQnDoc* drafts = Top(TQnDocType::dtDraftsFolder);
  TQnDoc* a = NewDoc(drafts, "A");
  TQnDoc* b = NewDoc(drafts, "B");
  // With no sibling to follow, B goes to the front: B moves from position 1 to 0 and A from 0 to
  // 1. This happens in memory until the structure is saved.
  b->MoveTo(drafts, nullptr);
  EXPECT_TRUE(Op.SaveProjectStructToDb(Prj.get(), nullptr));
  EXPECT_EQ(QueryInt(File, "select Idx from Docs where DocId = ?", {b->DocId()}), 0);
  EXPECT_EQ(QueryInt(File, "select Idx from Docs where DocId = ?", {a->DocId()}), 1);
}

// ---------------------------------------------------------------- closing

TEST_F(OperatorTest, CloseTellsObserversLastRegisteredFirstThenTabsThenProjectManager) {
  auto prjMgr = AddObserver("PrjMgr");
  AddObserver("A");
  AddObserver("B");
  auto tabs = AddObserver("Tabs");
  AddObserver("C");
  OpenProject();
  // The first argument is the caller, so PrjMgr is neither asked nor told about the save. It is
  // also named as the project manager, and as such it hears of the close, last of all.
  EXPECT_TRUE(Op.CloseProject(prjMgr.get(), prjMgr.get(), tabs.get(), Prj.get(), true, false));
  // The questions and save notices follow registration order: A, B, Tabs, C. The closed notices
  // run backwards, C, B, A, with the tabs and the project manager held back to the end.
  EXPECT_EQ(Log, QStringList({"A.BeforeCloseProject", "B.BeforeCloseProject", "Tabs.BeforeCloseProject",
                              "C.BeforeCloseProject", "A.BeforeSavingToDb(closing)", "B.BeforeSavingToDb(closing)",
                              "Tabs.BeforeSavingToDb(closing)", "C.BeforeSavingToDb(closing)",
                              "C.AfterProjectClosed", "B.AfterProjectClosed", "A.AfterProjectClosed",
                              "Tabs.AfterProjectClosed", "PrjMgr.AfterProjectClosed"}));
  // Every start of the busy state was matched by an end.
  EXPECT_EQ(Services->BusyDepth, 0);
  EXPECT_GE(Services->BusyCalls, 1);
  auto& recent = UserData->RecentProjects();
  recent.ReadFromDb(TQnProjectInfoSortType::stByLastClosedTime, false);
  ASSERT_EQ(recent.Count(), 1);
  EXPECT_EQ(recent[0]->FileName, File);
  EXPECT_GT(QueryInt(UserData->Db().FileName(), "select LastClosed from Projects"), 2400000);
}

TEST_F(OperatorTest, ACancelStopsTheCloseWithNothingWritten) {
  auto a = AddObserver("A");
  auto b = AddObserver("B");
  auto c = AddObserver("C");
  OpenProject();
  TQnDoc* doc = NewDoc(Top(TQnDocType::dtDraftsFolder), "Chapter");
  doc->SetWordCount(55);
  // An observer's write while asked is undone by the cancel.
  a->OnBeforeClose = [&] { Db->SaveProjectStrOption("written.while.asked", "1"); };
  // B is the second of three, so A has already agreed and written its option when the cancel
  // comes, and C must not be asked.
  b->CancelClose = true;
  // Kept to show later that the cancelled close left no closing time in the file.
  const QString closedBefore = QueryText(File, "select LastClosedTime from Project");
  Log.clear();
  EXPECT_FALSE(Op.CloseProject(nullptr, nullptr, nullptr, Prj.get(), true, false));
  EXPECT_EQ(Log, QStringList({"A.BeforeCloseProject", "B.BeforeCloseProject"}));
  // The observers were asked inside a transaction, and the cancel has rolled it back, taking A's
  // option with it.
  EXPECT_FALSE(Db->IsInTransaction());
  EXPECT_EQ(QueryInt(File, "select WordCount from Docs where DocId = ?", {doc->DocId()}), 0);
  EXPECT_EQ(QueryInt(File, "select count(*) from ProjectOptions"), 0);
  EXPECT_EQ(QueryText(File, "select LastClosedTime from Project"), closedBefore);
  UserData->RecentProjects().ReadFromDb(TQnProjectInfoSortType::stByLastClosedTime, true);
  // A project enters the recent list when it is closed, which did not happen.
  EXPECT_EQ(UserData->RecentProjects().Count(), 0);
}

TEST_F(OperatorTest, AFailedSaveKeepsTheProjectOpen) {
  auto a = AddObserver("A");
  OpenProject();
  Db->Fail = {"SaveDocTextProperties"};
  Prj->NativeCompileOutput();  // not in the file: the full save inserts it, which fails
  Log.clear();
  // The insert of the compile output throws inside the save, and the exception passes through
  // CloseProject to the caller.
  EXPECT_THROW(Op.CloseProject(nullptr, nullptr, nullptr, Prj.get(), true, false), Exception);
  // Observers may drop the project on this notice, so it must not be sent while the project stays
  // open.
  EXPECT_FALSE(Log.contains("A.AfterProjectClosed"));
  // Both the transaction and the busy state are ended on the way out, even though the close left
  // by an exception.
  EXPECT_FALSE(Db->IsInTransaction());
  EXPECT_EQ(Services->BusyDepth, 0);
}
