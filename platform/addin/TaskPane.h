// One task pane: an instance of a pane kind made for one Word window. The
// pane keeps the states the add-in decides (visible, region state, caption,
// highlight) and signals them; the host docks and draws it.
#pragma once

#include "PaneTypes.h"
#include "WindowMessages.h"
#include "WordFwd.h"

#include <QString>
#include <QWidget>

namespace addin {

class AddinModule;
class TaskPaneManager;

class TaskPane : public QWidget, public WindowMessageTarget {
  Q_OBJECT
public:
  explicit TaskPane(QWidget* parent = nullptr);
  ~TaskPane() override;

  bool Visible() const { return FVisible; }
  // A hidden pane is shown: OnShow now, OnADXAfterShow on a later pass.
  void Show();
  void Hide();

  // The focus is inside the pane.
  bool Active() const;
  // Region to Normal, shown, frame raised, focus inside: OnEnter, OnActivate.
  void Activate();

  RegionState GetRegionState() const { return FRegion; }
  // Minimized without AllowMinimizedState gives Normal; each change is
  // stored for the kind's position.
  void SetRegionState(RegionState state);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  // The host flashes the region; the count is for tests.
  void Highlight();
  int HighlightCount() const { return FHighlights; }

  word::WindowPtr WindowObj() const { return FWindow; }
  int KindIndex() const { return FKind; }
  AddinModule* Module() const;
  const PaneKindDecl& Kind() const;

  // From the host's drawing of the region or from a test.
  void UserClickedClose();
  void UserClickedRestore();

  IErrorFunnel* MessageFunnel() const override;

signals:
  // Visible, region state, caption or highlight changed.
  void stateChanged();
  // The focus came into the pane / left it (after OnEnter / OnExit).
  void entered();
  void exited();

protected:
  // Constructor only.
  void SetInitiallyVisible(bool on) { FVisible = on; }

  virtual void OnCreate() {}
  virtual void OnShow() {}
  virtual void OnADXAfterShow() {}
  virtual void OnActivate() {}
  virtual void OnEnter() {}
  virtual void OnExit() {}
  virtual void OnADXCloseButtonClick(bool& closeForm) { (void)closeForm; }
  virtual void OnClose() {}
  virtual void OnDestroy() {}
  bool WindowMessage(uint32_t msg, intptr_t wParam, const MessageArg& lParam) override;

private:
  friend class TaskPaneManager;
  bool guard(const char* where, const std::function<void()>& f);
  void showing();
  void focusMoved(QWidget* now);
  void setEntered(bool on);

  TaskPaneManager* FManager = nullptr;
  word::WindowPtr FWindow;
  int FKind = -1;
  bool FVisible = true;
  bool FEntered = false;
  RegionState FRegion = RegionState::Normal;
  QString FCaption;
  int FHighlights = 0;
};

}  // namespace addin
