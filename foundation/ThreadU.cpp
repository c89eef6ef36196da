#include "ThreadU.h"

#include "MainThreadSyncU.h"
#include "crash/CrashReporter.h"

TThread::~TThread() {
  // The owner normally stopped the thread already (TDeleter); this only keeps
  // a forgotten one from outliving its object.
  if (FThread.joinable()) {
    Terminate();
    WaitFor();
    if (FThread.joinable()) FThread.detach();  // destroyed from its own body
  }
}

void TThread::TDeleter::operator()(TThread* t) const {
  if (!t) return;
  t->Terminate();
  t->WaitFor();
  delete t;
}

void TThread::Start() {
  if (FStarted.exchange(true)) return;
  FThread = std::thread([this] { Run(); });
}

bool TThread::WaitFor(int aTimeoutMs) {
  if (!FStarted) return true;
  if (FThread.get_id() == std::this_thread::get_id()) return false;
  if (TMainThreadSync::WaitForServing(FFinishedEvent, aTimeoutMs) != TWaitResult::wrSignaled)
    return false;
  std::lock_guard<std::mutex> g(FJoinLock);
  if (FThread.joinable()) FThread.join();
  return true;
}

void TThread::Run() {
  try {
    Execute();
  } catch (...) {
    FFatalException = std::current_exception();
    qn::ReportCurrentException(ThreadName());
  }
  qn::RunGuarded([this] { DoTerminate(); }, ThreadName());
  FFinished = true;
  FFinishedEvent.SetEvent();
}
