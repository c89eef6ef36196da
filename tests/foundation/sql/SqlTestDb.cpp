/*
 * Opens fresh databases for the SQL tests and counts rows through an independent connection, which
 * sees committed data only.
 */
#include "SqlTestDb.h"

#include "ZuMormotUtils.h"

#include <QDir>

namespace sqltest {

TTempDbFolder::TTempDbFolder() : FDir(QDir::tempPath() + QStringLiteral("/qn-sql-XXXXXX")) {}

std::unique_ptr<TSqlDbConnectionProperties> OpenNewDb(const QString& file) {
  auto props = std::make_unique<TSqlDbConnectionProperties>(file);
  props->MainConnection().Connect();
  return props;
}

qint64 CountFromOutside(const QString& file, const QString& table) {
  TSqlDbConnection c(file);
  c.Connect(true);
  // Waits up to a second if a lock is briefly held by another connection.
  c.SetBusyTimeout(1000);
  return SelectInt64(c, QStringLiteral("select count(*) from ") + QuoteSqlIdentifier(table));
}

}  // namespace sqltest
