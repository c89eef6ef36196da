#include "FoundationU.h"

#include "TobrinUtils.h"
#include "ZuFixDllThreadSynchronizeNotWorkIssue.h"
#include "ZuIdledAction.h"
#include "ZuLogger.h"
#include "ZuOneTimeExec.h"
#include "ZuPendingDeletionsU.h"
#include "ZuShutdownStepsU.h"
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

TZuShutdownSteps& shutdownSteps() {
  static TZuShutdownSteps steps;
  return steps;
}
}  // namespace

void AddShutdownStep(std::function<void()> step) {
  shutdownSteps().Add(std::move(step));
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
  shutdownSteps().Run();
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
