// TTextFileImporter: plain-text files (the shared text-file extensions). The
// content is the file's bytes; the text, which search indexes, is those
// bytes decoded as every outside text file is (mark, else UTF-8, else
// Windows-1252), so a UTF-16 or UTF-8 file is found by its words.
#pragma once

#include "QnDocImporterBaseU.h"

class TTextFileImporter : public TQnDocImporter {
public:
  static QString ClassName() { return QStringLiteral("TTextFileImporter"); }
  static bool Supports(const QString& aFileName);

  // False when the file does not exist or cannot be read.
  bool ImportDoc(TQnProject* aPrj, TQnDoc* aTargetDoc, QBuffer* aDocContent, const QString& aSrcFile,
                 const TQnImportOptions& aOptions) override;
};
