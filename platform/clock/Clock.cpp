#include "Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace qn {

qint64 TSystemClock::MonotonicMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QDateTime TSystemClock::Now() const { return QDateTime::currentDateTimeUtc(); }

void TSystemClock::SleepMs(qint64 ms) {
  if (ms <= 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TFakeClock::TFakeClock(QDateTime start) : FNow(std::move(start)) {}

qint64 TFakeClock::MonotonicMs() const {
  std::lock_guard<std::mutex> g(FLock);
  return FMonotonic;
}

QDateTime TFakeClock::Now() const {
  std::lock_guard<std::mutex> g(FLock);
  return FNow;
}

void TFakeClock::SleepMs(qint64 ms) {
  {
    std::lock_guard<std::mutex> g(FLock);
    FSleeps.push_back(ms);
    if (ms > 0) {
      FMonotonic += ms;
      FNow = FNow.addMSecs(ms);
    }
  }
  // Let other threads run, as a real sleep would.
  std::this_thread::yield();
}

void TFakeClock::Advance(qint64 ms) {
  std::lock_guard<std::mutex> g(FLock);
  FMonotonic += ms;
  FNow = FNow.addMSecs(ms);
}

void TFakeClock::SetNow(const QDateTime& now) {
  std::lock_guard<std::mutex> g(FLock);
  FNow = now;
}

std::vector<qint64> TFakeClock::Sleeps() const {
  std::lock_guard<std::mutex> g(FLock);
  return FSleeps;
}

qint64 TFakeClock::TotalSleptMs() const {
  std::lock_guard<std::mutex> g(FLock);
  qint64 t = 0;
  for (qint64 s : FSleeps) t += s;
  return t;
}

namespace {
std::mutex gClockLock;
std::shared_ptr<IClock>& current() {
  static std::shared_ptr<IClock> c = std::make_shared<TSystemClock>();
  return c;
}
}  // namespace

IClock& Clock() {
  // The pointer is swapped only by tests between phases; reading it under the
  // lock and keeping a static fallback keeps a reader from seeing a half swap.
  std::lock_guard<std::mutex> g(gClockLock);
  return *current();
}

std::shared_ptr<IClock> SetClock(std::shared_ptr<IClock> clock) {
  std::lock_guard<std::mutex> g(gClockLock);
  auto prev = current();
  // Clock() hands out plain references, and a worker may still be sleeping on
  // the clock being replaced: every clock once installed stays alive until
  // the process ends (only tests swap clocks, a handful per program).
  static std::vector<std::shared_ptr<IClock>> retired;
  retired.push_back(prev);
  current() = clock ? std::move(clock) : std::make_shared<TSystemClock>();
  return prev;
}

}  // namespace qn
