// Formats other than OOXML and text go through LibreOffice. This unit holds
// the backend interface, the converted-file handle, the filters per format
// and the entry points the loader, the saver and the merge engine call.
#pragma once

#include "WordApi.h"

#include <QString>

#include <memory>

namespace word::ooxml {

class ApplicationImpl;
class Package;

// A file the converter wrote, alone in a private (0700) folder that is
// removed with this object. Keep it alive while the file is read.
class ConvertedFile {
public:
  ConvertedFile(QString folder, QString path);
  ~ConvertedFile();
  ConvertedFile(const ConvertedFile&) = delete;
  ConvertedFile& operator=(const ConvertedFile&) = delete;
  const QString& Path() const { return FPath; }

private:
  QString FFolder;
  QString FPath;
};
using ConvertedFilePtr = std::shared_ptr<ConvertedFile>;

// Turns a file into another format. LibreOfficeConverter is the one real
// implementation; tests may put their own in (ApplicationImpl).
class ConverterBackend {
public:
  virtual ~ConverterBackend() = default;
  // Whether conversions can run at all (probed once).
  virtual bool available() = 0;
  // Converts inPath with a LibreOffice filter ("doc:MS Word 97") into a file
  // with the extension outExt ("doc", no dot). The input is never changed.
  // Raises WordError ConverterMissing, ConversionFailed or ConverterTimeout.
  virtual ConvertedFilePtr convert(const QString& inPath, const QString& filter, const QString& outExt) = 0;
};
using ConverterBackendPtr = std::shared_ptr<ConverterBackend>;

namespace converter {

// The soffice program the configuration names or PATH offers; "" when none
// (or when the configuration disables the converter with "-").
QString FindProgram(const ApplicationConfig& config);

// "Opening .doc files needs LibreOffice (soffice), which was not found. ..."
QString MissingMessage(const QString& extension, bool opening);

// The filter that writes a file of that save format ("doc:MS Word 97" for
// 0), or "" when LibreOffice does not write it for us.
QString FilterForSaveFormat(int format);

// The content of a file that is not a native Word package (.doc, .rtf,
// .odt, Strict Open XML, ...) as a temporary .docx. The merge engine reads
// its sources through this (with app.Converter()), as Documents.Open does.
// Raises ConverterMissing (the message names the file's extension, or `as`,
// the extension its content calls for), ConversionFailed or
// ConverterTimeout; the source file is never changed.
ConvertedFilePtr ToDocx(ConverterBackend& backend, const QString& path, const QString& as = {});
// The same through the application's converter.
ConvertedFilePtr ToDocx(ApplicationImpl& app, const QString& path);

// Writes the native package file docxPath to target in a format LibreOffice
// produces (save formats 0, 6, 17, 23); target is replaced atomically and
// is untouched when anything fails.
void FromDocx(ConverterBackend& backend, const QString& docxPath, int format, const QString& target);
// FromDocx for a document in memory: the package is written as a .docx into
// a private temporary folder first (its source file stays as it is).
void SavePackageAs(ConverterBackend& backend, Package& pkg, const QString& mainPart, int format,
                   const QString& target);

}  // namespace converter
}  // namespace word::ooxml
