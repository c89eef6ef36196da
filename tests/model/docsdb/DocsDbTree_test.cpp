// The tree as a whole: read in one query, rows the root cannot reach kept in
// the Inbox, saves that write only what changed, and dates that come back
// exactly as stored in every time zone.
#include "DocsDbSqlU.h"
#include "DocsDbTestSupport.h"
#include "SQLite3StatementU.h"
#include "ZuDateTimeUtilsU.h"
#include "ZuMormotUtils.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ctime>

using namespace docsdbtest;

namespace {

class DocsDbTree : public ::testing::Test {
protected:
  void SetUp() override {
    db = OpenProjectDb(file);
    db->Connection().SetStatementTracer([this](const QString& aSql) { statements << aSql; });
  }
  qint64 count(const QString& sql) { return QueryInt(*db, sql); }
  // The statements since the last call that wrote a Docs row.
  QStringList docsWrites() {
    QStringList writes;
    for (const QString& s : statements) {
      const QString lower = s.simplified().toLower();
      if (lower.startsWith(QStringLiteral("update docs ")) || lower.startsWith(QStringLiteral("insert into docs ")))
        writes << s.left(40);
    }
    statements.clear();
    return writes;
  }
  TTree load() {
    TTree tree = NewTree();
    db->ReadChildDocs(tree.get(), true);
    return tree;
  }

  TTempFolder dir;
  QString file = dir.File(QStringLiteral("p.qnprj"));
  std::shared_ptr<TDocsDb> db;
  QStringList statements;
};

// The ids of the tree, children in parentheses: "2(4 5) 3".
QString shape(const TQnDoc* aParent) {
  QStringList parts;
  for (const TQnDoc* d = aParent->FirstChild(); d; d = d->NextSibling())
    parts << QString::number(d->DocId()) + (d->HasChildren(false) ? QLatin1Char('(') + shape(d) + QLatin1Char(')')
                                                                    : QString());
  return parts.join(QLatin1Char(' '));
}

// Inbox 2, Drafts 3 with the chapter 4, Trash 5.
TTree smallProject() {
  TTree root = NewTree();
  AddDoc(root.get(), 2, QStringLiteral("Inbox"), TQnDocType::dtInbox);
  TQnDoc* drafts = AddDoc(root.get(), 3, QStringLiteral("Drafts"), TQnDocType::dtDraftsFolder);
  AddDoc(drafts, 4, QStringLiteral("Chapter"))->SetWordCount(100);
  AddDoc(root.get(), 5, QStringLiteral("Trash"), TQnDocType::dtTrashFolder);
  return root;
}

// ---------------------------------------------------------------- unreachable rows

constexpr TQnDocType kDoc = TQnDocType::dtNormal;

struct TUnreachableCase {
  const char* Name;
  // Rows written into the file as (id, parent, position, type).
  std::vector<std::tuple<int, int, int, TQnDocType>> Rows;
  QString Shape;
  int Recovered;
};

TEST_F(DocsDbTree, RowsTheRootCannotReachArePlacedInTheInboxAndWrittenThereByTheNextSave) {
  const TUnreachableCase cases[] = {
      {"missing parent", {{10, 99, 0, kDoc}, {11, 10, 0, kDoc}}, QStringLiteral("2(10(11)) 3(4) 5"), 2},
      // Walking up from 11 (first in the file's order) meets 11 again: the
      // loop is broken there, and 11 takes the others along.
      {"parent loop", {{10, 11, 0, kDoc}, {11, 10, 0, kDoc}, {12, 11, 1, kDoc}},
       QStringLiteral("2(11(10 12)) 3(4) 5"), 3},
      {"own parent", {{10, 10, 0, kDoc}}, QStringLiteral("2(10) 3(4) 5"), 1},
      // Chains are taken in the file's order of parents: the loop (parents
      // 11 and 12) before the rows below the missing 98 and 99.
      {"a loop and two missing parents", {{10, 98, 0, kDoc}, {11, 12, 0, kDoc}, {12, 11, 0, kDoc}, {13, 99, 0, kDoc}},
       QStringLiteral("2(12(11) 10 13) 3(4) 5"), 4},
      // A built-in folder goes back to the top level, not into the Inbox.
      {"built-in folder", {{10, 99, 0, TQnDocType::dtNotesFolder}, {11, 10, 0, kDoc}},
       QStringLiteral("2 3(4) 5 10(11)"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder caseDir;
    db = OpenProjectDb(caseDir.File(QStringLiteral("case.qnprj")));
    TTree saved = smallProject();
    db->SaveNewDoc(saved.get(), nullptr, true, nullptr, -1);
    for (const auto& [id, parent, idx, type] : c.Rows)
      InsertRawDoc(db->Connection(), id, parent, idx, int(type), QStringLiteral("doc %1").arg(id));
    const qint64 changesBefore = db->Connection().TotalChanges();

    TTree loaded = load();
    EXPECT_EQ(shape(loaded.get()), c.Shape);
    EXPECT_EQ(db->LastReadRecoveredCount(), c.Recovered);
    EXPECT_FALSE(db->LastReadDamage().isEmpty());
    EXPECT_EQ(loaded->FirstChild()->IsVisible(), c.Recovered > 0) << "the Inbox shows its new documents";
    EXPECT_EQ(db->Connection().TotalChanges(), changesBefore) << "reading writes nothing";

    EXPECT_TRUE(db->SaveChildrenNoneTextProperties(loaded.get(), true));
    TTree reloaded = load();
    EXPECT_EQ(shape(reloaded.get()), c.Shape);
    EXPECT_EQ(db->LastReadRecoveredCount(), 0);
    EXPECT_TRUE(db->LastReadDamage().isEmpty());
    db->CloseDatabase();
  }
}

// ---------------------------------------------------------------- saving what changed

TEST_F(DocsDbTree, ASaveWritesExactlyTheRowsThatChanged) {
  TTree saved = smallProject();
  db->SaveNewDoc(saved.get(), nullptr, true, nullptr, -1);
  docsWrites();
  EXPECT_TRUE(db->SaveChildrenNoneTextProperties(saved.get(), true));
  EXPECT_EQ(docsWrites(), QStringList()) << "nothing changed since the nodes were written";

  TTree loaded = load();
  docsWrites();
  EXPECT_TRUE(db->SaveChildrenNoneTextProperties(loaded.get(), true));
  EXPECT_EQ(docsWrites(), QStringList()) << "nothing changed since the nodes were read";

  // A chapter's count changes its folder's total too: two rows.
  TQnDoc* chapter = loaded->FindChildById(4, true);
  chapter->SetWordCount(250);
  EXPECT_TRUE(db->SaveChildrenNoneTextProperties(loaded.get(), true));
  EXPECT_EQ(docsWrites().size(), 2);
  EXPECT_EQ(count(QStringLiteral("select WordCount from Docs where DocId = 3")), 250);
  // A move: the chapter's parent, and both folders' totals.
  chapter->MoveTo(loaded->FirstChild(), nullptr);
  EXPECT_TRUE(db->SaveChildrenNoneTextProperties(loaded.get(), true));
  EXPECT_EQ(docsWrites().size(), 3);
  EXPECT_EQ(shape(load().get()), QStringLiteral("2(4) 3 5"));
}

// An open reads the tree rows while it checks the file's pages; the load
// takes them only while the file is still as it was then.
TEST_F(DocsDbTree, TheLoadSeesEveryWriteMadeAfterTheOpen) {
  TTree saved = smallProject();
  db->SaveNewDoc(saved.get(), nullptr, true, nullptr, -1);
  db->CloseDatabase();
  const QString renamed = QStringLiteral("update DocsFTS set Title = ? where RowID = 4");
  struct TCase {
    const char* Name;
    std::function<void(TDocsDb&)> Write;  // between the open and the load
    QString Title;
  };
  const TCase cases[] = {
      {"nothing written", [](TDocsDb&) {}, QStringLiteral("Chapter")},
      {"written on the same connection",
       [&](TDocsDb& d) { ExecChecked(d.Connection(), renamed, {QStringLiteral("Own")}); }, QStringLiteral("Own")},
      {"written by another connection",
       [&](TDocsDb&) {
         TSqlDbConnection other(file);
         other.Connect(true);
         ExecChecked(other, renamed, {QStringLiteral("Other")});
       },
       QStringLiteral("Other")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto opened = OpenProjectDb(file);
    c.Write(*opened);
    TTree tree = NewTree();
    opened->ReadChildDocs(tree.get(), true);
    EXPECT_EQ(shape(tree.get()), QStringLiteral("2 3(4) 5"));
    EXPECT_EQ(tree->FindChildById(4, true)->Title(), c.Title);
    opened->CloseDatabase();
  }
}

TEST_F(DocsDbTree, WhatTheFileLostIsWrittenAgain) {
  TTree tree = smallProject();
  db->SaveNewDoc(tree.get(), nullptr, true, nullptr, -1);
  TQnDoc* chapter = tree->FindChildById(4, true);

  // A save rolled back with its transaction.
  chapter->SetBytes(77);
  db->StartTrans(false);
  db->SaveChildrenNoneTextProperties(tree.get(), true);
  db->RollbackTrans();
  EXPECT_EQ(count(QStringLiteral("select Bytes from Docs where DocId = 4")), 0);
  db->SaveChildrenNoneTextProperties(tree.get(), true);
  EXPECT_EQ(count(QStringLiteral("select Bytes from Docs where DocId = 4")), 77);

  // A row deleted under a node that stays in memory comes back whole.
  db->DeleteDoc(4, false);
  db->SaveChildrenNoneTextProperties(tree.get(), true);
  EXPECT_EQ(count(QStringLiteral("select count(*) from Docs where DocId = 4")), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from DocsFTS where rowid = 4")), 1);

  // A value written by an operation of its own, behind the stored row.
  chapter->SetTargetWordCount(500);
  db->SaveDocTargetWordCount(chapter);
  ExecChecked(db->Connection(), QStringLiteral("update Docs set TargetWordCount = 9 where DocId = 4"));
  db->SaveChildrenNoneTextProperties(tree.get(), true);
  EXPECT_EQ(count(QStringLiteral("select TargetWordCount from Docs where DocId = 4")), 500);

  // Another file object never trusts what this one knew.
  db->CloseDatabase();
  {
    TSqlDbConnection outside(file);
    outside.Connect(true);
    outside.ExecuteNoResult(QStringLiteral("update Docs set Bytes = 1 where DocId = 4"));
  }
  db = OpenProjectDb(file);
  db->SaveChildrenNoneTextProperties(tree.get(), true);
  EXPECT_EQ(count(QStringLiteral("select Bytes from Docs where DocId = 4")), 77);
}

// ---------------------------------------------------------------- dates in every zone

class TScopedTimeZone {
public:
  explicit TScopedTimeZone(const char* aZone) : FOld(qgetenv("TZ")), FHad(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", aZone);
    tzset();
  }
  ~TScopedTimeZone() {
    if (FHad)
      qputenv("TZ", FOld);
    else
      qunsetenv("TZ");
    tzset();
  }

private:
  QByteArray FOld;
  bool FHad;
};

TDateTime wallClock(int y, int m, int d, int h, int mi) {
  return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))) + (h * 60 + mi) / 1440.0;
}

struct TZoneCase {
  const char* Zone;
  TDateTime Gap;       // a wall-clock time the zone skips
  TDateTime Repeated;  // one it shows twice
};

TEST_F(DocsDbTree, DatesComeBackExactlyAsStoredInEveryTimeZone) {
  const TZoneCase cases[] = {
      {"Europe/Berlin", wallClock(2024, 3, 31, 2, 30), wallClock(2024, 10, 27, 2, 30)},
      {"America/New_York", wallClock(2024, 3, 10, 2, 30), wallClock(2024, 11, 3, 1, 30)},
      // Half-hour shifts: 2:00 becomes 2:30 in October, 2:00 becomes 1:30 in April.
      {"Australia/Lord_Howe", wallClock(2024, 10, 6, 2, 15), wallClock(2024, 4, 7, 1, 45)},
      {"UTC", wallClock(2024, 3, 31, 2, 30), wallClock(2024, 10, 27, 2, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Zone);
    const TScopedTimeZone zone(c.Zone);
    TTempFolder caseDir;
    db = OpenProjectDb(caseDir.File(QStringLiteral("case.qnprj")));
    db->Connection().SetStatementTracer([this](const QString& aSql) { statements << aSql; });
    TTree tree = smallProject();
    TQnDoc* chapter = tree->FindChildById(4, true);
    chapter->SetStartDate(c.Gap);
    chapter->SetEndDate(c.Repeated);
    chapter->SetCreatedTime(c.Gap);
    chapter->SetFileContentModifiedTime(c.Repeated);
    db->SaveNewDoc(tree.get(), nullptr, true, nullptr, -1);
    const QString stored = QStringLiteral("select %1 from Docs where DocId = 4");

    TTree loaded = load();
    const TQnDoc* back = loaded->FindChildById(4, true);
    EXPECT_EQ(back->StartDate(), c.Gap);
    EXPECT_EQ(back->EndDate(), c.Repeated);
    EXPECT_EQ(back->CreatedTime(), c.Gap);
    EXPECT_EQ(back->ModifiedTime(), c.Repeated);
    docsWrites();
    db->SaveChildrenNoneTextProperties(loaded.get(), true);
    EXPECT_EQ(docsWrites(), QStringList()) << "an unchanged date is not written again";
    for (const auto& [column, value] :
         std::vector<std::pair<const char*, TDateTime>>{{"StartDate", c.Gap}, {"EndDate", c.Repeated}}) {
      auto r = db->Connection().Prepare(stored.arg(QLatin1String(column)));
      ASSERT_TRUE(r->Step());
      EXPECT_EQ(r->ColumnDouble(0), DateTimeToJulianDate(value)) << column;
    }
    db->CloseDatabase();
  }
}

}  // namespace
