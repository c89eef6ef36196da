// The system clipboard through Qt, installed into the core clipboard seam
// (shell/Clipboard.h) when the UI toolkit starts.
#pragma once

#include "shell/Clipboard.h"

namespace qn {

class TQtClipboard : public IClipboard {
public:
  void SetText(const QString& text) override;
};

}  // namespace qn
