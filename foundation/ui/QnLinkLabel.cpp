/*
 * Turns mouse events on a label into link behaviour. A click needs a left press followed by a left
 * release inside the label, so dragging off before letting go cancels it.
 */
#include "QnLinkLabel.h"

#include <QMouseEvent>

TQnLinkLabel::TQnLinkLabel(QWidget* parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

TQnLinkLabel::TQnLinkLabel(const QString& aText, QWidget* parent) : TQnLinkLabel(parent) { setText(aText); }

void TQnLinkLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TQnLinkLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TQnLinkLabel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  FPressed = event->button() == Qt::LeftButton;
}

void TQnLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  // Cleared before the signal, after which no member is touched, as a slot may delete the label.
  FPressed = false;
  if (click) emit clicked();
}
