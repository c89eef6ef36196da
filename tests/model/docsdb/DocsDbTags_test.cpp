// Tags, statuses and labels in the project file, and their texts in DocsFTS.
#include "DocsDbTagsU.h"
#include "DocsDbTestSupport.h"
#include "QnDocLabelU.h"
#include "QnDocStatusU.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

#include <gtest/gtest.h>

using namespace docsdbtest;

namespace {

// Checks how tags, statuses and labels written through TDocsDb land in their own tables and in the
// texts of DocsFTS. The fixture opens a fresh project file and saves two top-level documents, ids
// 2 and 3, which the SQL in the tests names by number. Tests pass the ids returned by addTag on to
// the link, rename and delete calls, then compare what TDocsDb reads back with plain SQL on the
// same connection. The nodes a and b belong to root and must not be freed separately.
class DocsDbTags : public ::testing::Test {
protected:
  void SetUp() override {
    db = OpenProjectDb(dir.File(QStringLiteral("p.qnprj")));
    a = AddDoc(root.get(), 2, QStringLiteral("A"));
    b = AddDoc(root.get(), 3, QStringLiteral("B"));
    db->SaveNewDoc(a, nullptr, false, nullptr, -1);
    db->SaveNewDoc(b, nullptr, false, nullptr, -1);
  }
  // The column name is spliced into the SQL because a name can't be bound as a parameter; the id
  // is bound. A missing row gives "<no row>", so a test that expects an empty text fails if the
  // row itself is gone.
  QString ftsText(const char* aColumn, qint64 aDocId) {
    auto r = db->Connection().Prepare(QStringLiteral("select %1 from DocsFTS where rowid=?").arg(aColumn));
    r->BindInt64(1, aDocId);
    return r->Step() ? r->ColumnText(0) : QStringLiteral("<no row>");
  }
  qint64 count(const QString& aSql) { return QueryInt(*db, aSql); }
  // The id -1 asks for the next free id. The result is the id given, or -1 if the insert failed.
  qint32 addTag(const char* aName) { return db->AddTagToProject(TQnTag{-1, QString::fromUtf8(aName), 0}); }

  // Members are destroyed in reverse order, so db is released before the folder holding its file
  // is removed.
  TTempFolder dir;
  TTree root = NewTree();
  std::shared_ptr<TDocsDb> db;
  TQnDoc* a = nullptr;
  TQnDoc* b = nullptr;
};

TEST_F(DocsDbTags, TagIdsStartAtZeroAndGrow) {
  EXPECT_EQ(addTag("red"), 0);
  EXPECT_EQ(addTag("blue"), 1);
  // An id given by the caller is kept, and automatic numbering goes on from it: the next tag gets
  // 8, not 2.
  EXPECT_EQ(db->AddTagToProject(TQnTag{7, QStringLiteral("seven"), 0}), 7);
  EXPECT_EQ(addTag("next"), 8);
  // An id already taken fails the insert.
  EXPECT_EQ(db->AddTagToProject(TQnTag{7, QStringLiteral("again"), 0}), -1);
}

TEST_F(DocsDbTags, TaggingTwiceKeepsOneRowAndTheTagTextListsEachOnce) {
  const qint32 red = addTag("red"), blue = addTag("blue");
  EXPECT_TRUE(db->TagDoc(a, blue));
  EXPECT_TRUE(db->TagDoc(a, red));
  // Repeating a link still reports success but adds no row, so the count below is 2, not 3.
  EXPECT_TRUE(db->TagDoc(a, blue));
  EXPECT_EQ(count(QStringLiteral("select count(*) from DocTags where DocId=2")), 2);
  // The names come in the order of tagging: blue stands first although red has the lower id, 0.
  EXPECT_EQ(ftsText("Tag", 2), QStringLiteral("blue,red"));
  EXPECT_EQ(db->ReadDocTagNames(2, QStringLiteral("; ")), QStringLiteral("blue; red"));
  EXPECT_EQ(db->ReadDocTagNames(3, QStringLiteral(",")), QString());
  ASSERT_TRUE(db->ReadDocTags(a));
  ASSERT_EQ(a->Tags().size(), 2);
  EXPECT_EQ(a->Tags()[0].TagName, QStringLiteral("blue"));
  EXPECT_EQ(a->Tags()[1].TagId, red);
}

TEST_F(DocsDbTags, DuplicateLinksOfAnOlderFileReadAsOne) {
  const qint32 red = addTag("red");
  db->TagDoc(a, red);
  // Plain SQL goes past TagDoc, which keeps one row per tag. Document 2 now has two links to red,
  // yet the readers must list red once and count one document.
  db->Connection().ExecuteNoResult(QStringLiteral("insert into DocTags(DocId, TagId, Idx) values (2, ?, 5)"), {red});
  ASSERT_TRUE(db->ReadDocTags(a));
  EXPECT_EQ(a->Tags().size(), 1);
  EXPECT_EQ(db->ReadDocTagNames(2, QStringLiteral(",")), QStringLiteral("red"));
  // The stale entry proves that ReadProjectTags replaces the array's content; ReadStatusList, in
  // contrast, appends.
  TQnTagArray tags{TQnTag{99, QStringLiteral("stale"), 0}};
  ASSERT_TRUE(db->ReadProjectTags(tags));
  ASSERT_EQ(tags.size(), 1);
  EXPECT_EQ(tags[0].DocCount, 1);
}

TEST_F(DocsDbTags, UntagAndRenameRefreshTheTagText) {
  const qint32 red = addTag("red"), blue = addTag("blue");
  db->TagDoc(a, red);
  db->TagDoc(a, blue);
  db->TagDoc(b, red);
  // The rename goes by id and reaches both documents that carry the tag. In document 2 the new
  // name keeps the old one's place before blue.
  EXPECT_TRUE(db->UpdateTag(TQnTag{red, QStringLiteral("crimson"), 0}));
  EXPECT_EQ(ftsText("Tag", 2), QStringLiteral("crimson,blue"));
  EXPECT_EQ(ftsText("Tag", 3), QStringLiteral("crimson"));
  EXPECT_TRUE(db->UnTagDoc(a, red));
  EXPECT_EQ(ftsText("Tag", 2), QStringLiteral("blue"));
  TQnTagArray tags;
  db->ReadProjectTags(tags);
  ASSERT_EQ(tags.size(), 2);
  EXPECT_EQ(tags[0].TagName, QStringLiteral("crimson"));
  // Red is left on b alone and blue on a alone, so each counts one document.
  EXPECT_EQ(tags[0].DocCount, 1);
  EXPECT_EQ(tags[1].DocCount, 1);
}

TEST_F(DocsDbTags, DeleteTagRemovesItEverywhereAndRetiresItsId) {
  const qint32 red = addTag("red"), blue = addTag("blue");
  db->TagDoc(a, red);
  db->TagDoc(a, blue);
  db->TagDoc(b, blue);
  db->ReadDocTags(a);
  db->ReadDocTags(b);
  EXPECT_TRUE(db->DeleteTag(blue));
  EXPECT_EQ(count(QStringLiteral("select count(*) from Tags")), 1);
  // In a fresh file red gets id 0 and blue id 1, hence the literal 1.
  EXPECT_EQ(count(QStringLiteral("select count(*) from DocTags where TagId=1")), 0);
  EXPECT_EQ(ftsText("Tag", 2), QStringLiteral("red"));
  // Document 3 loses its last tag, but its DocsFTS row stays, with an empty text.
  EXPECT_EQ(ftsText("Tag", 3), QString());
  // The loaded documents still hold the tag until the holder of the tree
  // removes it; its id is not handed out meanwhile.
  EXPECT_EQ(addTag("green"), blue + 1);
  QnRemoveTagFromTree(root.get(), blue);
  ASSERT_EQ(a->Tags().size(), 1);
  EXPECT_EQ(a->Tags()[0].TagId, red);
  EXPECT_TRUE(b->Tags().isEmpty());
}

TEST_F(DocsDbTags, DeleteTagInsideATransactionRollsBackWhole) {
  const qint32 red = addTag("red");
  db->TagDoc(a, red);
  db->StartTrans(false);
  // DeleteTag joins the open transaction instead of committing by itself, so one rollback restores
  // the tag, its link and the text.
  db->DeleteTag(red);
  db->RollbackTrans();
  EXPECT_EQ(count(QStringLiteral("select count(*) from Tags")), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from DocTags")), 1);
  EXPECT_EQ(ftsText("Tag", 2), QStringLiteral("red"));
}

TEST_F(DocsDbTags, StatusesAndLabelsAreListedAndRenamedIntoTheDocumentTexts) {
  TQnDocStatusList statuses;
  statuses.Add(new TQnDocStatus(1, QStringLiteral("Draft")));
  statuses.Add(new TQnDocStatus(2, QStringLiteral("Final")));
  ASSERT_TRUE(db->AddStatusList(statuses));
  TQnDocLabelList labels;
  labels.Add(new TQnDocLabel(4, QStringLiteral("Idea")));
  ASSERT_TRUE(db->AddLabelList(labels));

  EXPECT_TRUE(db->UpdateDocStatus(a, 1));
  EXPECT_TRUE(db->UpdateDocStatus(b, 2));
  EXPECT_TRUE(db->UpdateDocLabel(a, 4));
  EXPECT_EQ(ftsText("Status", 2), QStringLiteral("Draft"));
  EXPECT_EQ(ftsText("Label", 2), QStringLiteral("Idea"));
  // Docs stores the status id, DocsFTS its name. That is why a rename must rewrite texts, while
  // the ids in Docs can stay.
  EXPECT_EQ(count(QStringLiteral("select Status from Docs where DocId=3")), 2);

  EXPECT_TRUE(db->UpdateStatus(TQnDocStatus(1, QStringLiteral("Rough"))));
  EXPECT_TRUE(db->UpdateLabel(TQnDocLabel(4, QStringLiteral("Plan"))));
  EXPECT_EQ(ftsText("Status", 2), QStringLiteral("Rough"));
  // Document 3 has status 2, so renaming status 1 must leave its text alone.
  EXPECT_EQ(ftsText("Status", 3), QStringLiteral("Final"));
  EXPECT_EQ(ftsText("Label", 2), QStringLiteral("Plan"));

  TQnDocStatusList read;
  read.Add(new TQnDocStatus(0, QStringLiteral("kept")));  // the list is appended to
  ASSERT_TRUE(db->ReadStatusList(read));
  ASSERT_EQ(read.Count(), 3);
  EXPECT_EQ(read[1]->StatusName, QStringLiteral("Rough"));
  EXPECT_EQ(read[2]->StatusId, 2);
  TQnDocLabelList readLabels;
  db->ReadLabelList(readLabels);
  ASSERT_EQ(readLabels.Count(), 1);
  EXPECT_EQ(readLabels[0]->LabelName, QStringLiteral("Plan"));
}

}  // namespace
