/*
 * Swaps a database file by renaming in two stages: existing companions go to the stash folder and
 * are recorded, then the new file takes the target's name. A failure in either stage renames the
 * recorded companions back.
 */
#include "QnDbFileReplaceU.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

const char* const cDbCompanions[] = {"-wal", "-shm", "-journal"};

bool renameReplacing(const QString& aFrom, const QString& aTo) {
  // The error_code overload reports a failed rename as a value instead of throwing, so the caller
  // still gets to undo its earlier moves.
  std::error_code ec;
  std::filesystem::rename(QFile::encodeName(aFrom).toStdString(), QFile::encodeName(aTo).toStdString(), ec);
  return !ec;
}

}  // namespace

bool ReplaceDbFileWith(const QString& aNewFile, const QString& aTarget, const QString& aStashFolder) {
  std::vector<std::pair<QString, QString>> moved;
  auto putBack = [&] {
    for (const auto& [original, stashed] : moved) renameReplacing(stashed, original);
  };
  for (const char* suffix : cDbCompanions) {
    const QString from = aTarget + QLatin1String(suffix);
    if (!QFileInfo::exists(from)) continue;
    const QString to = aStashFolder + QStringLiteral("/stale") + QLatin1String(suffix);
    if (!renameReplacing(from, to)) {
      putBack();
      return false;
    }
    moved.push_back({from, to});
  }
  if (!renameReplacing(aNewFile, aTarget)) {
    putBack();
    return false;
  }
  return true;
}
