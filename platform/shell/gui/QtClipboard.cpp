/*
 * Puts text on Qt's clipboard, or does nothing when there is none.
 */
#include "shell/gui/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qn {

void TQtClipboard::SetText(const QString& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

}  // namespace qn
