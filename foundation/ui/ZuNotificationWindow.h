// The system's toast: one message in white on the colour of its kind,
// closing when clicked.
#pragma once

#include "NotificationWindows.h"
#include "ZuNotificationTypeU.h"

#include <QColor>

class QLabel;

class TZuNotificationWindow : public TNotificationWindow {
  Q_OBJECT
public:
  TZuNotificationWindow(const QString& aMsg, TNotificationType aType, int aCloseTimeout);

  QLabel* MsgLabel() const { return FMsgLabel; }
  static QColor NotificationColor(TNotificationType aType);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLabel* FMsgLabel = nullptr;
};
