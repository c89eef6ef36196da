// TdmGlobal: what the whole add-in shares besides images: the four desktop
// alerts, the menu and hint set-up, and the new-project dialog.
// Making it makes the application object (QnApp) and lets it remember the
// start-up hint font.
//
// The add-in module makes one at start-up and keeps it until it unloads;
// dmGlobal() reaches it meanwhile. Main thread only.
#pragma once

#include "DesktopAlertU.h"

#include <QObject>
#include <QString>

class QWidget;

class TdmGlobal : public QObject {
  Q_OBJECT
public:
  // How long a hint stays.
  static constexpr int cHintHidePauseMs = 6000;

  explicit TdmGlobal(QObject* aParent = nullptr);
  ~TdmGlobal() override;

  TDesktopAlert InfoAlert{TDesktopAlertKind::Info};
  TDesktopAlert WarningAlert{TDesktopAlertKind::Warning};
  TDesktopAlert ErrorAlert{TDesktopAlertKind::Error};
  TDesktopAlert SuccessAlert{TDesktopAlertKind::Success};
  TDesktopAlert& AlertOf(TDesktopAlertKind aKind);

  // The project save dialog; on OK the chosen name with ".qnprj" ensured,
  // else empty (ShowCreateNewProjectDialog of ProjectFileDialogU).
  QString ShowCreateNewProjectDialog(QWidget* aParent = nullptr);

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
};

// The instance the add-in module made; nil before and after.
TdmGlobal* dmGlobal();
