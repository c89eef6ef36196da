// The wire format between the REST client and a REST server of the
// per-user record layer: JSON over HTTP, as RestWireFormat.md beside this
// file describes it. Both ends use these routines, so the format lives in
// one place.
#pragma once

#include "ZuSQLRestServerDBU.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace ZuRestWire {

// The request header that carries a session, and the word before its token.
inline const QByteArray cSessionHeader = QByteArrayLiteral("Authorization");
inline const QByteArray cSessionScheme = QByteArrayLiteral("QnSession");

// Path segments under a server's root.
inline const QString cAuthPath = QStringLiteral("auth");
inline const QString cBatchPath = QStringLiteral("batch");
inline const QString cSelectPath = QStringLiteral("select");
inline const QString cCountPath = QStringLiteral("count");

// "/<root>/<segment>/<segment>", the root without the slashes around it.
QString PathUnderRoot(const QString& aRoot, const QStringList& aSegments);

// A stored value (null, integer, double, text or blob) as JSON and back;
// a blob travels as {"base64": "..."}.
QJsonValue StoredToJson(const QVariant& aStored);
QVariant StoredFromJson(const QJsonValue& aJson);
QJsonArray ParamsToJson(const TSqlValues& aValues);
TSqlValues ParamsFromJson(const QJsonArray& aJson);

// A query result: {"columns": [...], "rows": [[...], ...]}.
QJsonObject TableToJson(const TZuSQLTable& aTable);
// Raises EBaseMormotException when a row's width differs from the columns.
TZuSQLTable TableFromJson(const QJsonObject& aJson);

// A batch: {"entries": [{"op", "table", "id", "values"}, ...]}.
QJsonObject BatchToJson(const TZuRestBatch& aBatch);
// The entries of a batch that arrived, against the receiver's model; raises
// EBaseMormotException for an unknown operation, table or column.
TZuRestBatch BatchFromJson(const QJsonObject& aJson, const TZuSQLModel& aModel);

// The model's record class of that table (compared without regard to
// case); nullptr for any other table.
const TZuRecordClass* FindTable(const TZuSQLModel& aModel, const QString& aTableName);
const TZuRecordClass* FindTable(const std::vector<const TZuRecordClass*>& aTables, const QString& aTableName);

// True when a condition is made only of the table's columns (and ID),
// comparison operators, AND, OR, NOT, IS, NULL, LIKE, IN, BETWEEN,
// parentheses, commas and '?' placeholders: every value in it is bound.
// An empty condition is accepted.
bool IsBoundCondition(const QString& aWhere, const TZuRecordClass& aClass);

// The answer to a login challenge: HMAC-SHA256 keyed by the hashed
// password over "<server nonce>.<client nonce>.<user name>", as
// lower-case hex. The hashed password itself never travels.
QByteArray LoginProof(const QString& aHashedPassword, const QByteArray& aServerNonce,
                      const QByteArray& aClientNonce, const QString& aUserName);
// 32 random bytes as lower-case hex.
QByteArray NewNonce();

// An error answer: {"errorCode": n, "errorText": "..."}.
QByteArray ErrorBody(int aCode, const QString& aText);

}  // namespace ZuRestWire
