// The Qt clipboard as the clipboard writer of the process.
#pragma once

#include "shell/Clipboard.h"

namespace qn {

// Writes through QGuiApplication's clipboard and reads the text back: a
// clipboard that did not take it (another program holding it, no display
// connection) raises EOSError, so callers can retry.
class TQtClipboardWriter : public IClipboardWriter {
public:
  void SetText(const QString& aText) override;
};

// Installs the Qt clipboard (UI start-up) and puts back the one before.
void InstallQtClipboard();
void UninstallQtClipboard();

}  // namespace qn
