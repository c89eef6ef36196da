// The file behind one registry root. Several processes share it (the add-in,
// the add-in manager, the Word stand-in host): every change is made under an
// advisory lock on a companion lock file, to the freshest content, and
// written atomically (new file + rename), so a reader never sees half a write
// and two writers never lose each other's changes.
#pragma once

#include "errors/Exception.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>
#include <vector>

namespace qn {

QN_DECLARE_EXCEPTION(ERegistryException, Exception)

enum class TRegRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };
// "HKEY_CURRENT_USER" and so on.
QString RegRootName(TRegRoot root);

enum class TRegDataType { None, String, DWord, QWord, Binary };

struct TRegValue {
  QString Name;  // as first written; compared without regard to case
  TRegDataType Type = TRegDataType::None;
  QString Text;       // String
  quint64 Number = 0; // DWord (32 bits used), QWord
  QByteArray Bytes;   // Binary
};

struct TRegKey {
  QString Name;
  std::vector<TRegValue> Values;
  std::vector<TRegKey> SubKeys;

  TRegKey* FindSubKey(const QString& name);
  const TRegKey* FindSubKey(const QString& name) const;
  TRegValue* FindValue(const QString& name);
  const TRegValue* FindValue(const QString& name) const;
  // The key at the path (parts already split), or nullptr.
  TRegKey* Find(const QStringList& parts);
  const TRegKey* Find(const QStringList& parts) const;
  // The key at the path, created with its parents when missing.
  TRegKey& Force(const QStringList& parts);
};

// A key path ("Software\Maker\App", leading and doubled backslashes ignored)
// split into its parts.
QStringList SplitRegPath(const QString& path);

class TRegistryStore {
public:
  // The store of a root under the current configuration folder
  // (qn::PlatformFolder(Config)/registry/<root name>.json).
  static TRegistryStore& ForRoot(TRegRoot root);

  const QString& FilePath() const { return FPath; }
  // The content as it is on disk now.
  TRegKey Read();
  // Runs change on the freshest content under the cross-process lock; when it
  // returns true the result is written. Returns what change returned. Raises
  // ERegistryException when the lock cannot be had within 10 s or the file
  // cannot be written (the file is then unchanged).
  bool Modify(const std::function<bool(TRegKey& root)>& change);

  explicit TRegistryStore(QString path, TRegRoot root);

private:
  // Parses the file; false when it exists but cannot be understood.
  bool load(TRegKey& root) const;
  // Keeps a damaged file beside the store under a new name (nothing is lost)
  // and starts from an empty tree.
  void setAside();

  QString FPath;
  TRegRoot FRoot;
  std::mutex FLock;  // the threads of this process, one at a time
};

}  // namespace qn
