/*
 * Installs the Qt message-box presenter, busy-cursor hook and clipboard into the core. Init keeps
 * what each setter returns, and Shutdown hands it back after the added steps have run and the
 * shared UI objects are freed. gStarted turns a repeated call of either into a no-op and lets Init
 * run again after Shutdown.
 */
#include "FoundationUiU.h"

#include "ZuHintModuleU.h"
#include "ZuNotificationWindowHelper.h"
#include "ZuQtMsgBoxPresenterU.h"
#include "ZuShellIconServiceU.h"
#include "ZuShellUtilsU.h"
#include "ZuShutdownStepsU.h"
#include "ZuUiUtils.h"
#include "shell/gui/QtClipboard.h"

namespace FoundationUi {

namespace {
std::shared_ptr<IMsgBoxPresenter> gCorePresenter;
TBusyCursorHook gCoreBusyCursor = nullptr;
std::shared_ptr<qn::IClipboard> gCoreClipboard;
bool gStarted = false;

TZuShutdownSteps& shutdownSteps() {
  static TZuShutdownSteps steps;
  return steps;
}

void showBusyCursor(bool aBusy) { SetBusyCursor(aBusy); }
}  // namespace

void Init() {
  if (gStarted) return;
  gStarted = true;
  gCorePresenter = SetMsgBoxPresenter(std::make_shared<TQtMsgBoxPresenter>());
  gCoreBusyCursor = SetShellBusyCursorHook(&showBusyCursor);
  gCoreClipboard = qn::SetClipboard(std::make_shared<qn::TQtClipboard>());
  InitNotificationWindowHelper();
}

void Shutdown() {
  if (!gStarted) return;
  // Cleared before the steps run, so a step that calls Shutdown returns at once.
  gStarted = false;
  shutdownSteps().Run();
  TZuShellIconService::FreeInst();
  FreeNotificationWindowHelper();
  TZuHintModule::FreeInst();
  SetShellBusyCursorHook(gCoreBusyCursor);
  qn::SetClipboard(std::move(gCoreClipboard));
  SetMsgBoxPresenter(std::move(gCorePresenter));
}

void AddShutdownStep(std::function<void()> aStep) { shutdownSteps().Add(std::move(aStep)); }

}  // namespace FoundationUi
