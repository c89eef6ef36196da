// Desktop alerts: a small frameless popup in the bottom-right corner of the
// screen with a bold header and a message, on top of other windows without
// taking the focus. It closes after 4500 ms of clock time (qn::Clock(), so
// tests advance time instead of waiting) or when clicked. Alerts shown
// while others are open stack upwards.
//
// Each popup carries the dynamic properties "qnPopupKind" ("alert-info",
// "alert-warning", "alert-error", "alert-success"), "qnPopupTitle" and
// "qnPopupText" from the moment it is shown, so that a test driver watching
// Show events can record what the user saw.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace qn {
class TClockTimer;
}
class QLabel;

enum class TDesktopAlertKind { Info, Warning, Error, Success };

// "alert-info", ...
QString DesktopAlertKindName(TDesktopAlertKind aKind);

// One shown alert. Deletes itself when it closes.
class TDesktopAlertForm : public QWidget {
  Q_OBJECT
public:
  static constexpr int cHeight = 120;
  static constexpr int cWidth = 330;

  TDesktopAlertForm(TDesktopAlertKind aKind, const QString& aHeader, const QString& aMessage, int aShowTimeMs);
  ~TDesktopAlertForm() override;

  QString HeaderText() const;
  QString MessageText() const;

protected:
  void mousePressEvent(QMouseEvent* aEvent) override;
  void paintEvent(QPaintEvent* aEvent) override;

private:
  TDesktopAlertKind FKind;
  QLabel* FHeader;
  QLabel* FMessage;
  qn::TClockTimer* FTimer;
};

// The alert as the global data module keeps it: its kind, header and show
// time; Execute shows a popup with a message.
class TDesktopAlert {
public:
  static constexpr int cDefaultShowTimeMs = 4500;

  explicit TDesktopAlert(TDesktopAlertKind aKind) : FKind(aKind) {}

  TDesktopAlertKind Kind() const { return FKind; }
  QString HeaderText;
  int ShowTimeMs = cDefaultShowTimeMs;

  // Shows a new popup with the header and aMessage; the popup is returned
  // (it deletes itself when it closes).
  TDesktopAlertForm* Execute(const QString& aMessage);
  // The popup shown last, while it is open.
  TDesktopAlertForm* LastShown() const { return FLast; }

private:
  TDesktopAlertKind FKind;
  QPointer<TDesktopAlertForm> FLast;
};

// Every alert still on screen goes at once (the library that shows them is
// unloading).
void CloseAllDesktopAlerts();
