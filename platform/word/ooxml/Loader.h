// Turning a file into a document package: the reader is chosen by content,
// not only by extension. A zip whose main part is WordprocessingML is read
// natively; a Word 97-2003 document (an OLE compound file, whatever its
// name) is converted as a .doc; an encrypted or password-protected document
// (a compound file holding an encrypted package or an encrypted Word
// document) is refused at once; a Strict Open XML package and anything
// unknown go to the converter; .txt files are read as text.
#pragma once

#include "Converter.h"
#include "TextFile.h"
#include "WordApi.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace word::ooxml {

class Package;

struct LoadedFile {
  // The converter's temporary .docx the package reads from (declared first,
  // so it outlives the package). Empty for files read natively.
  ConvertedFilePtr converted;
  std::unique_ptr<Package> pkg;
  QString mainPart;
  // The document's own save format; -1 for a converted format nothing here
  // writes back (Save then asks for SaveAs).
  int format = wd::wdFormatXMLDocument;
  std::optional<text::Encoding> textEncoding;  // set for text documents
};

// path is canonical and exists. Formats other than OOXML and text go
// through converter. Raises WordError (Damaged, NotAvailable,
// ConverterMissing, ConversionFailed, ...); the file is never changed.
// Documents.Open and the merge engine (its sources) read files this way.
LoadedFile LoadFile(const QString& path, const OpenArgs& args, const ApplicationConfig& config, const QDateTime& now,
                    ConverterBackend& converter);

// An opened package checked as a native Word document: main part found and
// WordprocessingML, relationships of the package and the main part intact,
// body normalised. Raises Damaged; *strict is set for a Strict package
// (then nothing else is checked).
LoadedFile CheckNative(std::unique_ptr<Package> pkg, bool* strict = nullptr);

// A text document: the blank document with one Normal paragraph per line.
LoadedFile FromText(const QString& text, text::Encoding encoding, const QString& version, const QDateTime& now);

// Replaces the body's content by one empty paragraph, keeping the final
// section properties.
void EmptyBody(pugi::xml_node body);

// The native save format of a main part's content type (12-15).
int NativeFormatOf(const QString& mainContentType);

}  // namespace word::ooxml
