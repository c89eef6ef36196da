#include "FoundationUiU.h"

#include "ZuHintModuleU.h"
#include "ZuNotificationWindowHelper.h"
#include "ZuQtMsgBoxPresenterU.h"
#include "ZuShellIconServiceU.h"
#include "shell/gui/QtClipboard.h"

namespace FoundationUi {

namespace {
std::shared_ptr<IMsgBoxPresenter> gCorePresenter;
std::shared_ptr<qn::IClipboard> gCoreClipboard;
bool gStarted = false;
}  // namespace

void Init() {
  if (gStarted) return;
  gStarted = true;
  gCorePresenter = SetMsgBoxPresenter(std::make_shared<TQtMsgBoxPresenter>());
  gCoreClipboard = qn::SetClipboard(std::make_shared<qn::TQtClipboard>());
  InitNotificationWindowHelper();
}

void Shutdown() {
  TZuShellIconService::FreeInst();
  if (!gStarted) return;
  gStarted = false;
  FreeNotificationWindowHelper();
  TZuHintModule::FreeInst();
  qn::SetClipboard(std::move(gCoreClipboard));
  SetMsgBoxPresenter(std::move(gCorePresenter));
}

}  // namespace FoundationUi
