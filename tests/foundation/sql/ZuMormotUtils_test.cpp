/*
 * Runs the free SQL helper routines against a real SQLite file and the pure text helpers against
 * tables of cases. The fixture opens a new database with one table T for each test, and the tests
 * fill it through insertKeys before calling the routine under test. The offsets tests go from
 * hand-written number lists to the output of a real FTS4 table, checking that byte positions in
 * UTF-8 become positions in a QString.
 */
#include "ZuMormotUtils.h"

#include "SqlTestDb.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// dir is declared before db because members are destroyed in reverse order: the database object
// goes first, while the folder object still exists.
class SqlRoutines : public ::testing::Test {
protected:
  void SetUp() override {
    db = sqltest::OpenNewDb(dir.File(QStringLiteral("r.db")));
    conn().ExecuteScript(QStringLiteral("create table T (K integer, Name text)"));
  }
  TSqlDbConnection& conn() { return db->MainConnection(); }
  // Only K is bound, so Name stays null in these rows.
  void insertKeys(std::initializer_list<int> keys) {
    for (int k : keys) conn().ExecuteNoResult(QStringLiteral("insert into T (K) values (?)"), {k});
  }

  sqltest::TTempDbFolder dir;
  std::unique_ptr<TSqlDbConnectionProperties> db;
};

TEST(IsLastStepOk, CodeTable) {
  // The failing codes in the table lie within 1 to 99, both ends included. Values on either side
  // count as good, among them -1 and the extended code 517, although its low byte is 5 (517 = 2 *
  // 256 + 5).
  const struct { int code; bool ok; } cases[] = {
      {0, true}, {1, false}, {5, false}, {19, false}, {99, false},
      {100, true}, {101, true}, {-1, true}, {517, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLastStepOk(c.code), c.ok) << c.code;
}

TEST_F(SqlRoutines, IsLastStepOkReadsTheStatementsLastStep) {
  // The unique index makes the second insert of key 1 end in a constraint error, which gives the
  // statement a failing last step.
  conn().ExecuteScript(QStringLiteral("create unique index TK on T (K)"));
  insertKeys({1});
  auto stmt = conn().Prepare(QStringLiteral("insert into T (K) values (?)"));
  EXPECT_TRUE(IsLastStepOk(*stmt));  // nothing run yet: code 0
  stmt->BindInt64(1, 2);
  EXPECT_EQ(stmt->StepCode(), SqliteCode::Done);
  EXPECT_TRUE(IsLastStepOk(*stmt));
  // The same statement is bound again after a finished step, so the verdict must follow the newest
  // step and not the first.
  stmt->BindInt64(1, 1);
  EXPECT_EQ(stmt->StepCode(), SqliteCode::Constraint);
  EXPECT_FALSE(IsLastStepOk(*stmt));
}

TEST_F(SqlRoutines, UnexpectedStepCodeCarriesTheFailingCodeAndSqlitesMessage) {
  conn().ExecuteScript(QStringLiteral("create unique index TK on T (K)"));
  insertKeys({1});
  auto stmt = conn().Prepare(QStringLiteral("insert into T (K) values (1)"));
  // The result is ignored on purpose: the statement keeps the failing code 19, and the raise below
  // reads it from there. The 1 passed there is merely the expected code quoted in the message.
  stmt->StepCode();
  try {
    RaiseUnexpectedStepCode(*stmt, 1);
    FAIL() << "no exception";
  } catch (const EUnexpectedStepCode& e) {
    EXPECT_EQ(e.ClassName(), QStringLiteral("EUnexpectedStepCode"));
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Expected Step code: 19 (expected 1)"))) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("UNIQUE constraint failed"))) << e.Message().toStdString();
  }
}

TEST_F(SqlRoutines, TableAndFieldProbesBindTheNames) {
  EXPECT_TRUE(TableExistsInDb(*db, QStringLiteral("T")));
  EXPECT_FALSE(TableExistsInDb(*db, QStringLiteral("Missing")));
  // Pasted into a quoted literal, this name would make the condition true for any row and report a
  // table. Bound as a value, it is just a name that does not exist.
  EXPECT_FALSE(TableExistsInDb(*db, QStringLiteral("x' or '1'='1")));
  // The column was created as Name, so the field probe ignores case.
  EXPECT_TRUE(TableFieldExists(*db, QStringLiteral("T"), QStringLiteral("name")));
  EXPECT_TRUE(TableFieldExists(*db, QStringLiteral("T"), QStringLiteral("K")));
  EXPECT_FALSE(TableFieldExists(*db, QStringLiteral("T"), QStringLiteral("Other")));
  EXPECT_FALSE(TableFieldExists(*db, QStringLiteral("T); drop table T; --"), QStringLiteral("K")));
  // T must still be there after the probe whose name carried a drop statement.
  EXPECT_TRUE(TableExistsInDb(*db, QStringLiteral("T")));
}

TEST_F(SqlRoutines, NextIdIsZeroOnAnEmptyTableElseMaxPlusOne) {
  // An empty selection gives 0 and not 1, so a caller has to treat 0 as "no rows". With keys 3 and
  // 7 the result is 7 + 1 = 8; limited to K < 5 the maximum is 3 and the result 4.
  EXPECT_EQ(GetNextIdFromDb(*db, QStringLiteral("T"), QStringLiteral("K")), 0);
  insertKeys({3, 7});
  EXPECT_EQ(GetNextIdFromDb(*db, QStringLiteral("T"), QStringLiteral("K")), 8);
  EXPECT_EQ(GetNextIdFromDb(*db, QStringLiteral("T"), QStringLiteral("K"), QStringLiteral("K < ?"), {5}), 4);
  EXPECT_EQ(GetNextIdFromDb(*db, QStringLiteral("T"), QStringLiteral("K"), QStringLiteral("K > ?"), {100}), 0);
}

TEST_F(SqlRoutines, RecordCount) {
  EXPECT_EQ(GetRecordCountFromDb(*db, QStringLiteral("T")), 0);
  insertKeys({3, 7, 9});
  EXPECT_EQ(GetRecordCountFromDb(*db, QStringLiteral("T")), 3);
  EXPECT_EQ(GetRecordCountFromDb(*db, QStringLiteral("T"), QStringLiteral("K >= ?"), {7}), 2);
  // Vacuum returns 0 on success and leaves the three rows in place.
  EXPECT_EQ(VacuumDb(*db), 0);
  EXPECT_EQ(GetRecordCountFromDb(*db, QStringLiteral("T")), 3);
}

TEST_F(SqlRoutines, DisconnectedDatabaseRaisesTheGivenTexts) {
  // Both routines check the connection before running SQL, and each has its own message text,
  // which is compared in full.
  conn().Disconnect();
  try {
    GetNextIdFromDb(*db, QStringLiteral("T"), QStringLiteral("K"));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("aDb is not connected!"));
  }
  try {
    GetRecordCountFromDb(*db, QStringLiteral("T"));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("GetRecordCountFromDb: aDb is not connected!"));
  }
}

TEST_F(SqlRoutines, SelectInt64) {
  insertKeys({42});
  EXPECT_EQ(SelectInt64(conn(), QStringLiteral("select K from T")), 42);
  EXPECT_EQ(SelectInt64(conn(), QStringLiteral("select count(*) from T where K = ?"), {42}), 1);
  const QString sql = QStringLiteral("select K from T where K = ?");
  try {
    SelectInt64(conn(), sql, {7});
    FAIL();
  } catch (const Exception& e) {
    // The message quotes the statement with its placeholder; the bound 7 does not appear in it.
    EXPECT_EQ(e.Message(), QStringLiteral("SQL (select K from T where K = ?) returned no value!"));
  }
}

TEST_F(SqlRoutines, BindBlobFromStreamTakesTheRestAndPutsThePositionBack) {
  conn().ExecuteScript(QStringLiteral("create table B (Data blob)"));
  // The literal is split after the zero byte because "\0456" would be read as the octal escape
  // \045 followed by a 6. The length 4 + 1 + 6 = 11 is given so that the zero does not end the
  // data.
  const QByteArray bytes("0123\0" "456789", 11);
  auto storeAndRead = [&](QIODevice& dev) {
    auto ins = conn().Prepare(QStringLiteral("insert into B (Data) values (?)"));
    BindBlobFromStream(*ins, 1, dev);
    ins->ExecutePrepared();
    auto sel = conn().Prepare(QStringLiteral("select Data from B where rowid = ?"));
    sel->BindInt64(1, conn().LastInsertRowId());
    // The marker text keeps a missing row apart from a stored blob that is empty.
    return sel->Step() ? sel->ColumnBlob(0) : QByteArray("<none>");
  };
  QBuffer whole;
  whole.setData(bytes);
  whole.open(QIODevice::ReadOnly);
  EXPECT_EQ(storeAndRead(whole), bytes);

  QBuffer part;
  part.setData(bytes);
  part.open(QIODevice::ReadOnly);
  part.seek(3);
  // Binding starts at the current position, so from 3 the last 8 bytes are stored, and the device
  // is then put back to 3 as if it had not been read.
  EXPECT_EQ(storeAndRead(part), bytes.mid(3));
  EXPECT_EQ(part.pos(), 3);

  QFile file(dir.File(QStringLiteral("blob.bin")));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.write(bytes);
  // Writing leaves the position at the end, where nothing would remain to bind; going back to 5
  // leaves the six bytes "456789".
  file.seek(5);
  EXPECT_EQ(storeAndRead(file), bytes.mid(5));
  EXPECT_EQ(file.pos(), 5);
}

// ---------------------------------------------------------------- FTS offsets

TEST(ParseFtsOffsets, Cases) {
  const QString ascii = QStringLiteral("Hello brave world");
  const QString umlaut = QStringLiteral("Grüß brave world");              // "ü" and "ß" take 2 bytes each
  const QString astral = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" brave");
  // Each hit is four numbers: column, term, byte offset and byte length. The last two are
  // converted to UTF-16 units: "Grüß " takes 7 bytes but 5 units, and "a", the emoji and a space
  // take 6 bytes but 4 units. An incomplete or unreadable group ends the list and keeps the hits
  // before it. An offset past the text is cut to its length, 17, with length 0.
  const struct {
    const char* name;
    QByteArray offsets;
    QString text;
    TOffsetInfoArray expected;
  } cases[] = {
      {"ascii", "0 0 6 5", ascii, {{0, 0, 6, 5}}},
      {"two-byte characters before", "0 0 7 5", umlaut, {{0, 0, 5, 5}}},
      {"one two-byte character in the first six bytes", "0 0 6 5", QStringLiteral("aéaaaaaaaaaa"), {{0, 0, 5, 5}}},
      {"outside the BMP: 4 bytes, 2 code units", "0 1 6 5", astral, {{0, 1, 4, 5}}},
      {"two hits", "0 0 0 5 0 1 12 5", ascii, {{0, 0, 0, 5}, {0, 1, 12, 5}}},
      {"malformed after one hit", "0 0 6 5 0 0 x 3", ascii, {{0, 0, 6, 5}}},
      {"trailing partial hit", "0 0 6 5 1 2", ascii, {{0, 0, 6, 5}}},
      {"hit of another column starts over", "1 0 6 5 0 0 0 5", ascii, {{1, 0, 6, 5}, {0, 0, 0, 5}}},
      {"beyond the text", "0 0 100 4", ascii, {{0, 0, 17, 0}}},
  };
  for (const auto& c : cases) {
    TOffsetInfoArray result;
    ParseFtsOffsets(c.offsets, c.text, result);
    EXPECT_EQ(result, c.expected) << c.name;
  }
}

TEST(ParseFtsOffsets, FewerThanFourNumbersLeaveTheResultAsItWas) {
  for (const QByteArray& offsets : {QByteArray("0 0 6"), QByteArray(""), QByteArray("x 0 0 6 5")}) {
    // The result is replaced only once a first complete hit has been read, so the old entry
    // survives here, unlike in the malformed cases above.
    TOffsetInfoArray result{{9, 9, 9, 9}};
    ParseFtsOffsets(offsets, QStringLiteral("Hello brave world"), result);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0], (TOffsetInfo{9, 9, 9, 9})) << offsets.constData();
  }
}

TEST_F(SqlRoutines, ParseFtsOffsetsOfRealFts4Output) {
  conn().ExecuteScript(QStringLiteral("create virtual table F using fts4(Content)"));
  const QString text = QStringLiteral("Grüße aus Köln ") + QString::fromUcs4(U"\U0001F600") +
                       QStringLiteral(" und wieder köln am Rhein");
  conn().ExecuteNoResult(QStringLiteral("insert into F (Content) values (?)"), {text});
  auto stmt = conn().Prepare(QStringLiteral("select offsets(F), Content from F where F match ?"));
  // The default tokenizer of FTS4 folds ASCII letters only. That is enough here, since "Köln" and
  // "köln" differ just in the K.
  stmt->BindText(1, QStringLiteral("köln"));
  ASSERT_TRUE(stmt->Step());
  TOffsetInfoArray hits;
  ParseFtsOffsets(stmt->ColumnUTF8(0), stmt->ColumnText(1), hits);
  ASSERT_EQ(hits.size(), 2u) << stmt->ColumnUTF8(0).constData();
  EXPECT_EQ(text.mid(hits[0].o, hits[0].l), QStringLiteral("Köln"));
  EXPECT_EQ(text.mid(hits[1].o, hits[1].l), QStringLiteral("köln"));  // after the surrogate pair

  stmt = conn().Prepare(QStringLiteral("select offsets(F), Content from F where F match ?"));
  stmt->BindText(1, QStringLiteral("rhein OR aus"));
  ASSERT_TRUE(stmt->Step());
  // hits still holds the two entries of the first query; a size of 2 afterwards shows that they
  // were replaced and not added to.
  ParseFtsOffsets(stmt->ColumnUTF8(0), stmt->ColumnText(1), hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(text.mid(hits[0].o, hits[0].l), QStringLiteral("aus"));
  EXPECT_EQ(text.mid(hits[1].o, hits[1].l), QStringLiteral("Rhein"));
  // Hits come in text order, while TermIdx counts the terms of the query: "rhein" is term 0
  // although it stands last in the text.
  EXPECT_EQ(hits[1].TermIdx, 0);
  EXPECT_EQ(hits[0].TermIdx, 1);
}

TEST(SearchTextHelpers, Cases) {
  // A lone quote counts as quoted and as a single word. What rules out a single word here is the
  // space, also inside quotes, and the empty text passes as one.
  const struct { const char* text; bool quoted; bool single; } cases[] = {
      {"", false, true},        {"\"", true, true},          {"\"a b\"", true, false},
      {"\"abc", false, true},   {"abc\"", false, true},      {"two words", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDoubleQuoted(QString::fromUtf8(c.text)), c.quoted) << c.text;
    EXPECT_EQ(IsSingleWord(QString::fromUtf8(c.text)), c.single) << c.text;
  }
}

}  // namespace
