// Formats other than OOXML and text go through LibreOffice. This unit finds
// the program and words the errors when it is missing.
#pragma once

#include "WordApi.h"

#include <QString>

namespace word::ooxml::converter {

// The soffice program the configuration names or PATH offers; "" when none
// (or when the configuration disables the converter with "-").
QString FindProgram(const ApplicationConfig& config);

// "Opening .doc files needs LibreOffice (soffice), which was not found. ..."
QString MissingMessage(const QString& extension, bool opening);

// Opens a file through LibreOffice into a native document. Raises
// ConverterMissing without the program.
[[noreturn]] void RequireForOpen(const ApplicationConfig& config, const QString& path);
// Saves through LibreOffice; raises ConverterMissing without the program.
[[noreturn]] void RequireForSave(const ApplicationConfig& config, const QString& target);

}  // namespace word::ooxml::converter
