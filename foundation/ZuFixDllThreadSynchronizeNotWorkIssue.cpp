#include "ZuFixDllThreadSynchronizeNotWorkIssue.h"

#include "crash/CrashReporter.h"

#include <QCoreApplication>
#include <QEvent>

#include <mutex>

namespace {

const QEvent::Type kWakeEvent = QEvent::Type(QEvent::registerEventType());

// Lives on the main thread; each wake event runs the queued main-thread calls.
class TExecutorReceiver : public QObject {
public:
  bool event(QEvent* e) override {
    if (e->type() != kWakeEvent) return QObject::event(e);
    qn::RunGuarded([] { TMainThreadSync::CheckSynchronize(); },
                   QStringLiteral("TDLLCheckSynchronizeExecutor"));
    return true;
  }
};

}  // namespace

// Shared with the installed hook: a worker may still hold a copy of the hook
// while the executor goes away, so the receiver is only reached under the lock.
struct TDLLCheckSynchronizeExecutor::TState {
  std::mutex Lock;
  TExecutorReceiver* Receiver = nullptr;
};

TDLLCheckSynchronizeExecutor::TDLLCheckSynchronizeExecutor() : FState(std::make_shared<TState>()) {
  FState->Receiver = new TExecutorReceiver;
  std::weak_ptr<TState> weak = FState;
  FPreviousHook = TMainThreadSync::SetWakeMainThread([weak] {
    auto state = weak.lock();
    if (!state) return;
    std::lock_guard<std::mutex> g(state->Lock);
    if (state->Receiver) QCoreApplication::postEvent(state->Receiver, new QEvent(kWakeEvent));
  });
  // Calls queued before the executor existed get their wake-up now.
  if (TMainThreadSync::PendingCount() > 0)
    QCoreApplication::postEvent(FState->Receiver, new QEvent(kWakeEvent));
}

TDLLCheckSynchronizeExecutor::~TDLLCheckSynchronizeExecutor() {
  TMainThreadSync::SetWakeMainThread(std::move(FPreviousHook));
  TExecutorReceiver* receiver;
  {
    std::lock_guard<std::mutex> g(FState->Lock);
    receiver = FState->Receiver;
    FState->Receiver = nullptr;
  }
  delete receiver;
  // Calls whose wake-up died with the receiver run now rather than wait for
  // the next queuing.
  if (TMainThreadSync::PendingCount() > 0) TMainThreadSync::CheckSynchronize();
}
