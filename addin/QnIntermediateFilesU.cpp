/*
 * Builds a unique temporary file name and queues it for deletion before returning it.
 */
#include "QnIntermediateFilesU.h"

#include "TobrinUtils.h"
#include "ZuPendingDeletionsU.h"

QString NewIntermediateFileName(const QString& aExt) {
  const QString name = TZuHelper::GetTempDir() + QStringLiteral("/QN_") + TZuHelper::GenGUID() + aExt;
  AddPendingDeletion(name);
  return name;
}
