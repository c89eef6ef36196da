#include "Clipboard.h"

#include "SysUtilsU.h"
#include "process/ServiceSlot.h"

#include <cerrno>

namespace qn {

namespace {

class TNoClipboard : public IClipboardWriter {
public:
  void SetText(const QString&) override {
    throw EOSError(QStringLiteral("No clipboard is available"), ENODEV);
  }
};

TServiceSlot<IClipboardWriter>& slot() {
  static TServiceSlot<IClipboardWriter> s(std::make_shared<TNoClipboard>());
  return s;
}

}  // namespace

std::shared_ptr<IClipboardWriter> ClipboardWriter() { return slot().Get(); }

std::shared_ptr<IClipboardWriter> SetClipboardWriter(std::shared_ptr<IClipboardWriter> aWriter) {
  return slot().Set(std::move(aWriter));
}

}  // namespace qn
