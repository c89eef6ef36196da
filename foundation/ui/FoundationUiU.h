// Start and end of the UI toolkit: installs the Qt presenters into the core
// seams (message boxes and the like) once a QApplication exists.
#pragma once

namespace FoundationUi {
void Init();
void Shutdown();
}  // namespace FoundationUi
