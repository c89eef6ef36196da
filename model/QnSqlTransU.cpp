/*
 * Nested calls join the outermost transaction, so only the call that opened it commits or rolls
 * back.
 */
#include "QnSqlTransU.h"

void QnRunInTransaction(TSqlDbConnection& aConnection, const std::function<void()>& aWork) {
  const bool own = !aConnection.InTransaction();
  if (own) aConnection.StartTransaction();
  try {
    aWork();
    if (own) aConnection.Commit();
  } catch (...) {
    if (own) aConnection.RollbackNoThrow();
    throw;
  }
}
