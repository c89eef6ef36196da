// Where the outline report finds the Word document it fills: the template
// in the all-users folder. A shipped ".docx" is preferred, an older ".doc"
// is still taken; when neither is there our own ".docx" is written there
// first (through Word), so the report works on a fresh installation.
#pragma once

#include "WordFwd.h"

#include <QString>

namespace word {

inline const QString cPrjOutlineRptTemplateName = QStringLiteral("Project Outline Report.docx");
inline const QString cPrjOutlineRptOldTemplateName = QStringLiteral("Project Outline Report.doc");

// The columns of the outline table's header row, in order.
const QStringList& PrjOutlineRptColumnNames();
// The labels of the project table's three rows, in order.
const QStringList& PrjOutlineRptInfoLabels();

// aCommonFolder + "/Project Outline Report.docx" when that exists, else the
// ".doc" when that exists; else the ".docx" written there (the folder
// made first) by
// WritePrjOutlineRptTemplate with aWordApp. Raises Exception with
// "Missing file: " and the ".docx" path when there is no Word application
// or the file cannot be written.
QString GetPrjOutlineRptTemplateFileName(const QString& aCommonFolder, const ApplicationPtr& aWordApp = nullptr);

// Writes our template to aFileName (replaced in one step): a title, table 1
// with the three labelled rows of the project and an empty second column,
// table 2 with the header row naming the 15 columns and one empty row.
// Raises what Word or the file system raises.
void WritePrjOutlineRptTemplate(const ApplicationPtr& aWordApp, const QString& aFileName);

}  // namespace word
