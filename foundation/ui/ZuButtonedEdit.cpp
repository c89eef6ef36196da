/*
 * Puts two child buttons inside a line edit and keeps the text clear of them. Setting glyphs sizes
 * a button and shows or hides it; that, resizing, and frame, style or font changes all lead to
 * placeButtons, which moves the shown buttons and reserves text margins for them.
 */
#include "ZuButtonedEdit.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

TZuEditButton::TZuEditButton(QWidget* parent) : QAbstractButton(parent) {
  // Otherwise the button would inherit the edit's text cursor.
  setCursor(Qt::ArrowCursor);
  // A click leaves the keyboard focus in the edit.
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void TZuEditButton::SetGlyphs(const QPixmap& aNormal, const QPixmap& aHot, const QPixmap& aPressed) {
  FNormal = aNormal;
  FHot = aHot.isNull() ? aNormal : aHot;
  FPressed = aPressed.isNull() ? aNormal : aPressed;
  resize(GlyphSize());
  // An empty normal glyph hides the button again.
  setVisible(!aNormal.isNull());
  update();
}

// Size in logical pixels: a 32-pixel glyph with a device pixel ratio of 2 measures 16.
QSize TZuEditButton::GlyphSize() const { return FNormal.deviceIndependentSize().toSize(); }

void TZuEditButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPixmap& glyph = isDown() ? FPressed : underMouse() ? FHot : FNormal;
  p.drawPixmap(0, 0, glyph);
}

void TZuEditButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  // The hot glyph depends on the mouse position, so entering and leaving must repaint.
  update();
}

void TZuEditButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  update();
}

TZuButtonedEdit::TZuButtonedEdit(QWidget* parent)
    : QLineEdit(parent), FLeft(new TZuEditButton(this)), FRight(new TZuEditButton(this)) {
  connect(FLeft, &QAbstractButton::clicked, this, &TZuButtonedEdit::leftButtonClicked);
  connect(FRight, &QAbstractButton::clicked, this, &TZuButtonedEdit::rightButtonClicked);
}

void TZuButtonedEdit::SetLeftButtonGlyphs(const QPixmap& aNormal, const QPixmap& aHot, const QPixmap& aPressed) {
  FLeft->SetGlyphs(aNormal, aHot, aPressed);
  placeButtons();
}

void TZuButtonedEdit::SetRightButtonGlyphs(const QPixmap& aNormal, const QPixmap& aHot, const QPixmap& aPressed) {
  FRight->SetGlyphs(aNormal, aHot, aPressed);
  placeButtons();
}

void TZuButtonedEdit::SetFrame(bool aFrame) {
  setFrame(aFrame);
  placeButtons();
}

// For an edit of 24 and a glyph of 16 this gives 2; placeButtons adds the frame width, so a frame
// of 2 puts the glyph at 4.
int TZuButtonedEdit::GlyphTop(int aEditHeight, int aGlyphHeight) { return (aEditHeight - aGlyphHeight) / 2 - 2; }

void TZuButtonedEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  placeButtons();
}

void TZuButtonedEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ContentsRectChange:
      placeButtons();
      break;
    default:
      break;
  }
}

void TZuButtonedEdit::placeButtons() {
  // Positions count inside the frame, as the text does.
  QStyleOptionFrame opt;
  initStyleOption(&opt);
  const int frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this) : 0;
  int leftMargin = 0, rightMargin = 0;
  // Asks whether the button would show once the edit does, so the margins are already right before
  // the edit first appears.
  if (FLeft->isVisibleTo(this)) {
    const QSize g = FLeft->GlyphSize();
    FLeft->move(frame + 2, frame + GlyphTop(height(), g.height()));
    leftMargin = g.width() + 4;
  }
  if (FRight->isVisibleTo(this)) {
    const QSize g = FRight->GlyphSize();
    // With a width of 200, a frame of 2 and a glyph of 16, the button starts at 180 and the text
    // margin is 20.
    FRight->move(width() - frame - 2 - g.width(), frame + GlyphTop(height(), g.height()));
    rightMargin = g.width() + 4;
  }
  const QMargins margins(leftMargin, 0, rightMargin, 0);
  if (textMargins() != margins) setTextMargins(margins);
}
