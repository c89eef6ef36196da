// Whether Word is running: a process of Word's executable name, or of the
// Word stand-in host's, compared without regard to case. The manager asks
// this before it changes the registry values Word reads only when it starts.
#pragma once

#include <QList>
#include <QString>

class TProcessCollection;

// "winword.exe" or the stand-in host's name, in any letter case.
bool IsWordExeName(const QString& aExeFile);
// The ids of the Word processes in the list. A process that has ended but
// was not yet reaped by its parent is not running any more and is left out.
QList<qint64> WordProcessIds(const TProcessCollection& aProcesses);
// The same over a fresh process list; EOSError when it cannot be read.
QList<qint64> RunningWordProcessIds();
bool IsWordProcessRunning();
