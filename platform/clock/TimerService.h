// The one timer service of the process: window timers, polls and delayed
// runs start here. The default runs on QTimer; tests and the scripted host
// install TManualTimers, whose time moves only when told, so a 250 ms poll
// or a 5000 ms one-shot is tested without waiting.
#pragma once

#include "clock/Clock.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace qn {

using TTimerId = quint64;

class ITimerService {
public:
  virtual ~ITimerService() = default;
  // Calls callback after ms (and every ms after that unless singleShot) on
  // the calling thread's event loop. A timer with a context stops when the
  // context dies. Whatever the callback throws goes to the crash reporter.
  // Ids are never 0 and never reused.
  virtual TTimerId Start(QObject* context, qint64 ms, bool singleShot, std::function<void()> callback) = 0;
  virtual void Stop(TTimerId id) = 0;
  virtual bool IsActive(TTimerId id) const = 0;
  // True when time passes on its own (QTimer); false for a manual service.
  virtual bool RunsInRealTime() const { return true; }
};

// The default: one QTimer per timer, a child of the context when there is
// one. A thread without an event loop hands its timer to the main thread.
class TQtTimerService : public ITimerService {
public:
  ~TQtTimerService() override;
  TTimerId Start(QObject* context, qint64 ms, bool singleShot, std::function<void()> callback) override;
  void Stop(TTimerId id) override;
  bool IsActive(TTimerId id) const override;

private:
  mutable std::mutex FLock;
  std::map<TTimerId, QPointer<QObject>> FTimers;  // the QTimer of each id
  TTimerId FLastId = 0;
};

// Timers on a fake clock of their own: Advance(ms) moves the clock to each
// due time in turn and fires what is due, in due-time order (ties in the
// order they were started). Callbacks may start and stop timers; a timer
// whose context died is dropped unfired.
class TManualTimers : public ITimerService {
public:
  TManualTimers();
  TTimerId Start(QObject* context, qint64 ms, bool singleShot, std::function<void()> callback) override;
  void Stop(TTimerId id) override;
  bool IsActive(TTimerId id) const override;
  bool RunsInRealTime() const override { return false; }

  void Advance(qint64 ms);
  // Timers still waiting (a dead context's count until the next Advance).
  int PendingCount() const;
  const std::shared_ptr<TFakeClock>& FakeClock() const { return FClock; }

private:
  struct Entry {
    QPointer<QObject> context;
    bool hasContext = false;
    qint64 due = 0, interval = 0;
    bool singleShot = true;
    std::function<void()> callback;
  };

  std::shared_ptr<TFakeClock> FClock;
  mutable std::mutex FLock;
  std::map<TTimerId, Entry> FEntries;
  TTimerId FLastId = 0;
};

// The service in force (never null) and its replacement (nullptr: the
// QTimer default again); SetTimerService returns the one before.
std::shared_ptr<ITimerService> TimerService();
std::shared_ptr<ITimerService> SetTimerService(std::shared_ptr<ITimerService> service);

// Installs manual timers and their clock as the process's timer service and
// clock for the life of the guard.
class TScopedManualTimers {
public:
  TScopedManualTimers();
  ~TScopedManualTimers();
  TScopedManualTimers(const TScopedManualTimers&) = delete;
  TScopedManualTimers& operator=(const TScopedManualTimers&) = delete;

  TManualTimers& Timers() { return *FTimers; }
  void Advance(qint64 ms) { FTimers->Advance(ms); }

private:
  std::shared_ptr<TManualTimers> FTimers;
  TScopedClock FClock;
  std::shared_ptr<ITimerService> FPrevious;
};

}  // namespace qn
