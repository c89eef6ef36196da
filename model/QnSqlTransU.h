// The transaction rule of the project and user-options files: an operation
// opens (and commits, or on an exception rolls back) a transaction only when
// none is open; inside an open one it simply runs. There are no savepoints.
#pragma once

#include "SQLite3DbU.h"

#include <functional>

// Runs aWork under that rule. An exception rolls back what this call opened
// (a failing rollback is swallowed) and propagates.
void QnRunInTransaction(TSqlDbConnection& aConnection, const std::function<void()>& aWork);
