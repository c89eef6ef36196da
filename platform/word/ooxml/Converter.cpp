#include "Converter.h"

#include "ApplicationImpl.h"
#include "AtomicFile.h"
#include "Package.h"
#include "XmlNames.h"
#include "ZuFileUtils.h"
#include "SysUtilsU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace word::ooxml {

ConvertedFile::ConvertedFile(QString folder, QString path) : FFolder(std::move(folder)), FPath(std::move(path)) {}

ConvertedFile::~ConvertedFile() {
  // The test matters: QDir with an empty path means the current directory, which would then be
  // deleted.
  if (!FFolder.isEmpty()) QDir(FFolder).removeRecursively();
}

namespace converter {

namespace {

// One row per save format: ext has no dot, as convert expects for its outExt, and filter joins
// extension and filter name with a colon.
struct FormatFilter {
  int format;
  const char* ext;
  const char* filter;
};

// The filters LibreOffice 7 knows these formats by. No quotes: the filter is
// one argument, not shell text.
constexpr FormatFilter kFilters[] = {
    {wd::wdFormatDocument, "doc", "doc:MS Word 97"},
    {wd::wdFormatRTF, "rtf", "rtf:Rich Text Format"},
    {wd::wdFormatOpenDocumentText, "odt", "odt:writer8"},
    {wd::wdFormatPDF, "pdf", "pdf:writer_pdf_Export"},
};

// The result points into the static table, so it stays valid; a format without a row gives
// nullptr.
const FormatFilter* FilterOf(int format) {
  for (const FormatFilter& f : kFilters)
    if (f.format == format) return &f;
  return nullptr;
}

}  // namespace

QString FindProgram(const ApplicationConfig& config) {
  if (config.sofficePath == QLatin1String("-")) return {};
  // A configured path is final: if it is not an executable file the result is "", with no search
  // of PATH.
  if (!config.sofficePath.isEmpty()) {
    const QFileInfo fi(config.sofficePath);
    return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
  }
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(QLatin1String(name));
    if (!found.isEmpty()) return found;
  }
  return {};
}

// ".DOC" gives "Opening .doc files needs ...", and an empty extension gives "Opening such files
// needs ...".
QString MissingMessage(const QString& extension, bool opening) {
  const QString ext = extension.isEmpty() ? QStringLiteral("such") : extension.toLower();
  return QStringLiteral("%1 %2 files needs LibreOffice (soffice), which was not found. Install the Debian package "
                        "libreoffice-writer-nogui, or save the file as .docx.")
      .arg(opening ? QStringLiteral("Opening") : QStringLiteral("Saving"), ext);
}

QString FilterForSaveFormat(int format) {
  const FormatFilter* f = FilterOf(format);
  return f ? QString::fromLatin1(f->filter) : QString();
}

// The argument as changes only the message, not the conversion.
ConvertedFilePtr ToDocx(ConverterBackend& backend, const QString& path, const QString& as) {
  if (!backend.available())
    throw WordError(WordError::ConverterMissing, MissingMessage(as.isEmpty() ? ExtractFileExt(path) : as, true));
  return backend.convert(path, QStringLiteral("docx:MS Word 2007 XML"), QStringLiteral("docx"));
}

ConvertedFilePtr ToDocx(ApplicationImpl& app, const QString& path) { return ToDocx(*app.Converter(), path); }

void FromDocx(ConverterBackend& backend, const QString& docxPath, int format, const QString& target) {
  const FormatFilter* f = FilterOf(format);
  if (!f)
    throw WordError(WordError::NotAvailable, QStringLiteral("Saving in the format %1 is not supported.").arg(format));
  if (!backend.available())
    throw WordError(WordError::ConverterMissing,
                    MissingMessage(QLatin1Char('.') + QString::fromLatin1(f->ext), false));
  // Has to outlive readAll: when the last reference goes, the folder with the converted file is
  // removed.
  const ConvertedFilePtr out = backend.convert(docxPath, QString::fromLatin1(f->filter), QString::fromLatin1(f->ext));
  QFile in(out->Path());
  if (!in.open(QIODevice::ReadOnly))
    throw WordError(WordError::ConversionFailed,
                    QStringLiteral("LibreOffice could not convert %1: its result could not be read.").arg(target));
  const QByteArray bytes = in.readAll();
  // The target is first touched here, once the whole result is in memory, so an earlier failure
  // leaves it as it was.
  AtomicReplace(SaveTargetPath(target), [&](const QString& temp) { WriteFileBytes(temp, bytes); });
}

void SavePackageAs(ConverterBackend& backend, Package& pkg, const QString& mainPart, int format,
                   const QString& target) {
  // FromDocx checks this again, but here it stops before the package is altered or a temporary
  // file written.
  if (!FilterOf(format))
    throw WordError(WordError::NotAvailable, QStringLiteral("Saving in the format %1 is not supported.").arg(format));
  // LibreOffice is to read a document, not a template, whatever the package is.
  const QString mainType = pkg.ContentType(mainPart);
  const bool isTemplate = mainType == QLatin1String(ct::templateMain) || mainType == QLatin1String(ct::templateMacro);
  // The main part is typed as a plain document only while the bytes are made.
  if (isTemplate) pkg.Types().SetOverride(mainPart, QString::fromLatin1(ct::documentMain));
  QByteArray bytes;
  try {
    bytes = pkg.SaveToBytes();
  } catch (...) {
    // The type is put back on failure as well, or the open template would go on as a document.
    if (isTemplate) pkg.Types().SetOverride(mainPart, mainType);
    throw;
  }
  if (isTemplate) pkg.Types().SetOverride(mainPart, mainType);
  // Lives until FromDocx has returned; its destructor then deletes the folder and the copy in it.
  QTemporaryDir work(GetTempFolderPath(true) + QStringLiteral("qn-save-XXXXXX"));
  const QString docx = work.filePath(QStringLiteral("document.docx"));
  QFile f(docx);
  // flush brings buffered write errors, such as a full disk, to light here instead of handing
  // LibreOffice a cut-off file.
  if (!work.isValid() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
    throw WordError(WordError::SaveFailed,
                    QStringLiteral("Could not save %1: the temporary copy for LibreOffice could not be written.")
                        .arg(target));
  f.close();
  FromDocx(backend, docx, format, target);
}

}  // namespace converter
}  // namespace word::ooxml
