/*
 * Creates, finds and destroys the pane of each kind for each Word window, and remembers region
 * states in the registry. The site's window notifications drive creation and destruction, while
 * ShowKind creates a missing pane on demand for the active window. Instances are held as weak
 * pointers, so a pane deleted elsewhere leaves a null entry that lookups skip. Errors from panes
 * and callbacks arrive at RaiseError and go on to the module if OnError does not handle them.
 */
#include "TaskPaneManager.h"

#include "AddinModule.h"
#include "HostSite.h"
#include "PaneClassRegistry.h"
#include "SysUtilsU.h"
#include "TaskPane.h"
#include "Trace.h"
#include "WordApi.h"
#include "ComServer.h"
#include "registry/Registry.h"

namespace addin {

namespace {
// Used for trace text only, so a window whose document cannot be read gives an empty name and no
// error.
QString DocName(const word::WindowPtr& window) {
  try {
    if (window && window->Document()) return window->Document()->Name();
  } catch (...) {
  }
  return {};
}
}  // namespace

TaskPaneManager::TaskPaneManager(AddinModule* module) : FModule(module) {}

TaskPaneManager::~TaskPaneManager() = default;

int TaskPaneManager::AddKind(PaneKindDecl decl) {
  FKinds.push_back({std::move(decl), true, {}});
  // The first kind gets 0, the second 1; these indexes stay valid because kinds are never removed.
  return int(FKinds.size()) - 1;
}

bool TaskPaneManager::Enabled(int kind) const { return kind >= 0 && kind < FKinds.size() && FKinds[kind].enabled; }

void TaskPaneManager::SetEnabled(int kind, bool on) {
  // Existing panes are left alone. Disabling stops new ones from being created and hides the kind
  // from CurrentTaskPaneInstance, but TaskPaneInstances still lists them.
  if (kind >= 0 && kind < FKinds.size()) FKinds[kind].enabled = on;
}

TaskPane* TaskPaneManager::instanceOf(int kind, const word::WindowPtr& window) const {
  if (!window || kind < 0 || kind >= FKinds.size()) return nullptr;
  for (const auto& p : FKinds[kind].instances)
    if (p && p->WindowObj() == window) return p;
  return nullptr;
}

TaskPane* TaskPaneManager::CurrentTaskPaneInstance(int kind) const {
  return Enabled(kind) ? instanceOf(kind, FActive) : nullptr;
}

QVector<QPointer<TaskPane>> TaskPaneManager::TaskPaneInstances(int kind) const {
  QVector<QPointer<TaskPane>> out;
  if (kind < 0 || kind >= FKinds.size()) return out;
  for (const auto& p : FKinds[kind].instances)
    if (p) out.push_back(p);
  return out;
}

TaskPane* TaskPaneManager::ShowKind(int kind) {
  if (!Enabled(kind) || !FActive) return nullptr;
  TaskPane* pane = instanceOf(kind, FActive);
  // The pane can be missing if the kind was enabled after the window opened or if its creation was
  // cancelled then.
  if (!pane) pane = createOne(kind, FActive);
  if (pane) pane->Show();
  return pane;
}

void TaskPaneManager::CreateFor(const word::WindowPtr& window) {
  for (int k = 0; k < FKinds.size(); ++k)
    if (FKinds[k].enabled && !instanceOf(k, window)) createOne(k, window);
}

void TaskPaneManager::DestroyFor(const word::WindowPtr& window) {
  // Works through instanceOf and ignores the enabled flag, so panes of a kind disabled since their
  // creation are destroyed too.
  for (int k = int(FKinds.size()) - 1; k >= 0; --k)
    if (TaskPane* pane = instanceOf(k, window)) destroyOne(pane);
  if (FActive == window) FActive.reset();
}

void TaskPaneManager::DestroyAll() {
  // Window by window in creation order, each in reverse kind order.
  QVector<word::WindowPtr> windows;
  // The windows are collected first because DestroyFor removes entries from the lists being read
  // here.
  for (const auto& k : FKinds)
    for (const auto& p : k.instances)
      if (p && !windows.contains(p->WindowObj())) windows.push_back(p->WindowObj());
  // With windows A and B and kinds 0 and 1, the order is A1, A0, B1, B0.
  for (const auto& w : windows) DestroyFor(w);
  FActive.reset();
}

TaskPane* TaskPaneManager::createOne(int kind, const word::WindowPtr& window) {
  // This refers into FKinds, so no kind may be added until the call returns.
  const PaneKindDecl& decl = FKinds[kind].decl;
  bool cancel = false;
  // The guard's result is not used: a callback that throws before setting cancel does not stop the
  // creation.
  if (OnBeforeInstanceCreate)
    GuardWith(this, QStringLiteral("OnBeforeInstanceCreate"), [&] { OnBeforeInstanceCreate(kind, window, cancel); });
  if (cancel) return nullptr;

  IHostSite* site = FModule ? FModule->Site() : nullptr;
  TaskPane* pane = nullptr;
  bool attached = false;
  const bool ok = GuardWith(this, QStringLiteral("Create %1").arg(decl.paneClassName), [&] {
    pane = PaneClassRegistry::Create(decl.paneClassName);
    if (!pane) throw EInvalidOperation(QStringLiteral("Unknown task pane class \"%1\"").arg(decl.paneClassName));
    // These are set before OnCreate so that the handler can already use Module, Kind and
    // WindowObj.
    pane->FManager = this;
    pane->FWindow = window;
    pane->FKind = kind;
    pane->OnCreate();
    // Assigned directly, since SetRegionState would write the starting state back to the registry.
    // Coming after OnCreate, it replaces a region state chosen there.
    pane->FRegion = initialState(kind);
    if (site) site->AttachPane(pane, decl);
    attached = true;
  });
  // The pane is not yet in the instance list, so it can be deleted here without further cleanup
  // there. For an unknown class the pointer is null and the delete does nothing.
  if (!ok) {
    if (pane && attached && site) site->DetachPane(pane);
    delete pane;
    return nullptr;
  }
  FKinds[kind].instances.push_back(pane);
  com::Trace::Add(QStringLiteral("pane:create %1 %2").arg(decl.paneClassName, DocName(window)));
  // A pane starts out visible unless its constructor says otherwise, and Show would return at once
  // for it, so its first OnShow is started here.
  if (pane->FVisible) pane->showing();
  if (OnAfterPaneCreate) GuardWith(this, QStringLiteral("OnAfterPaneCreate"), [&] { OnAfterPaneCreate(pane); });
  return pane;
}

// Either handler may delete the pane, so the weak pointer is tested after each. When the pane
// survives, it leaves the list and the host before it is deleted.
void TaskPaneManager::destroyOne(TaskPane* pane) {
  QPointer<TaskPane> guardPtr(pane);
  pane->guard("OnClose", [pane] { pane->OnClose(); });
  if (guardPtr) pane->guard("OnDestroy", [pane] { pane->OnDestroy(); });
  if (!guardPtr) return;
  com::Trace::Add(QStringLiteral("pane:destroy %1 %2").arg(pane->Kind().paneClassName, DocName(pane->FWindow)));
  // Must come before the delete, which would turn the pointer and the list entry null.
  FKinds[pane->FKind].instances.removeAll(guardPtr);
  if (IHostSite* site = FModule ? FModule->Site() : nullptr) site->DetachPane(pane);
  delete pane;
}

QString TaskPaneManager::storeKey() const {
  return com::WordAddinsKey() + QStringLiteral("\\") + (FModule ? FModule->ProgId() : QString()) +
         QStringLiteral("\\ADXWDForm");
}

// The value is named after the position, not the kind: a Bottom pane going Minimized writes 1 to
// "Bottom_State", and two kinds docked at the same position share one value. Without a ProgId
// there is no key of the add-in's own, so nothing is written. The guard reports a failed write,
// and the pane keeps its new state.
void TaskPaneManager::StoreRegionState(int kind, RegionState state) {
  if (!FModule || FModule->ProgId().isEmpty()) return;
  GuardWith(this, QStringLiteral("Store pane state"), [&] {
    qn::TRegistry reg(qn::TRegRoot::CurrentUser);
    if (!reg.OpenKey(QStringLiteral("\\") + storeKey(), true)) return;
    reg.WriteInteger(PositionName(Kind(kind).position) + QStringLiteral("_State"), int(state));
  });
}

// Returns nothing when the value is missing, not a number, out of range or not permitted by the
// kind's flags. A stored 1 gives Minimized if the flags contain AllowMinimizedState and nothing
// otherwise; a stored 7 gives nothing.
std::optional<RegionState> TaskPaneManager::StoredRegionState(int kind) const {
  if (!FModule || FModule->ProgId().isEmpty()) return std::nullopt;
  qn::TRegistry reg(qn::TRegRoot::CurrentUser);
  const QString name = PositionName(Kind(kind).position) + QStringLiteral("_State");
  if (!reg.OpenKeyReadOnly(QStringLiteral("\\") + storeKey()) || !reg.ValueExists(name)) return std::nullopt;
  int value = -1;
  try {
    value = reg.ReadInteger(name);
  } catch (...) {
    return std::nullopt;  // not a number: as if nothing were stored
  }
  const int flags = Kind(kind).flags;
  switch (value) {
    case int(RegionState::Normal): return RegionState::Normal;
    case int(RegionState::Minimized):
      if (flags & AllowMinimizedState) return RegionState::Minimized;
      return std::nullopt;
    case int(RegionState::Hidden):
      if (flags & AllowHiddenState) return RegionState::Hidden;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// The stored state wins over the defaults. With nothing stored, flags of 36 (32 + 4) start
// Minimized, while 32 alone starts Normal because minimizing is not allowed.
RegionState TaskPaneManager::initialState(int kind) const {
  if (auto stored = StoredRegionState(kind)) return *stored;
  const int flags = Kind(kind).flags;
  if ((flags & MinimizedByDefault) && (flags & AllowMinimizedState)) return RegionState::Minimized;
  return RegionState::Normal;
}

void TaskPaneManager::RaiseError(const std::exception& e, const QString& where) noexcept {
  bool handled = false;
  if (OnError) {
    try {
      OnError(e, handled);
    } catch (...) {
      // A callback that sets handled and then throws counts as not having handled the error. Its
      // own exception is dropped and the first one travels on.
      handled = false;
    }
  }
  // With no module this ends at the crash reporter.
  if (!handled) RaiseErrorTo(FModule, e, where);
}

}  // namespace addin
