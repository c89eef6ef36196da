/*
 * Puts the add-in's shared user-interface set-up in place when a TdmGlobal is constructed, and
 * takes it down in the destructor. The constructor publishes the object for dmGlobal() and then
 * installs it as an event filter on the application, so tooltip events of any widget pass through
 * eventFilter. The QApplication must therefore exist first, or hints keep Qt's own timing.
 */
#include "GlobalModule.h"

#include "ProjectFileDialogU.h"
#include "QnAppU.h"
#include "QnPopupMenu.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace {

TdmGlobal* gInstance = nullptr;

}  // namespace

TdmGlobal::TdmGlobal(QObject* aParent) : QObject(aParent) {
  gInstance = this;
  TQnPopupMenu::GloballyInitialize();
  // Hints stay for a fixed time rather than Qt's length-dependent one.
  if (qApp) qApp->installEventFilter(this);
  TQnApp* app = QnApp();
  InfoAlert.HeaderText = app->AppName();
  ErrorAlert.HeaderText = app->AppName();
  app->OnAppStartup();
}

TdmGlobal::~TdmGlobal() {
  if (qApp) qApp->removeEventFilter(this);
  // Cleared only if it still names this object: destroying an older instance leaves a newer one
  // reachable.
  if (gInstance == this) gInstance = nullptr;
}

TDesktopAlert& TdmGlobal::AlertOf(TDesktopAlertKind aKind) {
  switch (aKind) {
    case TDesktopAlertKind::Warning: return WarningAlert;
    case TDesktopAlertKind::Error: return ErrorAlert;
    case TDesktopAlertKind::Success: return SuccessAlert;
    case TDesktopAlertKind::Info: break;
  }
  return InfoAlert;
}

QString TdmGlobal::ShowCreateNewProjectDialog(QWidget* aParent) { return ::ShowCreateNewProjectDialog(aParent); }

bool TdmGlobal::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::ToolTip && aWatched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(aWatched);
    // Widgets without a tooltip text take the normal route, so hints they build themselves still
    // work.
    if (!widget->toolTip().isEmpty()) {
      QToolTip::showText(static_cast<QHelpEvent*>(aEvent)->globalPos(), widget->toolTip(), widget, {},
                         cHintHidePauseMs);
      // Consuming the event keeps Qt from showing the hint again with its own duration.
      return true;
    }
  }
  return QObject::eventFilter(aWatched, aEvent);
}

TdmGlobal* dmGlobal() { return gInstance; }
