/*
 * Builds a toast whose whole area is one coloured label, and closes it on a left click. The kind
 * of message only selects the background colour; the time-out is handed to the base class once the
 * content is in place.
 */
#include "ZuNotificationWindow.h"

#include "BaseForm.h"
#include "ZuUiUtils.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

QColor TZuNotificationWindow::NotificationColor(TNotificationType aType) {
  switch (aType) {
    case ntSuccess: return QColor(15, 109, 13);
    case ntError: return QColor(226, 40, 35);
    case ntWarning: return QColor(234, 147, 0);
    case ntInfo:
    // Any value not listed shares the colour of ntInfo.
    default: return QColor(13, 139, 242);
  }
}

TZuNotificationWindow::TZuNotificationWindow(const QString& aMsg, TNotificationType aType,
                                             int aCloseTimeout) {
  setWindowTitle(QStringLiteral("Notification"));
  // The fixed title stays only when there is no main form.
  if (QWidget* main = MainForm()) setWindowTitle(main->windowTitle());
  // Designed at 130 pixels per inch.
  resize(TfrmBase::ScaleControlSize(521), TfrmBase::ScaleControlSize(116));

  FMsgLabel = new QLabel(this);
  FMsgLabel->setObjectName(QStringLiteral("MsgLabel"));
  // Markup in a message is shown as typed, not interpreted.
  FMsgLabel->setTextFormat(Qt::PlainText);
  FMsgLabel->setAlignment(Qt::AlignCenter);
  FMsgLabel->setWordWrap(true);
  // Needed for the palette's Window colour to be painted behind the text.
  FMsgLabel->setAutoFillBackground(true);
  QFont f(QStringLiteral("Segoe UI"));
  f.setPixelSize(TfrmBase::ScaleControlSize(22));
  FMsgLabel->setFont(f);
  QPalette p = FMsgLabel->palette();
  p.setColor(QPalette::Window, NotificationColor(aType));
  p.setColor(QPalette::WindowText, Qt::white);
  FMsgLabel->setPalette(p);
  FMsgLabel->setText(aMsg);
  FMsgLabel->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FMsgLabel);

  SetCloseTimeout(aCloseTimeout);
}

// The label covers the window and receives the mouse first, so clicks are caught here. Other
// buttons and events take the base class's route.
bool TZuNotificationWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FMsgLabel && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Close();
    return true;
  }
  return TNotificationWindow::eventFilter(watched, event);
}
