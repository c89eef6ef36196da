// A line edit with a button at either end (a search box: the magnifier at
// the left, a clear cross at the right). The buttons show their glyphs for
// the normal, hot and pressed states; the glyphs stay vertically centred
// whenever the edit is resized or its frame or style changes.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QPixmap>

// One of the edit's buttons: it paints the glyph of its state and nothing else.
class TZuEditButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit TZuEditButton(QWidget* parent);
  // The glyphs; an empty hot or pressed glyph falls back to the normal one.
  void SetGlyphs(const QPixmap& aNormal, const QPixmap& aHot = {}, const QPixmap& aPressed = {});
  QSize GlyphSize() const;
  QSize sizeHint() const override { return GlyphSize(); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  QPixmap FNormal, FHot, FPressed;
};

class TZuButtonedEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TZuButtonedEdit(QWidget* parent = nullptr);

  TZuEditButton* LeftButton() const { return FLeft; }
  TZuEditButton* RightButton() const { return FRight; }
  // Buttons are hidden until they are given glyphs.
  void SetLeftButtonGlyphs(const QPixmap& aNormal, const QPixmap& aHot = {}, const QPixmap& aPressed = {});
  void SetRightButtonGlyphs(const QPixmap& aNormal, const QPixmap& aHot = {}, const QPixmap& aPressed = {});
  // The frame, like QLineEdit::setFrame, placing the glyphs again.
  void SetFrame(bool aFrame);

  // The glyph's top inside the edit's frame: (edit height - glyph height)
  // div 2 - 2.
  static int GlyphTop(int aEditHeight, int aGlyphHeight);

signals:
  void leftButtonClicked();
  void rightButtonClicked();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void placeButtons();

  TZuEditButton* FLeft;
  TZuEditButton* FRight;
};
