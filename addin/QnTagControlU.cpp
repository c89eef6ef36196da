/*
 * Draws a tag with a close button and reports clicks on the two separately. The button is a child
 * label whose mouse events are intercepted by the chip's event filter, while the chip's own
 * handlers deal with its body. Two hover flags drive the colours, and the handlers keep at most
 * one of them set, so the part under the mouse is the one that darkens. Both kinds of click end in
 * fire, which passes the tag's id and name to the owner's callback.
 */
#include "QnTagControlU.h"

#include "ImageListU.h"
#include "LocalizedConstU.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

TQnTagControl::TQnTagControl(QWidget* AOwner, TQnTagEvent aOnTagClick, TQnTagEvent aOnCloseBtnClick,
                             int aCloseBtnImageIndex, const TImageList* aCloseBtnImageList, const QString& aTagName,
                             qint32 aTagId)
    : QWidget(AOwner),
      OnTagClick(std::move(aOnTagClick)),
      OnCloseButtonClick(std::move(aOnCloseBtnClick)),
      FTagId(aTagId),
      FTagName(aTagName),
      FCloseLabel(new QLabel(this)) {
  // Without tracking, Qt sends move events only while a button is held, and the hover state could
  // not follow the mouse.
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, Qt::white);
  setPalette(pal);

  FCloseLabel->setObjectName(QStringLiteral("lblClose"));
  // Needed for the label to paint the Window colour that applyCloseButtonColor sets.
  FCloseLabel->setAutoFillBackground(true);
  FCloseLabel->setAlignment(Qt::AlignCenter);
  FCloseLabel->setMargin(0);
  if (aCloseBtnImageList) FCloseLabel->setPixmap(aCloseBtnImageList->Pixmap(aCloseBtnImageIndex));
  FCloseLabel->setToolTip(GetLocalizedConst(QStringLiteral("sClickToRemoveTag")));
  FCloseLabel->setCursor(Qt::PointingHandCursor);
  FCloseLabel->setMouseTracking(true);
  // From here on the label's events pass through eventFilter first; this is the only route by
  // which close clicks are noticed.
  FCloseLabel->installEventFilter(this);
  applyCloseButtonColor();
  UpdateTagSize();
}

void TQnTagControl::SetTagName(const QString& aTagName) {
  if (aTagName == FTagName) return;
  FTagName = aTagName;
  // The size must follow the text, and resizing also moves the close button through resizeEvent.
  UpdateTagSize();
  update();
}

void TQnTagControl::SetIsHovering(bool aValue) {
  if (aValue == FIsHovering) return;
  FIsHovering = aValue;
  update();
}

void TQnTagControl::SetIsHoveringCloseButton(bool aValue) {
  if (aValue == FIsHoveringCloseButton) return;
  FIsHoveringCloseButton = aValue;
  // Only the label changes colour, through its palette, so the chip itself needs no update call
  // here.
  applyCloseButtonColor();
}

QColor TQnTagControl::CurrentFillColor() const { return FIsHovering ? HoverFillColor : FillColor; }

QColor TQnTagControl::CurrentBorderColor() const { return FIsHovering ? HoverBorderColor : BorderColor; }

QColor TQnTagControl::CloseButtonColor() const { return FIsHoveringCloseButton ? HoverFillColor : FillColor; }

void TQnTagControl::UpdateTagSize() {
  const QFontMetrics fm(font());
  // A caption 40 wide and 14 high gives a chip of 40 + 15 + 4 = 59 by 18 pixels. CaptionRect is
  // then 44 wide, so the text fits without an ellipsis and, starting at x = 4, ends where the
  // button begins.
  resize(fm.horizontalAdvance(FTagName) + CloseButtonWidth + 4, fm.height() + 4);
}

void TQnTagControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), CurrentFillColor());
  // The chips have no border, so the border colour is never drawn.
  p.setPen(palette().color(QPalette::WindowText));
  p.setFont(font());
  p.drawText(CaptionRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ShownCaption());
}

QRect TQnTagControl::CaptionRect() const {
  return QRect(0, 0, width() - CloseButtonWidth, height()).translated(4, -2);
}

QString TQnTagControl::ShownCaption() const {
  return fontMetrics().elidedText(FTagName, Qt::ElideRight, CaptionRect().width());
}

void TQnTagControl::resizeEvent(QResizeEvent*) {
  FCloseLabel->setGeometry(width() - CloseButtonWidth, 0, CloseButtonWidth, height());
}

void TQnTagControl::enterEvent(QEnterEvent*) { SetIsHovering(true); }

void TQnTagControl::leaveEvent(QEvent*) {
  SetIsHovering(false);
  // The mouse may leave the chip straight from the button, so both flags are cleared.
  SetIsHoveringCloseButton(false);
}

void TQnTagControl::mouseMoveEvent(QMouseEvent*) {
  // Coming back from the close label to the body brings no enter event for the chip, as the mouse
  // never left it; the first move restores the hover state instead.
  SetIsHovering(true);
  SetIsHoveringCloseButton(false);
}

void TQnTagControl::mouseReleaseEvent(QMouseEvent* e) {
  // Qt delivers the release to the widget that was pressed even when the mouse has moved away, so
  // the position is checked and dragging off the chip cancels the click.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) fire(OnTagClick);
}

bool TQnTagControl::eventFilter(QObject* watched, QEvent* e) {
  if (watched == FCloseLabel) {
    // Mouse events end here: passed on, they would reach the chip's body.
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
      SetIsHoveringCloseButton(true);
      SetIsHovering(false);
      // A move is consumed, while an enter event updates the flags and still goes on to the label.
      return e->type() == QEvent::MouseMove;
    }
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) return true;
    if (e->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(e);
      // Releasing outside the button cancels the click, but the event is consumed either way, so
      // it cannot count as a click on the tag.
      if (me->button() == Qt::LeftButton && FCloseLabel->rect().contains(me->position().toPoint()))
        fire(OnCloseButtonClick);
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void TQnTagControl::fire(const TQnTagEvent& aEvent) {
  // Either callback may be empty, and calling an empty std::function would throw.
  if (aEvent) aEvent(this, FTagId, FTagName);
}

void TQnTagControl::applyCloseButtonColor() {
  QPalette pal = FCloseLabel->palette();
  pal.setColor(QPalette::Window, CloseButtonColor());
  FCloseLabel->setPalette(pal);
}
