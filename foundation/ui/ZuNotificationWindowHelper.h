// ShowNotification: toasts from any thread. Off the main thread the call is
// queued to it and returns at once.
#pragma once

#include "ZuNotificationTypeU.h"

#include <QString>

#include <memory>

class TNotificationStack;
class TZuNotificationWindow;

constexpr int MaxNotificationCloseTimeout = 9999;

class TNotificationWindowHelper {
public:
  // The process-wide helper, created on first use (main thread only).
  static TNotificationWindowHelper& Inst();
  ~TNotificationWindowHelper();

  // Creates and stacks a toast (time-out capped at 9999 ms). A toast that is
  // not stacked would never be shown: none is created and nullptr returned.
  TZuNotificationWindow* ShowNotification(const QString& aMsg, TNotificationType aType,
                                          int aCloseTimeout, bool aStacked);
  void CloseAllWindows(bool aAnimated);
  TNotificationStack& WindowStack() { return *FWindowStack; }

private:
  TNotificationWindowHelper();
  std::unique_ptr<TNotificationStack> FWindowStack;
};

// Forgets the helper without freeing it (start of the UI toolkit).
void InitNotificationWindowHelper();
// Frees the helper and with it every toast still open.
void FreeNotificationWindowHelper();

// Does nothing unless aShow.
void ShowNotification(const QString& aMsg, TNotificationType aType, int aCloseTimeout = 5000,
                      bool aStacked = true, bool aShow = true);
