/*
 * Runs a list of handlers on each key press of one edit, before the edit sees the key. The first
 * handler adds Ctrl+Backspace to clear everything and Ctrl+A to select everything. The filter
 * never consumes the event, so handlers add to the edit's own behaviour and cannot block it.
 */
#include "ZuEditControlKeyboardEnhancerU.h"

#include "uProcQueue.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

bool isEmpty(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().isEmpty();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->document()->isEmpty();
  if (auto* e = qobject_cast<QTextEdit*>(w)) return e->document()->isEmpty();
  // Any other kind of widget counts as empty, so there is nothing to clear.
  return true;
}

void clear(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
  else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->clear();
  else if (auto* e = qobject_cast<QTextEdit*>(w)) e->clear();
}

void selectAll(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->selectAll();
  else if (auto* e = qobject_cast<QTextEdit*>(w)) e->selectAll();
}

}  // namespace

// The edit becomes the parent, so the enhancer is destroyed along with it.
TZuEditControlKeyboardEnhancer::TZuEditControlKeyboardEnhancer(QWidget* aEdit) : QObject(aEdit), FEdit(aEdit) {
  FKeyDown.push_back([this](QWidget* sender, QKeyEvent* key) { enhancerKeyDown(sender, key); });
  aEdit->installEventFilter(this);
}

void TZuEditControlKeyboardEnhancer::AddKeyHandler(TKeyEvent aHandler) { FKeyDown.push_back(std::move(aHandler)); }

bool TZuEditControlKeyboardEnhancer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEdit && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Handlers run in the order added, and each gets the key even if an earlier one acted on it.
    for (const TKeyEvent& handler : FKeyDown) handler(FEdit, key);
  }
  return false;  // the edit handles the key as it always does
}

void TZuEditControlKeyboardEnhancer::enhancerKeyDown(QWidget* aSender, QKeyEvent* aKey) {
  // Exactly Ctrl: Ctrl+Shift+A and the like are left alone.
  if ((aKey->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return;
  if (aKey->key() == Qt::Key_Backspace) {
    if (isEmpty(aSender)) return;
    // After the edit has processed the key (which deletes a word).
    QPointer<QWidget> edit(aSender);
    // The edit may be gone when the queued call runs; the QPointer is null then and nothing is
    // cleared.
    ProcQueue::Enqueue([edit] { if (edit) clear(edit); }, this);
  } else if (aKey->key() == Qt::Key_A) {
    selectAll(aSender);
  }
}
