/*
 * Checks the general helpers: unique ids, retrying, cloning, the shared guard, and small number,
 * point, thread and time routines. Where time matters, a fake clock is installed for the life of a
 * scope, which fixes the time part of ids and records sleeps for comparison. Local-time tests also
 * set the process time zone through a guard, which has to exist before the first conversion. The
 * retry tests count their runs in a lambda, and that count decides how each run fails.
 */
#include "ZuGC.h"
#include "ZuObjectU.h"
#include "ZuUtils.h"
#include "clock/Clock.h"

#include <gtest/gtest.h>

#include <QSet>

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Central European time with daylight saving, as a POSIX rule (no time-zone
// database needed), for the life of the guard.
class TScopedTimeZone {
public:
  // The old value is saved by the initializer before the body overwrites it. POSIX offsets count
  // westward, so CET-1 is one hour ahead of UTC; summer time runs from the last Sunday of March to
  // the last Sunday of October.
  TScopedTimeZone() : FSaved(qgetenv("TZ")) { qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3"); }
  ~TScopedTimeZone() {
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed again.
    if (FSaved.isNull()) qunsetenv("TZ");
    else qputenv("TZ", FSaved);
  }

private:
  QByteArray FSaved;
};

// ---------------------------------------------------------------- ids

TEST(TUIDUtils, IdsAreUniqueAcrossThreadsEvenWithinOneMillisecond) {
  // A frozen clock puts every id into the same millisecond, so only the
  // 22 random bits differ and repeats of the random part are certain.
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  constexpr int kThreads = 8;
  // 8 x 20000 ids are 160000 draws from 4194304 values, so about 3000 repeats would be expected if
  // duplicates were not caught.
  constexpr int kPerThread = 20000;
  // Sized before the threads start, so each thread fills its own inner vector and no lock is
  // needed.
  std::vector<std::vector<qint64>> ids(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&ids, t] {
      ids[t].reserve(kPerThread);
      for (int i = 0; i < kPerThread; ++i) ids[t].push_back(TUIDUtils::Generate64BitUUIDAndCheckDuplicate(2000));
    });
  for (auto& th : threads) th.join();
  QSet<qint64> all;
  for (const auto& v : ids)
    for (qint64 id : v) all.insert(id);
  // The set drops repeats, so its size matches only if all ids differ.
  EXPECT_EQ(all.size(), kThreads * kPerThread);
  // Not an exact count, because other tests in the process may have drawn ids too.
  EXPECT_GE(TUIDUtils::IssuedCount(), kThreads * kPerThread);
}

TEST(TUIDUtils, TimePartIsMillisecondsSinceTheBaseYearInUtc) {
  const QDateTime now(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC);
  auto clock = std::make_shared<qn::TFakeClock>(now);
  qn::TScopedClock scoped(clock);
  const qint64 expected = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).msecsTo(now);
  const qint64 id = TUIDUtils::Generate64BitUUIDAndCheckDuplicate(2000);
  // The time part sits above the low 22 bits, which hold the random part.
  EXPECT_EQ(id >> 22, expected);
  EXPECT_LT(id & 0x3FFFFF, 0x3FFFFF);
  // The same instant given as a local time gives the same time part.
  clock->SetNow(now.toLocalTime());
  EXPECT_EQ(TUIDUtils::Generate64BitUUIDAndCheckDuplicate(2000) >> 22, expected);
  clock->Advance(1);
  EXPECT_EQ(TUIDUtils::Generate64BitUUIDAndCheckDuplicate(2000) >> 22, expected + 1);
}

TEST(TUIDUtils, TheHourRepeatedAtTheEndOfSummerTimeGivesNewTimeParts) {
  TScopedTimeZone zone;
  // 00:30 and 01:30 UTC on 26 October 2025 are both 02:30 on the local clock.
  const QDateTime first(QDate(2025, 10, 26), QTime(0, 30), Qt::UTC);
  const QDateTime second = first.addSecs(3600);
  // Makes sure the zone rule took effect: without two equal local times the test would show
  // nothing.
  ASSERT_EQ(first.toLocalTime().time(), second.toLocalTime().time());
  auto clock = std::make_shared<qn::TFakeClock>(first.toLocalTime());
  qn::TScopedClock scoped(clock);
  const qint64 a = TUIDUtils::Generate64BitUUIDAndCheckDuplicate(2000) >> 22;
  clock->SetNow(second.toLocalTime());
  const qint64 b = TUIDUtils::Generate64BitUUIDAndCheckDuplicate(2000) >> 22;
  // One hour in milliseconds, although both local clock readings are the same.
  EXPECT_EQ(b - a, 3600 * 1000);
}

// ---------------------------------------------------------------- retry

struct TRetryCase {
  const char* name;
  std::vector<const char*> failures;  // messages of the failing runs, in order; then success
  int total;
  bool expectThrow;
  const char* expectedMessage;
  int expectedRuns;
};

TEST(TZuRetryExec, HistoryOfFailures) {
  // The expected texts follow one rule: a failure before the last adds its run number, class and
  // message, unless it repeats the message just before it, and the last message closes the text
  // bare. So a, a, b, b, c gives entries for runs 1 and 3, then c. In a, b, a, b the second a is
  // kept, since only the neighbour is compared.
  const std::vector<TRetryCase> cases = {
      {"one try, fails", {"boom"}, 1, true, "boom", 1},
      {"succeeds at once", {}, 3, false, "", 1},
      {"succeeds on the third try", {"a", "a"}, 3, false, "", 3},
      {"same message every time", {"x", "x", "x"}, 3, true, "1: EInOutError: x; x", 3},
      {"alternating messages", {"a", "b", "a", "b"}, 4, true,
       "1: EInOutError: a; 2: EInOutError: b; 3: EInOutError: a; b", 4},
      {"repeat then change", {"a", "a", "b", "b", "c"}, 5, true, "1: EInOutError: a; 3: EInOutError: b; c", 5},
      {"more failures than tries", {"a", "b", "c", "d"}, 2, true, "1: EInOutError: a; b", 2},
      {"zero tries still runs once", {"a"}, 0, true, "a", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto clock = std::make_shared<qn::TFakeClock>();
    qn::TScopedClock scoped(clock);
    int runs = 0;
    auto proc = [&] {
      ++runs;
      // runs is already raised, so run 1 takes entry 0; once the list is used up, the run
      // succeeds.
      if (runs <= int(c.failures.size())) throw EInOutError(QString::fromUtf8(c.failures[runs - 1]));
    };
    try {
      TZuRetryExec::RetryExec(proc, nullptr, c.total, 500, QStringLiteral("; "));
      EXPECT_FALSE(c.expectThrow);
    } catch (const EInOutError& e) {
      EXPECT_TRUE(c.expectThrow);
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.expectedMessage));
    }
    EXPECT_EQ(runs, c.expectedRuns);
    // Sleeps lie between runs, with none after the last: three runs give two sleeps of 500.
    EXPECT_EQ(clock->Sleeps(), std::vector<qint64>(size_t(runs - 1), 500));
  }
}

TEST(TZuRetryExec, ForeignExceptionsPropagateAtOnce) {
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  int runs = 0;
  // A std::runtime_error is not one of the library's own exceptions, so it is neither retried nor
  // rewritten.
  EXPECT_THROW(TZuRetryExec::RetryExec([&] { ++runs; throw std::runtime_error("x"); }, nullptr, 5, 100, "; "),
               std::runtime_error);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(clock->Sleeps().empty());
}

TEST(TZuRetryExec, ErrorHandlerDecides) {
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  struct Case {
    const char* name;
    int stopAt;       // failure at which the handler clears go-on
    bool raise;       // what it leaves in raise then
    bool expectThrow;
    const char* expectedMessage;
  } cases[] = {
      {"clears both: returns quietly", 1, false, false, ""},
      {"clears go-on only: raises unchanged", 2, true, true, "fail 2"},
      {"never stops: history as usual", 99, true, true, "1: EAbort: fail 1; 2: EAbort: fail 2; fail 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int runs = 0;
    std::vector<int> seenCounts;
    // Called after each failure with a count from 1 and both flags true. Clearing goOn ends the
    // retries, and raise then decides whether the exception reaches the caller.
    auto handler = [&](const Exception& e, int count, bool& raise, bool& goOn) {
      EXPECT_EQ(e.ClassName(), "EAbort");
      EXPECT_TRUE(raise);
      EXPECT_TRUE(goOn);
      seenCounts.push_back(count);
      if (count == c.stopAt) {
        goOn = false;
        raise = c.raise;
      }
    };
    try {
      // The run number makes each message different, so the history leaves none out.
      TZuRetryExec::RetryExec([&] { ++runs; throw EAbort(QStringLiteral("fail %1").arg(runs)); }, handler, 3, 10,
                              "; ");
      EXPECT_FALSE(c.expectThrow);
    } catch (const EAbort& e) {
      EXPECT_TRUE(c.expectThrow);
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.expectedMessage));
    }
    std::vector<int> expectedCounts;
    for (int i = 1; i <= runs; ++i) expectedCounts.push_back(i);
    EXPECT_EQ(seenCounts, expectedCounts);
    // A stopAt of 99 lies beyond the three tries, so there the limit ends the loop.
    EXPECT_EQ(runs, std::min(c.stopAt, 3));
  }
}

// ---------------------------------------------------------------- cloning

class TPoint3 : public TZuPersistent {
public:
  static const TZuFieldTable& StaticFieldTable() {
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid; the base table is linked as parent.
    static const TZuFieldTable t(QStringLiteral("TPoint3"), &TZuPersistent::StaticFieldTable());
    return t;
  }
  const TZuFieldTable& FieldTable() const override { return StaticFieldTable(); }
  TZuObject* NewInstance() const override { return new TPoint3; }
  // Accepts only a TPoint3; any other source goes to the inherited Assign, which throws for it.
  void Assign(const TZuObject& src) override {
    if (auto* p = dynamic_cast<const TPoint3*>(&src)) {
      X = p->X;
      return;
    }
    TZuPersistent::Assign(src);
  }
  int X = 0;
};

class TOther : public TZuPersistent {
public:
  TZuObject* NewInstance() const override { return new TPoint3; }  // refuses in Assign
};

class TCloneable : public TZuObject, public IZuCloneable {
public:
  TZuObject* Clone() const override { return new TCloneable(*this); }
  int Y = 7;
};

class TPlain : public TZuObject {};

TEST(TZuUtils, TryCloneObject) {
  TPoint3 p;
  p.X = 42;
  TZuObject* copy = nullptr;
  ASSERT_TRUE(TZuUtils::TryCloneObject(&p, copy));
  // The caller owns the clone, so it is put under a smart pointer before the checks.
  std::unique_ptr<TZuObject> own(copy);
  ASSERT_NE(dynamic_cast<TPoint3*>(copy), nullptr);
  EXPECT_EQ(static_cast<TPoint3*>(copy)->X, 42);

  TCloneable c;
  ASSERT_TRUE(TZuUtils::TryCloneObject(&c, copy));
  std::unique_ptr<TZuObject> own2(copy);
  EXPECT_EQ(static_cast<TCloneable*>(copy)->Y, 7);

  TPlain plain;
  // Starts out not null, so the null afterwards shows that a refused clone clears the output.
  copy = &plain;
  EXPECT_FALSE(TZuUtils::TryCloneObject(&plain, copy));
  EXPECT_EQ(copy, nullptr);
  EXPECT_FALSE(TZuUtils::TryCloneObject(nullptr, copy));

  TOther other;
  try {
    TZuUtils::TryCloneObject(&other, copy);
    ADD_FAILURE() << "Assign should refuse";
  } catch (const EConvertError& e) {
    // TOther has no field table of its own and appears in the message as TPersistent.
    EXPECT_EQ(e.Message(), "Cannot assign a TPersistent to a TPoint3");
  }
}

// ---------------------------------------------------------------- guard

struct TCounted {
  explicit TCounted(int* deaths) : Deaths(deaths) {}
  // Writes through the pointer, so the counter has to outlive the last guard.
  ~TCounted() { ++*Deaths; }
  int* Deaths;
};

TEST(GuardObject, FreesWhenTheLastHolderGoes) {
  int deaths = 0;
  {
    auto* obj = new TCounted(&deaths);
    auto guard = GuardObject(obj);
    EXPECT_EQ(guard.Obj(), obj);
    {
      // The copy shares the object, so the end of this block frees nothing while guard still holds
      // it.
      auto copy = guard;
      EXPECT_EQ(copy.Obj(), obj);
    }
    EXPECT_EQ(deaths, 0);
  }
  EXPECT_EQ(deaths, 1);
  auto none = GuardObject<TCounted>(nullptr);
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Obj(), nullptr);
}

// ---------------------------------------------------------------- small routines

TEST(ZuUtils, NumberAndPointRoutines) {
  // Values on both sides of a power of ten, 0 as one digit, and the largest 32-bit number with its
  // ten digits.
  const std::pair<quint32, int> digits[] = {{0, 1}, {9, 1}, {10, 2}, {99999, 5}, {100000, 6}, {4294967295u, 10}};
  for (auto [n, d] : digits) EXPECT_EQ(DecimalDigitCount(n), d) << n;
  // The amount is added in the direction of the sign, so -3 goes to -5; zero counts as positive.
  EXPECT_EQ(AddAwayFromZero(-3, 2), -5);
  EXPECT_EQ(AddAwayFromZero(3, 2), 5);
  EXPECT_EQ(AddAwayFromZero(0, 2), 2);
  int v = -4;
  ClampInt(v, 0, 10);
  EXPECT_EQ(v, 0);
  v = 12;
  ClampInt(v, 0, 10);
  EXPECT_EQ(v, 10);
  EXPECT_TRUE(IsZeroPoint(QPoint(0, 0)));
  EXPECT_FALSE(IsZeroPoint(QPoint(0, 1)));
  EXPECT_TRUE(PointsEqual(QPoint(3, 4), QPoint(3, 4)));
  EXPECT_FALSE(PointsEqual(QPoint(3, 4), QPoint(4, 3)));
}

TEST(ZuUtils, SleepOrYieldGoesThroughTheClock) {
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  SleepOrYield(25);
  // A zero sleep still passes through the clock and is recorded.
  SleepOrYield(0);
  EXPECT_EQ(clock->Sleeps(), (std::vector<qint64>{25, 0}));
}

TEST(ZuUtils, MainThreadIsTheOneThatStartedTheFoundation) {
  EXPECT_TRUE(TZuUtils::IsMainThread());
  EXPECT_TRUE(InMainThread());
  // Starts as true, so false afterwards proves that the worker thread made the check.
  bool inWorker = true;
  std::thread([&] { inWorker = TZuUtils::IsMainThread(); }).join();
  EXPECT_FALSE(inWorker);
}

TEST(ZuUtils, LocalToUtcSubtractsTheOffsetAtThatMoment) {
  TScopedTimeZone zone;
  EXPECT_NEAR(LocalToUtc(QDateTimeToDateTime(QDateTime(QDate(2025, 1, 15), QTime(10, 0)))),
              QDateTimeToDateTime(QDateTime(QDate(2025, 1, 15), QTime(9, 0))), 1e-9);
  EXPECT_NEAR(LocalToUtc(QDateTimeToDateTime(QDateTime(QDate(2025, 7, 15), QTime(10, 0)))),
              QDateTimeToDateTime(QDateTime(QDate(2025, 7, 15), QTime(8, 0))), 1e-9);
  for (const QDateTime& local : {QDateTime(QDate(2025, 1, 15), QTime(10, 0)), QDateTime(QDate(2025, 7, 15), QTime(10, 0))}) {
    // These date values count days, so the offset in seconds is divided by 86400: two summer hours
    // are 7200 / 86400, about 0.083. The tolerance of 1e-9 days is below a tenth of a millisecond.
    const double expected = QDateTimeToDateTime(local) - local.offsetFromUtc() / 86400.0;
    EXPECT_NEAR(LocalToUtc(QDateTimeToDateTime(local)), expected, 1e-9);
  }
}

}  // namespace
