// Tags, statuses, labels, project options and the stored tab layout.
#include "DocsDbTestSupport.h"
#include "SQLite3StatementU.h"

#include <gtest/gtest.h>

using namespace docsdbtest;

namespace {

// Drives the tag, status, label, option and tab calls of a project database and checks them both
// through its own read methods and by plain SQL on the tables. The SQL matters most for DocsFTS,
// which holds the names as text per document and so must follow each rename, untagging or
// deletion. Google Test builds a new fixture for each test, so each starts with its own folder and
// database and with documents a and b saved as ids 2 and 3. Within a test the steps build on the
// rows written before them, so their order counts.
class DocsDbMeta : public ::testing::Test {
protected:
  void SetUp() override {
    db = OpenProjectDb(file);
    a = AddDoc(root.get(), 2, QStringLiteral("A"));
    b = AddDoc(root.get(), 3, QStringLiteral("B"));
    db->SaveNewDoc(root.get(), nullptr, true, nullptr, -1);
  }
  // The column name is joined into the SQL because a placeholder can stand only for a value; the
  // id is bound. A missing row gives "<no row>", so a check for empty text fails if the row itself
  // has gone.
  QString ftsText(const QString& column, qint64 id) {
    auto stmt = db->Connection().Prepare(QStringLiteral("select ") + column + QStringLiteral(" from DocsFTS where rowid = ?"));
    stmt->BindInt64(1, id);
    return stmt->Step() ? stmt->ColumnText(0) : QStringLiteral("<no row>");
  }
  qint64 count(const QString& sql) { return QueryInt(*db, sql); }

  // Declared before file, whose initializer calls it, and before db, so that db is destroyed while
  // the folder object still exists.
  TTempFolder dir;
  QString file = dir.File(QStringLiteral("p.qnprj"));
  std::shared_ptr<TDocsDb> db;
  TTree root = NewTree();
  TQnDoc* a = nullptr;
  TQnDoc* b = nullptr;
};

TEST_F(DocsDbMeta, TagsAndTheTagTextOfEachDocument) {
  // An id of -1 asks the database to choose one, while a given id such as 7 is kept. The
  // apostrophe in the second name would break SQL that pasted the name in as text.
  EXPECT_EQ(db->AddTagToProject(TQnTag{-1, QStringLiteral("plot"), 0}), 0);  // the first id of an empty table
  EXPECT_EQ(db->AddTagToProject(TQnTag{-1, QStringLiteral("Ann's"), 0}), 1);
  EXPECT_EQ(db->AddTagToProject(TQnTag{7, QStringLiteral("seven"), 0}), 7);
  EXPECT_EQ(db->AddTagToProject(TQnTag{7, QStringLiteral("again"), 0}), -1);  // the id is taken

  // Tag 1 goes on before tag 0 so that tagging order differs from id order: sorting by id would
  // give "plot,Ann's" below.
  EXPECT_TRUE(db->TagDoc(a, 1));
  EXPECT_TRUE(db->TagDoc(a, 0));
  EXPECT_TRUE(db->TagDoc(a, 1));  // twice: still one row
  EXPECT_TRUE(db->TagDoc(b, 0));
  EXPECT_EQ(count(QStringLiteral("select count(*) from DocTags where DocId = 2")), 2);
  EXPECT_EQ(ftsText(QStringLiteral("Tag"), 2), QStringLiteral("Ann's,plot"));  // in tagging order
  EXPECT_EQ(db->ReadDocTagNames(2, QStringLiteral("; ")), QStringLiteral("Ann's; plot"));
  EXPECT_EQ(db->ReadDocTagNames(99, QStringLiteral(",")), QString());

  db->ReadDocTags(a);
  ASSERT_EQ(a->Tags().size(), 2);
  EXPECT_EQ(a->Tags()[0].TagName, QStringLiteral("Ann's"));
  EXPECT_EQ(a->Tags()[1].TagId, 0);

  // The stale entry must vanish: the read replaces the list, giving 3 entries and not 4. The
  // refused "again" is not among them either. Two documents carry "plot" and none carries "seven",
  // hence the counts 2 and 0.
  TQnTagArray tags{TQnTag{42, QStringLiteral("stale"), 0}};
  EXPECT_TRUE(db->ReadProjectTags(tags));
  ASSERT_EQ(tags.size(), 3);
  EXPECT_EQ(tags[0].TagName, QStringLiteral("plot"));
  EXPECT_EQ(tags[0].DocCount, 2);
  EXPECT_EQ(tags[2].DocCount, 0);

  // A rename has to reach the text of both documents that carry the tag, and it keeps its place
  // after "Ann's" in document 2.
  EXPECT_TRUE(db->UpdateTag(TQnTag{0, QStringLiteral("story"), 0}));
  EXPECT_EQ(ftsText(QStringLiteral("Tag"), 2), QStringLiteral("Ann's,story"));
  EXPECT_EQ(ftsText(QStringLiteral("Tag"), 3), QStringLiteral("story"));

  EXPECT_TRUE(db->UnTagDoc(a, 1));
  EXPECT_EQ(ftsText(QStringLiteral("Tag"), 2), QStringLiteral("story"));

  // "story" is the last tag on both documents, so their tag text becomes empty while their DocsFTS
  // rows stay. The links in DocTags go together with the tag.
  EXPECT_TRUE(db->DeleteTag(0));
  EXPECT_EQ(ftsText(QStringLiteral("Tag"), 2), QString());
  EXPECT_EQ(ftsText(QStringLiteral("Tag"), 3), QString());
  EXPECT_EQ(count(QStringLiteral("select count(*) from DocTags where TagId = 0")), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from Tags where TagId = 0")), 0);
}

TEST_F(DocsDbMeta, StatusesAndLabelsWithTheirTexts) {
  TQnDocStatusList statuses;
  statuses.Add(new TQnDocStatus(1, QStringLiteral("Draft")));
  statuses.Add(new TQnDocStatus(2, QStringLiteral("Done")));
  TQnDocLabelList labels;
  labels.Add(new TQnDocLabel(5, QStringLiteral("Red")));
  EXPECT_TRUE(db->AddStatusList(statuses));
  EXPECT_TRUE(db->AddLabelList(labels));
  EXPECT_TRUE(db->AddStatus(TQnDocStatus(2, QStringLiteral("Finished"))));  // replaces

  // Unlike ReadProjectTags, this read keeps what the list holds: "kept" stays at index 0 and two
  // statuses follow. A third would mean that id 2 had been added again instead of replaced.
  TQnDocStatusList read;
  read.Add(new TQnDocStatus(0, QStringLiteral("kept")));
  EXPECT_TRUE(db->ReadStatusList(read));  // appends
  ASSERT_EQ(read.Count(), 3);
  EXPECT_EQ(read[2]->StatusName, QStringLiteral("Finished"));
  TQnDocLabelList readLabels;
  db->ReadLabelList(readLabels);
  ASSERT_EQ(readLabels.Count(), 1);
  EXPECT_EQ(readLabels[0]->LabelId, 5);

  // One call writes two places: the id into Docs and the matching name into DocsFTS.
  EXPECT_TRUE(db->UpdateDocStatus(a, 1));
  EXPECT_TRUE(db->UpdateDocStatus(b, 1));
  EXPECT_TRUE(db->UpdateDocLabel(a, 5));
  EXPECT_EQ(count(QStringLiteral("select Status from Docs where DocId = 2")), 1);
  EXPECT_EQ(count(QStringLiteral("select Label from Docs where DocId = 2")), 5);
  EXPECT_EQ(ftsText(QStringLiteral("Status"), 2), QStringLiteral("Draft"));
  EXPECT_EQ(ftsText(QStringLiteral("Label"), 2), QStringLiteral("Red"));

  EXPECT_TRUE(db->UpdateStatus(TQnDocStatus(1, QStringLiteral("First draft"))));
  EXPECT_TRUE(db->UpdateLabel(TQnDocLabel(5, QStringLiteral("Crimson"))));
  EXPECT_EQ(ftsText(QStringLiteral("Status"), 2), QStringLiteral("First draft"));
  EXPECT_EQ(ftsText(QStringLiteral("Status"), 3), QStringLiteral("First draft"));
  EXPECT_EQ(ftsText(QStringLiteral("Label"), 2), QStringLiteral("Crimson"));

  // A saved document picks its status and label texts up from the tables.
  b->SetLabelId(5);
  // b never went through UpdateDocLabel, so its text can come only from this save looking up id 5,
  // which by now is named "Crimson" and no longer "Red".
  db->SaveDocTextProperties(b, false);
  EXPECT_EQ(ftsText(QStringLiteral("Label"), 3), QStringLiteral("Crimson"));
}

TEST_F(DocsDbMeta, OptionsAreReadWithoutRegardToCase) {
  EXPECT_FALSE(db->ProjectOptionExists(QStringLiteral("Compile.GenerateTOC")));
  // Asked with both defaults, so a fixed answer could not pass. The int and string reads take no
  // default here and give -1 and an empty string.
  EXPECT_TRUE(db->ReadProjectBoolOption(QStringLiteral("Compile.GenerateTOC"), true));
  EXPECT_FALSE(db->ReadProjectBoolOption(QStringLiteral("Compile.GenerateTOC"), false));
  EXPECT_EQ(db->ReadProjectIntOption(QStringLiteral("missing")), -1);
  EXPECT_EQ(db->ReadProjectStrOption(QStringLiteral("missing")), QString());

  EXPECT_TRUE(db->SaveProjectBoolOption(QStringLiteral("Compile.GenerateTOC"), false));
  // The default is the opposite of the stored value, so a key that was not found would show.
  EXPECT_FALSE(db->ReadProjectBoolOption(QStringLiteral("compile.generatetoc"), true));
  EXPECT_TRUE(db->SaveProjectIntOption(QStringLiteral("bak.auto"), 12));
  EXPECT_EQ(db->ReadProjectIntOption(QStringLiteral("BAK.AUTO")), 12);
  EXPECT_TRUE(db->SaveProjectStrOption(QStringLiteral("LastReplaceStr"), QStringLiteral("O'Brien; --")));
  EXPECT_EQ(db->ReadProjectStrOption(QStringLiteral("lastreplacestr")), QStringLiteral("O'Brien; --"));

  // Written again in another case: one row, the new value and key.
  EXPECT_TRUE(db->SaveProjectBoolOption(QStringLiteral("COMPILE.GENERATETOC"), true));
  EXPECT_TRUE(db->ReadProjectBoolOption(QStringLiteral("Compile.GenerateTOC"), false));
  EXPECT_EQ(count(QStringLiteral("select count(*) from ProjectOptions where lower(OptionKey) = 'compile.generatetoc'")), 1);

  // Inside a transaction that is rolled back nothing stays.
  db->StartTrans(false);
  db->SaveProjectStrOption(QStringLiteral("FileExplorer.LastDir"), QStringLiteral("/tmp"));
  // Still being in the transaction shows that the save did not commit on its own; otherwise the
  // rollback could not undo it.
  EXPECT_TRUE(db->IsInTransaction());
  db->RollbackTrans();
  EXPECT_FALSE(db->ProjectOptionExists(QStringLiteral("FileExplorer.LastDir")));
}

TEST_F(DocsDbMeta, TheTabLayoutAndItsSettings) {
  TQnTabInfoArray tabs(3);
  // Gives Kind0 group 0 at index 2, Kind1 group 0 at index 1 and Kind2 group 1 at index 0. Group 0
  // must therefore read back as Kind1, Kind0, the reverse of the saving order.
  for (int i = 0; i < 3; ++i) {
    tabs[i].TabGroup = i == 2 ? 1 : 0;
    tabs[i].TabIdx = 2 - i;
    tabs[i].TabTypeName = QStringLiteral("Kind%1").arg(i);
  }
  EXPECT_TRUE(db->SaveTabList(tabs));
  // SaveTabList writes the database id of each tab back into the array; the settings below are
  // keyed by it.
  EXPECT_NE(tabs[0].TabUidInDb, tabs[1].TabUidInDb);
  const TQnTabInfoArray group0 = db->ReadTabList(0);
  ASSERT_EQ(group0.size(), 2);
  EXPECT_EQ(group0[0].TabTypeName, QStringLiteral("Kind1"));  // by TabIdx
  EXPECT_EQ(group0[0].TabUidInDb, tabs[1].TabUidInDb);
  EXPECT_EQ(group0[1].TabGroup, 0);

  const qint32 uid = tabs[0].TabUidInDb;
  EXPECT_TRUE(db->SaveTabSetting(uid, QStringLiteral("DocId"), QStringLiteral("42")));
  EXPECT_TRUE(db->SaveTabSetting(uid, QStringLiteral("DocId"), QStringLiteral("43")));
  EXPECT_FALSE(db->SaveTabSetting(uid, QStringLiteral("  "), QStringLiteral("x")));
  EXPECT_EQ(db->ReadTabSettingStr(uid, QStringLiteral("DocId")), QStringLiteral("43"));
  EXPECT_EQ(db->ReadTabSettingInt(uid, QStringLiteral("DocId")), 43);
  EXPECT_EQ(db->ReadTabSettingStr(uid, QStringLiteral(" ")), QString());
  // A missing tab setting reads as 0, whereas a missing project option reads as -1.
  EXPECT_EQ(db->ReadTabSettingInt(uid, QStringLiteral("missing")), 0);

  db->ClearLastOpnedTabs();
  EXPECT_TRUE(db->ReadTabList(0).isEmpty());
  // Counts the whole table, so settings left behind without their tab would show.
  EXPECT_EQ(count(QStringLiteral("select count(*) from TabSettings")), 0);
}

}  // namespace
