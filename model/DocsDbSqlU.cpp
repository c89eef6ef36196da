/*
 * Prepares one statement per call, binds the values and steps it. The two writers step to the end
 * and differ in what a failed last step becomes, an exception or false; the query stops after its
 * first step.
 */
#include "DocsDbSqlU.h"

#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

namespace {

// Steps to the end; stops at the first failed step.
int stepToEnd(TSqlDbStatement& aStmt) {
  int rc;
  do {
    rc = aStmt.StepCode();
  } while (rc == SqliteCode::Row);
  return rc;
}

}  // namespace

int ExecChecked(TSqlDbConnection& aConnection, const QString& aSql, const TSqlValues& aValues) {
  auto stmt = aConnection.Prepare(aSql);
  stmt->BindAll(aValues);
  stepToEnd(*stmt);
  if (!IsLastStepOk(*stmt)) RaiseUnexpectedStepCode(*stmt, SqliteCode::Done);
  return aConnection.Changes();
}

bool ExecAnswered(TSqlDbConnection& aConnection, const QString& aSql, const TSqlValues& aValues, int* aChanged) {
  auto stmt = aConnection.Prepare(aSql);
  stmt->BindAll(aValues);
  stepToEnd(*stmt);
  const bool ok = IsLastStepOk(*stmt);
  // A failed statement reports 0, so the count of an earlier statement is not taken for its own.
  if (aChanged) *aChanged = ok ? aConnection.Changes() : 0;
  return ok;
}

bool RowExists(TSqlDbConnection& aConnection, const QString& aSql, const TSqlValues& aValues) {
  auto stmt = aConnection.Prepare(aSql);
  stmt->BindAll(aValues);
  return stmt->Step();
}
