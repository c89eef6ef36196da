// The lifecycle trace: one line per step of loading, connecting and
// unloading a library ("lib:load L2", "OnConnection", ...), so a test can
// compare one exact sequence. Thread-safe; does nothing unless enabled.
#pragma once

#include <QString>
#include <QStringList>

namespace com {

class Trace {
public:
  static void Enable(bool on);
  static bool Enabled();
  static void Add(const QString& line);
  static QStringList Lines();
  static void Clear();
};

}  // namespace com
