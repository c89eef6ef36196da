// Start and end of the UI toolkit: installs the Qt presenters into the core
// seams (message boxes and the like) once a QApplication exists.
#pragma once

#include <functional>

namespace FoundationUi {
void Init();
void Shutdown();
// A step Shutdown runs first, the latest added first: for widgets kept for
// the whole process, which must go while the Qt application still exists.
void AddShutdownStep(std::function<void()> aStep);
}  // namespace FoundationUi
