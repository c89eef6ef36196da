#include "ZuPendingDeletionsU.h"

#include <QFile>

#include <map>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace {

struct TPendingList {
  std::mutex Lock;
  // Sorted, without duplicates; each with the number it was added under.
  std::map<QString, quint64> Paths;
  quint64 Added = 0;
};

TPendingList& pending() {
  static TPendingList list;
  return list;
}

}  // namespace

void AddPendingDeletion(const QString& path) {
  if (path.isEmpty()) return;
  std::lock_guard<std::mutex> g(pending().Lock);
  pending().Paths.emplace(path, ++pending().Added);
}

QStringList PendingDeletions() {
  std::lock_guard<std::mutex> g(pending().Lock);
  QStringList out;
  for (const auto& entry : pending().Paths) out << entry.first;
  return out;
}

namespace {

// Deletes the paths that the selection takes off the list (under its lock).
template <typename Take>
void runTaken(Take take) {
  std::vector<QString> paths;
  {
    std::lock_guard<std::mutex> g(pending().Lock);
    for (auto it = pending().Paths.begin(); it != pending().Paths.end();) {
      if (!take(it->second)) {
        ++it;
        continue;
      }
      paths.push_back(it->first);
      it = pending().Paths.erase(it);
    }
  }
  for (const QString& p : paths) {
    if (p.contains(QChar(0))) continue;
    ::unlink(QFile::encodeName(p).constData());  // errors ignored: the file stays
  }
}

}  // namespace

void RunPendingDeletions() {
  runTaken([](quint64) { return true; });
}

quint64 PendingDeletionsMark() {
  std::lock_guard<std::mutex> g(pending().Lock);
  return pending().Added;
}

void RunPendingDeletionsSince(quint64 aMark) {
  runTaken([aMark](quint64 added) { return added > aMark; });
}
