// The qn-wordhost program around HostApp: its command line, what it says
// without a display, the scripted mode, the hand-over to a running host,
// and the screenshot run (it writes its pictures and ends).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace host {

// What --help prints, and what follows a refused command line.
QString HostUsage();

// What the program decides before any window can exist, from its raw
// arguments (Qt's own still among them): --help (or -h) prints the usage
// and gives 0; with no display it says that one is needed and how to run
// the host instead (under xvfb-run, or in the scripted mode offscreen) and
// gives 2. nullopt: go on and make the QApplication.
std::optional<int> HostProgramBeforeWindows(const QStringList& rawArgs);

// Parses the command line (Qt's options already taken out), starts the host
// and runs the event loop until it quits; with --screenshot-dir until the
// pictures are written (0 when they were). The QApplication and the
// foundation are the caller's.
int RunHostProgram(const QStringList& args);

}  // namespace host
