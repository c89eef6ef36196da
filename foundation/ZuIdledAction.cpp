/*
 * Work is handed over through a mutex-guarded deque and drained by a single-shot timer. Each
 * timeout takes one procedure off the front, runs it, and starts the timer again while the deque
 * holds more. Enqueue may be called from other threads, but the timer is touched only in its own
 * thread.
 */
#include "ZuIdledAction.h"

#include "crash/CrashReporter.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace {
std::mutex gInstanceLock;
TIdleQueue* gInstance = nullptr;
}  // namespace

TIdleQueue::TIdleQueue() : FIdleTimer(std::make_unique<QTimer>()) {
  FIdleTimer->setSingleShot(true);
  FIdleTimer->setInterval(0);
  QObject::connect(FIdleTimer.get(), &QTimer::timeout, FIdleTimer.get(), [this] {
    bool done = true;
    AppIdleHandler(done);
    if (!done) ScheduleIdlePass();
  });
}

TIdleQueue::~TIdleQueue() { FIdleTimer.reset(); }

void TIdleQueue::ScheduleIdlePass() {
  if (QThread::currentThread() == FIdleTimer->thread()) {
    FIdleTimer->start();
  } else {
    // A QTimer may only be started in the thread it lives in, so other threads post the start to
    // that thread's event loop.
    QMetaObject::invokeMethod(FIdleTimer.get(), qOverload<>(&QTimer::start), Qt::QueuedConnection);
  }
}

void TIdleQueue::Enqueue(TThreadProcedure aProc) {
  {
    std::lock_guard<std::mutex> g(FLock);
    FProcs.push_back(std::move(aProc));
  }
  ScheduleIdlePass();
}

void TIdleQueue::AppIdleHandler(bool& Done) {
  TThreadProcedure proc;
  {
    std::lock_guard<std::mutex> g(FLock);
    if (!FProcs.empty()) {
      proc = std::move(FProcs.front());
      FProcs.pop_front();
    }
  }
  // Runs with FLock released, so that the procedure can call Enqueue or Count itself without
  // deadlocking on the non-recursive mutex.
  if (proc) qn::RunGuarded(proc, QStringLiteral("QueueIdleProc"));
  std::lock_guard<std::mutex> g(FLock);
  // Looked up after the run, because the procedure may have queued more work.
  Done = FProcs.empty();
}

int TIdleQueue::Count() const {
  std::lock_guard<std::mutex> g(FLock);
  return int(FProcs.size());
}

bool TIdleQueue::IsWaitingForIdle() const { return FIdleTimer->isActive(); }

TIdleQueue& TIdleQueue::Instance() {
  std::lock_guard<std::mutex> g(gInstanceLock);
  if (!gInstance) {
    gInstance = new TIdleQueue;
    // Idle passes belong to the main thread, whoever asked first.
    if (auto* app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread())
      gInstance->FIdleTimer->moveToThread(app->thread());
  }
  return *gInstance;
}

void TIdleQueue::FreeInstance() {
  std::lock_guard<std::mutex> g(gInstanceLock);
  delete gInstance;
  gInstance = nullptr;
}

void QueueIdleProc(TThreadProcedure aProc) { TIdleQueue::Instance().Enqueue(std::move(aProc)); }
