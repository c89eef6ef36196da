// The wire format's encoders, both ends of which the client and the server use.
#include <gtest/gtest.h>

#include "RestTestRecords.h"
#include "ZuMormotUtils.h"
#include "ZuRestWireU.h"

#include <QJsonDocument>

#include <limits>

namespace {

TEST(RestWire, StoredValuesSurviveTheTrip) {
  // The values sit at the edges of what JSON can hold: null, the 64-bit limits, text that looks
  // like JSON itself, bytes that are not text, and an empty string beside an empty array, which
  // must not turn into each other or into null.
  const QVariant values[] = {QVariant(),
                             QVariant(qint64(0)),
                             QVariant(std::numeric_limits<qint64>::max()),
                             QVariant(std::numeric_limits<qint64>::min()),
                             QVariant(0.5),
                             QVariant(-1e300),
                             QVariant(QString()),
                             QVariant(QStringLiteral("Grüße \"quoted\" {\"base64\":\"x\"}")),
                             QVariant(QByteArray("\x00\xff\x10", 3)),
                             QVariant(QByteArray())};
  for (const QVariant& v : values) {
    SCOPED_TRACE(v.toString().toStdString());
    const QVariant back = ZuRestWire::StoredFromJson(ZuRestWire::StoredToJson(v));
    // QVariant can call numbers of different types equal, such as an integer 0 and a double 0.0,
    // so comparing the values alone would miss a changed type.
    EXPECT_EQ(back.typeId(), v.isValid() ? v.typeId() : QMetaType::UnknownType);
    EXPECT_EQ(back, v);
  }
  // Through a whole table, as text.
  TZuSQLTable t;
  t.Columns = QStringList{"ID", "Title"};
  // 9223372036854775806 has no exact double; it would round to 9223372036854775808. The id
  // survives only if it never passes through floating point.
  t.Rows.push_back({QVariant(std::numeric_limits<qint64>::max() - 1), QVariant(QStringLiteral("a"))});
  // Going through text matters, because a QJsonObject kept in memory could hold the integer
  // exactly and hide a loss in writing or parsing.
  const QByteArray text = QJsonDocument(ZuRestWire::TableToJson(t)).toJson();
  const TZuSQLTable back = ZuRestWire::TableFromJson(QJsonDocument::fromJson(text).object());
  EXPECT_EQ(back.Columns, t.Columns);
  ASSERT_EQ(back.RowCount(), 1);
  EXPECT_EQ(back.Rows[0][0].toLongLong(), std::numeric_limits<qint64>::max() - 1);
}

TEST(RestWire, ARowOfTheWrongWidthIsRefused) {
  // The row has one value for two columns. Refusing the whole table keeps later code from indexing
  // past the end of a row.
  const QJsonObject o = QJsonDocument::fromJson(R"({"columns":["ID","Title"],"rows":[[1]]})").object();
  EXPECT_THROW(ZuRestWire::TableFromJson(o), EBaseMormotException);
}

TEST(RestWire, ABatchArrivesAsItWasSent) {
  // Four entries follow: an add that carries its id 77, an add that leaves the id to the server,
  // an update of Count alone, and a delete of id 9.
  TZuRestBatch sent;
  TSQLRestNote note;
  note.ID = 77;
  note.Title = "t";
  note.Count = 3;
  note.Data = "\x01";
  sent.Add(note, true);
  note.ID = 0;
  sent.Add(note, false);
  sent.Update(note, "Count", true);
  sent.Delete(TSQLRestNote::Class(), 9);
  // The wire carries table names, so decoding needs a model to find the record class for each one.
  const TZuSQLModel model("root", {&TSQLRestNote::Class()});
  const TZuRestBatch got = ZuRestWire::BatchFromJson(ZuRestWire::BatchToJson(sent), model);
  ASSERT_EQ(got.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& a = sent.Entries()[size_t(i)];
    const auto& b = got.Entries()[size_t(i)];
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.Class, b.Class);
    EXPECT_EQ(a.SendId, b.SendId);
    // An add without SendId leaves the id to the receiver, so its ID is not part of what must
    // arrive.
    if (a.SendId || a.Kind != TZuRestBatch::TKind::Add) {
      EXPECT_EQ(a.ID, b.ID);
    }
    EXPECT_EQ(a.DoNotUpdateAutoComputedFields, b.DoNotUpdateAutoComputedFields);
    // Column order may change on the way, because the values travel as a JSON object and
    // QJsonObject keeps its keys sorted: Title, Count, Data can come back as Count, Data, Title.
    // The names are therefore compared sorted, and each value is looked up by its column's name.
    QStringList aColumns = a.Columns, bColumns = b.Columns;
    aColumns.sort();
    bColumns.sort();
    EXPECT_EQ(aColumns, bColumns);
    for (int c = 0; c < a.Columns.size(); ++c)
      EXPECT_EQ(a.Values[size_t(c)], b.Values[size_t(b.Columns.indexOf(a.Columns[c]))]);
  }
}

TEST(RestWire, ABatchNamingWhatTheModelLacksIsRefused) {
  const TZuSQLModel model("root", {&TSQLRestNote::Class()});
  // One unknown thing per case: the operation, the table, and a column of a known table.
  for (const char* json : {R"({"entries":[{"op":"drop","table":"RestNote","id":1}]})",
                           R"({"entries":[{"op":"delete","table":"ForeignNote","id":1}]})",
                           R"({"entries":[{"op":"add","table":"RestNote","values":{"Nope":1}}]})"}) {
    SCOPED_TRACE(json);
    EXPECT_THROW(ZuRestWire::BatchFromJson(QJsonDocument::fromJson(json).object(), model), EBaseMormotException);
  }
}

TEST(RestWire, OnlyConditionsWithBoundValuesPass) {
  // A condition may use the record's own columns, quoted or not, comparison and logical operators,
  // and a ? for each value. A literal is refused even when harmless, as in "Count = 1", since
  // values must travel as parameters. Function calls, a second statement, comments and columns the
  // class lacks are refused too, while an empty condition passes and means no filter.
  const struct {
    const char* Where;
    bool Ok;
  } cases[] = {{"", true},
               {"Title = ?", true},
               {"ID>=? AND (Count<>? OR \"Title\" LIKE ?)", true},
               {"Count IN (?,?) AND Title IS NOT NULL", true},
               {"Count BETWEEN ? AND ?", true},
               {"Title = 'x'", false},
               {"Count = 1", false},
               {"Title = ?; DELETE FROM RestNote", false},
               {"Title = ? -- comment", false},
               {"Other = ?", false},
               {"\"Other\" = ?", false},
               {"lower(Title) = ?", false},
               {"Title = ? /* */", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    EXPECT_EQ(ZuRestWire::IsBoundCondition(QString::fromUtf8(c.Where), TSQLRestNote::Class()), c.Ok);
  }
}

TEST(RestWire, TheLoginProofDependsOnEveryPart) {
  const QByteArray proof = ZuRestWire::LoginProof("hash", "sn", "cn", "alice");
  // A SHA-256 result has 32 bytes, which makes 64 hex digits.
  EXPECT_EQ(proof.size(), 64);
  EXPECT_FALSE(proof.contains("hash"));
  // Equal input must give an equal proof, or the server could not recompute and compare it. Each
  // line after this changes the case of one letter in one part.
  EXPECT_EQ(proof, ZuRestWire::LoginProof("hash", "sn", "cn", "alice"));
  EXPECT_NE(proof, ZuRestWire::LoginProof("hasH", "sn", "cn", "alice"));
  EXPECT_NE(proof, ZuRestWire::LoginProof("hash", "sN", "cn", "alice"));
  EXPECT_NE(proof, ZuRestWire::LoginProof("hash", "sn", "cN", "alice"));
  EXPECT_NE(proof, ZuRestWire::LoginProof("hash", "sn", "cn", "alicE"));
  // As the format document has it: HMAC-SHA256 keyed by the hash over
  // "sn.cn.alice" (computed apart with Python's hmac module).
  EXPECT_EQ(proof, "0a06cdce1d78c5a8696b40a61c32a5fbca86460ac67ff8271880c6d8889d7c79");
  // A repeated nonce would let an earlier proof fit again.
  EXPECT_NE(ZuRestWire::NewNonce(), ZuRestWire::NewNonce());
  EXPECT_EQ(ZuRestWire::NewNonce().size(), 64);
}

}  // namespace
