#include "DocsDbCheckU.h"

#include "DocsDbErrorsU.h"
#include "SQLite3DbU.h"
#include "SQLite3StatementU.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A write-ahead log beside the file that holds frames not yet copied into
// it (a session that ended without closing the file).
bool hasPendingLog(const QString& aFile) {
  const QFileInfo wal(aFile + QStringLiteral("-wal"));
  return wal.exists() && wal.size() > 0;
}

// The first line of SQLite's report that says what it found (its banner
// "*** in database main ***" says nothing).
QString firstFinding(const QString& aText) {
  for (const QString& line : aText.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (!line.startsWith(QStringLiteral("***"))) return line.trimmed();
  return aText.trimmed();
}

}  // namespace

const QStringList& TDocsDbFileCheck::ProjectTables() {
  static const QStringList tables{QStringLiteral("Project"), QStringLiteral("Docs"), QStringLiteral("DocsFTS")};
  return tables;
}

bool TDocsDbFileCheck::MayWrite(const QString& aPath) {
  return ::faccessat(AT_FDCWD, QFile::encodeName(aPath).constData(), W_OK, AT_EACCESS) == 0;
}

void TDocsDbFileCheck::BeforeConnect(const QString& aFile) {
  const QFileInfo info(aFile);
  if (!info.exists()) ProjectFileRefusal::RaiseMissing(aFile);
  if (info.isDir()) ProjectFileRefusal::RaiseNotAProject(aFile, TNotAProjectReason::IsFolder);
  // A pipe or a device is never opened: reading it could block or consume.
  if (!info.isFile()) ProjectFileRefusal::RaiseNotAProject(aFile, TNotAProjectReason::NotADatabase);
  QFile file(aFile);
  if (!file.open(QIODevice::ReadOnly)) {
    if (!QFileInfo::exists(aFile)) ProjectFileRefusal::RaiseMissing(aFile);
    ProjectFileRefusal::RaiseNotReadable(aFile);
  }
  const QByteArray header = file.read(cSqliteHeaderSize);
  file.close();
  if (header.isEmpty()) ProjectFileRefusal::RaiseNotAProject(aFile, TNotAProjectReason::IsEmpty);
  if (!IsSqliteFileHeader(header)) ProjectFileRefusal::RaiseNotAProject(aFile, TNotAProjectReason::NotADatabase);
  if (!MayWrite(aFile)) ProjectFileRefusal::RaiseReadOnly(aFile, TReadOnlyPart::File);
  if (!MayWrite(info.absolutePath())) ProjectFileRefusal::RaiseReadOnly(aFile, TReadOnlyPart::Folder);
}

void TDocsDbFileCheck::BeforeCreate(const QString& aFile) {
  // A link whose target is gone: SQLite would create the file elsewhere.
  const QFileInfo link(aFile);
  if (link.isSymLink() && !link.exists()) ProjectFileRefusal::RaiseMissing(aFile);
  const QFileInfo folder(QFileInfo(aFile).absolutePath());
  if (!folder.isDir()) ProjectFileRefusal::RaiseFolderMissing(aFile);
  if (!MayWrite(folder.absoluteFilePath())) ProjectFileRefusal::RaiseReadOnly(aFile, TReadOnlyPart::Folder);
}

QString TDocsDbFileCheck::PageCheck(TSqlDbConnection& aConnection) {
  const QStringList lines = aConnection.QuickCheck(1);
  if (lines == QStringList{QStringLiteral("ok")}) return {};
  return lines.isEmpty() ? QStringLiteral("no result") : firstFinding(lines.first());
}

bool TDocsDbFileCheck::AfterConnect(TSqlDbConnection& aConnection, const QString& aFile, bool aMayLeavePageCheck) {
  // Closing a refused file must not copy an earlier session's log into it.
  const bool keepLog = hasPendingLog(aFile);
  if (keepLog) aConnection.SetCheckpointOnClose(false);
  try {
    QStringList found;
    auto stmt = aConnection.Prepare(QStringLiteral("select name from sqlite_master where type = 'table'"));
    while (stmt->Step()) found << stmt->ColumnText(0);
    stmt.reset();
    for (const QString& table : ProjectTables())
      if (!found.contains(table, Qt::CaseInsensitive))
        ProjectFileRefusal::RaiseNotAProject(aFile, TNotAProjectReason::ForeignDatabase);
    if (aMayLeavePageCheck && aConnection.JournalMode().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0)
      return true;
    const QString damage = PageCheck(aConnection);
    if (!damage.isEmpty()) ProjectFileRefusal::RaiseDamaged(aFile, damage);
  } catch (const ESQLite3Exception& e) {
    // The header was SQLite's, so a file SQLite cannot read is damaged.
    if (ProjectFileRefusal::IsDamageCode(e.ErrorCode)) {
      const QString said = aConnection.LastErrorMessage();
      ProjectFileRefusal::RaiseDamaged(aFile, said.isEmpty() ? e.Message() : said);
    }
    throw;
  }
  if (keepLog) aConnection.SetCheckpointOnClose(true);
  return false;
}
