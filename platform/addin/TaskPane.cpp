/*
 * Keeps a pane's visibility, region, caption and focus state, and signals the host when they
 * change. The manager fills in the pane's manager, window and kind after construction; until then
 * the pane has no module. Handlers run through guard, which sends their exceptions to the manager.
 * A handler may delete the pane, so several methods hold a QPointer to themselves and test it
 * before going on.
 */
#include "TaskPane.h"

#include "AddinModule.h"
#include "ErrorFunnel.h"
#include "HostSite.h"
#include "TaskPaneManager.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>

namespace addin {

TaskPane::TaskPane(QWidget* parent) : QWidget(parent) {
  // focusChanged belongs to QApplication, so it is connected only when the running application is
  // one. With the pane as context, the connection ends when the pane does.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

TaskPane::~TaskPane() = default;

AddinModule* TaskPane::Module() const { return FManager ? FManager->Module() : nullptr; }

// Needs a manager, so code that may run earlier tests FManager first, as guard does.
const PaneKindDecl& TaskPane::Kind() const { return FManager->Kind(FKind); }

IErrorFunnel* TaskPane::MessageFunnel() const { return FManager; }

bool TaskPane::WindowMessage(uint32_t, intptr_t, const MessageArg&) { return false; }

bool TaskPane::guard(const char* where, const std::function<void()>& f) {
  const QString cls = FManager ? Kind().paneClassName : QString::fromLatin1(metaObject()->className());
  return GuardWith(FManager, cls + u'.' + QLatin1String(where), f);
}

// OnShow now; OnADXAfterShow once the caller's work is done, as a queued
// call to the pane itself (dropped if the pane is deleted first).
void TaskPane::showing() {
  QPointer<TaskPane> self(this);
  guard("OnShow", [this] { OnShow(); });
  if (!self) return;  // the handler closed its window
  QMetaObject::invokeMethod(this, [this] { guard("OnADXAfterShow", [this] { OnADXAfterShow(); }); },
                            Qt::QueuedConnection);
}

void TaskPane::Show() {
  if (FVisible) return;
  // Set before the handler runs, so a Show called from OnShow returns at once.
  FVisible = true;
  emit stateChanged();
  showing();
}

void TaskPane::Hide() {
  if (!FVisible) return;
  FVisible = false;
  emit stateChanged();
}

bool TaskPane::Active() const {
  QWidget* focus = QApplication::focusWidget();
  return focus && (focus == this || isAncestorOf(focus));
}

// Calls with an unchanged state do nothing, so focus moving between two children of the pane runs
// neither OnEnter nor OnExit. The signal is inside the guarded call, so it is not sent when the
// handler throws.
void TaskPane::setEntered(bool on) {
  if (on == FEntered) return;
  FEntered = on;
  if (on)
    guard("OnEnter", [this] {
      OnEnter();
      emit entered();
    });
  else
    guard("OnExit", [this] {
      OnExit();
      emit exited();
    });
}

void TaskPane::focusMoved(QWidget* now) { setEntered(now && (now == this || isAncestorOf(now))); }

void TaskPane::Activate() {
  QPointer<TaskPane> self(this);
  SetRegionState(RegionState::Normal);
  Show();
  // OnShow may have closed the window and deleted the pane.
  if (!self) return;
  if (AddinModule* m = Module(); m && m->Site())
    if (QWidget* frame = m->Site()->FrameOf(FWindow)) {
      frame->raise();
      frame->activateWindow();
    }
  // Focus goes to the pane's focus proxy, else to the first descendant that accepts focus, else to
  // the pane itself.
  QWidget* target = focusProxy();
  if (!target) {
    const auto children = findChildren<QWidget*>();
    for (QWidget* c : children)
      if (c->focusPolicy() != Qt::NoFocus) {
        target = c;
        break;
      }
  }
  (target ? target : this)->setFocus(Qt::OtherFocusReason);
  // Covers the case where no focus change was reported; if focusMoved already entered the pane,
  // this does nothing and OnEnter is not run twice.
  if (self) setEntered(true);
  if (self) guard("OnActivate", [this] { OnActivate(); });
}

void TaskPane::SetRegionState(RegionState state) {
  // Flags of 3 lack AllowMinimizedState (4), so Minimized becomes Normal. Without a manager there
  // are no flags to consult and the state is taken as given.
  if (state == RegionState::Minimized && FManager && !(Kind().flags & AllowMinimizedState))
    state = RegionState::Normal;
  if (state == FRegion) return;
  FRegion = state;
  if (FManager) FManager->StoreRegionState(FKind, state);
  emit stateChanged();
}

void TaskPane::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  emit stateChanged();
}

void TaskPane::Highlight() {
  ++FHighlights;
  emit stateChanged();
}

void TaskPane::UserClickedClose() {
  // The handler keeps the pane open by setting closeForm to false; a handler that throws keeps it
  // open too. Closing only hides the pane, so it can be shown again.
  bool closeForm = true;
  QPointer<TaskPane> self(this);
  if (guard("OnADXCloseButtonClick", [&] { OnADXCloseButtonClick(closeForm); }) && closeForm && self) Hide();
}

void TaskPane::UserClickedRestore() { Activate(); }

}  // namespace addin
