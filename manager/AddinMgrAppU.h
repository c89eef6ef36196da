// The manager program's start and end, shared by the program and its demo:
// the foundation, the language store's texts, the Qt application, the UI
// toolkit and the window, shut down in reverse.
#pragma once

#include <QString>

#include <functional>

class QApplication;
class TfrmMain;

// Without $DISPLAY, $WAYLAND_DISPLAY and $QT_QPA_PLATFORM Qt has nowhere to
// show a window and would abort: then the text that says how to run the
// program under a virtual X server; empty when a window can be shown.
QString AddinManagerNoDisplayMessage();

// Prints that text and returns 2 when there is no display; otherwise runs
// aLoop with the application and the (not yet shown) window and returns its
// result.
int RunAddinManager(int& argc, char** argv, const std::function<int(QApplication&, TfrmMain&)>& aLoop);
