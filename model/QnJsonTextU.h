// Metadata kept as JSON object text (documents and projects): parsing it,
// writing it back, and a member's JSON text.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace qn::model {

// The object aText holds. When it holds none: with aCreateIfEmpty aText
// becomes "{}" and an empty object is returned; otherwise nothing.
std::optional<QJsonObject> JsonObjectFromText(QString& aText, bool aCreateIfEmpty);
// The object as compact JSON text.
QString JsonObjectToText(const QJsonObject& aObject);
// A value as JSON text; empty for an undefined value.
QString JsonValueToText(const QJsonValue& aValue);
// The JSON text of the member aName of the object in aText; empty when the
// text holds no object or the object has no such member.
QString JsonMemberText(const QString& aText, const QString& aName);

}  // namespace qn::model
