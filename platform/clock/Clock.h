// The one source of time for every retry, wait, time-out and throttle in the
// system. Production code asks Clock(); tests install a TFakeClock whose
// sleeps advance time instantly, so no test ever sleeps for real.
#pragma once

#include <QDateTime>

#include <memory>
#include <mutex>
#include <vector>

namespace qn {

class IClock {
public:
  virtual ~IClock() = default;
  // Milliseconds on a monotonic scale (GetTickCount64's role).
  virtual qint64 MonotonicMs() const = 0;
  // The wall-clock time now.
  virtual QDateTime Now() const = 0;
  // Blocks the calling thread for ms milliseconds (0 yields).
  virtual void SleepMs(qint64 ms) = 0;
};

// The real clock: steady clock, system time, real sleeps.
class TSystemClock : public IClock {
public:
  qint64 MonotonicMs() const override;
  QDateTime Now() const override;
  void SleepMs(qint64 ms) override;
};

// A clock that only moves when told to, or when somebody sleeps on it.
// Thread-safe: workers may sleep on it while the test thread advances it.
class TFakeClock : public IClock {
public:
  explicit TFakeClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
  qint64 MonotonicMs() const override;
  QDateTime Now() const override;
  void SleepMs(qint64 ms) override;  // advances by ms and records the sleep

  void Advance(qint64 ms);
  void SetNow(const QDateTime& now);
  std::vector<qint64> Sleeps() const;  // every sleep asked for, in order
  qint64 TotalSleptMs() const;

private:
  mutable std::mutex FLock;
  qint64 FMonotonic = 1000000;
  QDateTime FNow;
  std::vector<qint64> FSleeps;
};

// The clock in force for the process. The reference stays valid after the
// clock is replaced, so a thread sleeping on it is never left dangling.
IClock& Clock();
// Installs a clock (nullptr: the system clock again); returns the previous one.
std::shared_ptr<IClock> SetClock(std::shared_ptr<IClock> clock);

// Installs a clock for the lifetime of the guard, then restores the previous.
class TScopedClock {
public:
  explicit TScopedClock(std::shared_ptr<IClock> clock) : FPrevious(SetClock(std::move(clock))) {}
  ~TScopedClock() { SetClock(FPrevious); }
  TScopedClock(const TScopedClock&) = delete;
  TScopedClock& operator=(const TScopedClock&) = delete;

private:
  std::shared_ptr<IClock> FPrevious;
};

}  // namespace qn
