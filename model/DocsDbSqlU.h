// The two ways a project-file operation runs a statement: checked (a failed
// step raises EUnexpectedStepCode "Expected Step code: %d") or answered (the
// step check IsLastStepOk becomes the operation's result). Values are always
// bound, never formatted into the statement.
#pragma once

#include "SQLite3DbU.h"

// Runs the statement to its end; raises EUnexpectedStepCode when a step
// fails. Returns the number of rows it changed.
int ExecChecked(TSqlDbConnection& aConnection, const QString& aSql, const TSqlValues& aValues = {});
// Runs the statement to its end without raising on a failed step; returns
// IsLastStepOk of the last step. With aChanged, the rows it changed.
bool ExecAnswered(TSqlDbConnection& aConnection, const QString& aSql, const TSqlValues& aValues = {},
                  int* aChanged = nullptr);
// Whether the query returns at least one row.
bool RowExists(TSqlDbConnection& aConnection, const QString& aSql, const TSqlValues& aValues = {});
