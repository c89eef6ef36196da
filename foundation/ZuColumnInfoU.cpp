/*
 * Writes a column's layout to JSON and reads it back.
 */
#include "ZuColumnInfoU.h"

// An unset position or size is written as 0 or 10, so it comes back as set.
QJsonObject TZuColumnInfo::ToJson() const {
  return QJsonObject{{QStringLiteral("Visible"), Visible},
                     {QStringLiteral("NewPosition"), NewPosition()},
                     {QStringLiteral("NewSize"), NewSize()}};
}

TZuColumnInfo TZuColumnInfo::FromJson(const QJsonObject& aJson) {
  TZuColumnInfo info;
  const QJsonValue visible = aJson.value(QStringLiteral("Visible"));
  if (visible.isBool()) info.Visible = visible.toBool();
  const QJsonValue position = aJson.value(QStringLiteral("NewPosition"));
  // A number with a fraction makes toInt return -1, which means unset.
  if (position.isDouble()) info.FNewPosition = position.toInt(-1);
  const QJsonValue size = aJson.value(QStringLiteral("NewSize"));
  if (size.isDouble()) info.FNewSize = size.toInt(-1);
  return info;
}
