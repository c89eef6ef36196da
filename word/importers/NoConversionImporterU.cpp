/*
 * Stores a file's bytes through the base import and empties the node's text.
 */
#include "NoConversionImporterU.h"

#include "QnDocU.h"

bool TNoConversionImporter::ImportDoc(TQnProject* aPrj, TQnDoc* aTargetDoc, QBuffer* aDocContent,
                                      const QString& aSrcFile, const TQnImportOptions& aOptions) {
  // The base answers true for a missing file, hence this test.
  if (!SourceExists(aSrcFile)) return false;
  const bool ok = TQnDocImporter::ImportDoc(aPrj, aTargetDoc, aDocContent, aSrcFile, aOptions);
  aTargetDoc->SetText(QString());
  return ok;
}
