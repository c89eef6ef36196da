/*
 * Converts between JSON text and Qt's JSON values, always writing the compact form; a member is
 * read by parsing the whole text and writing that one value back.
 */
#include "QnJsonTextU.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace qn::model {

std::optional<QJsonObject> JsonObjectFromText(QString& aText, bool aCreateIfEmpty) {
  const QJsonDocument doc = QJsonDocument::fromJson(aText.toUtf8());
  if (doc.isObject()) return doc.object();
  if (!aCreateIfEmpty) return std::nullopt;
  QJsonObject empty;
  // Whatever aText held is lost here, be it malformed JSON or a valid array.
  aText = JsonObjectToText(empty);
  return empty;
}

QString JsonObjectToText(const QJsonObject& aObject) {
  return QString::fromUtf8(QJsonDocument(aObject).toJson(QJsonDocument::Compact));
}

QString JsonValueToText(const QJsonValue& aValue) {
  if (aValue.isUndefined()) return {};
  if (aValue.isObject()) return JsonObjectToText(aValue.toObject());
  if (aValue.isArray()) return QString::fromUtf8(QJsonDocument(aValue.toArray()).toJson(QJsonDocument::Compact));
  // A scalar: written inside an array, then the brackets taken off.
  const QString wrapped =
      QString::fromUtf8(QJsonDocument(QJsonArray{aValue}).toJson(QJsonDocument::Compact));
  // Compact output has no padding: 5 is written as [5] and yields 5, while a string keeps its
  // quotes.
  return wrapped.mid(1, wrapped.size() - 2);
}

QString JsonMemberText(const QString& aText, const QString& aName) {
  // A copy, because the parser takes a modifiable reference.
  QString text = aText;
  const std::optional<QJsonObject> obj = JsonObjectFromText(text, false);
  return obj ? JsonValueToText(obj->value(aName)) : QString();
}

}  // namespace qn::model
