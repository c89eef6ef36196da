// The page texts of a PDF file, behind a small interface so that the PDF
// importer does not depend on one engine (and tests can stand in a reader
// that fails where they choose). NewQtPdfPageTextReader reads with QtPdf.
#pragma once

#include <QString>

#include <memory>

class IPdfPageTextReader {
public:
  virtual ~IPdfPageTextReader() = default;
  // Opens the file without a password; "" when it can be read, else why not.
  virtual QString Open(const QString& aFileName) = 0;
  // The open file's pages.
  virtual int PageCount() = 0;
  // All the text of page aPage (from 0); empty for a page without characters.
  virtual QString PageText(int aPage) = 0;
};

std::unique_ptr<IPdfPageTextReader> NewQtPdfPageTextReader();
