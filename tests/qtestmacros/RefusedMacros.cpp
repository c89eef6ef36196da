// Uses one QtTest macro of each family inside a GoogleTest body; the build
// must refuse every one (see CMakeLists.txt).
#include <QTest>

#include <gtest/gtest.h>

TEST(QtTestMacrosProbe, UsesQtTestMacros) {
  int calls = 0;
  QTRY_VERIFY(calls == 1);
  QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 100);
  QCOMPARE(calls, 1);
  QVERIFY(calls == 1);
  QFAIL("never reached");
}
