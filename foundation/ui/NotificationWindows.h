// Toast windows and the stack that slides them in at the bottom right of the
// work area, newest at the bottom, and out to the right when they close.
// Everything here lives on the main thread.
#pragma once

#include "ZuClockTimerU.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class TNotificationStack;

class TNotificationWindow : public QWidget {
  Q_OBJECT
public:
  explicit TNotificationWindow(QWidget* parent = nullptr);

  int CloseTimeout() const { return FCloseTimeout; }
  // Restarts the automatic close (0: never closes by itself).
  void SetCloseTimeout(int aMs);
  TNotificationStack* Stack() const { return FStack; }
  void SetStack(TNotificationStack* aStack) { FStack = aStack; }
  bool Closed() const { return FClosed; }

  // False while the window is active; otherwise whether the mouse cursor is
  // outside it.
  virtual bool CanAutoClose() const;
  // The animated close through the stack; without a stack the window just
  // goes (released after its current events).
  void Close();
  // The timer behind the automatic close (tests watch it).
  const qn::TClockTimer& AutoCloseTimer() const { return FAutoClose; }

protected:
  // Closing through the window system runs the same animated close.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  friend class TNotificationStack;
  void UpdateCloseTimeout();

  int FCloseTimeout = 0;
  QPointer<TNotificationStack> FStack;
  bool FClosed = false;
  qn::TClockTimer FAutoClose;
};

class TNotificationStack : public QObject {
  Q_OBJECT
public:
  explicit TNotificationStack(QObject* parent = nullptr);
  // Frees the windows still on the stack or still fading out.
  ~TNotificationStack() override;

  // Places the window just below the bottom right of the screen, shows it
  // without activating it and slides the stack into place.
  void Add(TNotificationWindow* NotificationWindow);
  // From the newest: animated closes, or released at once.
  void CloseAll(bool Animate);

  QList<TNotificationWindow*> Windows() const;
  // The primary screen's work area the stack lives in.
  static QRect WorkArea();

  int InPositionAnimationDuration = 1000;
  int InAlphaAnimationDuration = 800;
  int OutPositionAnimationDuration = 500;
  int OutAlphaAnimationDuration = 300;

  // Runs every animation of the stack's windows to its end at once (the
  // end actions included), for tests and for closing without delay.
  void FinishAnimations();

private:
  friend class TNotificationWindow;
  void Close(TNotificationWindow* NotificationWindow);
  void UpdatePositions();
  QList<TNotificationWindow*> Live(const QList<QPointer<TNotificationWindow>>& list) const;

  QList<QPointer<TNotificationWindow>> FList;
  // Windows sliding out, freed when their fade ends or with the stack.
  QList<QPointer<TNotificationWindow>> FClosing;
};
