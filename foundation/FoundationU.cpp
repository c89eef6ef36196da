#include "FoundationU.h"

#include "TobrinUtils.h"
#include "ZuFixDllThreadSynchronizeNotWorkIssue.h"
#include "ZuIdledAction.h"
#include "ZuLogger.h"
#include "ZuOneTimeExec.h"
#include "ZuPendingDeletionsU.h"
#include "ZuThreadUtilsU.h"
#include "ZuUIScaleHelperU.h"
#include "ZuUtils.h"
#include "lang/LangManager.h"
#include "uProcQueue.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Foundation {

namespace {
std::atomic<bool> gInitialized{false};
std::atomic<Qt::HANDLE> gMainThread{nullptr};
// Runs the calls workers hand to the main thread until a host installs its own.
// Only Shutdown frees it: a program leaving without Shutdown must not tear it
// down from static destructors, after the hook it restores (another unit's
// global) may already be gone.
TDLLCheckSynchronizeExecutor* gMainThreadExecutor = nullptr;

std::mutex gStepsLock;
std::vector<std::function<void()>>& shutdownSteps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

void runShutdownSteps() {
  std::vector<std::function<void()>> steps;
  {
    std::lock_guard<std::mutex> g(gStepsLock);
    steps.swap(shutdownSteps());
  }
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)();
}
}  // namespace

void AddShutdownStep(std::function<void()> step) {
  std::lock_guard<std::mutex> g(gStepsLock);
  shutdownSteps().push_back(std::move(step));
}

void Init() {
  if (gInitialized.exchange(true)) return;
  gMainThread = QThread::currentThreadId();
  TLangManager::Instance().LoadEnglish();
  TUIDUtils::Init();
  TZuBaseThread::ClassInit();
  gMainThreadExecutor = new TDLLCheckSynchronizeExecutor;
  RegisterUIScaleParams();
  TZuHelper::CreateGlobal();
  // Further process-wide services start here, in the order they depend on
  // one another; Shutdown stops them in reverse.
}

void Shutdown() {
  if (!gInitialized.exchange(false)) return;
  runShutdownSteps();
  TZuHelper::FreeGlobal();
  TZuLogger::FinalizeGlobalLogger();
  TIdleQueue::FreeInstance();
  RunOnceFinalize();
  ProcQueue::Finalize();
  delete gMainThreadExecutor;
  gMainThreadExecutor = nullptr;
  TZuBaseThread::ClassFinalize();
  RunPendingDeletions();
  TUIDUtils::Finalize();
}

bool IsInitialized() { return gInitialized; }

Qt::HANDLE MainThreadId() {
  Qt::HANDLE h = gMainThread;
  return h ? h : QThread::currentThreadId();
}

}  // namespace Foundation
