// TDocsDb: the project's entry for the recent-projects list, read from the
// project row of the connected file.
#include "DocsDbU.h"

#include "QnProjectInfoU.h"
#include "SQLite3StatementU.h"
#include "ZuDateTimeUtilsU.h"

#include <QFileInfo>

std::shared_ptr<TQnProjectInfo> TDocsDb::ReadProjectInfo(const QString& aFileName) {
  if (!QFileInfo(aFileName).isFile()) return nullptr;
  auto r = Connection().Prepare(QStringLiteral("Select ProjectTitle, Created, Modified from Project"));
  if (!r->Step()) return nullptr;
  auto info = std::make_shared<TQnProjectInfo>();
  info->FileName = aFileName;
  info->ProjectName = r->ColumnText(0);
  info->Created = TZuDateTimeUtils::SafeJulianDateToDateTime(0, r->ColumnDouble(1));
  info->LastModified = TZuDateTimeUtils::SafeJulianDateToDateTime(0, r->ColumnDouble(2));
  return info;
}
