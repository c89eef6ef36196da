/*
 * Keeps one registry root as a JSON file and hands it out as an in-memory tree of keys and values.
 * Read parses the file afresh on each call and takes no lock unless loading fails. Modify takes
 * the thread mutex, then the file lock, loads the tree, lets the callback change it and replaces
 * the file. keyToJson and jsonToKey are the two halves of the format and must agree on names and
 * types. Content that cannot be parsed is renamed out of the way, and the root goes on empty.
 */
#include "RegistryStore.h"

#include "clock/Clock.h"
#include "files/FileNames.h"
#include "files/WholeFile.h"
#include "paths/PlatformPaths.h"
#include "shell/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qn {

// The name also forms the file name in ForRoot, so changing a string here would leave the existing
// file of that root unread. CurrentUser leaves the switch and shares the final return.
QString RegRootName(TRegRoot root) {
  switch (root) {
    case TRegRoot::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case TRegRoot::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case TRegRoot::Users: return QStringLiteral("HKEY_USERS");
    case TRegRoot::CurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case TRegRoot::CurrentUser: break;
  }
  return QStringLiteral("HKEY_CURRENT_USER");
}

// An empty path or a lone backslash gives no parts, for which Find and Force return the key they
// were called on.
QStringList SplitRegPath(const QString& path) {
  return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// ---------------------------------------------------------------- TRegKey

namespace {
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Serves const and non-const keys alike, since decltype yields a pointer to const when K is const.
// The pointer leads into the vector, so adding or removing entries there can invalidate it.
template <typename K>
auto findSub(K& key, const QString& name) -> decltype(&key.SubKeys[0]) {
  for (auto& k : key.SubKeys)
    if (sameName(k.Name, name)) return &k;
  return nullptr;
}

template <typename K>
auto findValue(K& key, const QString& name) -> decltype(&key.Values[0]) {
  for (auto& v : key.Values)
    if (sameName(v.Name, name)) return &v;
  return nullptr;
}
}  // namespace

TRegKey* TRegKey::FindSubKey(const QString& name) { return findSub(*this, name); }
const TRegKey* TRegKey::FindSubKey(const QString& name) const { return findSub(*this, name); }
TRegValue* TRegKey::FindValue(const QString& name) { return findValue(*this, name); }
const TRegValue* TRegKey::FindValue(const QString& name) const { return findValue(*this, name); }

TRegKey* TRegKey::Find(const QStringList& parts) {
  TRegKey* k = this;
  for (const QString& p : parts)
    if (!(k = k->FindSubKey(p))) return nullptr;
  return k;
}

// The other overload only walks the tree, so nothing is modified through the cast, and the result
// becomes const again.
const TRegKey* TRegKey::Find(const QStringList& parts) const {
  return const_cast<TRegKey*>(this)->Find(parts);
}

TRegKey& TRegKey::Force(const QStringList& parts) {
  TRegKey* k = this;
  for (const QString& p : parts) {
    TRegKey* sub = k->FindSubKey(p);
    if (!sub) {
      // Growing this vector may move the siblings of the new key, but not k itself, which lives in
      // its parent's vector. The new key is therefore fetched again with back().
      k->SubKeys.push_back(TRegKey{p, {}, {}});
      sub = &k->SubKeys.back();
    }
    k = sub;
  }
  return *k;
}

// ---------------------------------------------------------------- file format

namespace {

// jsonToKey must know each of these strings: one it does not recognise makes the whole file count
// as damaged.
const char* typeName(TRegDataType t) {
  switch (t) {
    case TRegDataType::String: return "REG_SZ";
    case TRegDataType::DWord: return "REG_DWORD";
    case TRegDataType::QWord: return "REG_QWORD";
    case TRegDataType::Binary: return "REG_BINARY";
    case TRegDataType::None: break;
  }
  return "REG_NONE";
}

QJsonObject keyToJson(const TRegKey& key) {
  QJsonArray values, keys;
  for (const TRegValue& v : key.Values) {
    QJsonObject o{{QStringLiteral("Name"), v.Name},
                  {QStringLiteral("Type"), QString::fromLatin1(typeName(v.Type))}};
    switch (v.Type) {
      case TRegDataType::String: o.insert(QStringLiteral("Data"), v.Text); break;
      // Cut to 32 bits and written unsigned: a Number widened from -1 is stored as 4294967295,
      // which jsonToKey reads back into the same 32 bits.
      case TRegDataType::DWord: o.insert(QStringLiteral("Data"), qint64(quint32(v.Number))); break;
      // 64 bits do not survive a JSON number: kept as decimal text.
      case TRegDataType::QWord: o.insert(QStringLiteral("Data"), QString::number(v.Number)); break;
      case TRegDataType::Binary:
      case TRegDataType::None:
        o.insert(QStringLiteral("Data"), QString::fromLatin1(v.Bytes.toBase64()));
        break;
    }
    values.append(o);
  }
  for (const TRegKey& k : key.SubKeys) {
    QJsonObject o = keyToJson(k);
    o.insert(QStringLiteral("Name"), k.Name);
    keys.append(o);
  }
  return QJsonObject{{QStringLiteral("Values"), values}, {QStringLiteral("Keys"), keys}};
}

bool jsonToKey(const QJsonObject& o, TRegKey& key, int depth) {
  // Bounds the recursion, so a very deeply nested file is rejected instead of exhausting the
  // stack.
  if (depth > 512) return false;
  for (const QJsonValue& jv : o.value(QStringLiteral("Values")).toArray()) {
    const QJsonObject vo = jv.toObject();
    TRegValue v;
    v.Name = vo.value(QStringLiteral("Name")).toString();
    const QString t = vo.value(QStringLiteral("Type")).toString();
    const QJsonValue d = vo.value(QStringLiteral("Data"));
    if (t == QLatin1String("REG_SZ")) {
      v.Type = TRegDataType::String;
      v.Text = d.toString();
    } else if (t == QLatin1String("REG_DWORD")) {
      v.Type = TRegDataType::DWord;
      v.Number = quint32(d.toInteger());
    } else if (t == QLatin1String("REG_QWORD")) {
      v.Type = TRegDataType::QWord;
      v.Number = d.toString().toULongLong();
    } else if (t == QLatin1String("REG_BINARY") || t == QLatin1String("REG_NONE")) {
      v.Type = t == QLatin1String("REG_BINARY") ? TRegDataType::Binary : TRegDataType::None;
      v.Bytes = QByteArray::fromBase64(d.toString().toLatin1());
    } else {
      return false;
    }
    // Of two values whose names differ only in case, the first in the file wins; subkeys below
    // follow the same rule.
    if (!key.FindValue(v.Name)) key.Values.push_back(std::move(v));
  }
  for (const QJsonValue& jk : o.value(QStringLiteral("Keys")).toArray()) {
    const QJsonObject ko = jk.toObject();
    const QString name = ko.value(QStringLiteral("Name")).toString();
    // SplitRegPath never produces such a part, so a key with this name could not be reached by any
    // path.
    if (name.isEmpty() || name.contains(QLatin1Char('\\'))) return false;
    TRegKey sub{name, {}, {}};
    if (!jsonToKey(ko, sub, depth + 1)) return false;
    if (!key.FindSubKey(name)) key.SubKeys.push_back(std::move(sub));
  }
  return true;
}

// An exclusive advisory lock on the store's lock file for the life of the
// guard. Tries without blocking and sleeps on qn::Clock() between tries, so a
// program that hangs while holding the lock gives an error, not a hang.
class TFileLockGuard {
public:
  explicit TFileLockGuard(const QString& lockPath) {
    FFd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (FFd < 0)
      throw ERegistryException(QStringLiteral("Cannot open the registry lock file \"%1\"").arg(lockPath));
    const qint64 start = Clock().MonotonicMs();
    bool locked = false;
    for (;;) {
      if (::flock(FFd, LOCK_EX | LOCK_NB) == 0) { locked = true; break; }
      // Only a lock held elsewhere or an interrupting signal is worth another try; other errors
      // end the loop at once. The limit is 10000 ms on the monotonic clock, tried about every 2
      // ms.
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      if (Clock().MonotonicMs() - start >= 10000) break;
      Clock().SleepMs(2);
    }
    // The destructor does not run when a constructor throws, so the descriptor has to be closed
    // here.
    if (!locked) {
      ::close(FFd);
      throw ERegistryException(
          QStringLiteral("The registry file is locked by another program: \"%1\"").arg(lockPath));
    }
  }
  ~TFileLockGuard() {
    ::flock(FFd, LOCK_UN);
    ::close(FFd);
  }
  TFileLockGuard(const TFileLockGuard&) = delete;
  TFileLockGuard& operator=(const TFileLockGuard&) = delete;

private:
  int FFd = -1;
};

}  // namespace

// ---------------------------------------------------------------- TRegistryStore

TRegistryStore::TRegistryStore(QString path, TRegRoot root) : FPath(std::move(path)), FRoot(root) {}

// The path is worked out on each call, so a changed configuration folder leads to another store.
// Stores are held by pointer and not removed from the map, which keeps returned references valid
// until static destruction.
TRegistryStore& TRegistryStore::ForRoot(TRegRoot root) {
  static std::mutex lock;
  static std::map<QString, std::unique_ptr<TRegistryStore>> stores;
  const QString dir = PlatformFolder(TPlatformFolder::Config) + QStringLiteral("/registry");
  const QString path = dir + QLatin1Char('/') + RegRootName(root) + QStringLiteral(".json");
  std::lock_guard<std::mutex> g(lock);
  auto& slot = stores[path];
  if (!slot) slot = std::make_unique<TRegistryStore>(path, root);
  return *slot;
}

// A missing or blank file is a valid empty root, not damage. On false the tree may be partly
// filled, which is why Modify clears it before going on.
bool TRegistryStore::load(TRegKey& root) const {
  root = TRegKey{};
  QByteArray bytes;
  int err = 0;
  // Read with one descriptor: a writer renames a new file over this one, so
  // what is read is the old content or the new, whole.
  if (!TryReadFile(FPath, bytes, &err)) return err == ENOENT;
  if (bytes.trimmed().isEmpty()) return true;
  QJsonParseError parseError{};
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
  if (parseError.error != QJsonParseError::NoError || !doc.isObject()) return false;
  return jsonToKey(doc.object().value(QStringLiteral("Key")).toObject(), root, 0);
}

void TRegistryStore::setAside() {
  QString aside = FPath + QStringLiteral(".damaged");
  // QFile::rename does not overwrite an existing file, so a second damaged file needs a name of
  // its own.
  MakeFileNameUnique(aside);
  if (QFile::rename(FPath, aside))
    qWarning("registry: the damaged file %s was kept as %s and the root starts empty",
             qPrintable(FPath), qPrintable(aside));
}

TRegKey TRegistryStore::Read() {
  TRegKey root;
  // The callback below returns false, so Modify writes nothing; its effect is to load under the
  // lock and set the file aside if it is still damaged. The second load then finds a repaired file
  // or none.
  if (load(root)) return root;
  // Damaged: look again under the lock (a writer may have just fixed it).
  Modify([](TRegKey&) { return false; });
  load(root);
  return root;
}

// The callback runs with both locks held, so it must not call Modify on the same store: FLock is
// not recursive.
bool TRegistryStore::Modify(const std::function<bool(TRegKey& root)>& change) {
  std::lock_guard<std::mutex> g(FLock);
  CreatePrivateFolder(QFileInfo(FPath).absolutePath());  // also when removed since
  TFileLockGuard fileLock(FPath + QStringLiteral(".lock"));
  TRegKey root;
  if (!load(root)) {
    setAside();
    root = TRegKey{};
  }
  if (!change(root)) return false;
  QJsonObject doc{{QStringLiteral("QuillnestRegistry"), 1},
                  {QStringLiteral("Root"), RegRootName(FRoot)},
                  {QStringLiteral("Key"), keyToJson(root)}};
  try {
    WriteFileAtomic(FPath, QJsonDocument(doc).toJson(QJsonDocument::Indented));
  } catch (const Exception& e) {
    throw ERegistryException(QStringLiteral("Cannot write the registry file: %1").arg(e.Message()));
  }
  return true;
}

}  // namespace qn
