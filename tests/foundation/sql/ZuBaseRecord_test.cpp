/*
 * Checks how records describe, print, copy and look up their own values, with no database opened.
 * Class() supplies the column names and collations, and the JSON, copy and by-name tests work on
 * notes built in memory. The cursor tests attach a small table with FillPrepare; locating a row
 * then copies its values into the record's own fields, so the outcome is read from the record and
 * not from a returned row.
 */
#include "ZuBaseRecordU.h"
#include "ZuMormotUtils.h"
#include "ZuRestBatchU.h"

#include "TestRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <set>

namespace {

TSQLTestNote sampleNote() {
  TSQLTestNote n;
  n.ID = 4611686018427387905LL;  // beyond what a double holds exactly
  n.Title = QStringLiteral("Grüße \"quoted\"");
  n.Count = 7;
  n.Score = 2.5;
  n.Done = true;
  // Day 45000 of TDateTime is 2023-03-15 and the half is noon, which JsonOfTheValues expects as
  // 2023-03-15T12:00:00.
  n.Stamp = 45000.5;
  // The length is needed because the first byte is zero: without it the array would end there and
  // be empty. The three bytes give AAEC in Base64.
  n.Data = QByteArray("\0\1\2", 3);
  return n;
}

// The IDs are not sorted and two titles differ only in case, so a search that relies on order or
// mixes up the case modes lands on the wrong row.
std::shared_ptr<TZuSQLTable> sampleTable() {
  auto t = std::make_shared<TZuSQLTable>();
  t->Columns = {QStringLiteral("ID"), QStringLiteral("Title"), QStringLiteral("Count")};
  t->Rows = {{qint64(3), QStringLiteral("Alpha"), qint64(1)},
             {qint64(9), QStringLiteral("beta"), qint64(2)},
             {qint64(5), QStringLiteral("Beta"), qint64(3)}};
  return t;
}

TEST(ZuRecordClass, CollationsFollowTheCaselessRule) {
  const TZuRecordClass& notes = TSQLTestNote::Class();
  // Text and date columns get a collation, while numbers, booleans and blobs get an empty one. In
  // the case-sensitive class below, even the text and date columns have none.
  const struct { const char* column; const char* collation; } cases[] = {
      {"Title", "WIN32CASE"}, {"Stamp", "NOCASE"}, {"Count", ""}, {"Score", ""}, {"Done", ""}, {"Data", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(notes.CollationOf(*notes.FindColumn(QString::fromUtf8(c.column))), QString::fromUtf8(c.collation)) << c.column;
  const TZuRecordClass& cased = TSQLCasedRecord::Class();
  EXPECT_EQ(cased.CollationOf(*cased.FindColumn(QStringLiteral("Name"))), QString());
  EXPECT_EQ(cased.CollationOf(*cased.FindColumn(QStringLiteral("When"))), QString());
  // Names are trimmed and matched without regard to case, and come back in their declared
  // spelling. An unknown name throws instead of being dropped.
  EXPECT_EQ(notes.ResolveColumns(QStringLiteral(" title ,Count")), (QStringList{QStringLiteral("Title"), QStringLiteral("Count")}));
  EXPECT_THROW(notes.ResolveColumns(QStringLiteral("Title,Nope")), EBaseMormotException);
}

TEST(ZuBaseRecord, JsonOfTheValues) {
  const TSQLTestNote n = sampleNote();
  const QJsonObject o = QJsonDocument::fromJson(n.GetDataAsJsonString().toUtf8()).object();
  // This fails if the ID passes through a double on the way, since 2^62 + 1 would be rounded to
  // 2^62.
  EXPECT_EQ(o.value(QStringLiteral("ID")).toInteger(), n.ID);
  EXPECT_EQ(o.value(QStringLiteral("Title")).toString(), n.Title);
  EXPECT_EQ(o.value(QStringLiteral("Count")).toInteger(), 7);
  EXPECT_EQ(o.value(QStringLiteral("Done")).toBool(), true);
  EXPECT_EQ(o.value(QStringLiteral("Data")).toString(), QStringLiteral("AAEC"));
  EXPECT_TRUE(o.value(QStringLiteral("Stamp")).toString().startsWith(QStringLiteral("2023-03-15T12:00:00")))
      << o.value(QStringLiteral("Stamp")).toString().toStdString();
  EXPECT_TRUE(n.GetDataAsJsonString().contains(QLatin1Char('\n')));  // human-readable

  const QString compact = n.GetFieldValuesAsJsonString();
  EXPECT_FALSE(compact.contains(QLatin1Char('\n')));
  const QJsonObject c = QJsonDocument::fromJson(compact.toUtf8()).object();
  EXPECT_EQ(c.value(QStringLiteral("fieldCount")).toInt(), 7);
  const QJsonArray values = c.value(QStringLiteral("values")).toArray();
  // The compact form lists the 7 names first and then the 7 values, 14 entries in all, so the
  // value of column i stands at i + 7.
  ASSERT_EQ(values.size(), 14);
  EXPECT_EQ(values[0].toString(), QStringLiteral("ID"));
  EXPECT_EQ(values[1].toString(), QStringLiteral("Title"));
  EXPECT_EQ(values[7].toInteger(), n.ID);
  EXPECT_EQ(values[8].toString(), n.Title);
}

TEST(ZuBaseRecord, CopiesAndResets) {
  const TSQLTestNote n = sampleNote();
  auto copy = n.CloneAsNewCopy();
  auto* note = dynamic_cast<TSQLTestNote*>(copy.get());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->GetFieldValuesAsJsonString(), n.GetFieldValuesAsJsonString());

  TSQLTestNote partial;
  // The list names the fields to leave out: Title and Data stay empty while ID and Count are
  // copied.
  partial.AssignPublishedPropsFrom(n, QStringLiteral("Title, Data"));
  EXPECT_EQ(partial.ID, n.ID);
  EXPECT_EQ(partial.Count, 7);
  EXPECT_TRUE(partial.Title.isEmpty());
  EXPECT_TRUE(partial.Data.isEmpty());

  // Only the ID is cleared here; Count keeps its 7, so the call does not give a blank record.
  partial.ResetFieldValues();
  EXPECT_EQ(partial.ID, 0);
  EXPECT_FALSE(partial.HasValidId());
  EXPECT_EQ(partial.Count, 7);
  QString msg = QStringLiteral("old");
  EXPECT_TRUE(partial.ValidateData(msg));
  // A successful validation also empties the message, so an old text cannot be taken for a new
  // error.
  EXPECT_TRUE(msg.isEmpty());
  EXPECT_EQ(n.GetIdAsString(), QStringLiteral("4611686018427387905"));
  EXPECT_FALSE(TZuBaseRecord::IsIdValid(0));
  EXPECT_TRUE(TZuBaseRecord::IsIdValid(1));
}

TEST(ZuBaseRecord, FieldsByName) {
  TSQLTestNote n;
  EXPECT_TRUE(n.SetFieldValue(QStringLiteral("title"), QStringLiteral("x")));
  EXPECT_TRUE(n.SetFieldValue(QStringLiteral("ID"), 12));
  EXPECT_FALSE(n.SetFieldValue(QStringLiteral("Nope"), 1));
  EXPECT_EQ(n.Title, QStringLiteral("x"));
  EXPECT_EQ(n.GetFieldValue(QStringLiteral("id")).toLongLong(), 12);
  EXPECT_FALSE(n.GetFieldValue(QStringLiteral("Nope")).isValid());
}

TEST(ZuBaseRecord, FillTableWalkAndLocate) {
  TSQLTestNote n;
  // Without a table the cursor calls report nothing found instead of failing.
  EXPECT_EQ(n.GetRowCount(), 0);
  EXPECT_FALSE(n.LocateByID(3));
  EXPECT_FALSE(n.FillOne());
  n.FillPrepare(sampleTable());
  EXPECT_EQ(n.GetRowCount(), 3);

  EXPECT_TRUE(n.LocateByID(5));
  EXPECT_EQ(n.Title, QStringLiteral("Beta"));
  EXPECT_FALSE(n.LocateByID(4));

  // start is a zero-based row index and the search does not wrap round: "beta" from row 2 skips ID
  // 9 and finds ID 5, and "alpha" from row 1 misses the match in row 0.
  const struct { const char* value; bool caseSensitive; int start; bool found; qint64 id; } cases[] = {
      {"beta", true, 0, true, 9},  {"BETA", false, 0, true, 9}, {"beta", false, 2, true, 5},
      {"BETA", true, 0, false, 0}, {"alpha", false, 1, false, 0},
  };
  for (const auto& c : cases) {
    // Clearing the ID keeps a hit of the previous case from passing for this one.
    n.ID = 0;
    EXPECT_EQ(n.LocateRow(QString::fromUtf8(c.value), QStringLiteral("Title"), c.caseSensitive, c.start), c.found) << c.value;
    if (c.found) {
      EXPECT_EQ(n.ID, c.id) << c.value;
    }
  }
  EXPECT_TRUE(n.LocateRow(qint64(2), QStringLiteral("Count"), true));
  EXPECT_EQ(n.ID, 9);
  EXPECT_FALSE(n.LocateRow(QStringLiteral("Alpha"), QStringLiteral("Nope"), true));

  QStringList lines{QStringLiteral("kept")};
  // The walk covers the table from its first row, wherever the cursor stood, and appends to the
  // list, so "kept" stays in front.
  EXPECT_TRUE(n.IterateToEndAndFillWithFieldValue(lines, QStringLiteral("Title")));
  EXPECT_EQ(lines, (QStringList{QStringLiteral("kept"), QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Beta")}));
  EXPECT_EQ(n.GetFieldValueAsCSVStringForAllRow(QStringLiteral("ID"), QStringLiteral(";")), QStringLiteral("3;9;5"));

  TZuRestBatch batch;
  EXPECT_FALSE(n.AddAllRowsToBatchDeleteQueue(batch));
  ASSERT_EQ(batch.Count(), 3);
  EXPECT_EQ(batch.Entries()[1].ID, 9);
  EXPECT_EQ(batch.Entries()[1].Kind, TZuRestBatch::TKind::Delete);

  TSQLTestNote empty;
  empty.FillPrepare(std::make_shared<TZuSQLTable>(TZuSQLTable{sampleTable()->Columns, {}}));
  QStringList none;
  // With columns but no rows the walk returns false and the CSV text is empty.
  EXPECT_FALSE(empty.IterateToEndAndFillWithFieldValue(none, QStringLiteral("Title")));
  EXPECT_EQ(empty.GetFieldValueAsCSVStringForAllRow(QStringLiteral("Title"), QStringLiteral(",")), QString());
}

TEST(ZuBaseRecord, GeneratedIdsAreValidAndUnique) {
  std::set<qint64> ids;
  for (int i = 0; i < 2000; ++i) {
    const qint64 id = TZuBaseRecord::GenerateUID();
    EXPECT_TRUE(TZuBaseRecord::IsIdValid(id));
    ids.insert(id);
  }
  // The set drops duplicates, so its size reaches 2000 only if no id was repeated.
  EXPECT_EQ(ids.size(), 2000u);
}

}  // namespace
