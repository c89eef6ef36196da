// Named parameters with default texts, kept in "Params.ini" in the per-user
// config folder (under QN_PLATFORM_ROOT in tests). A parameter is registered
// once with its default; reading an unset parameter gives that default.
// Values are texts; real numbers are written with a '.' whatever the locale.
#pragma once

#include <QHash>
#include <QString>

#include <mutex>

namespace qn {

class TParamStore {
public:
  static TParamStore& Instance();

  // The file behind the store: PlatformFolder(Config) + "/Params.ini".
  static QString FileName();

  void RegisterParam(const QString& name, const QString& defaultText);
  bool IsRegistered(const QString& name) const;

  // The stored text, else the registered default, else empty.
  QString GetStr(const QString& name) const;
  // The value as a real number. A text that is not a number (a hand-edited
  // file) falls back to the registered default, then to `fallback`.
  double GetFloat(const QString& name, double fallback = 0) const;

  // Writes through to the file at once (replaced atomically). Raises
  // EInOutError when the file cannot be written.
  void SetStr(const QString& name, const QString& value);
  // The shortest text that reads back as the same value.
  void SetFloat(const QString& name, double value);
  void SetFloat(const QString& name, float value);

private:
  TParamStore() = default;
  mutable std::mutex FLock;
  QHash<QString, QString> FDefaults;
};

// Parses a real number written by SetFloat, or by hand with ',' as the
// decimal separator. False when the text is not a finite number.
bool TryParseParamFloat(const QString& text, double& value);

}  // namespace qn
