// A list column's layout to restore (shown, position, width), kept as JSON.
#pragma once

#include <QJsonObject>

#include <algorithm>

class TZuColumnInfo {
public:
  bool Visible = true;

  // Read as at least 0 (an unset position is -1).
  int NewPosition() const { return std::max(0, FNewPosition); }
  void SetNewPosition(int v) { FNewPosition = v; }
  // Read as at least 10 pixels (an unset size is -1).
  int NewSize() const { return std::max(10, FNewSize); }
  void SetNewSize(int v) { FNewSize = v; }

  // {"Visible":..,"NewPosition":..,"NewSize":..} with the values as read.
  QJsonObject ToJson() const;
  // Missing or mistyped members keep their defaults.
  static TZuColumnInfo FromJson(const QJsonObject& aJson);

private:
  int FNewPosition = -1;
  int FNewSize = -1;
};
