/*
 * Gives registry-style access to a tree of keys and values held by one store per root. An instance
 * carries a root, an open path and flags, and looks the path up again for each operation instead
 * of keeping a pointer into the tree. Reads work on the result of Read(), while changes run in a
 * lambda given to Modify, which returns true when it altered the tree. The writers all end in
 * writeValue.
 */
#include "Registry.h"

namespace qn {

namespace {
TRegistryStore& store(TRegRoot root) { return TRegistryStore::ForRoot(root); }

[[noreturn]] void raise(const char* pattern, const QString& name) {
  throw ERegistryException(QString::fromLatin1(pattern).arg(name));
}
}  // namespace

void TRegistry::SetRootKey(TRegRoot root) {
  // The open path belongs to the old root, so it is dropped before the switch.
  CloseKey();
  FRoot = root;
}

QStringList TRegistry::resolve(const QString& key) const {
  // A leading backslash makes the key absolute. With "A\B" open, "C" resolves to A, B, C, while
  // "\C" resolves to C alone.
  QStringList parts = key.startsWith(QLatin1Char('\\')) ? QStringList() : SplitRegPath(FPath);
  parts += SplitRegPath(key);
  return parts;
}

bool TRegistry::OpenKey(const QString& key, bool canCreate) {
  const QStringList parts = resolve(key);
  bool exists = store(FRoot).Read().Find(parts) != nullptr;
  if (!exists && canCreate) {
    store(FRoot).Modify([&](TRegKey& root) {
      // Looked up again because another caller may have created the key since the Read above;
      // false then reports no change.
      if (root.Find(parts)) return false;
      root.Force(parts);
      return true;
    });
    exists = true;
  }
  if (!exists) return false;
  // The path changes only on success, so a failed open leaves the previously opened key in place.
  FPath = parts.join(QLatin1Char('\\'));
  FOpen = true;
  FReadOnly = false;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
  if (!OpenKey(key, false)) return false;
  // Must follow OpenKey, which clears the flag.
  FReadOnly = true;
  return true;
}

void TRegistry::CloseKey() {
  FPath.clear();
  FOpen = false;
  FReadOnly = false;
}

bool TRegistry::KeyExists(const QString& key) const {
  return store(FRoot).Read().Find(resolve(key)) != nullptr;
}

bool TRegistry::CreateKey(const QString& key) {
  const QStringList parts = resolve(key);
  // An empty path means the root itself, which cannot be created.
  if (parts.isEmpty()) return false;
  store(FRoot).Modify([&](TRegKey& root) {
    if (root.Find(parts)) return false;
    root.Force(parts);
    return true;
  });
  // True for a key that already existed, too.
  return true;
}

bool TRegistry::DeleteKey(const QString& key) {
  QStringList parts = resolve(key);
  if (parts.isEmpty()) return false;
  // A key is removed from its parent's list, so the lookup stops one level above it. Everything
  // below the key goes with it.
  const QString leaf = parts.takeLast();
  return store(FRoot).Modify([&](TRegKey& root) {
    TRegKey* parent = root.Find(parts);
    if (!parent) return false;
    for (auto it = parent->SubKeys.begin(); it != parent->SubKeys.end(); ++it)
      if (it->Name.compare(leaf, Qt::CaseInsensitive) == 0) {
        parent->SubKeys.erase(it);
        // Returns at once, because the erase invalidates the loop's iterator.
        return true;
      }
    return false;
  });
}

QStringList TRegistry::GetKeyNames() const {
  QStringList names;
  // The pointer found below points into this object, so it must outlive the loop. A path that has
  // since vanished gives an empty list.
  const TRegKey root = store(FRoot).Read();
  if (const TRegKey* k = root.Find(SplitRegPath(FPath)))
    for (const TRegKey& s : k->SubKeys) names << s.Name;
  return names;
}

QStringList TRegistry::GetValueNames() const {
  QStringList names;
  const TRegKey root = store(FRoot).Read();
  if (const TRegKey* k = root.Find(SplitRegPath(FPath)))
    for (const TRegValue& v : k->Values) names << v.Name;
  return names;
}

bool TRegistry::HasSubKeys() const { return !GetKeyNames().isEmpty(); }

std::optional<TRegValue> TRegistry::readValue(const QString& name) const {
  const TRegKey root = store(FRoot).Read();
  if (const TRegKey* k = root.Find(SplitRegPath(FPath)))
    if (const TRegValue* v = k->FindValue(name)) return *v;
  return std::nullopt;
}

TRegValue TRegistry::readTyped(const QString& name, TRegDataType type) const {
  const std::optional<TRegValue> v = readValue(name);
  // A missing value and one of another type raise different messages.
  if (!v) raise("Failed to get data for '%1'", name);
  if (v->Type != type) raise("Invalid data type for '%1'", name);
  return *v;
}

bool TRegistry::ValueExists(const QString& name) const { return readValue(name).has_value(); }

TRegDataType TRegistry::GetDataType(const QString& name) const {
  const std::optional<TRegValue> v = readValue(name);
  // None stands for a missing value, so nothing is raised here.
  return v ? v->Type : TRegDataType::None;
}

bool TRegistry::DeleteValue(const QString& name) {
  // A read-only key makes this return false, whereas writeValue raises.
  if (FReadOnly) return false;
  const QStringList parts = SplitRegPath(FPath);
  return store(FRoot).Modify([&](TRegKey& root) {
    TRegKey* k = root.Find(parts);
    if (!k) return false;
    for (auto it = k->Values.begin(); it != k->Values.end(); ++it)
      if (it->Name.compare(name, Qt::CaseInsensitive) == 0) {
        k->Values.erase(it);
        return true;
      }
    return false;
  });
}

QString TRegistry::ReadString(const QString& name) const {
  const std::optional<TRegValue> v = readValue(name);
  // Unlike the numeric and binary reads, a missing value gives an empty text; only a wrong type
  // raises.
  if (!v) return {};
  if (v->Type != TRegDataType::String) raise("Invalid data type for '%1'", name);
  return v->Text;
}

int TRegistry::ReadInteger(const QString& name) const {
  // Undoes the conversion in WriteInteger: -1 is stored as 4294967295 and comes back as -1.
  return int(quint32(readTyped(name, TRegDataType::DWord).Number));
}

bool TRegistry::ReadBool(const QString& name) const { return ReadInteger(name) != 0; }

qint64 TRegistry::ReadInt64(const QString& name) const {
  return qint64(readTyped(name, TRegDataType::QWord).Number);
}

QByteArray TRegistry::ReadBinaryData(const QString& name) const {
  return readTyped(name, TRegDataType::Binary).Bytes;
}

void TRegistry::writeValue(TRegValue value) {
  if (FReadOnly) raise("Failed to set data for '%1'", value.Name);
  const QStringList parts = SplitRegPath(FPath);
  const bool written = store(FRoot).Modify([&](TRegKey& root) {
    TRegKey* k = root.Find(parts);
    // The key may have been deleted since it was opened; the false result becomes the exception
    // below.
    if (!k) return false;
    if (TRegValue* v = k->FindValue(value.Name)) {
      // An overwrite keeps the spelling of the name already stored; the caller's spelling counts
      // only for a new value.
      const QString keptName = v->Name;
      *v = value;
      v->Name = keptName;
    } else {
      k->Values.push_back(value);
    }
    return true;
  });
  if (!written) raise("Failed to set data for '%1'", value.Name);
}

void TRegistry::WriteString(const QString& name, const QString& value) {
  TRegValue v;
  v.Name = name;
  v.Type = TRegDataType::String;
  v.Text = value;
  writeValue(std::move(v));
}

void TRegistry::WriteInteger(const QString& name, int value) {
  TRegValue v;
  v.Name = name;
  v.Type = TRegDataType::DWord;
  v.Number = quint32(value);
  writeValue(std::move(v));
}

// Stored as a DWord, so GetDataType cannot tell it from an integer, and ReadBool takes any
// non-zero number as true.
void TRegistry::WriteBool(const QString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TRegistry::WriteInt64(const QString& name, qint64 value) {
  TRegValue v;
  v.Name = name;
  v.Type = TRegDataType::QWord;
  // Negative numbers keep their bit pattern, and the cast in ReadInt64 restores the sign.
  v.Number = quint64(value);
  writeValue(std::move(v));
}

void TRegistry::WriteBinaryData(const QString& name, const QByteArray& value) {
  TRegValue v;
  v.Name = name;
  v.Type = TRegDataType::Binary;
  v.Bytes = value;
  writeValue(std::move(v));
}

}  // namespace qn
