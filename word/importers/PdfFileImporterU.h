// TPdfFileImporter: PDF files. The content is the file's bytes; the node has
// no text. Each page with text goes into the project's full-text index under
// the document's id (pages from 0), so search finds the page a word is on.
//
// Every page is read before anything is written: a PDF that cannot be read
// raises EPdfFileNotReadable ("The PDF file "<path>" cannot be read:
// <reason>") and leaves no index row behind.
#pragma once

#include "PdfPageTextReaderU.h"
#include "QnDocImporterBaseU.h"
#include "SysUtilsU.h"

#include <functional>

QN_DECLARE_EXCEPTION(EPdfFileNotReadable, Exception)

class TPdfFileImporter : public TQnDocImporter {
public:
  using TReaderFactory = std::function<std::unique_ptr<IPdfPageTextReader>()>;

  // Reads with QtPdf.
  TPdfFileImporter();
  explicit TPdfFileImporter(TReaderFactory aReaderFactory);

  static QString ClassName() { return QStringLiteral("TPdfFileImporter"); }
  // The extension ".pdf", in any letter case.
  static bool Supports(const QString& aFileName);

  // False when the file does not exist or its bytes cannot be read. The
  // index rows are written into aPrj's project file (in a transaction of
  // their own when none is open), under aTargetDoc's id.
  bool ImportDoc(TQnProject* aPrj, TQnDoc* aTargetDoc, QBuffer* aDocContent, const QString& aSrcFile,
                 const TQnImportOptions& aOptions) override;

private:
  // The text of every page, in page order; raises EPdfFileNotReadable.
  QStringList ReadPageTexts(const QString& aSrcFile) const;

  TReaderFactory FReaderFactory;
};
