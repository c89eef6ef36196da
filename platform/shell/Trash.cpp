/*
 * Moves items to Qt's trash, or by rename into a folder under the platform root when one is set.
 */
#include "Trash.h"

#include "paths/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qn {

QString PlatformTrashFolder() {
  const QString root = PlatformRoot();
  return root.isEmpty() ? QString() : QDir(root).filePath(QStringLiteral("Trash"));
}

bool MoveToTrash(const QString& path) {
  const QString trash = PlatformTrashFolder();
  if (trash.isEmpty()) return QFile::moveToTrash(path);
  if (!QDir().mkpath(trash)) return false;
  const QFileInfo fi(path);
  // Same name as the original; a number before the name when taken.
  QString target = QDir(trash).filePath(fi.fileName());
  // exists() is false for a dangling link, hence the second test. A taken "a.txt" becomes
  // "2_a.txt", then "3_a.txt".
  for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
    target = QDir(trash).filePath(QString::number(n) + QLatin1Char('_') + fi.fileName());
  return QDir().rename(path, target);
}

}  // namespace qn
