#include "FoundationUiU.h"

#include "ZuHintModuleU.h"
#include "ZuNotificationWindowHelper.h"
#include "ZuQtMsgBoxPresenterU.h"
#include "ZuShellIconServiceU.h"
#include "shell/gui/QtClipboard.h"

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
  qn::InstallQtClipboard();
}

void Shutdown() {
  if (!gStarted) return;
  gStarted = false;
  qn::UninstallQtClipboard();
  FreeNotificationWindowHelper();
  TZuHintModule::FreeInst();
  TZuShellIconService::FreeInst();
  SetMsgBoxPresenter(std::move(gCorePresenter));
}

}  // namespace FoundationUi
