#include "ZuOneTimeExec.h"

#include "crash/CrashReporter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <map>
#include <mutex>

namespace {

struct TRunOnceEntry {
  TOnTimerProc Proc;
  QPointer<QTimer> Timer;
};

std::mutex gLock;
std::map<quint64, TRunOnceEntry> gEntries;
quint64 gLastId = 0;

void disposeTimer(const QPointer<QTimer>& timer) {
  if (!timer) return;
  timer->stop();
  timer->deleteLater();
}

void fire(quint64 id) {
  TRunOnceEntry entry;
  {
    std::lock_guard<std::mutex> g(gLock);
    auto it = gEntries.find(id);
    if (it == gEntries.end()) return;
    entry = std::move(it->second);
    gEntries.erase(it);
  }
  disposeTimer(entry.Timer);
  qn::RunGuarded(entry.Proc, QStringLiteral("RunOnce"));
}

}  // namespace

quint64 RunOnce(TOnTimerProc aProc, unsigned aDelayMs) {
  auto* timer = new QTimer;
  timer->setSingleShot(true);
  timer->setInterval(int(qMin<unsigned>(aDelayMs, unsigned(INT_MAX))));
  quint64 id;
  {
    std::lock_guard<std::mutex> g(gLock);
    id = ++gLastId;
    gEntries[id] = TRunOnceEntry{std::move(aProc), timer};
  }
  QObject::connect(timer, &QTimer::timeout, timer, [id] { fire(id); });
  if (QAbstractEventDispatcher::instance() || !QCoreApplication::instance()) {
    timer->start();
  } else {
    timer->moveToThread(QCoreApplication::instance()->thread());
    QMetaObject::invokeMethod(timer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
  }
  return id;
}

int RunOncePendingCount() {
  std::lock_guard<std::mutex> g(gLock);
  return int(gEntries.size());
}

void RunOnceFinalize() {
  std::map<quint64, TRunOnceEntry> entries;
  {
    std::lock_guard<std::mutex> g(gLock);
    entries.swap(gEntries);
  }
  for (auto& [id, entry] : entries) {
    if (!entry.Timer) continue;
    // A timer of another thread may only be stopped there: its deferred
    // deletion does that.
    if (entry.Timer->thread() == QThread::currentThread()) delete entry.Timer.data();
    else entry.Timer->deleteLater();
  }
}
