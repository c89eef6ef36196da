/*
 * Recognises and completes project file names; completing an already complete name leaves it
 * unchanged.
 */
#include "QnProjectFileNamesU.h"

#include "QnGlobalU.h"

bool IsQnProjectFile(const QString& aFileName) { return aFileName.endsWith(cQnPrjFileExt, Qt::CaseSensitive); }

QString EnsureProjectFileNameExt(const QString& aFileName) {
  return IsQnProjectFile(aFileName) ? aFileName : aFileName + cQnPrjFileExt;
}
