/*
 * Polls for modal widgets, sends key events straight to a widget, and paints widgets into images
 * whose pixels a test can inspect.
 */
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
    // Stopping before the action keeps the timer from firing again if the action runs a nested
    // event loop; deleteLater leaves the timer alive until its own signal has returned.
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

TTrailingInk TrailingInk(QWidget& w) {
  const QImage shot = w.grab().toImage();
  QVector<bool> inked(shot.width(), false);
  for (int x = 0; x < shot.width(); ++x)
    for (int y = 0; y < shot.height() && !inked[x]; ++y) inked[x] = qGray(shot.pixel(x, y)) < 128;
  TTrailingInk ink;
  // Scans from the right edge: dark columns 2, 3, 7 and 8 of 10 give right 8, left 7 and gapBefore
  // 3; with no dark column all three are -1.
  int x = shot.width() - 1;
  while (x >= 0 && !inked[x]) --x;
  ink.right = x;
  while (x >= 0 && inked[x]) --x;
  ink.left = ink.right < 0 ? -1 : x + 1;
  int gap = 0;
  for (; x >= 0 && !inked[x]; --x) ++gap;
  ink.gapBefore = x >= 0 ? gap : -1;
  return ink;
}

}  // namespace qntest
