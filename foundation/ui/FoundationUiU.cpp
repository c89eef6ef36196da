#include "FoundationUiU.h"

#include "ZuShellIconServiceU.h"

namespace FoundationUi {
void Init() {}
void Shutdown() { TZuShellIconService::FreeInst(); }
#include "ZuHintModuleU.h"
#include "ZuNotificationWindowHelper.h"
#include "ZuQtMsgBoxPresenterU.h"

namespace FoundationUi {

namespace {
std::shared_ptr<IMsgBoxPresenter> gCorePresenter;
bool gStarted = false;
}  // namespace

void Init() {
  if (gStarted) return;
  gStarted = true;
  gCorePresenter = SetMsgBoxPresenter(std::make_shared<TQtMsgBoxPresenter>());
  InitNotificationWindowHelper();
}

void Shutdown() {
  if (!gStarted) return;
  gStarted = false;
  FreeNotificationWindowHelper();
  TZuHintModule::FreeInst();
  SetMsgBoxPresenter(std::move(gCorePresenter));
}

}  // namespace FoundationUi
