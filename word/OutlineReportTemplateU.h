// Where the outline report finds the Word document it fills: the template
// shipped in the all-users folder. The outline report adds a template of its
// own when this one is missing.
#pragma once

#include <QString>

namespace word {

inline const QString cPrjOutlineRptTemplateName = QStringLiteral("Project Outline Report.doc");

// aCommonFolder + "/Project Outline Report.doc". Raises Exception with
// "Missing file: " and the path when the file is not there.
QString GetPrjOutlineRptTemplateFileName(const QString& aCommonFolder);

}  // namespace word
