// Looking at the current user's registry file itself, not through the
// registry classes under test, and making its writes fail.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qntest {

QString RegistryFilePath();
// Removes the file: an empty registry.
void ClearRegistry();
// The file's bytes; empty when there is no file.
QByteArray RegistryFileBytes();
bool RegistryFileHasKey(const QString& aKeyPath);
// The values of the key as the file holds them, "Name=REG_DWORD:3" in file
// order; empty when the key is missing. Names compare exactly.
QStringList RegistryFileValues(const QString& aKeyPath);

// Word's per-user keys for the Office version ("16.0").
QString DoNotDisableKey(const QString& aVersion);
QString DisabledItemsKey(const QString& aVersion);
// Word's list of disabled items as Word leaves it: a value and a subkey.
void WriteDisabledItems(const QString& aVersion);

// While it lives, every change of the registry raises (its lock file cannot
// be opened); reads still work.
class TRegistryWriteBlocker {
public:
  TRegistryWriteBlocker();
  ~TRegistryWriteBlocker();
  TRegistryWriteBlocker(const TRegistryWriteBlocker&) = delete;
  TRegistryWriteBlocker& operator=(const TRegistryWriteBlocker&) = delete;
};

}  // namespace qntest
