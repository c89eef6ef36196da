// An action that can be asked to bring its state up to date (enabled,
// checked, caption) before it is shown or run from a shortcut.
#pragma once

#include <QAction>

class TZuAction : public QAction {
  Q_OBJECT
public:
  using QAction::QAction;
  // Emits OnUpdate so the owner can set the action's state.
  void Update() { emit OnUpdate(this); }

signals:
  void OnUpdate(TZuAction* aAction);
};

// Update() for a TZuAction; nothing for a plain QAction.
void UpdateAction(QAction* aAction);
// Runs an enabled action; false when it is disabled.
bool ExecuteAction(QAction* aAction);
