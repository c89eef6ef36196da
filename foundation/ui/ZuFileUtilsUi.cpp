/*
 * Shortens a path for display by cutting folders from the front and measuring again after each
 * cut, until the text fits or only the file name remains.
 */
#include "ZuFileUtilsUi.h"

#include "SysUtilsU.h"

namespace {

const QString kEllipsisDir = QStringLiteral(".../");

// Drops the first folder of dir, leaving "..." in its place.
void cutFirstDirectory(QString& dir) {
  if (dir == QLatin1String("/")) {
    dir.clear();
    return;
  }
  const bool root = dir.startsWith(QLatin1Char('/'));
  if (root) dir.remove(0, 1);
  // The ellipsis of the previous cut goes first, so the next real folder is the one dropped:
  // "/a/b/" becomes "/.../b/", then "/.../".
  if (dir.startsWith(kEllipsisDir)) dir.remove(0, kEllipsisDir.size());
  const int p = dir.indexOf(QLatin1Char('/'));
  dir = p < 0 ? QString() : kEllipsisDir + dir.mid(p + 1);
  if (root) dir.prepend(QLatin1Char('/'));
}

}  // namespace

QString MinimizeFileName(const QString& path, const QFontMetrics& metrics, int maxWidth) {
  QString dir = ExtractFilePath(path);
  const QString name = ExtractFileName(path);
  QString result = path;
  while (!dir.isEmpty() && metrics.horizontalAdvance(result) > maxWidth) {
    if (dir == QLatin1String("/.../"))
      dir = kEllipsisDir;
    else
      cutFirstDirectory(dir);
    result = dir + name;
  }
  return result;
}
