/*
 * Checks, cuts and numbers file names by string work; only the search for a free name asks the
 * file system.
 */
#include "FileNames.h"

#include <QFile>

#include <sys/stat.h>

namespace qn {

bool IsUsablePath(const QString& path) { return !path.isEmpty() && !path.contains(QChar(0)); }

QString CutToUtf8Bytes(const QString& s, int maxBytes) {
  if (s.toUtf8().size() <= maxBytes) return s;
  QString out;
  int bytes = 0;
  for (int i = 0; i < s.size(); ++i) {
    int len = 1;
    // A surrogate pair is kept or dropped as one unit of 4 bytes: with maxBytes 5, "ab" and a pair
    // need 6, so the result is "ab".
    if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) len = 2;
    const int need = s.mid(i, len).toUtf8().size();
    if (bytes + need > maxBytes) break;
    out += s.mid(i, len);
    bytes += need;
    i += len - 1;
  }
  return out;
}

void SplitFileExt(const QString& path, QString& stem, QString& ext) {
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  // A dot before the last slash belongs to a folder: in "a.d/name" the dot is at 1 and the slash
  // at 3, so ext is empty.
  ext = dot > path.lastIndexOf(QLatin1Char('/')) ? path.mid(dot) : QString();
  stem = path.left(path.size() - ext.size());
}

QString NumberedFileName(const QString& stem, const QString& ext, int n) {
  return stem + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + ext;
}

namespace {
bool pathExists(const QString& path) {
  struct stat st{};
  return IsUsablePath(path) && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}
}  // namespace

bool MakeFileNameUnique(QString& path) {
  if (!pathExists(path)) return false;
  QString stem, ext;
  SplitFileExt(path, stem, ext);
  // The unnumbered name counts as the first, so "x.txt" is followed by "x02.txt".
  for (int n = 2;; ++n) {
    const QString candidate = NumberedFileName(stem, ext, n);
    if (!pathExists(candidate)) {
      path = candidate;
      return true;
    }
  }
}

}  // namespace qn
