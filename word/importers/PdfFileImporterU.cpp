/*
 * Stores a PDF's bytes as the content and puts its page texts into the project's full-text index.
 * ImportDoc runs the base import, then collects the pages through a reader made by FReaderFactory,
 * and only then starts the database work. Reader failures become EPdfFileNotReadable; a page that
 * cannot be indexed raises EInOutError inside the transaction wrapper.
 */
#include "PdfFileImporterU.h"

#include "LocalizedConstU.h"
#include "QnDocU.h"
#include "QnProjectU.h"

#include <QStringList>

TPdfFileImporter::TPdfFileImporter() : TPdfFileImporter(&NewQtPdfPageTextReader) {}

TPdfFileImporter::TPdfFileImporter(TReaderFactory aReaderFactory) : FReaderFactory(std::move(aReaderFactory)) {}

bool TPdfFileImporter::Supports(const QString& aFileName) {
  return ExtractFileExt(aFileName).compare(QLatin1String(".pdf"), Qt::CaseInsensitive) == 0;
}

QStringList TPdfFileImporter::ReadPageTexts(const QString& aSrcFile) const {
  const auto fail = [&](const QString& aReason) {
    throw EPdfFileNotReadable(GetLocalizedConstFmt(QStringLiteral("sPdfFileNotReadable"), {aSrcFile, aReason}));
  };
  const std::unique_ptr<IPdfPageTextReader> reader = FReaderFactory();
  QStringList texts;
  try {
    const QString error = reader->Open(aSrcFile);
    if (!error.isEmpty()) fail(error);
    const int count = reader->PageCount();
    for (int page = 0; page < count; ++page) texts << reader->PageText(page);
  } catch (const EPdfFileNotReadable&) {
    // Passed on unchanged: fail() above throws inside this try and its message is already
    // complete.
    throw;
  } catch (const std::exception& e) {
    fail(ExceptionMessage(e));
  }
  return texts;
}

bool TPdfFileImporter::ImportDoc(TQnProject* aPrj, TQnDoc* aTargetDoc, QBuffer* aDocContent,
                                 const QString& aSrcFile, const TQnImportOptions& aOptions) {
  if (!SourceExists(aSrcFile)) return false;
  // The index rows need the project's database, so its absence raises before the node is touched.
  if (!aPrj || !aPrj->Db()) throw EArgumentException(QStringLiteral("A PDF file is imported into an open project"));
  const bool ok = TQnDocImporter::ImportDoc(aPrj, aTargetDoc, aDocContent, aSrcFile, aOptions);
  aTargetDoc->SetText(QString());
  if (!ok) return false;
  const QStringList texts = ReadPageTexts(aSrcFile);
  IDocsDb& db = *aPrj->Db();
  const qint64 docId = aTargetDoc->DocId();
  db.WrapWithTransaction([&] {
    // Pages without text are skipped but keep their number: with text on pages 0 and 2 only, rows
    // are written for 0 and 2.
    for (int page = 0; page < texts.size(); ++page)
      if (!texts[page].isEmpty() && !db.FullTextIndexContent(texts[page], page, docId))
        throw EInOutError(QStringLiteral("The text of page %1 of \"%2\" could not be indexed").arg(page).arg(aSrcFile));
  });
  return true;
}
