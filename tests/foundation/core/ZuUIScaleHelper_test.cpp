/*
 * Checks how font and control sizes follow a scale factor kept as text in the parameter store, and
 * that the application context owns the helper doing this. The store is one shared instance, so
 * tests write the factor they need before they build a helper. A factor set on the helper itself
 * stays out of the store.
 */
#include "BaseAppContextU.h"
#include "ZuUIScaleHelperU.h"
#include "params/ParamStore.h"

#include <gtest/gtest.h>

namespace {

void StoreScale(const QString& text) {
  qn::TParamStore::Instance().SetStr(confCustomUiScale, text);
}

}  // namespace

TEST(ZuUIScaleHelper, RoundsHalvesToEven) {
  // An exact half goes to the even neighbour, so 13.5 gives 14 but 16.5 gives 16; 2.4999 and
  // 2.5001 show that other values go to the nearest number.
  const std::vector<std::pair<double, int>> cases = {
      {13.5, 14}, {16.5, 16}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.5, 0}, {-1.5, -2}};
  for (auto [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

TEST(ZuUIScaleHelper, ScalesFontSizesByTheStoredFactor) {
  struct TCase {
    const char* Stored;
    int Size;
    int Expected;
  };
  // With 1.5, size 9 becomes 13.5 and rounds to 14, while 11 becomes 16.5 and rounds to 16. A
  // stored 0 leaves sizes unscaled.
  const std::vector<TCase> cases = {
      {"1", 9, 9}, {"0", 9, 9}, {"1.5", 9, 14}, {"1.5", 11, 16}, {"2", 9, 18}, {"0.8", 10, 8},
      {"abc", 9, 9},   // not a number: unscaled
      {"5", 9, 18},    // beyond the dialog's range: 2.0
      {"0.1", 10, 8},  // below it: 0.8
  };
  for (const auto& c : cases) {
    StoreScale(QString::fromLatin1(c.Stored));
    TZuUIScaleHelper helper(9, 13);
    EXPECT_EQ(helper.ScaleFontSize(c.Size), c.Expected) << c.Stored << " x " << c.Size;
  }
  StoreScale(QStringLiteral("1.5"));
  TZuUIScaleHelper helper(9, 13);
  EXPECT_EQ(helper.DesignTimeFontSizePt(), 9);
  EXPECT_EQ(helper.ScaledFontSizeInPoint(), 14);
  EXPECT_EQ(helper.ScaledHtmlFontSizePt(), 13);  // kept unscaled
  // Puts the shared store back for tests that run later in the same process.
  StoreScale(QStringLiteral("1"));
}

TEST(ZuUIScaleHelper, ControlSizesHonourTheMinimum) {
  StoreScale(QStringLiteral("1"));
  TZuUIScaleHelper helper(9, 13);
  // 10 x 1 is below the minimum of 12, so 12 wins; with factor 2 the 20 is above it and stays.
  EXPECT_EQ(helper.ScaleControlSize(10, 12), 12);
  EXPECT_EQ(helper.ScaleControlSize(10, 0), 10);
  helper.SetUserCustomScale(2);
  EXPECT_EQ(helper.ScaleControlSize(10, 12), 20);
  EXPECT_EQ(helper.ScaledFontSizeInPoint(), 18);
  // Setting the factor does not write the store.
  EXPECT_EQ(qn::TParamStore::Instance().GetStr(confCustomUiScale), QStringLiteral("1"));
}

TEST(ZuUIScaleHelper, BothParametersAreRegisteredWithDefaultOne) {
  auto& store = qn::TParamStore::Instance();
  EXPECT_TRUE(store.IsRegistered(confUIFontScale));
  EXPECT_TRUE(store.IsRegistered(confCustomUiScale));
  EXPECT_EQ(store.GetStr(confUIFontScale), QStringLiteral("1"));
}

namespace {

class TTestContext : public TBaseAppContext {
public:
  explicit TTestContext(bool withBus) : TBaseAppContext(QStringLiteral("Test"), 9) {
    if (withBus) SetEventBus(std::make_unique<TZuEventBus>());
  }
  using TBaseAppContext::SetAppDataDb;
};

}  // namespace

TEST(BaseAppContext, OwnsTheScaleHelperAndWhatTheSubclassSets) {
  {
    TTestContext bare(false);
    EXPECT_NE(bare.UIScaleHelper(), nullptr);
    EXPECT_EQ(bare.UIScaleHelper()->DesignTimeFontSizePt(), 9);
    EXPECT_EQ(bare.UIScaleHelper()->ScaledHtmlFontSizePt(), 13);
    EXPECT_EQ(bare.EventBus(), nullptr);
    EXPECT_EQ(bare.AppDataDb(), nullptr);
    EXPECT_EQ(bare.AppName(), QStringLiteral("Test"));
  }  // frees only the helper

  // Declared outside the block because the deleter writes to it while the context is being
  // destroyed.
  std::vector<QString> order;
  {
    TTestContext full(true);
    EXPECT_EQ(full.OldEventBus(), full.EventBus());
    // The database is shut down and freed by its deleter, before the bus.
    auto* fake = reinterpret_cast<TBaseAppDataDb*>(new int(1));
    // The pointer is only compared and handed on, never used as a database; the deleter casts it
    // back to int so that delete matches new.
    full.SetAppDataDb(std::shared_ptr<TBaseAppDataDb>(fake, [&](TBaseAppDataDb* p) {
      order.push_back(QStringLiteral("db"));
      delete reinterpret_cast<int*>(p);
    }));
    EXPECT_EQ(full.AppDataDb(), fake);
  }
  // A single entry shows that the deleter ran exactly once.
  EXPECT_EQ(order, std::vector<QString>({QStringLiteral("db")}));
}
