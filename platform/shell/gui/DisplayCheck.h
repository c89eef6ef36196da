// Whether a program can show windows, asked before its QApplication is made:
// Qt aborts the process (SIGABRT, with its platform plugin's message) when
// the plugin it picks finds no display. A windowed program asks first and,
// when there is none, says so and how to run it instead, and exits with 2.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qn {

// Empty when Qt's platform plugin will find somewhere to show windows;
// otherwise why not, as a clause ("neither DISPLAY nor WAYLAND_DISPLAY is
// set"). The plugin is the one a "-platform NAME" in args names, else
// QT_QPA_PLATFORM's, else the desktop's (X11 or Wayland); plugins that need
// no display (offscreen, minimal, vnc, ...) always will.
QString MissingDisplay(const QStringList& args = {});

// One way to run the program without a display: what it gives, and the
// command.
struct TRunWithoutDisplay {
  QString how;      // "Run it under a virtual X server:"
  QString command;  // "xvfb-run -a /path/to/program"
};

// "<program> shows a window, and there is no display to show it on
// (<reason>)." and then each way, its caption on one line and its command
// indented on the next.
QString NoDisplayText(const QString& program, const QString& reason, const QList<TRunWithoutDisplay>& ways);

// For a program's main, before its QApplication (args: its arguments after
// its name): with no display, the text goes to standard error and 2 is
// returned (the exit code); nullopt when windows can be shown.
std::optional<int> RefuseWithoutDisplay(const QStringList& args, const QString& program,
                                        const QList<TRunWithoutDisplay>& ways);

// A main's arguments after the program's name, read before a
// QCoreApplication exists (which would take Qt's own out of them).
QStringList ArgumentsOf(int argc, char** argv);

// The running program's absolute path (/proc/self/exe), usable before a
// QCoreApplication exists; fallback when it cannot be read.
QString RunningProgramPath(const QString& fallback);

}  // namespace qn
