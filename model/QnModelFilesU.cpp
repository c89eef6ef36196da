#include "QnModelFilesU.h"

#include "SysUtilsU.h"
#include "ZuFileUtils.h"
#include "paths/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace qn::model {

namespace {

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
  const QString replacement = QStringLiteral("_");
  // A title of nothing but dots (or nothing at all) would name the folder
  // itself or its parent: it has nothing usable left.
  QString title = TrimBlanksAndControls(aTitle);
  title = OnlyDots(title) ? QString() : SanitizeFileName(title, replacement);
  if (title.isEmpty()) title = QStringLiteral("Untitled");
  const QString ext = OnlyDots(TrimBlanksAndControls(aExt)) ? QString() : SanitizeFileName(aExt, replacement);
  return LimitFileNameBytes(title + ext);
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
