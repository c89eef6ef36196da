/*
 * Finds the Word document the outline report starts from, and builds one through Word when the
 * folder holds none. The lookup tries the current name, then the older one, and only then has the
 * template written under the current name and looks again. The two label lists supply the texts of
 * the built tables, and the column list also sets the width of the second one.
 */
#include "OutlineReportTemplateU.h"

#include "SysUtilsU.h"
#include "WordApi.h"
#include "WordConst.h"
#include "ZuFileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace word {

// The size of this list is the column count of table 2, so a name added here widens the table as
// well.
const QStringList& PrjOutlineRptColumnNames() {
  static const QStringList names{
      QStringLiteral("Document"),      QStringLiteral("Status"),       QStringLiteral("Label"),
      QStringLiteral("Tags"),          QStringLiteral("Synopsis"),     QStringLiteral("Notes"),
      QStringLiteral("Words"),         QStringLiteral("Target Words"), QStringLiteral("Characters"),
      QStringLiteral("Target Characters"), QStringLiteral("Compile"),  QStringLiteral("Break Before"),
      QStringLiteral("Created"),       QStringLiteral("Modified"),     QStringLiteral("Id")};
  return names;
}

const QStringList& PrjOutlineRptInfoLabels() {
  static const QStringList labels{QStringLiteral("Project File"), QStringLiteral("Project Notes"),
                                  QStringLiteral("Report Date")};
  return labels;
}

namespace {

// Writes aRows into the table's cells, row by row from row 1.
void FillRows(const TablePtr& aTable, const QList<QStringList>& aRows) {
  // Word counts cells from 1, the lists from 0. Empty texts and missing trailing cells are passed
  // over, so a row may be shorter than the table.
  for (int r = 0; r < aRows.size(); ++r)
    for (int c = 0; c < aRows[r].size(); ++c)
      if (!aRows[r][c].isEmpty()) aTable->Cell(r + 1, c + 1)->Range()->SetText(aRows[r][c]);
}

// A collapsed range at the start of the document's last paragraph.
RangePtr EndOfDocument(const DocumentPtr& aDoc) {
  RangePtr r = aDoc->Content();
  r->Collapse(wd::wdCollapseEnd);
  return r;
}

}  // namespace

void WritePrjOutlineRptTemplate(const ApplicationPtr& aWordApp, const QString& aFileName) {
  AddArgs add;
  add.Visible = false;
  // The document is invisible to the user, so it has to be closed on both the normal and the
  // failing path.
  DocumentPtr doc = aWordApp->Documents()->Add(add);
  try {
    doc->Content()->SetText(QStringLiteral("Project Outline Report\r\r"));
    TablePtr info = doc->Tables()->Add(EndOfDocument(doc), 3, 2);
    QList<QStringList> infoRows;
    for (const QString& label : PrjOutlineRptInfoLabels()) infoRows << QStringList{label};
    FillRows(info, infoRows);
    // A paragraph must stand between the tables, since Word runs adjacent tables together.
    EndOfDocument(doc)->InsertParagraphAfter();
    TablePtr outline = doc->Tables()->Add(EndOfDocument(doc), 2, int(PrjOutlineRptColumnNames().size()));
    FillRows(outline, {PrjOutlineRptColumnNames()});
    ReplaceFileAtomic(
        aFileName,
        [&](const QString& aTemp) {
          // Word saves under the temporary name, while the error names the file the caller asked
          // for. A false result is turned into an exception so that it takes the same way out as
          // Word's own errors.
          SaveAsArgs save;
          save.FileName = aTemp;
          save.FileFormat = wd::wdFormatXMLDocument;
          save.AddToRecentFiles = false;
          if (!doc->SaveAs(save)) throw EInOutError(QStringLiteral("Cannot write ") + aFileName);
        },
        false);
  } catch (...) {
    doc->Close(wd::wdDoNotSaveChanges);
    throw;
  }
  doc->Close(wd::wdDoNotSaveChanges);
}

QString GetPrjOutlineRptTemplateFileName(const QString& aCommonFolder, const ApplicationPtr& aWordApp) {
  const QDir dir(aCommonFolder);
  const QString file = dir.filePath(cPrjOutlineRptTemplateName);
  if (QFileInfo(file).isFile()) return file;
  const QString old = dir.filePath(cPrjOutlineRptOldTemplateName);
  // An existing older template wins over building a new one, even when Word is at hand.
  if (QFileInfo(old).isFile()) return old;
  if (aWordApp) {
    try {
      QDir().mkpath(aCommonFolder);
      WritePrjOutlineRptTemplate(aWordApp, file);
    } catch (const std::exception&) {
      // Reported as the missing file below.
    }
    // Whether the file exists decides, not whether the writing raised.
    if (QFileInfo(file).isFile()) return file;
  }
  throw Exception(QStringLiteral("Missing file: ") + file);
}

}  // namespace word
