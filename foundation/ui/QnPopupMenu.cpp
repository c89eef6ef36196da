/*
 * Tracks the menu's show and hide signals with one flag and runs OnClose on hiding, logging what
 * the handler throws.
 */
#include "QnPopupMenu.h"

#include "SysUtilsU.h"
#include "ZuLogger.h"

#include <exception>

TQnPopupMenu::TQnPopupMenu(QWidget* parent) : QMenu(parent) {
  connect(this, &QMenu::aboutToShow, this, &TQnPopupMenu::popped);
  connect(this, &QMenu::aboutToHide, this, &TQnPopupMenu::closed);
}

void TQnPopupMenu::GloballyInitialize() {}

void TQnPopupMenu::popped() { FIsPoppedUp = true; }

void TQnPopupMenu::closed() {
  // A hide counts only after a show. The flag is cleared before the handler runs, so IsPoppedUp is
  // already false inside it.
  if (!FIsPoppedUp) return;
  FIsPoppedUp = false;
  if (!OnClose) return;
  static const QString where = QStringLiteral("TQnPopupMenu.OnClose");
  try {
    OnClose(this);
  } catch (const Exception& e) {
    TZuLogger::LogCaughtException(e.ClassName(), e.Message(), where);
  } catch (const std::exception& e) {
    TZuLogger::LogCaughtException(QStringLiteral("std::exception"), QString::fromUtf8(e.what()), where);
  } catch (...) {
    TZuLogger::LogCaughtException(QStringLiteral("unknown"), {}, where);
  }
}
