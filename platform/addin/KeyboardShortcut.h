// A keyboard shortcut the add-in declares. The host binds it in every Word
// window so it fires while the focus is inside one of that window's panes;
// the handler runs in the module's guard.
#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

namespace addin {

class IErrorFunnel;

struct KeyboardShortcut {
  QString Keys;           // as declared: "Ctrl+Shift+PgDn"
  QKeySequence Sequence;  // Office key names mapped to Qt's
  std::function<void()> Handler;
  IErrorFunnel* Funnel = nullptr;

  // What the host calls when the sequence is pressed.
  void Fire() const;
};

// Parses Office-style key text ("Ctrl+Shift+PgDn", "Alt+F1"); an empty
// sequence for text Qt does not understand.
QKeySequence ParseOfficeKeys(const QString& keys);

}  // namespace addin
