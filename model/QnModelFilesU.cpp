#include "QnModelFilesU.h"

#include "SysUtilsU.h"
#include "paths/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace qn::model {

namespace {

// Stand-ins for the foundation's file routines (SanitizeFileName,
// MakeFileNameUnique), kept private here until the foundation provides them.
bool IsTrimmable(QChar c) { return c.unicode() <= 32 || c.unicode() == 127; }

QString TrimBlanksAndControls(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsTrimmable(s[b])) ++b;
  while (e > b && IsTrimmable(s[e - 1])) --e;
  return s.mid(b, e - b);
}

QString SanitizeFileName(const QString& text, const QString& replacement) {
  static const QString kReserved = QStringLiteral("\\/*?<>:|\"");
  const QString src = TrimBlanksAndControls(text);
  QString out;
  for (QChar c : src) {
    if (c.unicode() >= 32 && c.unicode() != 127 && !kReserved.contains(c)) {
      out += c;
    } else if (!replacement.isEmpty() && !out.endsWith(replacement)) {
      out += replacement;
    }
    if (out.size() > 260) break;
  }
  return TrimBlanksAndControls(out);
}

bool MakeFileNameUnique(QString& path) {
  if (!QFileInfo::exists(path)) return false;
  const QString ext = ExtractFileExt(path);
  const QString base = path.left(path.size() - ext.size());
  for (int n = 2;; ++n) {
    const QString candidate = base + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + ext;
    if (!QFileInfo::exists(candidate)) {
      path = candidate;
      return true;
    }
  }
}

bool OnlyDots(const QString& s) {
  for (QChar c : s)
    if (c != QLatin1Char('.')) return false;
  return true;
}

}  // namespace

QString MakePrivateTempFolder() {
  const QString parent = qn::PlatformFolder(qn::TPlatformFolder::Temp);
  const QString name = QUuid::createUuid().toString(QUuid::Id128).toUpper();
  const QString path = parent + QLatin1Char('/') + name;
  // mkdir fails on an existing entry, so the folder is ours alone.
  if (!QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
    throw EInOutError(QStringLiteral("Cannot create the temporary folder ") + path);
  return path;
}

QString SafeDocFileName(const QString& aTitle, const QString& aExt) {
  QString title = SanitizeFileName(aTitle, QStringLiteral("_"));
  if (OnlyDots(title)) title = QStringLiteral("Untitled");
  QString ext = SanitizeFileName(aExt, QStringLiteral("_"));
  if (OnlyDots(ext)) ext.clear();
  return title + ext;
}

QString UniqueFileInFolder(const QString& aFolder, const QString& aFileName) {
  QString path = aFolder + QLatin1Char('/') + aFileName;
  MakeFileNameUnique(path);
  return path;
}

bool DeleteFileIfExists(const QString& aFile) {
  QFileInfo fi(aFile);
  if (!fi.exists() && !fi.isSymLink()) return true;
  return QFile::remove(aFile);
}

bool DeleteFolderTree(const QString& aFolder) {
  if (aFolder.isEmpty()) return true;
  QDir dir(aFolder);
  if (!dir.exists()) return true;
  return dir.removeRecursively();
}

}  // namespace qn::model
