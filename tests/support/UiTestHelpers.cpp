#include "UiTestHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace qntest {

void WhenModal(const std::function<bool(QWidget*)>& match, std::function<void(QWidget*)> action) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, match, action] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || !match(w)) return;
    timer->stop();
    timer->deleteLater();
    action(w);
  });
  timer->start();
}

void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(target, &release);
}

QImage RenderWidget(QWidget& w, QSize aSize) {
  QImage image(aSize.isValid() ? aSize : w.size(), QImage::Format_ARGB32);
  image.fill(Qt::magenta);
  w.render(&image);
  return image;
}

}  // namespace qntest
