/*
 * Tests key, shortcut and mouse helpers, then the balloon hints. The hint tests install a fake
 * clock before they show anything, so display times pass when the test advances the clock;
 * WaitUntil is still needed for the effects to arrive. The hint module is a single shared
 * instance, so its state outlives each test.
 */
#include "ZuHintModuleU.h"
#include "ZuInputUtils.h"
#include "clock/Clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

TEST(ZuInputUtils, EnterKeyAndShortcuts) {
  EXPECT_TRUE(TZuInputUtils::IsEnterKey(Qt::Key_Return, Qt::NoModifier));
  // The keypad's Enter arrives with KeypadModifier, which must not count as a modifier, whereas
  // Shift does.
  EXPECT_TRUE(TZuInputUtils::IsEnterKey(Qt::Key_Enter, Qt::KeypadModifier));
  EXPECT_FALSE(TZuInputUtils::IsEnterKey(Qt::Key_Return, Qt::ShiftModifier));
  EXPECT_FALSE(TZuInputUtils::IsEnterKey(Qt::Key_Space, Qt::NoModifier));

  const QKeySequence ctrlK(QStringLiteral("Ctrl+K"));
  EXPECT_TRUE(TZuInputUtils::KeyStrokeEqualsShortcut(ctrlK, Qt::Key_K, Qt::ControlModifier));
  // The modifiers must match exactly; an extra Shift makes it another shortcut.
  EXPECT_FALSE(TZuInputUtils::KeyStrokeEqualsShortcut(ctrlK, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier));
  EXPECT_FALSE(TZuInputUtils::KeyStrokeEqualsShortcut(ctrlK, Qt::Key_J, Qt::ControlModifier));
}

TEST(ZuInputUtils, MouseKeysGiveTheirButton) {
  using U = TZuInputUtils;
  // When several buttons are down, left wins over right and right over middle. No button at all
  // gives left.
  const std::vector<std::pair<quint16, Qt::MouseButton>> cases = {
      {U::MK_LBUTTON, Qt::LeftButton},
      {U::MK_RBUTTON, Qt::RightButton},
      {U::MK_MBUTTON, Qt::MiddleButton},
      {U::MK_RBUTTON | U::MK_LBUTTON, Qt::LeftButton},
      {U::MK_RBUTTON | U::MK_MBUTTON, Qt::RightButton},
      {0, Qt::LeftButton},
  };
  for (auto [keys, button] : cases) EXPECT_EQ(U::KeysToMouseButton(keys), button) << keys;
  EXPECT_FALSE(U::IsPrimaryMouseButtonSwitched());
  EXPECT_FALSE(U::IskeyPressed(0x41));  // a letter key cannot be asked about
  EXPECT_FALSE(U::IsAnyModifierKeyDown());
}

TEST(ZuInputUtils, ASimulatedClickLandsOnTheWidgetUnderTheCursor) {
  QPushButton button(QStringLiteral("press"));
  button.setGeometry(200, 200, 120, 40);
  button.show();
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
  const QPoint centre = button.mapToGlobal(button.rect().center());
  // This moves the real cursor and leaves it on the button, which the second click below relies
  // on.
  TZuInputUtils::SimulateMouseClick(centre);
  EXPECT_EQ(QCursor::pos(), centre);
  EXPECT_EQ(clicks, 1);
  TZuInputUtils::SendLeftMouseClickMessage(QPoint(0, 0));  // lands where the cursor is
  EXPECT_EQ(clicks, 2);
}

TEST(ZuHintModule, TheTooltipPointsBelowTheControlsMiddleAndFreesItself) {
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  QWidget window;
  window.setGeometry(100, 100, 400, 300);
  auto* edit = new QLineEdit(&window);
  edit->setGeometry(20, 30, 200, 40);
  window.show();

  // The anchor is half the control's width from its left edge, 20 + 100 = 120, and 28 below its
  // top, 30 + 28 = 58. The last argument then moves it down by 200, giving (120, 258) in the
  // window.
  const QPoint expected = window.mapToGlobal(QPoint(20 + 100, 30 + 28)) + QPoint(0, 200);
  EXPECT_EQ(TZuHintModule::TooltipAnchor(edit, 0, 200), expected);

  auto& hints = TZuHintModule::GetInst();
  // A call can decline to show a hint and return null, so the result has to be checked before use.
  EXPECT_EQ(hints.ShowTooltip(edit, QStringLiteral("nothing"), 0, false, 3, false, 0, 0), nullptr);
  // QPointer turns null when the hint is deleted, which is how the test sees it free itself.
  QPointer<TZuBalloonHint> hint = hints.ShowTooltip(edit, QStringLiteral("Type here"), 1, true, 3, true, 0, 200);
  ASSERT_FALSE(hint.isNull());
  EXPECT_EQ(hint->Description(), QStringLiteral("Type here"));
  EXPECT_EQ(hint->pos(), expected);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_TRUE(qntest::WaitUntil([&] { return edit->hasFocus(); }, 2000));

  // The hint was given 3 seconds, so this is exactly its display time. Hiding comes first; the
  // clock moves on another 100 ms before the object is expected to be gone.
  clock->Advance(3000);
  ASSERT_TRUE(qntest::WaitUntil([&] { return !hint->isVisible(); }));
  clock->Advance(100);
  EXPECT_TRUE(qntest::WaitUntil([&] { return hint.isNull(); }));
}

TEST(ZuHintModule, TheFlashingHintIsReusedAndHidesAfterItsTime) {
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  auto& hints = TZuHintModule::GetInst();
  EXPECT_EQ(hints.Icons().size(), 3);
  // The last argument is the display time in milliseconds, matched by the Advance call below.
  hints.ShowFlashingHint(QPoint(50, 60), QStringLiteral("Saved"), QStringLiteral("Project"), 0, 600);
  TZuBalloonHint* hint = hints.FlashingHint();
  EXPECT_EQ(hint->Title(), QStringLiteral("Project"));
  EXPECT_EQ(hint->Description(), QStringLiteral("Saved"));
  EXPECT_EQ(hint->pos(), QPoint(50, 60));
  EXPECT_TRUE(hint->isVisible());
  clock->Advance(600);
  EXPECT_TRUE(qntest::WaitUntil([&] { return !hint->isVisible(); }));
  EXPECT_EQ(hints.FlashingHint(), hint);  // kept for the next time
}
