/*
 * Converts values, query results and batches to JSON and back, tests the text of conditions
 * against a record class, and computes login proofs and nonces. Cells, parameters and column
 * values all pass through the pair StoredToJson and StoredFromJson, so the two must stay mirror
 * images. Column values in a batch are first brought to their stored form by ZuColumnToSql, and
 * the receiving end undoes that with ZuColumnFromSql. Tables and batches that do not fit are
 * rejected by an exception before the caller gets any result.
 */
#include "ZuRestWireU.h"

#include "ZuMormotUtils.h"

#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSet>

namespace ZuRestWire {
namespace {

const QString cBase64 = QStringLiteral("base64");

// The key needs its own test because it is not looked up among the class's columns; RowID counts
// as well, since SQLite treats it as another name for an INTEGER PRIMARY KEY.
bool isIdName(const QString& name) {
  return name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("RowID"), Qt::CaseInsensitive) == 0;
}

QVariant toVariant(const TSqlValue& v) {
  return std::visit(
      [](const auto& x) -> QVariant {
        using X = std::decay_t<decltype(x)>;
        // No value becomes an invalid variant, which StoredToJson writes as null. A blob reference
        // is only a pointer and a size, so its bytes are copied and the variant does not depend on
        // the source buffer.
        if constexpr (std::is_same_v<X, std::monostate>) return QVariant();
        else if constexpr (std::is_same_v<X, TSqlBlobRef>)
          return QVariant(QByteArray(static_cast<const char*>(x.Data), qsizetype(x.Size)));
        else return QVariant::fromValue(x);
      },
      v.Value());
}

QString opName(TZuRestBatch::TKind kind) {
  switch (kind) {
    case TZuRestBatch::TKind::Add: return QStringLiteral("add");
    case TZuRestBatch::TKind::Update: return QStringLiteral("update");
    default: return QStringLiteral("delete");
  }
}

[[noreturn]] void refuse(const QString& what) { throw EBaseMormotException(what); }

}  // namespace

QString PathUnderRoot(const QString& aRoot, const QStringList& aSegments) {
  QString root = aRoot;
  while (root.startsWith(QLatin1Char('/'))) root.remove(0, 1);
  while (root.endsWith(QLatin1Char('/'))) root.chop(1);
  // A root of "/app/" with the segments "batch" and "x" gives "/app/batch/x". Segments are joined
  // as they are, without any encoding.
  QString path = QLatin1Char('/') + root;
  for (const QString& s : aSegments) path += QLatin1Char('/') + s;
  return path;
}

// Integers and booleans go out as 64-bit integers (true becomes 1), not as doubles, which would
// round large ids. A blob is wrapped in an object so that the reader can tell it from text; types
// not listed travel as their text.
QJsonValue StoredToJson(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: return QJsonValue(QJsonValue::Null);
    case QMetaType::QByteArray: return QJsonObject{{cBase64, QString::fromLatin1(v.toByteArray().toBase64())}};
    case QMetaType::Double:
    case QMetaType::Float: return QJsonValue(v.toDouble());
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QJsonValue(v.toLongLong());
    default: return QJsonValue(v.toString());
  }
}

// Every object is read as a blob, and one without the "base64" key gives empty bytes. Null, arrays
// and missing values give an invalid variant, that is, NULL.
QVariant StoredFromJson(const QJsonValue& j) {
  switch (j.type()) {
    case QJsonValue::Bool: return QVariant(qint64(j.toBool() ? 1 : 0));
    case QJsonValue::Double: {
      // Integers come back as integers, exactly, even beyond 2^53.
      const QVariant v = j.toVariant();
      if (v.typeId() == QMetaType::LongLong) return v;
      return QVariant(j.toDouble());
    }
    case QJsonValue::String: return QVariant(j.toString());
    case QJsonValue::Object: return QVariant(QByteArray::fromBase64(j.toObject().value(cBase64).toString().toLatin1()));
    default: return QVariant();
  }
}

QJsonArray ParamsToJson(const TSqlValues& aValues) {
  QJsonArray a;
  for (const auto& v : aValues) a.append(StoredToJson(toVariant(v)));
  return a;
}

TSqlValues ParamsFromJson(const QJsonArray& aJson) {
  TSqlValues values;
  for (const auto& j : aJson) values.push_back(TSqlValue::FromVariant(StoredFromJson(j)));
  return values;
}

QJsonObject TableToJson(const TZuSQLTable& aTable) {
  QJsonArray rows;
  for (const auto& row : aTable.Rows) {
    QJsonArray r;
    for (const auto& v : row) r.append(StoredToJson(v));
    rows.append(r);
  }
  return QJsonObject{{QStringLiteral("columns"), QJsonArray::fromStringList(aTable.Columns)},
                     {QStringLiteral("rows"), rows}};
}

TZuSQLTable TableFromJson(const QJsonObject& aJson) {
  TZuSQLTable t;
  for (const auto& c : aJson.value(QStringLiteral("columns")).toArray()) t.Columns << c.toString();
  for (const auto& r : aJson.value(QStringLiteral("rows")).toArray()) {
    const QJsonArray cells = r.toArray();
    // Cells are matched to columns by position alone, so a ragged row must not get through: three
    // cells under two columns raise "A result row has 3 values for 2 columns". Missing "columns"
    // and "rows" together simply give an empty table.
    if (cells.size() != t.Columns.size()) refuse(QStringLiteral("A result row has %1 values for %2 columns").arg(cells.size()).arg(t.Columns.size()));
    std::vector<QVariant> row;
    for (const auto& c : cells) row.push_back(StoredFromJson(c));
    t.Rows.push_back(std::move(row));
  }
  return t;
}

QJsonObject BatchToJson(const TZuRestBatch& aBatch) {
  QJsonArray entries;
  for (const auto& e : aBatch.Entries()) {
    QJsonObject o{{QStringLiteral("op"), opName(e.Kind)}, {QStringLiteral("table"), e.Class->TableName}};
    // The id is left out only for an add whose key the receiver is to choose; BatchFromJson takes
    // the mere presence of "id" in an add as SendId.
    if (e.Kind != TZuRestBatch::TKind::Add || e.SendId) o.insert(QStringLiteral("id"), QJsonValue(e.ID));
    if (e.Kind != TZuRestBatch::TKind::Delete) {
      QJsonObject values;
      for (int i = 0; i < e.Columns.size(); ++i) {
        const TZuColumn* c = e.Class->FindColumn(e.Columns[i]);
        // Names in the entry must exist in its class, as the found column is used without a null
        // test.
        values.insert(e.Columns[i], StoredToJson(toVariant(ZuColumnToSql(c->Kind, e.Values[size_t(i)]))));
      }
      o.insert(QStringLiteral("values"), values);
    }
    // Written only when set; the reader takes a missing flag as false.
    if (e.DoNotUpdateAutoComputedFields) o.insert(QStringLiteral("keepComputed"), true);
    entries.append(o);
  }
  return QJsonObject{{QStringLiteral("entries"), entries}};
}

TZuRestBatch BatchFromJson(const QJsonObject& aJson, const TZuSQLModel& aModel) {
  TZuRestBatch batch;
  for (const auto& item : aJson.value(QStringLiteral("entries")).toArray()) {
    const QJsonObject o = item.toObject();
    TZuRestBatch::TEntry e;
    const QString op = o.value(QStringLiteral("op")).toString();
    if (op == QLatin1String("add")) e.Kind = TZuRestBatch::TKind::Add;
    else if (op == QLatin1String("update")) e.Kind = TZuRestBatch::TKind::Update;
    else if (op == QLatin1String("delete")) e.Kind = TZuRestBatch::TKind::Delete;
    else refuse(QStringLiteral("Unknown batch operation \"%1\"").arg(op));
    const QString table = o.value(QStringLiteral("table")).toString();
    e.Class = FindTable(aModel, table);
    if (!e.Class) refuse(QStringLiteral("Unknown table \"%1\"").arg(table));
    e.SendId = e.Kind == TZuRestBatch::TKind::Add && o.contains(QStringLiteral("id"));
    // Reading through StoredFromJson keeps large ids exact: 9007199254740993 would turn into
    // 9007199254740992 as a double. A missing id ends up as 0.
    e.ID = StoredFromJson(o.value(QStringLiteral("id"))).toLongLong();
    const QJsonObject values = o.value(QStringLiteral("values")).toObject();
    // A JSON object hands out its keys in sorted order, so the columns may arrive in another order
    // than they were sent. Name and value are appended together, which keeps each pair intact.
    for (auto it = values.begin(); it != values.end(); ++it) {
      const TZuColumn* c = e.Class->FindColumn(it.key());
      if (!c) refuse(QStringLiteral("%1 has no field \"%2\"").arg(e.Class->TableName, it.key()));
      // The class's own spelling of the name is stored, not the one that came over the wire.
      e.Columns << c->Name;
      e.Values.push_back(ZuColumnFromSql(c->Kind, StoredFromJson(it.value())));
    }
    e.DoNotUpdateAutoComputedFields = o.value(QStringLiteral("keepComputed")).toBool();
    batch.Append(std::move(e));
  }
  return batch;
}

const TZuRecordClass* FindTable(const std::vector<const TZuRecordClass*>& aTables, const QString& aTableName) {
  for (const TZuRecordClass* c : aTables)
    if (c->TableName.compare(aTableName, Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

const TZuRecordClass* FindTable(const TZuSQLModel& aModel, const QString& aTableName) {
  return FindTable(aModel.Tables(), aTableName);
}

// Walks the text token by token and gives up at the first one outside the vocabulary; grammar is
// not checked. For a class with the column OptionId, "OptionId = ? and ID > ?" passes, while
// "OptionId = 'x'" stops at the apostrophe and "ID = 5" at the digit, since literals have no token
// here.
bool IsBoundCondition(const QString& aWhere, const TZuRecordClass& aClass) {
  static const QSet<QString> keywords{QStringLiteral("AND"),  QStringLiteral("OR"),   QStringLiteral("NOT"),
                                      QStringLiteral("IS"),   QStringLiteral("NULL"), QStringLiteral("LIKE"),
                                      QStringLiteral("IN"),   QStringLiteral("BETWEEN")};
  // The first match wins, so the two-character operators stand before "<", ">" and "=" and are
  // consumed whole. "!=" needs its entry in any case, because a lone "!" is refused.
  static const QStringList operators{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                     QStringLiteral(">="), QStringLiteral("=="), QStringLiteral("="),
                                     QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("("),
                                     QStringLiteral(")"),  QStringLiteral(","),  QStringLiteral("?")};
  auto isName = [&](const QString& name) { return isIdName(name) || aClass.FindColumn(name) != nullptr; };
  const QString& s = aWhere;
  qsizetype i = 0;
  while (i < s.size()) {
    const QChar ch = s[i];
    if (ch.isSpace()) {
      ++i;
      continue;
    }
    if (ch.isLetter() || ch == QLatin1Char('_')) {
      qsizetype j = i;
      while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_'))) ++j;
      // Digits may follow but not begin a word. Keywords are compared in upper case, so "and" is
      // as good as "AND".
      const QString word = s.mid(i, j - i);
      if (!keywords.contains(word.toUpper()) && !isName(word)) return false;
      i = j;
      continue;
    }
    if (ch == QLatin1Char('"')) {  // a quoted column name
      const qsizetype close = s.indexOf(QLatin1Char('"'), i + 1);
      if (close < 0 || !isName(s.mid(i + 1, close - i - 1))) return false;
      i = close + 1;
      continue;
    }
    bool matched = false;
    for (const QString& op : operators) {
      if (QStringView(s).mid(i).startsWith(op)) {
        i += op.size();
        matched = true;
        break;
      }
    }
    if (!matched) return false;  // a literal, a comment, a second statement...
  }
  return true;
}

QByteArray LoginProof(const QString& aHashedPassword, const QByteArray& aServerNonce, const QByteArray& aClientNonce,
                      const QString& aUserName) {
  // Both ends must build this message byte for byte alike. Nonces from NewNonce are hex and hold
  // no dot, so the first two dots separate the parts even when the user name contains dots.
  const QByteArray message = aServerNonce + '.' + aClientNonce + '.' + aUserName.toUtf8();
  // The key is the UTF-8 text of the hashed password, not bytes decoded from it. The result has 64
  // characters.
  return QMessageAuthenticationCode::hash(message, aHashedPassword.toUtf8(), QCryptographicHash::Sha256).toHex();
}

QByteArray NewNonce() {
  // The buffer may start uninitialized because generate() fills it from end to end. The system
  // generator draws on the operating system's randomness, not on a seed that could repeat; the hex
  // form has 64 characters.
  QByteArray bytes(32, Qt::Uninitialized);
  QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
  return bytes.toHex();
}

QByteArray ErrorBody(int aCode, const QString& aText) {
  return QJsonDocument(QJsonObject{{QStringLiteral("errorCode"), aCode}, {QStringLiteral("errorText"), aText}})
      .toJson(QJsonDocument::Compact);
}

}  // namespace ZuRestWire
