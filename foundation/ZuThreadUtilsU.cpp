/*
 * Runs the body of a worker thread and keeps one process-wide list of threads under a mutex.
 * Execute enters the thread in the list before its work starts and DoTerminate takes it out, so
 * the count covers a thread from its start until its termination step. Stop requests go through
 * the same list and only ask; the waiting is done by polling the count.
 */
#include "ZuThreadUtilsU.h"

#include "clock/Clock.h"
#include "crash/CrashReporter.h"

#include <algorithm>

// ---------------------------------------------------------------- list

bool TZuBaseThreadList::Add(TZuBaseThread* aThread) {
  std::lock_guard<std::mutex> g(FLock);
  if (std::find(FItems.begin(), FItems.end(), aThread) != FItems.end()) return false;
  FItems.push_back(aThread);
  return true;
}

void TZuBaseThreadList::Remove(TZuBaseThread* aThread) {
  std::lock_guard<std::mutex> g(FLock);
  FItems.erase(std::remove(FItems.begin(), FItems.end(), aThread), FItems.end());
}

int TZuBaseThreadList::Count() const {
  std::lock_guard<std::mutex> g(FLock);
  return int(FItems.size());
}

int TZuBaseThreadList::CountIf(const std::function<bool(TZuBaseThread*)>& aPred) const {
  std::lock_guard<std::mutex> g(FLock);
  // aPred runs while FLock is held, and the mutex is not recursive, so it must not call back into
  // this list.
  return int(std::count_if(FItems.begin(), FItems.end(), aPred));
}

void TZuBaseThreadList::TerminateAll() {
  std::lock_guard<std::mutex> g(FLock);
  for (TZuBaseThread* t : FItems) t->Terminate();
}

// ---------------------------------------------------------------- thread

void TZuBaseThread::Execute() {
  ThreadList().Add(this);
  try {
    ExecuteWork();
  } catch (const Exception& e) {
    qn::RunGuarded([&] { HandleWorkException(e); }, QStringLiteral("TZuBaseThread.HandleWorkException"));
  }
  AfterExecuteWork();
}

void TZuBaseThread::DoTerminate() { ThreadList().Remove(this); }

int TZuBaseThread::GetThreadCount() { return ThreadList().Count(); }

void TZuBaseThread::NotifyAllThreadsToTerminate(int aWaitMilliSecs) {
  ThreadList().TerminateAll();
  constexpr int stepMs = 50;
  // An aWaitMilliSecs of 120 allows sleeps at 0, 50 and 100, so up to 150 ms in all.
  for (int waited = 0; waited < aWaitMilliSecs && GetThreadCount() > 0; waited += stepMs)
    qn::Clock().SleepMs(stepMs);
}

TZuBaseThreadList& TZuBaseThread::ThreadList() {
  // Never destroyed: a thread still ending during process exit may reach it.
  static TZuBaseThreadList* list = new TZuBaseThreadList;
  return *list;
}

void TZuBaseThread::ClassInit() { ThreadList(); }

void TZuBaseThread::ClassFinalize() { ThreadList().TerminateAll(); }
