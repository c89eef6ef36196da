/*
 * Wraps one QPdfDocument as a page text reader. Open loads the file and reports a failed load as a
 * phrase, not as an exception; PageCount and PageText then work on the same FDoc, so Open has to
 * come first.
 */
#include "PdfPageTextReaderU.h"

#include <QPdfDocument>
#include <QPdfSelection>

namespace {

QString ErrorText(QPdfDocument::Error aError) {
  switch (aError) {
    case QPdfDocument::Error::None: return {};
    case QPdfDocument::Error::FileNotFound: return QStringLiteral("the file was not found");
    case QPdfDocument::Error::InvalidFileFormat: return QStringLiteral("it is not a PDF file or it is damaged");
    case QPdfDocument::Error::IncorrectPassword: return QStringLiteral("it is protected by a password");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
      return QStringLiteral("it is encrypted in a way that cannot be read");
    case QPdfDocument::Error::DataNotYetAvailable: return QStringLiteral("its data is not available");
    // Leaves the switch for the common return below. Without a default label, compilers can warn
    // when an enumerator has no case.
    case QPdfDocument::Error::Unknown: break;
  }
  return QStringLiteral("unknown error");
}

class TQtPdfPageTextReader final : public IPdfPageTextReader {
public:
  QString Open(const QString& aFileName) override {
    const QPdfDocument::Error error = FDoc.load(aFileName);
    if (error != QPdfDocument::Error::None) return ErrorText(error);
    if (FDoc.status() != QPdfDocument::Status::Ready) return ErrorText(FDoc.error());
    return {};
  }
  int PageCount() override { return FDoc.pageCount(); }
  // Only the selection's plain string is handed out, so no QtPdf type crosses the interface.
  QString PageText(int aPage) override { return FDoc.getAllText(aPage).text(); }

private:
  QPdfDocument FDoc;
};

}  // namespace

std::unique_ptr<IPdfPageTextReader> NewQtPdfPageTextReader() { return std::make_unique<TQtPdfPageTextReader>(); }
