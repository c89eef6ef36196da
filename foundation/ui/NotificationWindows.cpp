/*
 * Shows borderless toast windows and animates them as a stack. Add starts a window off screen and
 * UpdatePositions slides every open one to its place. A window's Close, reached from its timer,
 * Escape or the window system, goes to the stack, which moves it from FList to FClosing, fades it
 * out and closes the gap. The lists hold guarded pointers because windows are freed through
 * deleteLater, so entries can turn null.
 */
#include "NotificationWindows.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QScreen>

namespace {
// Names of the animations a window carries, so a new one replaces the old.
const QString kPlace = QStringLiteral("qnPlaceAnimation");
const QString kFadeIn = QStringLiteral("qnFadeInAnimation");

// The animation becomes a child of the window: StopAnimations finds it that way, and it dies with
// the window. No start value is set, so it runs from the property's value at the moment the caller
// starts it.
QPropertyAnimation* Animate(QWidget* w, const char* property, const QVariant& to, int ms,
                            QEasingCurve::Type curve, const QString& name = {}) {
  auto* a = new QPropertyAnimation(w, property, w);
  a->setObjectName(name);
  a->setDuration(ms);
  a->setEndValue(to);
  a->setEasingCurve(curve);
  return a;
}

// An empty name stops all of the window's animations. Stopping one midway emits no finished
// signal, so its end action does not run; detaching it hides it from later searches while its
// deletion is pending.
void StopAnimations(QWidget* w, const QString& name = {}) {
  for (auto* a : w->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly)) {
    if (!name.isEmpty() && a->objectName() != name) continue;
    a->stop();
    a->deleteLater();
    a->setParent(nullptr);
  }
}

QRect PrimaryScreenRect() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

// ---------------------------------------------------------------- window

TNotificationWindow::TNotificationWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("NotificationWindow"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowOpacity(0);
  resize(350, 66);
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(11);
  setFont(f);
}

void TNotificationWindow::SetCloseTimeout(int aMs) {
  FCloseTimeout = aMs;
  if (isVisible()) UpdateCloseTimeout();
}

void TNotificationWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The time-out counts from when the window is on screen.
  UpdateCloseTimeout();
}

bool TNotificationWindow::CanAutoClose() const {
  if (isActiveWindow()) return false;
  return !frameGeometry().contains(QCursor::pos());
}

// Starts the wait afresh. While the window is active or under the cursor it checks again after 100
// ms, and the full time-out begins once neither holds: with 5000, a toast that appears under the
// cursor and is left after 3 s closes about 5 s later.
void TNotificationWindow::UpdateCloseTimeout() {
  FAutoClose.Stop();
  if (FClosed || FCloseTimeout <= 0) return;
  if (CanAutoClose()) {
    FAutoClose.Start(FCloseTimeout, [this] {
      if (CanAutoClose())
        Close();
      else
        UpdateCloseTimeout();
    });
  } else {
    FAutoClose.Start(100, [this] { UpdateCloseTimeout(); });
  }
}

void TNotificationWindow::Close() {
  if (FClosed) return;
  if (FStack) {
    FStack->Close(this);
  } else {
    FClosed = true;
    FAutoClose.Stop();
    hide();
    deleteLater();
  }
}

void TNotificationWindow::closeEvent(QCloseEvent* event) {
  // Accepting the event would let Qt hide the window at once and cut off the closing animation.
  event->ignore();
  Close();
}

void TNotificationWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- stack

TNotificationStack::TNotificationStack(QObject* parent) : QObject(parent) {}

TNotificationStack::~TNotificationStack() {
  for (TNotificationWindow* w : Live(FList) + Live(FClosing)) delete w;
}

QRect TNotificationStack::WorkArea() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : PrimaryScreenRect();
}

QList<TNotificationWindow*> TNotificationStack::Live(const QList<QPointer<TNotificationWindow>>& list) const {
  QList<TNotificationWindow*> result;
  for (const auto& p : list)
    if (p) result << p.data();
  return result;
}

QList<TNotificationWindow*> TNotificationStack::Windows() const { return Live(FList); }

void TNotificationStack::Add(TNotificationWindow* NotificationWindow) {
  TNotificationWindow* w = NotificationWindow;
  w->SetStack(this);
  FList.append(w);
  const QRect area = WorkArea();
  const QRect screen = PrimaryScreenRect();
  // The height comes from the whole screen, not the work area: with a 1920x1080 screen and a
  // 1920x1040 work area, a 350-wide toast starts at (1570, 1080), below any taskbar.
  w->move(area.x() + area.width() - w->width(), screen.y() + screen.height());
  w->setWindowOpacity(0);
  w->show();
  UpdatePositions();
}

// Places windows from the newest upward: with a work area ending at 1040 and heights of 66, the
// tops are 974, then 908. Old slides are stopped first, so each window moves on from where it is.
void TNotificationStack::UpdatePositions() {
  QList<TNotificationWindow*> open;
  for (auto it = FList.crbegin(); it != FList.crend(); ++it)
    if (*it && !(*it)->Closed()) open << it->data();
  if (open.isEmpty()) return;
  const QRect area = WorkArea();
  int top = area.y() + area.height();
  int index = 0;
  for (TNotificationWindow* w : open) {
    StopAnimations(w, kPlace);
    StopAnimations(w, kFadeIn);
    top -= w->height();
    const int ms = index == 0 ? InPositionAnimationDuration / 2 : InPositionAnimationDuration;
    Animate(w, "pos", QPoint(area.x() + area.width() - w->width(), top), ms, QEasingCurve::OutBack, kPlace)
        ->start(QAbstractAnimation::DeleteWhenStopped);
    auto* fade = Animate(w, "windowOpacity", 1.0, InAlphaAnimationDuration, QEasingCurve::InSine, kFadeIn);
    // Repaint once fully shown, so no half-blended pixels stay behind.
    connect(fade, &QAbstractAnimation::finished, w, [w] { w->update(); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    ++index;
  }
}

void TNotificationStack::Close(TNotificationWindow* NotificationWindow) {
  TNotificationWindow* w = NotificationWindow;
  w->FClosed = true;
  w->FAutoClose.Stop();
  StopAnimations(w);
  const QRect area = WorkArea();
  Animate(w, "pos", QPoint(area.x() + area.width(), w->y()), OutPositionAnimationDuration,
          QEasingCurve::OutCubic)
      ->start(QAbstractAnimation::DeleteWhenStopped);
  // The fade ends the window, not the slide: with the default durations it finishes at 300 ms, and
  // freeing the window takes the 500 ms slide with it.
  auto* fade = Animate(w, "windowOpacity", 0.0, OutAlphaAnimationDuration, QEasingCurve::InSine);
  connect(fade, &QAbstractAnimation::finished, w, [w] {
    w->hide();
    w->deleteLater();
  });
  fade->start(QAbstractAnimation::DeleteWhenStopped);
  FClosing.append(w);

  // Index and active state are read before the window leaves the list. Closing index 2 of three
  // activates index 1; closing index 0 activates the new first entry.
  const int index = FList.indexOf(w);
  const bool wasActive = w->isActiveWindow();
  FList.removeAll(w);
  FList.removeAll(nullptr);
  if (wasActive && !FList.isEmpty()) {
    TNotificationWindow* next = FList.at(qMax(index - 1, 0));
    next->activateWindow();
  }
  UpdatePositions();
}

void TNotificationStack::CloseAll(bool Animate) {
  for (int i = FList.size() - 1; i >= 0; --i) {
    TNotificationWindow* w = FList.value(i);
    if (!w) {
      FList.removeAt(i);
      continue;
    }
    if (Animate) {
      Close(w);
    } else {
      // Set before the release, so a Close or time-out update arriving before the deletion does
      // nothing.
      w->FClosed = true;
      w->FAutoClose.Stop();
      w->hide();
      w->deleteLater();
      FList.removeAt(i);
    }
  }
}

void TNotificationStack::FinishAnimations() {
  // Finishing a fade-out frees its window: work on guarded copies.
  for (TNotificationWindow* w : Live(FList) + Live(FClosing)) {
    QList<QPointer<QPropertyAnimation>> running;
    for (auto* a : w->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly))
      if (a->state() == QAbstractAnimation::Running) running << a;
    // Jumping to the total duration counts as a normal end, so finished is emitted and end actions
    // run. A faded-out window is still freed by deleteLater, so its FClosing entry can outlast
    // this call.
    for (auto& a : running)
      if (a) a->setCurrentTime(a->totalDuration());
  }
  FClosing.removeAll(nullptr);
}
