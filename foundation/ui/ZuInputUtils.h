// Questions about keys and the mouse, and simulated clicks.
#pragma once

#include <QKeySequence>
#include <QPoint>

class TZuInputUtils {
public:
  // Virtual-key codes the system asks about, and the mouse-key flags of
  // mouse messages.
  static constexpr int VK_LBUTTON = 0x01;
  static constexpr int VK_RBUTTON = 0x02;
  static constexpr int VK_MBUTTON = 0x04;
  static constexpr int VK_RETURN = 0x0D;
  static constexpr int VK_SHIFT = 0x10;
  static constexpr int VK_CONTROL = 0x11;
  static constexpr int VK_MENU = 0x12;
  static constexpr int MK_LBUTTON = 0x0001;
  static constexpr int MK_RBUTTON = 0x0002;
  static constexpr int MK_MBUTTON = 0x0010;

  // Enter (Return or the keypad's Enter) with no modifier held.
  static bool IsEnterKey(int Key, Qt::KeyboardModifiers Shift);
  // Modifier keys and mouse buttons can be asked about; other keys are
  // reported up.
  static bool IskeyPressed(int aVirtualKey);
  static bool IsCtrlPressed();
  static bool IsAltPressed();
  static bool IsShiftPressed();
  static Qt::KeyboardModifiers GetShiftState();
  static bool IsAnyModifierKeyDown();
  static bool KeyStrokeEqualsShortcut(const QKeySequence& aShortcut, int aKey,
                                      Qt::KeyboardModifiers aShift);
  static Qt::MouseButton KeysToMouseButton(quint16 Keys);
  // Qt hands out logical buttons already: never switched from its view.
  static bool IsPrimaryMouseButtonSwitched();
  // Moves the cursor to the point, then clicks there.
  static void SimulateMouseClick(const QPoint& aScreenPos);
  // A left-button press and release where the cursor is; aScreenPos is only
  // passed along, as the original input message did.
  static void SendLeftMouseClickMessage(const QPoint& aScreenPos);
  static void SendDoubleClickMessage(const QPoint& aScreenPos);
};
