// The document operations: what each announces, the transaction rule, and
// what a failure leaves in memory and in the file.
#include "OperatorTestSupport.h"

#include <QFile>

using namespace optest;

namespace {

// Runs the operations of Op on a small project and checks the tree in memory, the rows in File,
// the observer calls in Log and the events caught by a TBusRecorder. SetUp registers the observers
// Sender and Other before the project opens, builds Folder with Doc and Doc2 under the drafts, and
// clears Log so that only the tested operations show. Operations given an observer's identity
// leave that observer out when they announce. Failures are injected by naming database operations
// in Db->Fail. The node pointers belong to the project tree and dangle once the trash holding them
// is emptied.
class OperatorDocs : public OperatorTest {
protected:
  void SetUp() override {
    OperatorTest::SetUp();
    sender = AddObserver("Sender");
    other = AddObserver("Other");
    OpenProject();
    drafts = Top(TQnDocType::dtDraftsFolder);
    trash = Top(TQnDocType::dtTrashFolder);
    folder = NewDoc(drafts, "Folder", true);
    doc = NewDoc(folder, "Doc");
    doc2 = NewDoc(folder, "Doc2");
    Log.clear();
  }
  // The cast to the interface comes first because the address of a base subobject can differ from
  // that of the whole object.
  TQnSender senderId() const { return QnSenderOf(static_cast<IQnProjectObserver*>(sender.get())); }

  std::shared_ptr<TRecordingObserver> sender, other;
  TQnDoc* drafts = nullptr;
  TQnDoc* trash = nullptr;
  TQnDoc* folder = nullptr;
  TQnDoc* doc = nullptr;
  TQnDoc* doc2 = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- who hears what

TEST_F(OperatorDocs, EachOperationAnnouncesWhatItShould) {
  // Observers is the exact Log one run must leave, Bus the exact list of bus events; an empty list
  // means that nothing may be announced there.
  struct Case {
    const char* Name;
    std::function<void()> Run;
    QStringList Observers;
    QStringList Bus;
  };
  TBusRecorder bus;
  // Filled by the CreateNewTag case and used by TagDoc, UnTagDoc and DeleteTag, so those have to
  // come later in the list.
  qint32 tagId = -1;
  // The cases run in this order on one tree and build on each other: doc2 is moved, then trashed,
  // then deleted by EmptyTrashFolder, so no later case may use it. Setting the title to the value
  // it already has still posts an event. Operations that take no sender, or get a null one, tell
  // both observers.
  const std::vector<Case> cases = {
      {"AddNewMainDoc", [&] { Op.AddNewMainDoc(Prj.get(), drafts, nullptr, false, senderId()); },
       {"Other.AfterNewDocInserted(Untitled)"}, {}},
      {"CopyDoc", [&] { Op.CopyDoc(senderId(), Prj.get(), doc, folder, doc, " (copy)"); },
       {"Other.AfterNewDocInserted(Doc (copy))"}, {}},
      {"AddDocToInbox",
       [&] {
         // The caller allocates the node and its id; the operation takes the node over.
         auto* d = new TQnDoc(Prj->RootDoc());
         d->SetDocId(Db->GetNewDocId());
         d->SetTitle("Imported");
         Op.AddDocToInbox(Prj.get(), d);
       },
       {"Sender.AfterInboxUpdated", "Other.AfterInboxUpdated"}, {}},
      {"SelectDoc", [&] { Op.SelectDoc(sender.get(), Prj.get(), doc, TQnSelectorType::stPrjMgr, false, true); },
       {"Other.BeforeSavingToDb", "Other.AfterDocSelected(Doc)"}, {}},
      {"SelectSearchResultOrReplace",
       [&] { Op.SelectSearchResultOrReplace(Prj.get(), doc2, TQnSearchReplaceInfo{}, TQnSelectorType::stPrjMgr); },
       {"Sender.BeforeSavingToDb", "Other.BeforeSavingToDb", "Sender.AfterDocSelected(Doc2)",
        "Other.AfterDocSelected(Doc2)", "Sender.OnSelectSearchResultOrReplace(Doc2)",
        "Other.OnSelectSearchResultOrReplace(Doc2)"},
       {}},
      {"MoveDoc",
       [&] { Op.MoveDoc(senderId(), Prj.get(), nullptr, doc2, drafts, folder, nullptr, doc, true, true); },
       {"Other.AfterDocMoved(Doc2)"}, {}},
      {"ModifyDocTitle", [&] { Op.ModifyDocTitle(senderId(), Prj.get(), doc, "Doc"); }, {}, {"Modified(Doc)[Title]"}},
      {"ModifyDocSynopsis", [&] { Op.ModifyDocSynopsis(senderId(), Prj.get(), doc, "S"); }, {},
       {"Modified(Doc)[Synopsis]"}},
      {"ModifyDocNotes", [&] { Op.ModifyDocNotes(Prj.get(), doc, "N"); }, {}, {"Modified(Doc)[Notes]"}},
      {"ModifyDocTargetWordCount", [&] { Op.ModifyDocTargetWordCount(Prj.get(), doc, 10); }, {},
       {"Modified(Doc)[TargetWords]"}},
      {"ModifyDocTargetCharCount", [&] { Op.ModifyDocTargetCharCount(Prj.get(), doc, 10); }, {},
       {"Modified(Doc)[TargetChars]"}},
      {"CreateNewTag", [&] { tagId = Op.CreateNewTag(Prj.get(), "Blue"); }, {}, {}},
      {"TagDoc", [&] { Op.TagDoc(Prj.get(), doc, tagId); }, {}, {"Modified(Doc)[Tags]"}},
      {"UnTagDoc", [&] { Op.UnTagDoc(Prj.get(), doc, tagId); }, {}, {"Modified(Doc)[Tags]"}},
      {"CreateNewTagAndAttachToDoc", [&] { Op.CreateNewTagAndAttachToDoc(Prj.get(), "Red", doc); }, {}, {}},
      {"UpdateDocStatus", [&] { Op.UpdateDocStatus(senderId(), Prj.get(), doc, 2); }, {}, {"Modified(Doc)[Status]"}},
      {"UpdateDocLabel", [&] { Op.UpdateDocLabel(senderId(), Prj.get(), doc, 3); }, {}, {"Modified(Doc)[Label]"}},
      {"ConvertNativeDocToFolder", [&] { Op.ConvertNativeDocToFolder(Prj.get(), doc); }, {},
       {"Modified(Doc)[DocType]"}},
      {"ConvertFolderToNativeDoc", [&] { Op.ConvertFolderToNativeDoc(Prj.get(), doc); }, {},
       {"Modified(Doc)[DocType]"}},
      {"DeleteTag", [&] { Op.DeleteTag(Prj.get(), tagId); }, {}, {}},
      {"MoveDocToTrash", [&] { Op.MoveDocToTrash(senderId(), Prj.get(), nullptr, doc2); }, {}, {"Trashed(Doc2)"}},
      {"EmptyTrashFolder", [&] { Op.EmptyTrashFolder(Prj.get()); },
       {"Other.BeforeDocDeleted(Doc2)", "Sender.BeforeDocDeleted(Doc2)"}, {}},
      {"CompileDocs",
       [&] {
         TQnCompileOptions options = Op.ReadCompileOptions(Db.get());
         Op.CompileDocs(nullptr, nullptr, Prj.get(), Top(TQnDocType::dtNativeCompileOutput), drafts, options, false);
       },
       {"Sender.AfterNewDocInserted(Compiled Output)", "Other.AfterNewDocInserted(Compiled Output)"},
       {"Modified(Compiled Output)[All]"}},
  };
  for (const Case& c : cases) {
    // Both records are emptied before each run, so a case answers only for its own announcements.
    Log.clear();
    bus.Events.clear();
    c.Run();
    EXPECT_EQ(Log, c.Observers) << c.Name;
    EXPECT_EQ(bus.Events, c.Bus) << c.Name;
    // Each operation started outside a transaction has to close the one it opens.
    EXPECT_FALSE(Db->IsInTransaction()) << c.Name;
  }
  // No case may have raised a message box along the way.
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join("\n").toStdString();
}

TEST_F(OperatorDocs, SendersOfModifiedEventsAreKeptForTheViews) {
  TBusRecorder bus;
  Op.ModifyDocTitle(senderId(), Prj.get(), doc, "X");
  Op.ModifyDocNotes(Prj.get(), doc, "N");
  // One sender per event: ModifyDocNotes takes none, so its event carries null.
  EXPECT_EQ(bus.Senders, QList<TQnSender>({senderId(), nullptr}));
}

// ---------------------------------------------------------------- inserting

TEST_F(OperatorDocs, ANewDocumentGetsTheTemplateAndANewFolderNone) {
  // The new document goes right after the given sibling, here folder.
  TQnDoc* d = Op.AddNewMainDoc(Prj.get(), drafts, folder, false, nullptr);
  EXPECT_EQ(d->Title(), "Untitled");
  EXPECT_EQ(d->Ext(), ".docx");
  EXPECT_EQ(d->PrevSibling(), folder);
  EXPECT_TRUE(drafts->Expanded());
  EXPECT_GT(d->CreatedTime(), 40000.0);
  QBuffer content;
  content.open(QIODevice::ReadWrite);
  // The template has to be in the file as the document's content, not just in memory.
  EXPECT_TRUE(Db->ReadDocContentToStream(d->DocId(), content));
  EXPECT_EQ(content.data(), QByteArray("TEMPLATE"));
  // With no sibling given, the new node becomes the first child, ahead of folder.
  TQnDoc* f = Op.AddNewMainDoc(Prj.get(), drafts, nullptr, true, nullptr);
  EXPECT_EQ(f->Title(), "New Folder");
  EXPECT_EQ(f->Ext(), "folder");
  EXPECT_EQ(drafts->FirstChild(), f);
  EXPECT_FALSE(Db->DocHasContentInDb(f->DocId()));
  EXPECT_TRUE(Prj->ContentModifiedInThisSession());
}

// A document put between two siblings moves the later one down: the file
// must hold the same order, and the parent opened, or a reopened project
// shows two documents at one place.
TEST_F(OperatorDocs, ANewDocumentBetweenSiblingsMovesTheLaterOnesInTheFileToo) {
  TQnDoc* d = Op.AddNewMainDoc(Prj.get(), folder, doc, false, nullptr);
  ASSERT_EQ(doc->NextSibling(), d);
  ASSERT_EQ(d->NextSibling(), doc2);
  // doc2 had Idx 1 and must now have 2, with d at 1; each stored value is compared with the one in
  // memory.
  for (TQnDoc* child : {doc, d, doc2})
    EXPECT_EQ(QueryInt(File, QStringLiteral("select Idx from Docs where DocId = %1").arg(child->DocId())), child->Idx())
        << child->Title().toStdString();
  // Closed again first, since the insertion above may already have opened the folder in memory.
  folder->SetExpanded(false);
  Op.AddNewMainDoc(Prj.get(), folder, nullptr, true, nullptr);
  EXPECT_EQ(QueryInt(File, QStringLiteral("select Expanded from Docs where DocId = %1").arg(folder->DocId())), 1);
  // The new folder takes place 0, so doc2 moves on from 2 to 3.
  EXPECT_EQ(QueryInt(File, QStringLiteral("select Idx from Docs where DocId = %1").arg(doc2->DocId())), doc2->Idx());
}

TEST_F(OperatorDocs, AnInsertThatFailsLeavesNoNodeInMemory) {
  const int before = drafts->GetChildCount(false);
  // Assigning replaces the whole set of failing operations, where insert would add to it.
  Db->Fail = {"SaveNewDoc"};
  EXPECT_THROW(Op.AddNewMainDoc(Prj.get(), drafts, nullptr, false, nullptr), Exception);
  EXPECT_EQ(drafts->GetChildCount(false), before);

  auto* imported = new TQnDoc(Prj->RootDoc());
  // The id is taken while saving is set to fail, so it ends up belonging to no document row.
  imported->SetDocId(Db->GetNewDocId());
  EXPECT_FALSE(Op.AddDocToInbox(Prj.get(), imported));  // freed: ASan would see a use or a leak
  EXPECT_FALSE(Top(TQnDocType::dtInbox)->HasChildren(false));
  EXPECT_TRUE(Log.isEmpty());

  Db->Fail = {"SaveChildrenStructure"};
  // A failed copy may leave nodes neither beside the source nor inside it, so both child counts
  // are kept.
  const int folderChildren = folder->GetChildCount(false);
  EXPECT_THROW(Op.CopyDoc(nullptr, Prj.get(), folder, drafts, folder, " copy"), Exception);
  EXPECT_EQ(folder->GetChildCount(false), folderChildren);
  EXPECT_EQ(drafts->GetChildCount(false), before);
  EXPECT_FALSE(Db->IsInTransaction());
  // Cleared before the count, which shows that none of the three failed inserts left a row.
  Db->Fail.clear();
  EXPECT_EQ(QueryInt(File, "select count(*) from Docs"), 8) << "five folders, a folder and two documents";
}

TEST_F(OperatorDocs, CopyOfAFolderCopiesTheSubtreeWithContentAndTags) {
  const qint32 tag = Op.CreateNewTag(Prj.get(), "Blue");
  ASSERT_TRUE(Op.TagDoc(Prj.get(), doc, tag));
  // The folder gets no target of its own, so the 150 expected on the copy is 100 + 50 from its
  // children.
  folder->SetTargetWordCount(0);
  doc->SetTargetWordCount(100);
  doc2->SetTargetWordCount(50);
  ASSERT_TRUE(Op.CopyDoc(nullptr, Prj.get(), folder, drafts, folder, " (copy)"));
  TQnDoc* copy = folder->NextSibling();
  // An ASSERT, since the lines below dereference copy.
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Title(), "Folder (copy)");
  ASSERT_EQ(copy->GetChildCount(false), 2);
  TQnDoc* docCopy = copy->FirstChild();
  EXPECT_EQ(docCopy->Title(), "Doc") << "the postfix goes to the top copy only";
  // The copied child is a new document with its own id, not a second reference to the original.
  EXPECT_NE(docCopy->DocId(), doc->DocId());
  EXPECT_EQ(copy->TargetWordCount(), 150) << "still derived from the children";
  EXPECT_TRUE(Db->DocHasContentInDb(docCopy->DocId()));
  // The tag has to follow the copy both in the file and, as checked next, in memory.
  EXPECT_EQ(QueryInt(File, "select count(*) from DocTags where DocId = ? and TagId = ?", {docCopy->DocId(), tag}), 1);
  EXPECT_EQ(docCopy->Tags().size(), 1);
  // Folder is at 0 among the drafts, so its copy lands at 1.
  EXPECT_EQ(QueryInt(File, "select Idx from Docs where DocId = ?", {copy->DocId()}), 1);
}

// ---------------------------------------------------------------- selecting

TEST_F(OperatorDocs, SelectingTheSelectedOrAnInvisibleDocumentDoesNothing) {
  // Makes doc the selected document; what this announces is cleared, so Log shows only the
  // repeats.
  Op.SelectDoc(nullptr, Prj.get(), doc, TQnSelectorType::stPrjMgr, false, false);
  Log.clear();
  Op.SelectDoc(nullptr, Prj.get(), doc, TQnSelectorType::stPrjMgr, false, true);
  // The compile output is the invisible document here: selecting it announces nothing and leaves
  // doc as the last selected one.
  Op.SelectDoc(nullptr, Prj.get(), Top(TQnDocType::dtNativeCompileOutput), TQnSelectorType::stPrjMgr, true, true);
  EXPECT_TRUE(Log.isEmpty());
  EXPECT_EQ(Prj->LastSelectedDoc(), doc);
  // With the last two flags true and false, the document already selected is announced again,
  // without BeforeSavingToDb. Other is passed as the sender and so hears nothing.
  Op.SelectDoc(other.get(), Prj.get(), doc, TQnSelectorType::stPrjMgr, true, false);
  EXPECT_EQ(Log, QStringList({"Sender.AfterDocSelected(Doc)"}));
  // Each call has to leave the busy state it entered, those that do nothing included.
  EXPECT_EQ(Services->BusyDepth, 0);
}

// ---------------------------------------------------------------- moving, trashing

TEST_F(OperatorDocs, ARefusedMoveSavesAndTellsNothing) {
  // doc lies inside folder, so this move would put folder into its own subtree and cut both off
  // from the tree.
  EXPECT_FALSE(Op.MoveDoc(nullptr, Prj.get(), nullptr, folder, doc, drafts, nullptr, nullptr, true, true));
  // The same rule one level higher: drafts holds folder, which holds doc.
  EXPECT_FALSE(Op.MoveDoc(nullptr, Prj.get(), nullptr, drafts, doc, Prj->RootDoc(), nullptr, nullptr, true, true));
  EXPECT_EQ(folder->Parent(), drafts);
  // Listens from here on, so it covers the attempts to trash; Log covers the moves as well.
  TBusRecorder bus;
  // The fixed top folders can't be trashed, the trash folder itself among them.
  for (TQnDocType type : {TQnDocType::dtDraftsFolder, TQnDocType::dtInbox, TQnDocType::dtTrashFolder})
    EXPECT_FALSE(Op.MoveDocToTrash(nullptr, Prj.get(), nullptr, Top(type))) << int(type);
  EXPECT_EQ(drafts->Parent(), Prj->RootDoc());
  EXPECT_TRUE(bus.Events.isEmpty());
  EXPECT_TRUE(Log.isEmpty());
}

TEST_F(OperatorDocs, TrashingMovesTheSubtreeToTheEndOfTheTrash) {
  TBusRecorder bus;
  // Something already in the trash makes the end of the list differ from its start.
  TQnDoc* junk = NewDoc(trash, "Junk");
  Log.clear();
  ASSERT_TRUE(Op.MoveDocToTrash(nullptr, Prj.get(), nullptr, folder));
  EXPECT_EQ(trash->GetLastChild(), folder);
  EXPECT_EQ(folder->PrevSibling(), junk);
  EXPECT_EQ(QueryInt(File, "select ParentId from Docs where DocId = ?", {folder->DocId()}), trash->DocId());
  // Junk keeps 0, so the folder gets 1.
  EXPECT_EQ(QueryInt(File, "select Idx from Docs where DocId = ?", {folder->DocId()}), 1);
  // Only the top node gets a new parent; its children still point to the folder and travel with
  // it.
  EXPECT_EQ(QueryInt(File, "select ParentId from Docs where DocId = ?", {doc->DocId()}), folder->DocId());
  // One event stands for the whole subtree; the children get none of their own.
  EXPECT_EQ(bus.Events, QStringList({"Trashed(Folder)"}));
  EXPECT_TRUE(Log.isEmpty());
}

TEST_F(OperatorDocs, EmptyingAnEmptyTrashOnlySaysSo) {
  // False although nothing failed: there was nothing to delete.
  EXPECT_FALSE(Op.EmptyTrashFolder(Prj.get()));
  EXPECT_EQ(Services->Alerts, QStringList({"The trash folder is empty."}));
}

TEST_F(OperatorDocs, EmptyingTheTrashAsksEachDocumentChildrenFirst) {
  Op.MoveDocToTrash(nullptr, Prj.get(), nullptr, folder);
  // This and the next line point both remembered documents at nodes that the emptying will free.
  Op.SelectDoc(nullptr, Prj.get(), doc, TQnSelectorType::stPrjMgr, false, false);
  Prj->SetLastTopMostDoc(doc2);
  Log.clear();
  ASSERT_TRUE(Op.EmptyTrashFolder(Prj.get()));
  // Doc and Doc2 come before the folder that holds them. For each document Other is asked before
  // Sender, the reverse of the order in which AfterDocSelected reaches them.
  EXPECT_EQ(Log, QStringList({"Other.BeforeDocDeleted(Doc)", "Sender.BeforeDocDeleted(Doc)",
                              "Other.BeforeDocDeleted(Doc2)", "Sender.BeforeDocDeleted(Doc2)",
                              "Other.BeforeDocDeleted(Folder)", "Sender.BeforeDocDeleted(Folder)"}));
  EXPECT_FALSE(trash->HasChildren(false));
  EXPECT_EQ(Prj->LastSelectedDoc(), nullptr) << "no pointer into freed nodes";
  EXPECT_EQ(Prj->LastTopMostDoc(), nullptr);
  EXPECT_EQ(QueryInt(File, "select count(*) from Docs where ParentId = ?", {trash->DocId()}), 0);
  // Of eight rows, the folder and its two documents go, which leaves the five top folders.
  EXPECT_EQ(QueryInt(File, "select count(*) from Docs"), 5);
  // The text rows have to go with the document rows, or titles and synopses of deleted documents
  // would remain.
  EXPECT_EQ(QueryInt(File, "select count(*) from DocsFTS"), 5);
}

TEST_F(OperatorDocs, ACancelOrAFailedDeleteKeepsTheTrashWhole) {
  Op.MoveDocToTrash(nullptr, Prj.get(), nullptr, folder);
  // Makes Other refuse the deletion when asked.
  other->CancelDelete = true;
  Log.clear();
  EXPECT_FALSE(Op.EmptyTrashFolder(Prj.get()));
  // The first refusal ends the questions: Sender is never asked, nor is anyone about Doc2 or
  // Folder.
  EXPECT_EQ(Log, QStringList({"Other.BeforeDocDeleted(Doc)"}));
  EXPECT_EQ(Boxes(), QStringList({"Please close any tabs (multi-col outline, corkboard, etc) that references the "
                                  "documents in the trash folder first!"}));
  other->CancelDelete = false;

  // Here the observers agree and the database fails, which is raised as an exception instead of
  // returning false.
  Db->Fail = {"DeleteDoc"};
  EXPECT_THROW(Op.EmptyTrashFolder(Prj.get()), Exception);
  EXPECT_EQ(trash->FirstChild(), folder) << "memory still matches the file";
  EXPECT_EQ(folder->GetChildCount(false), 2);
  Db->Fail.clear();
  // Still all eight rows, so nothing was deleted by halves.
  EXPECT_EQ(QueryInt(File, "select count(*) from Docs"), 8);
}

// ---------------------------------------------------------------- the transaction rule

TEST_F(OperatorDocs, OperationsInsideAnOpenTransactionLeaveItToTheCaller) {
  // Gives EmptyTrashFolder below something to delete.
  Op.MoveDocToTrash(nullptr, Prj.get(), nullptr, doc2);
  const qint64 doc2Id = doc2->DocId();  // freed in memory by the emptying below
  const qint32 tag = Op.CreateNewTag(Prj.get(), "Blue");
  const std::vector<std::pair<const char*, std::function<void()>>> ops = {
      {"UpdateDocStatus", [&] { EXPECT_TRUE(Op.UpdateDocStatus(nullptr, Prj.get(), doc, 4)); }},
      {"UpdateDocLabel", [&] { EXPECT_TRUE(Op.UpdateDocLabel(nullptr, Prj.get(), doc, 5)); }},
      {"CreateNewTagAndAttachToDoc", [&] { EXPECT_GE(Op.CreateNewTagAndAttachToDoc(Prj.get(), "Red", doc), 0); }},
      {"EmptyTrashFolder", [&] { EXPECT_TRUE(Op.EmptyTrashFolder(Prj.get())); }},
      {"SaveCompileOptions", [&] { Op.SaveCompileOptions(Db.get(), TQnCompileOptions{}); }},
      {"TagDoc", [&] { EXPECT_TRUE(Op.TagDoc(Prj.get(), doc, tag)); }},
      {"ModifyDocTitle", [&] { EXPECT_TRUE(Op.ModifyDocTitle(nullptr, Prj.get(), doc, "Inner")); }},
  };
  // An uncommitted option marks the outer transaction. If an operation committed, the marker would
  // show in File; if it rolled back, no transaction would be open afterwards. The rollback that
  // follows takes back the operation's own rows too, so each one starts from the same file.
  for (const auto& [name, run] : ops) {
    Db->StartTrans(false);
    Db->SaveProjectStrOption("outer", name);
    run();
    EXPECT_TRUE(Db->IsInTransaction()) << name;
    EXPECT_EQ(QueryInt(File, "select count(*) from ProjectOptions where OptionKey = 'outer'"), 0)
        << name << ": nothing committed";
    Db->RollbackTrans();
  }
  // The 4 set by UpdateDocStatus was undone with the outer transaction.
  EXPECT_EQ(QueryInt(File, "select Status from Docs where DocId = ?", {doc->DocId()}), 0);
  EXPECT_EQ(QueryInt(File, "select count(*) from Tags"), 1) << "only Blue, made outside";
  // The row is back although the node in memory is gone: a rollback by the caller doesn't restore
  // the tree, so doc2 must not be used here.
  EXPECT_EQ(QueryInt(File, "select count(*) from Docs where DocId = ?", {doc2Id}), 1);
  // Neither the marker nor the compile options saved inside the transaction remain.
  EXPECT_EQ(QueryInt(File, "select count(*) from ProjectOptions"), 0);
}

// ---------------------------------------------------------------- failures that are swallowed

TEST_F(OperatorDocs, FailedStatusLabelAndTagChangesPostNothing) {
  TBusRecorder bus;
  // AddTagToProject is not in the set, so a tag can still be created and only attaching or
  // deleting it fails.
  Db->Fail = {"UpdateDocStatus", "UpdateDocLabel", "TagDoc", "DeleteTag"};
  EXPECT_FALSE(Op.UpdateDocStatus(nullptr, Prj.get(), doc, 3));
  // The new status stays on the document even though saving it failed and the operation returned
  // false.
  EXPECT_EQ(doc->StatusId(), 3) << "memory keeps the choice";
  EXPECT_FALSE(Op.UpdateDocLabel(nullptr, Prj.get(), doc, 2));
  const qint32 tag = Op.CreateNewTag(Prj.get(), "Blue");
  ASSERT_GE(tag, 0);
  EXPECT_FALSE(Op.TagDoc(Prj.get(), doc, tag));
  // Creating Red works and attaching it fails; the result is -1 and no id, since the tag is taken
  // back as well.
  EXPECT_EQ(Op.CreateNewTagAndAttachToDoc(Prj.get(), "Red", doc), -1);
  EXPECT_FALSE(Op.DeleteTag(Prj.get(), tag));
  EXPECT_TRUE(bus.Events.isEmpty());
  EXPECT_FALSE(Db->IsInTransaction());
  Db->Fail.clear();
  EXPECT_EQ(QueryInt(File, "select count(*) from Tags where TagName = 'Red'"), 0) << "rolled back with the attach";
  EXPECT_EQ(QueryInt(File, "select count(*) from DocTags"), 0);
}

TEST_F(OperatorDocs, ATagThatCannotBeMadeIsNeverAttached) {
  // Now it is the creation that fails, so there is no valid id to attach; both operations report
  // -1.
  Db->Fail = {"AddTagToProject"};
  EXPECT_EQ(Op.CreateNewTagAndAttachToDoc(Prj.get(), "Red", doc), -1);
  EXPECT_EQ(Op.CreateNewTag(Prj.get(), "Red"), -1);
  Db->Fail.clear();
  EXPECT_EQ(QueryInt(File, "select count(*) from DocTags"), 0);
  EXPECT_TRUE(doc->Tags().isEmpty());
}

TEST_F(OperatorDocs, DeletingATagRemovesItFromTheLoadedDocuments) {
  const qint32 tag = Op.CreateNewTagAndAttachToDoc(Prj.get(), "Blue", doc);
  ASSERT_EQ(doc->Tags().size(), 1);
  EXPECT_EQ(Prj->Tags.size(), 1);
  // Deleting the tag has to reach the documents already loaded, or doc would go on holding an id
  // that no longer exists.
  EXPECT_TRUE(Op.DeleteTag(Prj.get(), tag));
  EXPECT_TRUE(doc->Tags().isEmpty());
  EXPECT_TRUE(Prj->Tags.isEmpty());
}

// ---------------------------------------------------------------- conversions, options

TEST_F(OperatorDocs, ConversionsTakeOnlyTheirKindAndGiveAFolderTheTemplate) {
  // NewDoc makes a native document; the extension set next turns it into a kind that can't become
  // a folder.
  TQnDoc* pdf = NewDoc(drafts, "Paper");
  pdf->SetExt(".pdf");
  EXPECT_FALSE(Op.ConvertNativeDocToFolder(Prj.get(), pdf));
  EXPECT_FALSE(Op.ConvertFolderToNativeDoc(Prj.get(), doc));
  // The folder still holds two documents, which doesn't prevent the conversion.
  ASSERT_TRUE(Op.ConvertFolderToNativeDoc(Prj.get(), folder));
  EXPECT_EQ(folder->Ext(), ".docx");
  EXPECT_TRUE(Db->DocHasContentInDb(folder->DocId()));
  // The extension is kept with the text row, so it is read from DocsFTS.
  EXPECT_EQ(QueryText(File, "select Ext from DocsFTS where rowid = ?", {folder->DocId()}), ".docx");

  // Unlike a failed status change, a failed conversion puts the type and the extension in memory
  // back.
  Db->Fail = {"SaveDocTextProperties"};
  EXPECT_FALSE(Op.ConvertNativeDocToFolder(Prj.get(), doc));
  EXPECT_EQ(doc->DocType(), TQnDocType::dtNormal) << "memory follows the file back";
  EXPECT_EQ(doc->Ext(), ".docx");
}

TEST_F(OperatorDocs, CompileOptionsHaveDefaultsAndRoundTrip) {
  // Nothing has been saved yet, so these are the defaults for missing options.
  const TQnCompileOptions d = Op.ReadCompileOptions(Db.get());
  EXPECT_TRUE(d.VisibleDocsOnly && d.ExplicitlyIncludedOnly && d.IncludeTitles && d.ApplyHeadingStyles &&
              d.GenerateTOC && d.IncludeTexts);
  EXPECT_FALSE(d.TOCAtDocEnd);
  // Starts with VisibleDocsOnly false, whereas reading defaults to true. Getting false back below
  // shows that a stored false isn't taken for a missing option.
  TQnCompileOptions o;
  o.TOCAtDocEnd = true;
  o.IncludeTexts = true;
  Op.SaveCompileOptions(Db.get(), o);
  const TQnCompileOptions r = Op.ReadCompileOptions(Db.get());
  EXPECT_FALSE(r.VisibleDocsOnly);
  EXPECT_TRUE(r.TOCAtDocEnd);
  EXPECT_TRUE(r.IncludeTexts);
  EXPECT_EQ(QueryInt(File, "select OptionValue from ProjectOptions where OptionKey = 'Compile.TOCAtDocEnd'"), 1);

  Db->Fail = {"SaveProjectBoolOption"};
  // The failure is raised to the caller, but only after the transaction has been closed.
  EXPECT_THROW(Op.SaveCompileOptions(Db.get(), d), Exception);
  EXPECT_FALSE(Db->IsInTransaction());
}

TEST_F(OperatorDocs, CompilingInVisibleModeOpensTheOutputTab) {
  TFakeMainWindow window;
  TQnDoc* output = Top(TQnDocType::dtNativeCompileOutput);
  TQnCompileOptions options = Op.ReadCompileOptions(Db.get());
  ASSERT_TRUE(Op.CompileDocs(nullptr, &window, Prj.get(), output, drafts, options, true));
  // The window has no tab for the output yet, so the failed activation is followed by adding one.
  EXPECT_EQ(window.Calls, QStringList({"Activate Compiled Output", "AddTab Compiled Output"}));
  // The source's documents are passed parents first: Folder, then its children in order.
  EXPECT_EQ(Compiler.Calls, QStringList({"Compile Compiled Output from Drafts Folder [Folder,Doc,Doc2] visible"}));
  // The synopsis names the folder that was compiled, and the next check expects the same text in
  // the file.
  EXPECT_EQ(output->Synopsis(), "Compiled output of [Drafts Folder].");
  EXPECT_EQ(QueryText(File, "select Synopsis from DocsFTS where rowid = ?", {output->DocId()}),
            "Compiled output of [Drafts Folder].");
  EXPECT_TRUE(Db->DocHasContentInDb(output->DocId()));

  // Again from another folder: the stored texts follow.
  window.HasTab = true;
  ASSERT_TRUE(Op.CompileDocs(nullptr, &window, Prj.get(), output, folder, options, true));
  // With a tab already there, activating it is the last call and no second one is added.
  EXPECT_EQ(window.Calls.last(), "Activate Compiled Output");
  EXPECT_EQ(QueryText(File, "select Synopsis from DocsFTS where rowid = ?", {output->DocId()}),
            "Compiled output of [Folder].");
}

// ---------------------------------------------------------------- hints

TEST_F(OperatorDocs, TheHintNamesLabelAndStatusByIdAndWrapsLongTexts) {
  // Ids that are no longer positions once an entry is gone.
  Prj->LabelList().Delete(1);
  Prj->StatusList().Delete(0);
  // With entries removed, label id 3 now sits at position 2 and status id 2 at position 1. Using
  // an id as an index would therefore name another entry.
  doc->SetLabelId(3);
  doc->SetStatusId(2);
  doc->SetWordCount(5);
  doc->SetTargetWordCount(9);
  Op.CreateNewTagAndAttachToDoc(Prj.get(), "Blue", doc);
  // Twenty times five characters is more than one line of 60 holds, so the text has to wrap; the
  // blanks around it should be trimmed.
  doc->SetSynopsis("  " + QString("word ").repeated(20) + " ");
  const QStringList lines = Op.GetDocSumarryForHintWindow(Prj.get(), doc).split("\r\n");
  // An ASSERT, because the checks below index up to lines[5].
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines[0], "Words/Target: 5/9");
  EXPECT_EQ(lines[1], "       Label: Character");
  EXPECT_EQ(lines[2], "      Status: Important");
  EXPECT_EQ(lines[3], "        Tags: Blue");
  EXPECT_TRUE(lines[4].startsWith("    Synopsis: word word"));
  // The caption \"    Synopsis: \" takes 14 characters and the text at most 60, so no more than 74
  // in all.
  EXPECT_LE(lines[4].size(), 14 + 60);
  // Continued lines are indented by the same 14 characters, so that the text lines up under its
  // first line.
  EXPECT_TRUE(lines[5].startsWith(QString(14, ' ') + "word"));
  EXPECT_EQ(lines.last(), "     Compile: Yes");
  // Top folders show a fixed description in place of the fields; its first sentence is 29
  // characters long.
  EXPECT_EQ(Op.GetDocSumarryForHintWindow(Prj.get(), drafts).left(29), "Draft your master piece here.");
  EXPECT_EQ(Op.GetDocSumarryForHintWindow(Prj.get(), Top(TQnDocType::dtNativeCompileOutput)),
            "Temporarily stores the compiled (merged) output of separate documents.");
}
