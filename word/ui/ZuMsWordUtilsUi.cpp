// TZuMsWordUtils with widgets: Word's windows (the host program's widgets,
// found as TMSWordHelper finds them) and ending a Word that hangs without
// windows, which confirms with a box and reports with a notification.
#include "ZuMsWordUtils.h"

#include "ProcessInfo.h"
#include "WordHelperU.h"
#include "ZuLangUtilsU.h"
#include "ZuMsgBoxU.h"
#include "ZuNotificationWindowHelper.h"
#include "ZuSysUtilsSystem.h"
#include "host/WordHostExeName.h"

#include <unistd.h>

QString TZuMsWordUtils::WordMainWindowClassName() { return TMSWordHelper::WordMainWindowClassName(); }

bool TZuMsWordUtils::IsWordWindowForeground() { return TMSWordHelper::IsWordWindowForeground(); }

bool TZuMsWordUtils::GetWordEditorParentWindowHandle(QWidget* aWordDocTopParentWndHandle,
                                                     const word::ApplicationPtr& aWordApp, QWidget*& aHandle) {
  return TMSWordHelper::GetWordEditorParentWindowHandle(aWordDocTopParentWndHandle, aWordApp, aHandle);
}

QWidget* TZuMsWordUtils::GetWordEditorWindowHandle(QWidget* aWordDocTopParentWndHandle) {
  return TMSWordHelper::GetWordEditorWindowHandle(aWordDocTopParentWndHandle);
}

bool TZuMsWordUtils::TryKillHangMsWordInstancesIfNeeded(bool aShowConfirmDlg, bool aShowMsgIfNoHangInstance) {
  // Word here is the host program. Only a process the window query sees
  // without windows counts as hung: one it cannot see may be a working Word
  // with unsaved documents.
  TProcessCollection processes;
  processes.Refresh();
  TProcessItem* hung =
      FindWindowlessProcess(processes, QString::fromLatin1(host::kWordHostExeName), getpid(), geteuid());
  if (!hung) {
    ShowNotification(LocalizedTextHook(QStringLiteral("lngNoHangWordInstanceDetected"),
                                       QStringLiteral("No hung Word instance was detected.")),
                     ntInfo, 5000, true, aShowMsgIfNoHangInstance);
    return false;
  }
  if (aShowConfirmDlg &&
      !ConfirmOkCancel(LocalizedTextHook(QStringLiteral("lngConfirmKillHangMsWordInstances"),
                                         QStringLiteral("A Word instance is running without any window and may "
                                                        "hang. End it now?"))))
    return false;
  return hung->TerminateProcess();
}
