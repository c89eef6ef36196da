/*
 * Turns the dialog-based form into a child widget that covers its parent, taking the parent's
 * rectangle at construction and again on each resize the event filter sees.
 */
#include "EmbededBaseForm.h"

#include "ZuUiUtils.h"

#include <QEvent>

TfrmEmbededBase::TfrmEmbededBase(QWidget* aOwner, std::shared_ptr<IProjectMainWindow> AMainWin)
    : TfrmBase(aOwner), FMainWin(std::move(AMainWin)) {
  setWindowTitle(QStringLiteral("frmEmbededBase"));
  // Clears QDialog's window type; otherwise the form would open as a separate window.
  setWindowFlags(Qt::Widget);
  SetFormPosition(this, poDesigned);
  if (aOwner) {
    setGeometry(aOwner->rect());
    aOwner->installEventFilter(this);
  }
}

TfrmEmbededBase::~TfrmEmbededBase() {
  if (QWidget* owner = parentWidget()) owner->removeEventFilter(this);
  FMainWin.reset();
}

bool TfrmEmbededBase::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize)
    setGeometry(parentWidget()->rect());
  return TfrmBase::eventFilter(watched, event);
}
