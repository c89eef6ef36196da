// A registry key object in the manner of the run-time library's TRegistry,
// over the file-backed roots of RegistryStore. Key and value names compare
// without regard to case; key paths use backslashes; a path starting with a
// backslash is taken from the root, any other from the open key.
//
// The object holds no file open: every read sees the file as it is, every
// write goes through the store's lock.
#pragma once

#include "RegistryStore.h"

#include <QStringList>

#include <optional>

namespace qn {

class TRegistry {
public:
  explicit TRegistry(TRegRoot root = TRegRoot::CurrentUser) : FRoot(root) {}

  TRegRoot RootKey() const { return FRoot; }
  void SetRootKey(TRegRoot root);  // closes the open key

  // Opens the key, creating it (and its parents) with canCreate. False when
  // it does not exist and may not be created.
  bool OpenKey(const QString& key, bool canCreate);
  // Opens an existing key for reading; writes through it raise.
  bool OpenKeyReadOnly(const QString& key);
  void CloseKey();
  bool HasOpenKey() const { return FOpen; }
  // The open key's path from the root, without a leading backslash.
  QString CurrentPath() const { return FPath; }

  bool KeyExists(const QString& key) const;
  bool CreateKey(const QString& key);
  // Deletes the key with everything under it; False when it did not exist.
  bool DeleteKey(const QString& key);
  QStringList GetKeyNames() const;
  QStringList GetValueNames() const;
  bool HasSubKeys() const;

  bool ValueExists(const QString& name) const;
  TRegDataType GetDataType(const QString& name) const;  // None when missing
  bool DeleteValue(const QString& name);

  // A missing value reads as "". A value of another type raises
  // ERegistryException "Invalid data type for '<name>'".
  QString ReadString(const QString& name) const;
  // A missing value raises "Failed to get data for '<name>'", one of
  // another type "Invalid data type for '<name>'".
  int ReadInteger(const QString& name) const;
  bool ReadBool(const QString& name) const;  // ReadInteger <> 0
  qint64 ReadInt64(const QString& name) const;  // a QWORD value
  QByteArray ReadBinaryData(const QString& name) const;

  // Writes raise "Failed to set data for '<name>'" when the key was opened
  // read-only or has been deleted meanwhile.
  void WriteString(const QString& name, const QString& value);
  void WriteInteger(const QString& name, int value);
  void WriteBool(const QString& name, bool value);
  void WriteInt64(const QString& name, qint64 value);
  void WriteBinaryData(const QString& name, const QByteArray& value);

private:
  QStringList resolve(const QString& key) const;
  std::optional<TRegValue> readValue(const QString& name) const;
  // The value, raising when it is missing or of another type.
  TRegValue readTyped(const QString& name, TRegDataType type) const;
  void writeValue(TRegValue value);

  TRegRoot FRoot;
  QString FPath;
  bool FOpen = false;
  bool FReadOnly = false;
};

}  // namespace qn
