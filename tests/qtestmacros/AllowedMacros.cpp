// The refused probe's test written as this project's tests are: it builds
// (see CMakeLists.txt).
#include <QTest>

#include <gtest/gtest.h>

TEST(QtTestMacrosProbe, UsesGoogleTestMacros) {
  int calls = 0;
  ASSERT_FALSE(qntest::WaitUntil([&] { return calls == 1; }, 0));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(calls == 0);
}
