/*
 * Keeps named text parameters in an INI file, with registered defaults held in memory. A read
 * looks in the file first and then in the defaults. Numbers travel as text: both SetFloat
 * overloads end in SetStr, and GetFloat parses what GetStr returns. One mutex guards the defaults
 * and the file access.
 */
#include "ParamStore.h"

#include "errors/Exception.h"
#include "paths/PlatformPaths.h"

#include <QLocale>
#include <QSettings>

#include <charconv>
#include <cmath>

namespace qn {

namespace {
const QString kGroup = QStringLiteral("Params");

QString Key(const QString& name) { return kGroup + QLatin1Char('/') + name; }
}  // namespace

TParamStore& TParamStore::Instance() {
  static TParamStore store;
  return store;
}

QString TParamStore::FileName() {
  return PlatformFolder(TPlatformFolder::Config) + QStringLiteral("/Params.ini");
}

void TParamStore::RegisterParam(const QString& name, const QString& defaultText) {
  std::lock_guard<std::mutex> g(FLock);
  FDefaults.insert(name, defaultText);
}

bool TParamStore::IsRegistered(const QString& name) const {
  std::lock_guard<std::mutex> g(FLock);
  return FDefaults.contains(name);
}

QString TParamStore::GetStr(const QString& name) const {
  std::lock_guard<std::mutex> g(FLock);
  QSettings ini(FileName(), QSettings::IniFormat);
  const QVariant v = ini.value(Key(name));
  if (v.isValid()) return v.toString();
  return FDefaults.value(name);
}

double TParamStore::GetFloat(const QString& name, double fallback) const {
  double value = 0;
  if (TryParseParamFloat(GetStr(name), value)) return value;
  QString def;
  {
    // GetStr has released the lock by now. The mutex is not recursive, so holding it across that
    // call would deadlock.
    std::lock_guard<std::mutex> g(FLock);
    def = FDefaults.value(name);
  }
  if (TryParseParamFloat(def, value)) return value;
  return fallback;
}

void TParamStore::SetStr(const QString& name, const QString& value) {
  std::lock_guard<std::mutex> g(FLock);
  QSettings ini(FileName(), QSettings::IniFormat);
  ini.setValue(Key(name), value);
  // Forces the write now, so that status() can report a failure while the caller can still be
  // told.
  ini.sync();
  if (ini.status() != QSettings::NoError)
    throw EInOutError(QStringLiteral("Cannot write the parameter file %1").arg(FileName()));
}

void TParamStore::SetFloat(const QString& name, double value) {
  SetStr(name, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void TParamStore::SetFloat(const QString& name, float value) {
  // Formats the float itself: 0.1f becomes "0.1", whereas widening it to double first would store
  // "0.10000000149011612".
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  SetStr(name, QString::fromLatin1(buf, int(res.ptr - buf)));
}

bool TryParseParamFloat(const QString& text, double& value) {
  QString t = text.trimmed();
  // "1,5" reads as 1.5, but "1,234.5" turns into "1.234.5" and is rejected.
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  // "inf" and "nan" can parse as doubles, hence the finite check. On failure the caller's value
  // stays untouched.
  if (!ok || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace qn
