#include "TimerService.h"

#include "crash/CrashReporter.h"
#include "process/ServiceSlot.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <climits>

namespace qn {

namespace {

const QString kWhere = QStringLiteral("timer");

int clampMs(qint64 ms) { return int(qBound(qint64(0), ms, qint64(INT_MAX))); }

TServiceSlot<ITimerService>& slot() {
  static TServiceSlot<ITimerService> s(std::make_shared<TQtTimerService>());
  return s;
}

// Deletes a timer on its own thread.
void disposeTimer(QObject* timer) {
  if (!timer) return;
  if (timer->thread() == QThread::currentThread()) delete timer;
  else timer->deleteLater();
}

}  // namespace

// ---------------------------------------------------------------- QTimer

TQtTimerService::~TQtTimerService() {
  std::map<TTimerId, QPointer<QObject>> timers;
  {
    std::lock_guard<std::mutex> g(FLock);
    timers.swap(FTimers);
  }
  for (auto& [id, timer] : timers) disposeTimer(timer.data());
}

TTimerId TQtTimerService::Start(QObject* context, qint64 ms, bool singleShot, std::function<void()> callback) {
  auto* timer = new QTimer;
  timer->setSingleShot(singleShot);
  timer->setTimerType(Qt::PreciseTimer);
  timer->setInterval(clampMs(singleShot ? ms : qMax<qint64>(ms, 1)));
  TTimerId id;
  {
    std::lock_guard<std::mutex> g(FLock);
    // Timers that died with their context leave their entries here.
    for (auto it = FTimers.begin(); it != FTimers.end();) it = it->second ? std::next(it) : FTimers.erase(it);
    id = ++FLastId;
    FTimers[id] = timer;
  }
  QObject::connect(timer, &QTimer::timeout, timer, [this, id, singleShot, cb = std::move(callback)] {
    if (!singleShot) {
      RunGuarded(cb, kWhere);
      return;
    }
    // The entry goes before the callback runs, so it may start timers anew.
    // Stopping defers the timer's deletion: it is delivering its signal.
    std::function<void()> run = cb;
    Stop(id);
    RunGuarded(run, kWhere);
  });
  if (context) {
    if (context->thread() != timer->thread()) timer->moveToThread(context->thread());
    timer->setParent(context);
  } else if (!QAbstractEventDispatcher::instance() && QCoreApplication::instance()) {
    timer->moveToThread(QCoreApplication::instance()->thread());
  }
  if (timer->thread() == QThread::currentThread()) timer->start();
  else QMetaObject::invokeMethod(timer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
  return id;
}

void TQtTimerService::Stop(TTimerId id) {
  QPointer<QObject> timer;
  {
    std::lock_guard<std::mutex> g(FLock);
    auto it = FTimers.find(id);
    if (it == FTimers.end()) return;
    timer = it->second;
    FTimers.erase(it);
  }
  if (timer) {
    if (timer->thread() == QThread::currentThread()) static_cast<QTimer*>(timer.data())->stop();
    timer->deleteLater();
  }
}

bool TQtTimerService::IsActive(TTimerId id) const {
  std::lock_guard<std::mutex> g(FLock);
  auto it = FTimers.find(id);
  return it != FTimers.end() && it->second;
}

// ---------------------------------------------------------------- manual

TManualTimers::TManualTimers() : FClock(std::make_shared<TFakeClock>()) {}

TTimerId TManualTimers::Start(QObject* context, qint64 ms, bool singleShot, std::function<void()> callback) {
  std::lock_guard<std::mutex> g(FLock);
  Entry e;
  e.context = context;
  e.hasContext = context != nullptr;
  e.interval = singleShot ? qMax<qint64>(ms, 0) : qMax<qint64>(ms, 1);
  e.due = FClock->MonotonicMs() + e.interval;
  e.singleShot = singleShot;
  e.callback = std::move(callback);
  const TTimerId id = ++FLastId;
  FEntries.emplace(id, std::move(e));
  return id;
}

void TManualTimers::Stop(TTimerId id) {
  std::lock_guard<std::mutex> g(FLock);
  FEntries.erase(id);
}

bool TManualTimers::IsActive(TTimerId id) const {
  std::lock_guard<std::mutex> g(FLock);
  auto it = FEntries.find(id);
  return it != FEntries.end() && (!it->second.hasContext || it->second.context);
}

int TManualTimers::PendingCount() const {
  std::lock_guard<std::mutex> g(FLock);
  return int(FEntries.size());
}

void TManualTimers::Advance(qint64 ms) {
  const qint64 target = FClock->MonotonicMs() + qMax<qint64>(ms, 0);
  for (;;) {
    std::function<void()> run;
    {
      std::lock_guard<std::mutex> g(FLock);
      auto next = FEntries.end();
      for (auto it = FEntries.begin(); it != FEntries.end();) {
        if (it->second.hasContext && !it->second.context) {
          it = FEntries.erase(it);
          continue;
        }
        if (it->second.due <= target && (next == FEntries.end() || it->second.due < next->second.due)) next = it;
        ++it;
      }
      if (next == FEntries.end()) break;
      const qint64 now = FClock->MonotonicMs();
      if (next->second.due > now) FClock->Advance(next->second.due - now);
      run = next->second.callback;
      if (next->second.singleShot) FEntries.erase(next);
      else next->second.due += next->second.interval;
    }
    RunGuarded(run, kWhere);
  }
  const qint64 now = FClock->MonotonicMs();
  if (target > now) FClock->Advance(target - now);
}

// ---------------------------------------------------------------- slot

std::shared_ptr<ITimerService> TimerService() { return slot().Get(); }

std::shared_ptr<ITimerService> SetTimerService(std::shared_ptr<ITimerService> service) {
  return slot().Set(std::move(service));
}

TScopedManualTimers::TScopedManualTimers()
    : FTimers(std::make_shared<TManualTimers>()),
      FClock(FTimers->FakeClock()),
      FPrevious(SetTimerService(FTimers)) {}

TScopedManualTimers::~TScopedManualTimers() { SetTimerService(FPrevious); }

}  // namespace qn
