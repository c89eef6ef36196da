// TNoConversionImporter: any file, stored as its bytes with no text. It
// accepts everything, so it is registered last.
#pragma once

#include "QnDocImporterBaseU.h"

class TNoConversionImporter : public TQnDocImporter {
public:
  static QString ClassName() { return QStringLiteral("TNoConversionImporter"); }
  static bool Supports(const QString&) { return true; }

  // False when the file does not exist or cannot be read.
  bool ImportDoc(TQnProject* aPrj, TQnDoc* aTargetDoc, QBuffer* aDocContent, const QString& aSrcFile,
                 const TQnImportOptions& aOptions) override;
};
