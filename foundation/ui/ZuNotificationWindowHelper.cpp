/*
 * Carries a notification request to the main thread, where a single helper creates the toast and
 * adds it to its stack. The free ShowNotification is the entry for any thread; the helper's
 * pointer has no lock, so Inst() and the init and free functions belong on the main thread.
 */
#include "ZuNotificationWindowHelper.h"

#include "NotificationWindows.h"
#include "ZuMainThreadCallU.h"
#include "ZuNotificationWindow.h"

namespace {
TNotificationWindowHelper* gInst = nullptr;
}  // namespace

TNotificationWindowHelper::TNotificationWindowHelper()
    : FWindowStack(std::make_unique<TNotificationStack>()) {}

TNotificationWindowHelper::~TNotificationWindowHelper() = default;

TNotificationWindowHelper& TNotificationWindowHelper::Inst() {
  if (!gInst) gInst = new TNotificationWindowHelper;
  return *gInst;
}

TZuNotificationWindow* TNotificationWindowHelper::ShowNotification(const QString& aMsg,
                                                                   TNotificationType aType,
                                                                   int aCloseTimeout, bool aStacked) {
  if (!aStacked) return nullptr;
  // Only the upper end is limited: 20000 becomes 9999, while 5000 stays.
  auto* w = new TZuNotificationWindow(aMsg, aType, qMin(aCloseTimeout, MaxNotificationCloseTimeout));
  FWindowStack->Add(w);
  return w;
}

void TNotificationWindowHelper::CloseAllWindows(bool aAnimated) { FWindowStack->CloseAll(aAnimated); }

void InitNotificationWindowHelper() { gInst = nullptr; }

void FreeNotificationWindowHelper() {
  delete gInst;
  // Cleared so that a later Inst() creates a new helper instead of using the freed one.
  gInst = nullptr;
}

void ShowNotification(const QString& aMsg, TNotificationType aType, int aCloseTimeout, bool aStacked,
                      bool aShow) {
  if (!aShow) return;
  // Captured by value, because a queued call runs after the caller's arguments may be gone.
  auto show = [aMsg, aType, aCloseTimeout, aStacked] {
    TNotificationWindowHelper::Inst().ShowNotification(aMsg, aType, aCloseTimeout, aStacked);
  };
  if (qn::IsMainThread())
    show();
  else
    qn::QueueToMainThread(show, QStringLiteral("ShowNotification"));
}
