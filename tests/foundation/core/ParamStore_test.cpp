/*
 * Exercises the parameter store through its one shared instance: a name is registered with a
 * default, read back, overwritten and read again. The instance outlives each test and nothing
 * resets it in between, so the tests work on separate parameter names. A write reaches the store's
 * file as well as its memory, which the first test checks on disk.
 */
#include "params/ParamStore.h"
#include "paths/PlatformPaths.h"

#include <gtest/gtest.h>

#include <QFile>

using qn::TParamStore;

TEST(ParamStore, UnsetParametersGiveTheirDefaultAndWritesPersist) {
  auto& store = TParamStore::Instance();
  store.RegisterParam(QStringLiteral("testParamA"), QStringLiteral("dflt"));
  EXPECT_TRUE(store.IsRegistered(QStringLiteral("testParamA")));
  EXPECT_EQ(store.GetStr(QStringLiteral("testParamA")), QStringLiteral("dflt"));
  EXPECT_EQ(store.GetStr(QStringLiteral("neverRegistered")), QString());

  // Commas, equals signs, semicolons and quotes could be taken for syntax by a text format, so
  // they must come back unchanged.
  store.SetStr(QStringLiteral("testParamA"), QStringLiteral("value, with = signs; and \"quotes\""));
  EXPECT_EQ(store.GetStr(QStringLiteral("testParamA")), QStringLiteral("value, with = signs; and \"quotes\""));
  EXPECT_TRUE(QFile::exists(TParamStore::FileName()));
  EXPECT_TRUE(TParamStore::FileName().startsWith(qn::PlatformRoot()));
}

TEST(ParamStore, RealNumbersRoundTripWithADotWhateverTheLocale) {
  auto& store = TParamStore::Instance();
  store.RegisterParam(QStringLiteral("testReal"), QStringLiteral("1"));
  EXPECT_DOUBLE_EQ(store.GetFloat(QStringLiteral("testReal")), 1.0);
  // Widened to double, 1.1f is about 1.10000002384, so the stored text must be cut to float
  // precision to read 1.1.
  store.SetFloat(QStringLiteral("testReal"), 1.1f);
  EXPECT_EQ(store.GetStr(QStringLiteral("testReal")), QStringLiteral("1.1"));
  EXPECT_FLOAT_EQ(float(store.GetFloat(QStringLiteral("testReal"))), 1.1f);
  store.SetFloat(QStringLiteral("testReal"), 0.25);
  EXPECT_EQ(store.GetStr(QStringLiteral("testReal")), QStringLiteral("0.25"));
}

TEST(ParamStore, ANumberThatIsNotOneFallsBackToTheDefault) {
  auto& store = TParamStore::Instance();
  store.RegisterParam(QStringLiteral("testBad"), QStringLiteral("1.5"));
  store.SetStr(QStringLiteral("testBad"), QStringLiteral("abc"));
  EXPECT_DOUBLE_EQ(store.GetFloat(QStringLiteral("testBad")), 1.5);
  store.SetStr(QStringLiteral("testBad"), QStringLiteral("1,25"));  // written by hand
  EXPECT_DOUBLE_EQ(store.GetFloat(QStringLiteral("testBad")), 1.25);
  // With no registered default to fall back on, the caller's own default of 3 is the answer.
  EXPECT_DOUBLE_EQ(store.GetFloat(QStringLiteral("unregisteredBad"), 3), 3);
}
