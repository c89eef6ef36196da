/*
 * Collects what a module declares into FUi, the structure the host draws from, and funnels
 * exceptions from its handlers to one place. ModuleLife brackets the module's life: creation
 * handler after construction, destroy handler before deletion, both guarded.
 */
#include "AddinModule.h"

#include "Trace.h"
#include "crash/CrashReporter.h"

namespace addin {

AddinModule::AddinModule() : FPanes(std::make_unique<TaskPaneManager>(this)) { FUi.module = this; }

AddinModule::~AddinModule() {
  // Panes reach back into the module; none may outlive it.
  FPanes->DestroyAll();
}

RibbonTab& AddinModule::AddRibbonTab(const QString& id, const QString& caption) {
  // A second call frees the earlier tab with its whole subtree, so references returned before then
  // are no longer valid.
  delete FRibbon;
  FRibbon = new Control(Control::Kind::Tab, id, caption, this, this);
  FUi.ribbon = FRibbon;
  return *FRibbon;
}

CommandBarPopup& AddinModule::AddCommandBarPopup(const QString& barName, const QString& tag, const QString& caption,
                                                 QVector<int> placeAfterOfficeIds) {
  delete FMenu;
  FMenu = new Control(Control::Kind::Popup, tag, caption, this, this);
  FMenu->BarName = barName;
  FMenu->PlaceAfterOfficeIds = std::move(placeAfterOfficeIds);
  FUi.menu = FMenu;
  return *FMenu;
}

KeyboardShortcut& AddinModule::AddShortcut(const QString& keys, std::function<void()> handler) {
  auto s = std::make_unique<KeyboardShortcut>();
  s->Keys = keys;
  s->Sequence = ParseOfficeKeys(keys);
  s->Handler = std::move(handler);
  s->Funnel = this;
  // The raw pointer stays good as FShortcuts grows, because the vector moves the unique_ptr and
  // not the shortcut.
  FUi.shortcuts.push_back(s.get());
  FShortcuts.push_back(std::move(s));
  return *FShortcuts.back();
}

void AddinModule::SetImageProvider(std::function<QIcon(const QString&, int)> provider) {
  FUi.images = std::move(provider);
}

void AddinModule::RaiseError(const std::exception& e, const QString& where) noexcept {
  bool handled = false;
  try {
    OnError(e, handled);
  } catch (const std::exception& inner) {
    qn::ReportException(inner, where + QStringLiteral(" (OnError)"));
  } catch (...) {
    qn::ReportUnknownException(where + QStringLiteral(" (OnError)"));
  }
  // When OnError throws before setting handled, both its exception and the original are reported.
  if (!handled) qn::ReportException(e, where);
}

std::unique_ptr<AddinModule> ModuleLife::Create(const std::function<AddinModule*()>& make) {
  std::unique_ptr<AddinModule> module(make());
  com::Trace::Add(QStringLiteral("module:create"));
  module->Guard("OnCreate", [&] { module->OnCreate(); });
  return module;
}

void ModuleLife::Destroy(std::unique_ptr<AddinModule> module) {
  if (!module) return;
  // OnDestroy runs here because a virtual call from the base destructor would no longer reach the
  // derived override.
  module->Guard("OnDestroy", [&] { module->OnDestroy(); });
  com::Trace::Add(QStringLiteral("module:destroy"));
  module.reset();
}

}  // namespace addin
