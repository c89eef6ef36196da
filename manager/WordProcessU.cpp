/*
 * Detects Word by reading a fresh process list and keeping the ids of live entries whose
 * executable name matches.
 */
#include "WordProcessU.h"

#include "ProcessInfo.h"
#include "host/WordHostExeName.h"

namespace {
const QString kWordExeName = QStringLiteral("winword.exe");
}

// Compares the whole string, so "WINWORD.EXE" matches but a name with its path does not.
bool IsWordExeName(const QString& aExeFile) {
  return aExeFile.compare(kWordExeName, Qt::CaseInsensitive) == 0 ||
         aExeFile.compare(QLatin1String(host::kWordHostExeName), Qt::CaseInsensitive) == 0;
}

QList<qint64> WordProcessIds(const TProcessCollection& aProcesses) {
  QList<qint64> ids;
  for (int i = 0; i < aProcesses.Count(); ++i) {
    const TProcessItem& p = aProcesses.Items(i);
    if (!p.HasEnded() && IsWordExeName(p.ExeFile())) ids << p.ProcessID();
  }
  return ids;
}

QList<qint64> RunningWordProcessIds() {
  TProcessCollection processes;
  processes.Refresh();
  return WordProcessIds(processes);
}

// An error while reading the list passes through, so it is never taken for "not running".
bool IsWordProcessRunning() { return !RunningWordProcessIds().isEmpty(); }
