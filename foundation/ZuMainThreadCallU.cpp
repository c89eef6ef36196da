#include "ZuMainThreadCallU.h"

#include "FoundationU.h"
#include "MainThreadSyncU.h"
#include "crash/CrashReporter.h"

#include <QCoreApplication>
#include <QThread>

namespace qn {

bool IsMainThread() {
  if (QCoreApplication* app = QCoreApplication::instance())
    return QThread::currentThread() == app->thread();
  return QThread::currentThreadId() == Foundation::MainThreadId();
}

void SyncWithMainThread(const std::function<void()>& f) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || IsMainThread()) {
    f();
    return;
  }
  // Through the main-thread executor: a main thread waiting for this worker
  // (TThread::WaitFor) keeps serving the call instead of deadlocking.
  TMainThreadSync::Synchronize(f);
}

void QueueToMainThread(std::function<void()> f, const QString& where) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    RunGuarded(f, where);
    return;
  }
  TMainThreadSync::ForceQueue(std::move(f), nullptr, where);
}

}  // namespace qn
