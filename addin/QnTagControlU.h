// A tag "chip": the tag's name on a blue panel with a small
// close button at its right. Clicking the chip and clicking the close
// button are reported through two events; the chip darkens while the mouse
// is over it, the close button while the mouse is over the button.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;
class TImageList;

// Sender, tag id, tag name.
using TQnTagEvent = std::function<void(QObject* Sender, qint32 aTagId, const QString& aTagName)>;

class TQnTagControl : public QWidget {
  Q_OBJECT
public:
  static inline const QColor FillColor{0x63, 0xA2, 0xE7};
  static inline const QColor BorderColor{0x12, 0x3E, 0x6D};
  static inline const QColor HoverFillColor{0x3E, 0x6D, 0x8E};
  static inline const QColor HoverBorderColor{0x37, 0x60, 0x7D};
  static constexpr int CloseButtonWidth = 15;

  // The chip is a child of AOwner. aCloseBtnImageList may be nil (a close
  // button without a picture).
  TQnTagControl(QWidget* AOwner, TQnTagEvent aOnTagClick, TQnTagEvent aOnCloseBtnClick, int aCloseBtnImageIndex,
                const TImageList* aCloseBtnImageList, const QString& aTagName, qint32 aTagId);

  qint32 TagId() const { return FTagId; }
  void SetTagId(qint32 aTagId) { FTagId = aTagId; }
  QString TagName() const { return FTagName; }
  // A different name resizes the chip.
  void SetTagName(const QString& aTagName);
  bool IsSelected() const { return FIsSelected; }
  void SetIsSelected(bool aValue) { FIsSelected = aValue; }
  bool IsHovering() const { return FIsHovering; }
  void SetIsHovering(bool aValue);
  bool IsHoveringCloseButton() const { return FIsHoveringCloseButton; }
  void SetIsHoveringCloseButton(bool aValue);

  // The colours the chip paints with now.
  QColor CurrentFillColor() const;
  QColor CurrentBorderColor() const;
  QColor CloseButtonColor() const;

  // Width: the caption's text width, the close button and 4 pixels;
  // height: the caption's text height and 4 pixels.
  void UpdateTagSize();

  // Where the caption is drawn: the part left of the close button, moved
  // 4 pixels right and 2 up; and the caption as it fits there (cut with an
  // ellipsis when the chip is narrower than its size).
  QRect CaptionRect() const;
  QString ShownCaption() const;

  QLabel* CloseButton() const { return FCloseLabel; }

  TQnTagEvent OnTagClick;
  TQnTagEvent OnCloseButtonClick;

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void fire(const TQnTagEvent& aEvent);
  void applyCloseButtonColor();

  qint32 FTagId;
  QString FTagName;
  bool FIsSelected = false;
  bool FIsHovering = false;
  bool FIsHoveringCloseButton = false;
  QLabel* FCloseLabel;
};
