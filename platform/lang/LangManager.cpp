/*
 * Keeps the program's texts by constant name in one table behind a read-write lock. LoadEnglish
 * replaces the whole table from the built-in resource, and LoadLanguageFile then lays a file's
 * texts over it, so a name the file lacks keeps its English text. Both parse before they take the
 * lock, and lookups copy the text out under it.
 */
#include "LangManager.h"

#include "errors/Exception.h"
#include "paths/PlatformPaths.h"

#include <QDir>
#include <QFile>

TLangManager& TLangManager::Instance() {
  static TLangManager m;
  return m;
}

namespace {
// Each backslash is read together with the character after it, so two backslashes and an n give
// one backslash and an n, not a line break. Before other characters the backslash is dropped; at
// the very end it stays.
QString unescape(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
      QChar n = s[++i];
      if (n == QLatin1Char('n')) out += QLatin1Char('\n');
      else if (n == QLatin1Char('t')) out += QLatin1Char('\t');
      else if (n == QLatin1Char('r')) out += QLatin1Char('\r');
      else out += n;
    } else {
      out += s[i];
    }
  }
  return out;
}
}  // namespace

// Lines ahead of the first section are ignored, and the last of several equal names wins.
QHash<QString, QString> TLangManager::ParseLanguageText(const QString& text) {
  QHash<QString, QString> result;
  bool inConstants = false;
  const auto lines = text.split(QLatin1Char('\n'));
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) continue;
    if (trimmed.startsWith(QLatin1Char('['))) {
      // "[Constants]" holds texts quoted from the product; "[Constants.Ours]"
      // holds the plain English we wrote where no text was given.
      inConstants = trimmed.startsWith(QStringLiteral("[Constants"), Qt::CaseInsensitive);
      continue;
    }
    if (!inConstants) continue;
    int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0) continue;
    // Only the name is trimmed, as spaces in a text may matter: "Title = A=B" gives "Title" and "
    // A=B".
    result.insert(line.left(eq).trimmed(), unescape(line.mid(eq + 1)));
  }
  return result;
}

void TLangManager::LoadEnglish() {
  QFile f(QStringLiteral(":/lang/English.lng"));
  QHash<QString, QString> map;
  if (f.open(QIODevice::ReadOnly)) map = ParseLanguageText(QString::fromUtf8(f.readAll()));
  QWriteLocker g(&FLock);
  // If the resource cannot be opened, the table ends up empty.
  FConsts = std::move(map);
}

bool TLangManager::LoadLanguageFile(const QString& path) {
  QFile f(path);
  // A file that cannot be opened leaves the current texts as they were.
  if (!f.open(QIODevice::ReadOnly)) return false;
  const auto map = ParseLanguageText(QString::fromUtf8(f.readAll()));
  // Must come before the lock below, because LoadEnglish takes FLock itself.
  LoadEnglish();
  QWriteLocker g(&FLock);
  for (auto it = map.begin(); it != map.end(); ++it) FConsts.insert(it.key(), it.value());
  return true;
}

QString TLangManager::LanguageFolder() {
  return QDir(qn::PlatformFolder(qn::TPlatformFolder::RoamingAppData)).filePath(QStringLiteral("Quillnest/Lang"));
}

bool TLangManager::TryGetConstantValue(const QString& name, QString& value) const {
  QReadLocker g(&FLock);
  auto it = FConsts.constFind(name);
  // A missing name leaves value untouched.
  if (it == FConsts.constEnd()) return false;
  value = it.value();
  return true;
}

QString TLangManager::GetConstantValue(const QString& name) const {
  QString v;
  if (!TryGetConstantValue(name, v))
    throw EListError(QStringLiteral("Invalid constant name: \"%1\"").arg(name));
  return v;
}

int TLangManager::Count() const {
  QReadLocker g(&FLock);
  return FConsts.size();
}

void TLangManager::SetConstant(const QString& name, const QString& value) {
  QWriteLocker g(&FLock);
  // Lasts until the next load, which replaces the table.
  FConsts.insert(name, value);
}

void TLangManager::Clear() {
  QWriteLocker g(&FLock);
  FConsts.clear();
}
