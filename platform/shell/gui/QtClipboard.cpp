#include "QtClipboard.h"

#include "SysUtilsU.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cerrno>

namespace qn {

void TQtClipboardWriter::SetText(const QString& aText) {
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::clipboard() : nullptr;
  if (!clipboard) throw EOSError(QStringLiteral("No clipboard is available"), ENODEV);
  clipboard->setText(aText);
  if (clipboard->text() != aText) throw EOSError(QStringLiteral("The clipboard did not take the text"), EBUSY);
}

namespace {
std::shared_ptr<IClipboardWriter> gPrevious;
bool gInstalled = false;
}  // namespace

void InstallQtClipboard() {
  if (gInstalled) return;
  gInstalled = true;
  gPrevious = SetClipboardWriter(std::make_shared<TQtClipboardWriter>());
}

void UninstallQtClipboard() {
  if (!gInstalled) return;
  gInstalled = false;
  SetClipboardWriter(std::move(gPrevious));
}

}  // namespace qn
