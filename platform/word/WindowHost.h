// What the Word layer needs from the program that shows its documents: the
// host is told about documents, content and selection changes, and provides
// the clipboard and focus. The layer itself keeps no native windows.
#pragma once

#include "WordFwd.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace word {

class WindowHost {
public:
  virtual ~WindowHost() = default;
  // Only documents with a visible window are reported.
  virtual void documentOpened(const DocumentPtr& doc) = 0;
  virtual void documentClosed(const DocumentPtr& doc) = 0;
  // Not sent while Application::ScreenUpdating is false.
  virtual void contentChanged(const DocumentPtr& doc, int fromPos) = 0;
  // Sent once when ScreenUpdating is switched back on.
  virtual void refreshAll() = 0;
  virtual void selectionChanged(const WindowPtr& window) = 0;
  virtual void viewChanged(const WindowPtr& window) = 0;
  virtual void scrollIntoView(const WindowPtr& window, int start, int end, bool atStart) = 0;
  virtual void setFocus(const WindowPtr& window) = 0;
  virtual void setClipboard(const QString& text, const QByteArray& docx) = 0;
  virtual bool isForeground() = 0;
  // False when there is no real clipboard (headless).
  virtual bool hasClipboard() { return true; }
};

// The default without a host program: records every call as one line of
// text ("documentOpened Document1", "contentChanged Document1 12", ...), so
// tests can check what a host would have been told.
class HeadlessWindowHost : public WindowHost {
public:
  void documentOpened(const DocumentPtr& doc) override;
  void documentClosed(const DocumentPtr& doc) override;
  void contentChanged(const DocumentPtr& doc, int fromPos) override;
  void refreshAll() override;
  void selectionChanged(const WindowPtr& window) override;
  void viewChanged(const WindowPtr& window) override;
  void scrollIntoView(const WindowPtr& window, int start, int end, bool atStart) override;
  void setFocus(const WindowPtr& window) override;
  void setClipboard(const QString& text, const QByteArray& docx) override;
  bool isForeground() override { return FForeground; }
  bool hasClipboard() override { return false; }

  void SetForeground(bool on) { FForeground = on; }
  const QStringList& Calls() const { return FCalls; }
  void ClearCalls() { FCalls.clear(); }

private:
  QStringList FCalls;
  bool FForeground = true;
};

}  // namespace word
