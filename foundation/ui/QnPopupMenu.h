// A popup menu that reports when it closes: OnClose fires once each time a
// shown menu goes away, whether an item was chosen, the user pressed Esc or
// clicked elsewhere. Callers use it to undo what they set up for the menu
// (a highlighted row, a hot button).
#pragma once

#include <QMenu>

#include <functional>

class TQnPopupMenu : public QMenu {
  Q_OBJECT
public:
  using TMenuCloseEvent = std::function<void(QObject* aSender)>;

  explicit TQnPopupMenu(QWidget* parent = nullptr);

  // Kept for the start-up code that calls it once: Qt already tells every
  // menu that it hides, so there is nothing to install.
  static void GloballyInitialize();

  bool IsPoppedUp() const { return FIsPoppedUp; }

  // Called once per closing. What the handler throws is swallowed: a
  // failing clean-up must not break the menu loop.
  TMenuCloseEvent OnClose;

private:
  void popped();
  void closed();

  bool FIsPoppedUp = false;
};
