#include "ZuMainThreadCallU.h"

#include "FoundationU.h"
#include "crash/CrashReporter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <exception>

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
  std::exception_ptr failure;
  QMetaObject::invokeMethod(
      app,
      [&f, &failure] {
        try {
          f();
        } catch (...) {
          failure = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (failure) std::rethrow_exception(failure);
}

void QueueToMainThread(std::function<void()> f, const QString& where) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    RunGuarded(f, where);
    return;
  }
  QMetaObject::invokeMethod(
      app, [f = std::move(f), where] { RunGuarded(f, where); }, Qt::QueuedConnection);
}

}  // namespace qn
