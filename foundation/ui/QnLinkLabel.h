// A label that acts as a link: a pointing-hand cursor, a click signal and
// mouse-enter and mouse-leave events that fire after the label's own
// handling. It shows text or an image.
#pragma once

#include <QLabel>

#include <functional>

class TQnLinkLabel : public QLabel {
  Q_OBJECT
public:
  using TNotifyEvent = std::function<void(QObject* aSender)>;

  explicit TQnLinkLabel(QWidget* parent = nullptr);
  explicit TQnLinkLabel(const QString& aText, QWidget* parent = nullptr);

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

signals:
  void clicked();

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  bool FPressed = false;
};
