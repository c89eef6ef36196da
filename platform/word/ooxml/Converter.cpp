#include "Converter.h"

#include "SysUtilsU.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace word::ooxml::converter {

QString FindProgram(const ApplicationConfig& config) {
  if (config.sofficePath == QLatin1String("-")) return {};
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

QString MissingMessage(const QString& extension, bool opening) {
  const QString ext = extension.isEmpty() ? QStringLiteral("such") : extension.toLower();
  return QStringLiteral("%1 %2 files needs LibreOffice (soffice), which was not found. Install the Debian package "
                        "libreoffice-writer-nogui, or save the file as .docx.")
      .arg(opening ? QStringLiteral("Opening") : QStringLiteral("Saving"), ext);
}

void RequireForOpen(const ApplicationConfig& config, const QString& path) {
  if (FindProgram(config).isEmpty())
    throw WordError(WordError::ConverterMissing, MissingMessage(ExtractFileExt(path), true));
  RaiseNotImplemented("Documents::Open through LibreOffice");
}

void RequireForSave(const ApplicationConfig& config, const QString& target) {
  if (FindProgram(config).isEmpty())
    throw WordError(WordError::ConverterMissing, MissingMessage(ExtractFileExt(target), false));
  RaiseNotImplemented("Document::SaveAs through LibreOffice");
}

}  // namespace word::ooxml::converter
