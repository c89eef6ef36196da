#include "FoundationU.h"

#include "ZuUIScaleHelperU.h"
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
  RegisterUIScaleParams();
  // Further process-wide services start here, in the order they depend on
  // one another; Shutdown stops them in reverse.
}

void Shutdown() {
  if (!gInitialized.exchange(false)) return;
}

bool IsInitialized() { return gInitialized; }

Qt::HANDLE MainThreadId() {
  Qt::HANDLE h = gMainThread;
  return h ? h : QThread::currentThreadId();
}

}  // namespace Foundation
