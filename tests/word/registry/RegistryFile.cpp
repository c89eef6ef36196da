/*
 * Reads the current user's registry file directly as JSON, so that the tests do not judge the
 * registry classes by their own answers. Lookups walk from the root "Key" object through nested
 * "Keys" arrays and list the "Values" of the key they reach. Writing the disabled items does go
 * through the registry class, and the write blocker works on the lock file beside the registry
 * file.
 */
#include "RegistryFile.h"

#include "registry/Registry.h"
#include "registry/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qntest {

namespace {

QString LockPath() { return RegistryFilePath() + QStringLiteral(".lock"); }

// The key object at the path, exact names; an empty object when missing.
QJsonObject FileKey(const QString& aKeyPath, bool& aFound) {
  aFound = false;
  const QJsonDocument doc = QJsonDocument::fromJson(RegistryFileBytes());
  QJsonObject key = doc.object().value(QStringLiteral("Key")).toObject();
  // A file that is missing, empty or not valid JSON ends here as not found, without an error of
  // its own.
  if (key.isEmpty()) return {};
  // "Software\\Microsoft" takes two steps down. Empty parts are skipped, so a leading backslash
  // makes no difference.
  for (const QString& part : aKeyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
    QJsonObject next;
    for (const QJsonValue& k : key.value(QStringLiteral("Keys")).toArray())
      if (k.toObject().value(QStringLiteral("Name")).toString() == part) next = k.toObject();
    if (next.isEmpty()) return {};
    key = next;
  }
  aFound = true;
  return key;
}

}  // namespace

QString RegistryFilePath() { return qn::TRegistryStore::ForRoot(qn::TRegRoot::CurrentUser).FilePath(); }

void ClearRegistry() { QFile::remove(RegistryFilePath()); }

QByteArray RegistryFileBytes() {
  QFile f(RegistryFilePath());
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

bool RegistryFileHasKey(const QString& aKeyPath) {
  bool found = false;
  FileKey(aKeyPath, found);
  return found;
}

QStringList RegistryFileValues(const QString& aKeyPath) {
  bool found = false;
  const QJsonObject key = FileKey(aKeyPath, found);
  QStringList values;
  for (const QJsonValue& v : key.value(QStringLiteral("Values")).toArray()) {
    const QJsonObject o = v.toObject();
    // The three-argument form of arg replaces in one pass, so a percent sign inside a name or
    // value is not taken for a placeholder.
    values << QStringLiteral("%1=%2:%3")
                  .arg(o.value(QStringLiteral("Name")).toString(), o.value(QStringLiteral("Type")).toString(),
                       o.value(QStringLiteral("Data")).toVariant().toString());
  }
  return values;
}

QString DoNotDisableKey(const QString& aVersion) {
  return QStringLiteral("Software\\Microsoft\\Office\\%1\\Word\\Resiliency\\DoNotDisableAddinList").arg(aVersion);
}

QString DisabledItemsKey(const QString& aVersion) {
  return QStringLiteral("Software\\Microsoft\\Office\\%1\\Word\\Resiliency\\DisabledItems").arg(aVersion);
}

void WriteDisabledItems(const QString& aVersion) {
  qn::TRegistry reg;
  if (!reg.OpenKey(DisabledItemsKey(aVersion) + QStringLiteral("\\Details"), true))
    throw qn::ERegistryException(QStringLiteral("cannot create the DisabledItems key"));
  reg.WriteInteger(QStringLiteral("Count"), 2);
  // The leading backslash makes this a path from the root; without it the key would be looked for
  // below "Details", which is still open.
  reg.OpenKey(QStringLiteral("\\") + DisabledItemsKey(aVersion), false);
  reg.WriteString(QStringLiteral("1A2B3C"), QStringLiteral("crashed at start-up"));
}

TRegistryWriteBlocker::TRegistryWriteBlocker() {
  // A lock file left from earlier writes has to go first, since no folder can be created under a
  // name that a file holds. The folder then prevents the lock from being opened as a file.
  QFile::remove(LockPath());
  QDir().mkpath(LockPath());
}

TRegistryWriteBlocker::~TRegistryWriteBlocker() { QDir().rmdir(LockPath()); }

}  // namespace qntest
