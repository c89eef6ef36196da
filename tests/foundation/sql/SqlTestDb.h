// Helpers of the SQL tests: a fresh database file per test.
#pragma once

#include "SQLite3DbU.h"

#include <QTemporaryDir>

#include <memory>

namespace sqltest {

// A temporary folder holding the test's database files.
class TTempDbFolder {
public:
  TTempDbFolder();
  QString File(const QString& name) const { return FDir.filePath(name); }

private:
  QTemporaryDir FDir;
};

// Connection properties over a new file, main connection connected.
std::unique_ptr<TSqlDbConnectionProperties> OpenNewDb(const QString& file);

// Rows of a table counted through a separate connection (what another
// process would see).
qint64 CountFromOutside(const QString& file, const QString& table);

}  // namespace sqltest
