// Plain system routines: names of the machine and the user, the keep-awake
// request, ending a hidden process by executable name, the system
// information text for support, the developer-machine and system-language
// tests.
#pragma once

#include <QLocale>
#include <QString>

class TProcessCollection;
class TProcessItem;

QString GetComputerNameText();
// The signed-in user's account name.
QString GetWindowsUserName();
// The account name of a user id; empty when unknown.
QString UserNameOfUid(qint64 aUid);

// Asks the system to stay awake (aRelease false) or ends that request. When
// away mode is refused, asks without it.
void SetKeepAwake(bool aRelease);

// Finds the first process of aExeName that the process-window query sees
// without a visible window (one it cannot see never counts) and,
// with aTerminate, ends it: True when ended (or, without aTerminate, when
// found), EOSError when the system refuses the kill, False when none. Only
// the current user's processes are considered, never the own one; a name
// with a '/' is compared as the full executable path.
bool KillWindowlessProcessByExeName(const QString& aExeName, bool aTerminate);
// The choosing step of the above over a given list.
TProcessItem* FindWindowlessProcess(const TProcessCollection& aProcesses, const QString& aExeName,
                                    qint64 aOwnPid, qint64 aOwnUid);

QString GetOsVersionText();
// "OS: ...", "Windows Account: ..." and "PreferredUILanguages: ..." lines,
// joined by "\r\n".
QString GetSystemInfoText();

// The computer name equals the developers' machine name without regard to
// case. The name is a setting: QN_DEVELOPER_MACHINE in the environment, or
// SetDeveloperMachineName; empty means no machine is one.
bool IsDeveloperMachine();
void SetDeveloperMachineName(const QString& aName);

// The system's default language is Simplified Chinese as used in mainland
// China (language id 2052).
bool IsSystemLangSimplifiedChinese();
bool IsSimplifiedChineseLocale(const QLocale& aLocale);

namespace qn {
// Puts the text on the clipboard (shell/Clipboard.h). Any thread: the write
// runs on the main thread, where the clipboard lives, and the caller waits
// for it.
void CopyTextToClipboard(const QString& text);
}  // namespace qn

// Puts the text on the clipboard, trying up to 5 times 100 ms apart; the
// final failure's message carries the earlier ones, joined with "; ".
void SetClipboardTextRetry(const QString& aText);
