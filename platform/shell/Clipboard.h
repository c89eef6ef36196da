// Writing text to the clipboard. Core code has no clipboard of its own: the
// UI library installs the Qt clipboard at start-up; until then (and in
// programs without a display) a write fails with a clear error.
#pragma once

#include <QString>

#include <memory>

namespace qn {

class IClipboardWriter {
public:
  virtual ~IClipboardWriter() = default;
  // Puts the text on the clipboard; raises EOSError when that fails.
  virtual void SetText(const QString& aText) = 0;
};

// The writer in force (never null) and its replacement (nullptr: none).
std::shared_ptr<IClipboardWriter> ClipboardWriter();
std::shared_ptr<IClipboardWriter> SetClipboardWriter(std::shared_ptr<IClipboardWriter> aWriter);

}  // namespace qn
