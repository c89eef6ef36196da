/*
 * Serves one static table of file formats in two ways: as a 1-based list of converters and as a
 * lookup from extension to save format. FileConvertersImpl keeps pointers to the rows it lists,
 * and Item wraps one of them in a FileConverterImpl that reads its answers straight from the row.
 */
#include "FileConvertersImpl.h"

namespace word::ooxml {

namespace {

class FileConverterImpl : public word::FileConverter {
public:
  explicit FileConverterImpl(const FileFormatRow& row) : FRow(row) {}
  QString FormatName() override { return QString::fromLatin1(FRow.formatName); }
  QString Extensions() override { return QString::fromLatin1(FRow.extensions); }
  bool CanOpen() override { return FRow.canOpen; }
  bool CanSave() override { return FRow.canSave; }
  int SaveFormat() override { return FRow.saveFormat; }
  QString ClassName() override { return QString::fromLatin1(FRow.className); }

private:
  const FileFormatRow& FRow;  // rows are static
};

}  // namespace

// Built on the first call and not changed afterwards. The converters keep pointers and references
// into this vector, so adding or removing rows at run time would leave them dangling.
const std::vector<FileFormatRow>& AllFileFormats() {
  static const std::vector<FileFormatRow> rows = {
      {"Word Document", "docx", true, true, wd::wdFormatXMLDocument, false, "QnDocx"},
      {"Word Macro-Enabled Document", "docm", true, true, wd::wdFormatXMLDocumentMacroEnabled, false, "QnDocm"},
      {"Word Template", "dotx", true, true, wd::wdFormatXMLTemplate, false, "QnDotx"},
      {"Word Macro-Enabled Template", "dotm", true, true, wd::wdFormatXMLTemplateMacroEnabled, false, "QnDotm"},
      {"Plain Text", "txt", true, true, wd::wdFormatUnicodeText, false, "QnText"},
      {"Word 97-2003 Document", "doc", true, true, wd::wdFormatDocument, true, "LibreOfficeDoc"},
      {"Rich Text Format", "rtf", true, true, wd::wdFormatRTF, true, "LibreOfficeRtf"},
      {"OpenDocument Text", "odt", true, true, wd::wdFormatOpenDocumentText, true, "LibreOfficeOdt"},
      {"Web Page", "htm html", true, false, -1, true, "LibreOfficeHtml"},
      {"WordPerfect", "wpd", true, false, -1, true, "LibreOfficeWpd"},
      {"PDF", "pdf", false, true, wd::wdFormatPDF, true, "LibreOfficePdf"},
  };
  return rows;
}

// The first matching row wins. ".HTML" becomes "html" and matches a row that cannot be saved, so
// it gives -1; "pdf" gives wdFormatPDF, but -1 with mustOpen because that row cannot be opened.
int SaveFormatOfExtension(const QString& extension, bool mustOpen) {
  QString ext = extension.toLower();
  if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  if (ext.isEmpty()) return -1;
  for (const FileFormatRow& row : AllFileFormats())
    if (row.canSave && (row.canOpen || !mustOpen) && QString::fromLatin1(row.extensions).split(QLatin1Char(' ')).contains(ext))
      return row.saveFormat;
  return -1;
}

FileConvertersImpl::FileConvertersImpl(bool withLibreOffice) {
  for (const FileFormatRow& row : AllFileFormats())
    if (withLibreOffice || !row.needsLibreOffice) FRows.push_back(&row);
}

// index counts from 1 within the listed rows, so without LibreOffice the valid range is shorter.
FileConverterPtr FileConvertersImpl::Item(int index) {
  if (index < 1 || index > Count()) throw WordError(WordError::BadIndex, msg::BadIndex());
  return std::make_shared<FileConverterImpl>(*FRows[size_t(index - 1)]);
}

}  // namespace word::ooxml
