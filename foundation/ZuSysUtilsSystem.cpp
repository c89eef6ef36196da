/*
 * Answers questions about the machine, the user and the system, and acts on processes, the
 * keep-awake state and the clipboard. Ending a hidden process takes a fresh process list, lets
 * FindWindowlessProcess choose from it and only then kills. Clipboard writes are passed to the
 * main thread, with a variant that tries again. The developer machine's name is shared by all
 * threads and guarded by a lock.
 */
#include "ZuSysUtilsSystem.h"

#include "ProcessInfo.h"
#include "ZuMainThreadCallU.h"
#include "ZuUtils.h"
#include "shell/Clipboard.h"
#include "process/ExecutionState.h"
#include "process/ProcessWindowQuery.h"

#include <QFileInfo>
#include <QSysInfo>

#include <mutex>
#include <pwd.h>
#include <unistd.h>

QString GetComputerNameText() { return QSysInfo::machineHostName(); }

QString UserNameOfUid(qint64 aUid) {
  passwd pw;
  passwd* found = nullptr;
  char buf[4096];
  // getpwuid_r returns 0 with a null result when the id has no entry, so both are tested; an entry
  // too large for the buffer is an error and gives an empty name too.
  if (getpwuid_r(uid_t(aUid), &pw, buf, sizeof buf, &found) != 0 || !found) return {};
  // pw_name points into buf, so the text has to be copied before the function returns.
  return QString::fromLocal8Bit(found->pw_name);
}

QString GetWindowsUserName() {
  // The effective user id is used, the same one KillWindowlessProcessByExeName filters by; the
  // environment is asked only when the account has no entry.
  QString name = UserNameOfUid(geteuid());
  if (name.isEmpty()) name = qEnvironmentVariable("USER");
  return name;
}

void SetKeepAwake(bool aRelease) {
  using F = qn::TExecutionStateFlag;
  auto service = qn::ExecutionStateService();
  if (aRelease) {
    // esContinuous without any other flag ends the earlier request.
    service->SetExecutionState(F::esContinuous);
    return;
  }
  if (!service->SetExecutionState(F::esContinuous | F::esSystemRequired | F::esAwayModeRequired))
    service->SetExecutionState(F::esContinuous | F::esSystemRequired);
}

namespace {
// A plain name matches the file name in any case; a name with a slash must equal the full path
// exactly.
bool sameExecutable(const TProcessItem& p, const QString& exeName) {
  if (!exeName.contains(QLatin1Char('/'))) return p.ExeFile().compare(exeName, Qt::CaseInsensitive) == 0;
  // A process whose path is not known never matches a full path, even if its file name would.
  if (p.KnownExePath().isEmpty()) return false;
  // The wanted path is resolved through symbolic links before comparing; when the file does not
  // exist, it is compared as given.
  QString wanted = QFileInfo(exeName).canonicalFilePath();
  return p.KnownExePath() == (wanted.isEmpty() ? exeName : wanted);
}
}  // namespace

// The result points to an item of aProcesses, so it must not be used after that list is gone or
// refreshed.
TProcessItem* FindWindowlessProcess(const TProcessCollection& aProcesses, const QString& aExeName,
                                    qint64 aOwnPid, qint64 aOwnUid) {
  auto windows = qn::ProcessWindowQuery();
  for (int i = 0; i < aProcesses.Count(); ++i) {
    TProcessItem& p = aProcesses.Items(i);
    // Own process, other users' processes and ended ones are ruled out first, so the window query
    // is asked only about real candidates.
    if (p.ProcessID() == aOwnPid || p.OwnerUid() != aOwnUid || p.HasEnded()) continue;
    if (!sameExecutable(p, aExeName)) continue;
    // Only a process the query can see without windows counts.
    if (windows->VisibleWindowCount(p.ProcessID()) != 0) continue;
    return &p;
  }
  return nullptr;
}

bool KillWindowlessProcessByExeName(const QString& aExeName, bool aTerminate) {
  TProcessCollection processes;
  processes.Refresh();
  TProcessItem* target = FindWindowlessProcess(processes, aExeName, getpid(), geteuid());
  if (!target) return false;
  // Without aTerminate this is a mere test: finding a process is enough for true.
  return aTerminate ? target->TerminateProcess() : true;
}

QString GetOsVersionText() {
  // Passing the four texts in one arg call fills all places at once, so a "%1" inside a value is
  // not replaced again.
  return QStringLiteral("%1 (%2 %3, %4)")
      .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
           QSysInfo::currentCpuArchitecture());
}

QString GetSystemInfoText() {
  const QString eol = QStringLiteral("\r\n");
  return QStringLiteral("OS: ") + GetOsVersionText() + eol + QStringLiteral("Windows Account: ") +
         GetWindowsUserName() + eol + QStringLiteral("PreferredUILanguages: ") +
         QLocale::system().uiLanguages().join(QLatin1Char(','));
}

namespace {
std::mutex gDevLock;
// Tells a name set to empty from no name set: an empty one still overrides the environment, and
// then no machine matches.
bool gDevNameSet = false;
QString gDevName;
}  // namespace

void SetDeveloperMachineName(const QString& aName) {
  std::lock_guard<std::mutex> g(gDevLock);
  gDevName = aName;
  gDevNameSet = true;
}

bool IsDeveloperMachine() {
  QString name;
  {
    std::lock_guard<std::mutex> g(gDevLock);
    name = gDevNameSet ? gDevName : qEnvironmentVariable("QN_DEVELOPER_MACHINE");
  }
  return !name.isEmpty() && GetComputerNameText().compare(name, Qt::CaseInsensitive) == 0;
}

bool IsSimplifiedChineseLocale(const QLocale& aLocale) {
  // Both parts must match, so Chinese as used in Taiwan or Singapore gives false.
  return aLocale.language() == QLocale::Chinese && aLocale.territory() == QLocale::China;
}

bool IsSystemLangSimplifiedChinese() { return IsSimplifiedChineseLocale(QLocale::system()); }

void qn::CopyTextToClipboard(const QString& text) {
  // Capturing text by reference is sound only because the call waits until the main thread has run
  // the lambda.
  SyncWithMainThread([&] { Clipboard()->SetText(text); });
}

void SetClipboardTextRetry(const QString& aText) {
  // Each attempt goes to the main thread anew, while the retry loop itself runs on the caller's
  // thread.
  TZuRetryExec::RetryExec([&] { qn::CopyTextToClipboard(aText); }, nullptr, 5, 100, QStringLiteral("; "));
}
