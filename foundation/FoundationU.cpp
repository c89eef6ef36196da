#include "FoundationU.h"

#include "ZuLogger.h"
#include "lang/LangManager.h"

#include <atomic>

namespace Foundation {

namespace {
std::atomic<bool> gInitialized{false};
std::atomic<Qt::HANDLE> gMainThread{nullptr};
}  // namespace

void Init() {
  if (gInitialized.exchange(true)) return;
  gMainThread = QThread::currentThreadId();
  TLangManager::Instance().LoadEnglish();
  // Further process-wide services start here, in the order they depend on
  // one another; Shutdown stops them in reverse.
}

void Shutdown() {
  if (!gInitialized.exchange(false)) return;
  TZuLogger::FinalizeGlobalLogger();
}

bool IsInitialized() { return gInitialized; }

Qt::HANDLE MainThreadId() {
  Qt::HANDLE h = gMainThread;
  return h ? h : QThread::currentThreadId();
}

}  // namespace Foundation
