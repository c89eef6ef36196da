// Values of word/settings.xml the text model reads: the zoom
// (w:zoom@w:percent; a w:zoom without a percent, such as w:val="bestFit",
// and a missing element read as 100) and the default tab stop.
#pragma once

#include <QString>

namespace word::ooxml {

class Package;

namespace settings {

int ReadZoom(Package& pkg, const QString& mainPart);
// Writes the percent when it differs from the stored one (the settings part
// is created when the document has none).
void WriteZoom(Package& pkg, const QString& mainPart, int percent);
// w:defaultTabStop in points (36 when missing).
double DefaultTabStop(Package& pkg, const QString& mainPart);

}  // namespace settings
}  // namespace word::ooxml
