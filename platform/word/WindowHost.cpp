/*
 * Stands in for real windows by appending one line of text to FCalls for each notification, in the
 * order they arrive. Documents and windows are written by name through DocName and WinName, which
 * turn null or closed objects into fixed words, so recording a late call does not raise.
 */
#include "WindowHost.h"

#include "WordApi.h"

namespace word {

namespace {
// Names a document without raising for a closed one.
QString DocName(const DocumentPtr& doc) {
  if (!doc) return QStringLiteral("<none>");
  try {
    return doc->Name();
  } catch (const std::exception&) {
    return QStringLiteral("<closed>");
  }
}
QString WinName(const WindowPtr& window) {
  if (!window) return QStringLiteral("<none>");
  try {
    // Only fetching the document can raise here; DocName deals with a closed document itself.
    return DocName(window->Document());
  } catch (const std::exception&) {
    return QStringLiteral("<closed>");
  }
}
}  // namespace

void HeadlessWindowHost::documentOpened(const DocumentPtr& doc) {
  FCalls << QStringLiteral("documentOpened ") + DocName(doc);
}
void HeadlessWindowHost::documentClosed(const DocumentPtr& doc) {
  FCalls << QStringLiteral("documentClosed ") + DocName(doc);
}
void HeadlessWindowHost::contentChanged(const DocumentPtr& doc, int fromPos) {
  FCalls << QStringLiteral("contentChanged %1 %2").arg(DocName(doc)).arg(fromPos);
}
void HeadlessWindowHost::refreshAll() { FCalls << QStringLiteral("refreshAll"); }
void HeadlessWindowHost::selectionChanged(const WindowPtr& window) {
  FCalls << QStringLiteral("selectionChanged ") + WinName(window);
}
void HeadlessWindowHost::viewChanged(const WindowPtr& window) {
  FCalls << QStringLiteral("viewChanged ") + WinName(window);
}
void HeadlessWindowHost::scrollIntoView(const WindowPtr& window, int start, int end, bool atStart) {
  // The flag is written as 1 or 0: positions 5 to 9 with atStart set end the line with "5 9 1".
  FCalls << QStringLiteral("scrollIntoView %1 %2 %3 %4")
                .arg(WinName(window))
                .arg(start)
                .arg(end)
                .arg(atStart ? 1 : 0);
}
void HeadlessWindowHost::setFocus(const WindowPtr& window) {
  FCalls << QStringLiteral("setFocus ") + WinName(window);
}
void HeadlessWindowHost::setClipboard(const QString& text, const QByteArray& docx) {
  // Only the sizes are recorded, not the contents.
  FCalls << QStringLiteral("setClipboard %1 chars, %2 bytes").arg(text.size()).arg(docx.size());
}

}  // namespace word
