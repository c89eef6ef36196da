// The manager program's start and end, shared by the program and its demo:
// the foundation, the language store's texts, the Qt application, the UI
// toolkit and the window, shut down in reverse.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QApplication;
class TfrmMain;

// What --help prints.
QString AddinManagerUsage();

// The program's command line (without the program's name): "--help" or
// "-h" prints the usage to standard output and gives 0; any other argument
// is refused on standard error, with the usage, and gives 2; nullopt when
// there is none (the window is to run).
std::optional<int> HandleAddinManagerArguments(const QStringList& args);

// Without $DISPLAY, $WAYLAND_DISPLAY and $QT_QPA_PLATFORM Qt has nowhere to
// show a window and would abort: then the text that says how to run the
// program under a virtual X server; empty when a window can be shown.
QString AddinManagerNoDisplayMessage();

// Prints that text and returns 2 when there is no display; otherwise runs
// aLoop with the application and the (not yet shown) window and returns its
// result.
int RunAddinManager(int& argc, char** argv, const std::function<int(QApplication&, TfrmMain&)>& aLoop);
