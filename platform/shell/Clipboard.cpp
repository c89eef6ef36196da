/*
 * Holds the process-wide current clipboard behind a mutex, starting with a recording one that
 * appends each text under its own lock.
 */
#include "shell/Clipboard.h"

namespace qn {

void TRecordingClipboard::SetText(const QString& text) {
  std::lock_guard<std::mutex> g(FLock);
  FTexts << text;
}

QStringList TRecordingClipboard::Texts() const {
  std::lock_guard<std::mutex> g(FLock);
  return FTexts;
}

QString TRecordingClipboard::Text() const {
  std::lock_guard<std::mutex> g(FLock);
  return FTexts.isEmpty() ? QString() : FTexts.back();
}

namespace {
std::mutex gClipboardLock;

std::shared_ptr<IClipboard>& Current() {
  static std::shared_ptr<IClipboard> c = std::make_shared<TRecordingClipboard>();
  return c;
}
}  // namespace

std::shared_ptr<IClipboard> Clipboard() {
  std::lock_guard<std::mutex> g(gClipboardLock);
  return Current();
}

std::shared_ptr<IClipboard> SetClipboard(std::shared_ptr<IClipboard> clipboard) {
  if (!clipboard) clipboard = std::make_shared<TRecordingClipboard>();
  std::lock_guard<std::mutex> g(gClipboardLock);
  // After the swap the parameter holds the previous clipboard, which is returned, so the old
  // object is not destroyed under the lock unless the caller drops it.
  std::swap(Current(), clipboard);
  return clipboard;
}

}  // namespace qn
