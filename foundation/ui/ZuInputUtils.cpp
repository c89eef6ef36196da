/*
 * Answers questions about the keyboard and mouse from Qt's state, and makes clicks by handing
 * built mouse events to the widget under the cursor. The modifier queries ask for the state at the
 * moment of the call, which can differ from the modifiers stored in an event still being handled.
 * Both click senders end in SendClick, which reads the cursor's position itself.
 */
#include "ZuInputUtils.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

bool TZuInputUtils::IsEnterKey(int Key, Qt::KeyboardModifiers Shift) {
  // The keypad's Enter arrives with KeypadModifier set, so that bit is masked out before the test
  // for no modifier.
  const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == VK_RETURN;
  return enter && (Shift & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool TZuInputUtils::IskeyPressed(int aVirtualKey) {
  const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (aVirtualKey) {
    case VK_SHIFT: return mods & Qt::ShiftModifier;
    case VK_CONTROL: return mods & Qt::ControlModifier;
    case VK_MENU: return mods & Qt::AltModifier;
    case VK_LBUTTON: return buttons & Qt::LeftButton;
    case VK_RBUTTON: return buttons & Qt::RightButton;
    case VK_MBUTTON: return buttons & Qt::MiddleButton;
    default: return false;
  }
}

bool TZuInputUtils::IsCtrlPressed() { return IskeyPressed(VK_CONTROL); }
bool TZuInputUtils::IsAltPressed() { return IskeyPressed(VK_MENU); }
bool TZuInputUtils::IsShiftPressed() { return IskeyPressed(VK_SHIFT); }

Qt::KeyboardModifiers TZuInputUtils::GetShiftState() {
  return QGuiApplication::queryKeyboardModifiers();
}

bool TZuInputUtils::IsAnyModifierKeyDown() {
  return GetShiftState() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
}

bool TZuInputUtils::KeyStrokeEqualsShortcut(const QKeySequence& aShortcut, int aKey,
                                            Qt::KeyboardModifiers aShift) {
  // An empty sequence, or one of several strokes, never equals a single key stroke.
  if (aShortcut.count() != 1) return false;
  return aShortcut[0] == QKeyCombination(aShift, Qt::Key(aKey));
}

// Left is tested first, then right, then middle: 0x0003 gives left, 0x0012 gives right, and 0
// falls back to left.
Qt::MouseButton TZuInputUtils::KeysToMouseButton(quint16 Keys) {
  if (Keys & MK_LBUTTON) return Qt::LeftButton;
  if (Keys & MK_RBUTTON) return Qt::RightButton;
  if (Keys & MK_MBUTTON) return Qt::MiddleButton;
  return Qt::LeftButton;
}

bool TZuInputUtils::IsPrimaryMouseButtonSwitched() { return false; }

void TZuInputUtils::SimulateMouseClick(const QPoint& aScreenPos) {
  // The cursor has to move first: the click lands wherever the cursor is, not at the point passed
  // on.
  QCursor::setPos(aScreenPos);
  SendLeftMouseClickMessage(aScreenPos);
}

namespace {
void SendClick(bool aDouble) {
  const QPoint global = QCursor::pos();
  QPointer<QWidget> target = QApplication::widgetAt(global);
  if (!target) return;
  const QPointF local = target->mapFromGlobal(QPointF(global));
  // A handler may close the widget it was clicked on.
  auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
    if (!target) return;
    QMouseEvent e(type, local, QPointF(global), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  // In Qt's sequence the double-click event stands in for the second press, so only a release
  // follows it.
  if (aDouble) {
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
  }
}
}  // namespace

void TZuInputUtils::SendLeftMouseClickMessage(const QPoint&) { SendClick(false); }

void TZuInputUtils::SendDoubleClickMessage(const QPoint&) { SendClick(true); }
