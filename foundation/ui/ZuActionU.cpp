/*
 * Refreshes or triggers an action; UpdateAction ignores null, while ExecuteAction needs a real
 * action.
 */
#include "ZuActionU.h"

void UpdateAction(QAction* aAction) {
  if (auto* a = qobject_cast<TZuAction*>(aAction)) a->Update();
}

bool ExecuteAction(QAction* aAction) {
  if (!aAction->isEnabled()) return false;
  aAction->trigger();
  return true;
}
