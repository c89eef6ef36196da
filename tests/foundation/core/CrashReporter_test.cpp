#include "crash/CrashReporter.h"
#include "SysUtilsU.h"

#include <gtest/gtest.h>

namespace {

TEST(CrashReporter, GuardedRunsHandTheExceptionToTheHandler) {
  std::vector<qn::TCrashReport> seen;
  auto prev = qn::SetCrashHandler([&](const qn::TCrashReport& r) { seen.push_back(r); });
  EXPECT_TRUE(qn::RunGuarded([] {}, "ok"));
  EXPECT_FALSE(qn::RunGuarded([] { throw EConvertError("bad number"); }, "timer"));
  EXPECT_FALSE(qn::RunGuarded([] { throw std::runtime_error("std"); }, "slot"));
  EXPECT_FALSE(qn::RunGuarded([] { throw 42; }, "thread"));
  qn::SetCrashHandler(prev);

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].ExceptionClass, "EConvertError");
  EXPECT_EQ(seen[0].Message, "bad number");
  EXPECT_EQ(seen[0].Where, "timer");
  EXPECT_FALSE(seen[0].CallStack.isEmpty());
  EXPECT_EQ(seen[1].ExceptionClass, "std::exception");
  EXPECT_EQ(seen[2].ExceptionClass, "unknown");
}

TEST(CrashReporter, AThrowingHandlerIsContained) {
  auto prev = qn::SetCrashHandler([](const qn::TCrashReport&) { throw std::runtime_error("handler"); });
  EXPECT_FALSE(qn::RunGuarded([] { throw EAbort("x"); }, "here"));
  qn::SetCrashHandler(prev);
}

}  // namespace
