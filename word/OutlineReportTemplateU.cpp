#include "OutlineReportTemplateU.h"

#include "SysUtilsU.h"

#include <QDir>
#include <QFileInfo>

namespace word {

QString GetPrjOutlineRptTemplateFileName(const QString& aCommonFolder) {
  const QString file = QDir(aCommonFolder).filePath(cPrjOutlineRptTemplateName);
  if (!QFileInfo(file).isFile()) throw Exception(QStringLiteral("Missing file: ") + file);
  return file;
}

}  // namespace word
