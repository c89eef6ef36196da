/*
 * Translates Office-style key text into a Qt key sequence and runs a shortcut's handler under its
 * funnel's guard.
 */
#include "KeyboardShortcut.h"

#include "ErrorFunnel.h"

#include <QStringList>

namespace addin {

void KeyboardShortcut::Fire() const {
  if (Handler) GuardWith(Funnel, QStringLiteral("Shortcut %1").arg(Keys), Handler);
}

QKeySequence ParseOfficeKeys(const QString& keys) {
  // Office's names for keys that Qt spells differently.
  static const struct { const char* office; const char* qt; } names[] = {
      {"PgDn", "PgDown"}, {"PageDown", "PgDown"}, {"PageUp", "PgUp"}, {"Delete", "Del"},
      {"Insert", "Ins"},  {"Escape", "Esc"},      {"Control", "Ctrl"}, {"Enter", "Return"},
  };
  QStringList parts = keys.split(u'+');
  for (QString& p : parts) {
    p = p.trimmed();
    // Matching ignores case: "ctrl + pagedown" becomes "ctrl+PgDown". The loop goes on after a
    // match, so a Qt name in the table must not also appear as an Office name.
    for (const auto& n : names)
      if (p.compare(QLatin1String(n.office), Qt::CaseInsensitive) == 0) p = QLatin1String(n.qt);
  }
  QKeySequence seq = QKeySequence::fromString(parts.join(u'+'), QKeySequence::PortableText);
  // The empty test comes first because seq[0] needs an element.
  if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown) return {};
  return seq;
}

}  // namespace addin
