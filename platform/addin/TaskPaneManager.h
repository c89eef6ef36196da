// The module's pane kinds and their instances: for each Word window one
// instance per enabled kind, created in index order and destroyed in reverse.
// Region states are stored per position under the add-in's key, so a new
// window starts as the user left the last one.
#pragma once

#include "ErrorFunnel.h"
#include "PaneTypes.h"
#include "WordFwd.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>
#include <optional>

namespace addin {

class AddinModule;
class TaskPane;

class TaskPaneManager : public QObject, public IErrorFunnel {
  Q_OBJECT
public:
  explicit TaskPaneManager(AddinModule* module);
  ~TaskPaneManager() override;

  // In the module's constructor; the index is the creation order.
  int AddKind(PaneKindDecl decl);
  int KindCount() const { return int(FKinds.size()); }
  const PaneKindDecl& Kind(int kind) const { return FKinds.at(kind).decl; }

  bool Enabled(int kind) const;
  void SetEnabled(int kind, bool on);
  // The instance of Word's active window; nullptr when disabled or none.
  TaskPane* CurrentTaskPaneInstance(int kind) const;
  // Live instances in creation order.
  QVector<QPointer<TaskPane>> TaskPaneInstances(int kind) const;
  // The active window's instance, created when missing, shown.
  TaskPane* ShowKind(int kind);

  std::function<void(int kind, const word::WindowPtr&, bool& cancel)> OnBeforeInstanceCreate;
  std::function<void(TaskPane*)> OnAfterPaneCreate;
  std::function<void(const std::exception&, bool& handled)> OnError;

  AddinModule* Module() const { return FModule; }

  // The framework's side (driven by the site's window notifications).
  void CreateFor(const word::WindowPtr& window);
  void DestroyFor(const word::WindowPtr& window);
  void DestroyAll();
  void SetActiveWindow(const word::WindowPtr& window) { FActive = window; }
  void StoreRegionState(int kind, RegionState state);
  // The stored state of a kind when present and allowed by its flags.
  std::optional<RegionState> StoredRegionState(int kind) const;

  // OnError first; what it leaves unhandled goes to the module.
  void RaiseError(const std::exception& e, const QString& where) noexcept override;

private:
  struct KindEntry {
    PaneKindDecl decl;
    bool enabled = true;
    QVector<QPointer<TaskPane>> instances;
  };
  TaskPane* createOne(int kind, const word::WindowPtr& window);
  void destroyOne(TaskPane* pane);
  TaskPane* instanceOf(int kind, const word::WindowPtr& window) const;
  RegionState initialState(int kind) const;
  QString storeKey() const;

  AddinModule* FModule;
  QVector<KindEntry> FKinds;
  word::WindowPtr FActive;
};

}  // namespace addin
