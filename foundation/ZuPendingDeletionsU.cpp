#include "ZuPendingDeletionsU.h"

#include <QFile>

#include <mutex>
#include <set>

#include <unistd.h>

namespace {

struct TPendingList {
  std::mutex Lock;
  std::set<QString> Paths;  // sorted, without duplicates
};

TPendingList& pending() {
  static TPendingList list;
  return list;
}

}  // namespace

void AddPendingDeletion(const QString& path) {
  if (path.isEmpty()) return;
  std::lock_guard<std::mutex> g(pending().Lock);
  pending().Paths.insert(path);
}

QStringList PendingDeletions() {
  std::lock_guard<std::mutex> g(pending().Lock);
  QStringList out;
  for (const QString& p : pending().Paths) out << p;
  return out;
}

void RunPendingDeletions() {
  std::set<QString> paths;
  {
    std::lock_guard<std::mutex> g(pending().Lock);
    paths.swap(pending().Paths);
  }
  for (const QString& p : paths) {
    if (p.contains(QChar(0))) continue;
    ::unlink(QFile::encodeName(p).constData());  // errors ignored: the file stays
  }
}
