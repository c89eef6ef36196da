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

// Both go through the foundation's main-thread executor (TMainThreadSync),
// which Foundation::Init starts; without an application object there is no
// event loop to hand work to, and the call runs where it is.

void SyncWithMainThread(const std::function<void()>& f) {
  if (!QCoreApplication::instance() || IsMainThread()) {
    f();
    return;
  }
  TMainThreadSync::Synchronize(f);
}

void QueueToMainThread(std::function<void()> f, const QString& where) {
  if (!QCoreApplication::instance()) {
    RunGuarded(f, where);
    return;
  }
  TMainThreadSync::ForceQueue([f = std::move(f), where] { RunGuarded(f, where); });
}

}  // namespace qn
