// A module built the way the 64-bit add-in is: the SQL layer plus the
// run-time SQLite binding, no SQLite library linked. One entry point runs
// the commands the test host asks for.
#include "SQLite3DbU.h"
#include "SqliteRuntime.h"
#include "SysUtilsU.h"

#include <sqlite3.h>

#include <cstring>

namespace {

QString openDatabase(const QString& file) {
  TSqlDbConnection c(file);
  c.Connect();
  c.HardenForUntrustedFile();
  c.ExecuteScript(QStringLiteral("CREATE TABLE t(x); INSERT INTO t VALUES(1)"));
  const int rows = c.ExecuteNoResult(QStringLiteral("INSERT INTO t VALUES(?)"), {TSqlValue(qint64(2))});
  c.Disconnect();
  // The (int, int*) form reads the setting back.
  sqlite3* db = nullptr;
  sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
  int on = -1;
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, -1, &on);
  sqlite3_close(db);
  return QStringLiteral("defensive=%1 rows=%2").arg(on).arg(rows);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int QnSqliteProbe(const char* command, const char* arg,
                                                                    char* message, int size) {
  QString text;
  int rc = 0;
  try {
    if (std::strcmp(command, "bind") == 0) qn::BindSqliteLibrary(QString::fromLocal8Bit(arg));
    else if (std::strcmp(command, "open") == 0) text = openDatabase(QString::fromLocal8Bit(arg));
    else if (std::strcmp(command, "errstr") == 0) text = QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY));
    else if (std::strcmp(command, "unbind") == 0) qn::UnbindSqliteLibrary();
    else throw EArgumentException(QStringLiteral("unknown command"));
  } catch (const std::exception& e) {
    text = ExceptionMessage(e);
    rc = 1;
  }
  std::snprintf(message, size_t(size), "%s", text.toUtf8().constData());
  return rc;
}
