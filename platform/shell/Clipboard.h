// The clipboard as core code reaches it: a replaceable writer. Until the UI
// toolkit installs the Qt one, texts are only recorded (tests read them
// back; a run without a user interface loses nothing it relies on).
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

namespace qn {

class IClipboard {
public:
  virtual ~IClipboard() = default;
  // Called on the main thread only.
  virtual void SetText(const QString& text) = 0;
};

// Keeps every text written, in order.
class TRecordingClipboard : public IClipboard {
public:
  void SetText(const QString& text) override;
  QStringList Texts() const;
  QString Text() const;  // the last one; empty when none

private:
  mutable std::mutex FLock;
  QStringList FTexts;
};

// The clipboard in force.
std::shared_ptr<IClipboard> Clipboard();
// Installs a clipboard (nullptr: a new recording one); returns the previous.
std::shared_ptr<IClipboard> SetClipboard(std::shared_ptr<IClipboard> clipboard);

}  // namespace qn
