// Helpers shared by the file, registry and date tests of this folder.
#pragma once

#include "clock/Clock.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace qntest {

// A fake clock that runs an action on every sleep (after advancing), so a
// test can change the world while the code under test waits.
class TActingClock : public qn::TFakeClock {
public:
  explicit TActingClock(std::function<void(int sleepNo)> onSleep) : FOnSleep(std::move(onSleep)) {}
  void SleepMs(qint64 ms) override {
    qn::TFakeClock::SleepMs(ms);
    FOnSleep(++FCount);
  }
  int SleepCount() const { return FCount; }

private:
  std::function<void(int)> FOnSleep;
  int FCount = 0;
};

// Pins the process's time zone for the life of the guard.
class TScopedTimeZone {
public:
  explicit TScopedTimeZone(const char* tz);
  ~TScopedTimeZone();

private:
  QByteArray FOld;
  bool FHadOld;
};

// The permission bits of a path (st_mode & 0777), -1 when missing.
int PermissionBits(const QString& path);

}  // namespace qntest
