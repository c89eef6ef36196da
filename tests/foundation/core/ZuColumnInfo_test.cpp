/*
 * Checks that column settings read back as usable values, whether they were set directly or loaded
 * from JSON.
 */
#include "ZuColumnInfoU.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

TEST(ZuColumnInfo, ReadingClampsPositionAndSize) {
  // A negative position reads as 0 and a negative size as 10, the same values a fresh column has.
  // Large sizes are not capped: 250 stays 250.
  const struct { int position, size, readPosition, readSize; } cases[] = {
      {-1, -1, 0, 10}, {-1, 3, 0, 10}, {4, 10, 4, 10}, {2, 250, 2, 250},
  };
  for (const auto& c : cases) {
    TZuColumnInfo info;
    info.SetNewPosition(c.position);
    info.SetNewSize(c.size);
    EXPECT_EQ(info.NewPosition(), c.readPosition) << c.position;
    EXPECT_EQ(info.NewSize(), c.readSize) << c.size;
  }
}

TEST(ZuColumnInfo, Json) {
  const TZuColumnInfo defaults = TZuColumnInfo::FromJson({});
  EXPECT_TRUE(defaults.Visible);
  EXPECT_EQ(defaults.NewPosition(), 0);
  EXPECT_EQ(defaults.NewSize(), 10);

  // A value of the wrong type, here the text "wide", falls back to the default size of 10 and
  // leaves the fields beside it as they were read.
  const auto parsed = TZuColumnInfo::FromJson(
      QJsonDocument::fromJson(R"({"Visible":false,"NewPosition":3,"NewSize":"wide"})").object());
  EXPECT_FALSE(parsed.Visible);
  EXPECT_EQ(parsed.NewPosition(), 3);
  EXPECT_EQ(parsed.NewSize(), 10);

  TZuColumnInfo info;
  info.Visible = false;
  info.SetNewPosition(2);
  info.SetNewSize(120);
  const TZuColumnInfo back = TZuColumnInfo::FromJson(info.ToJson());
  EXPECT_EQ(back.ToJson(), info.ToJson());
}

}  // namespace
