// Documents.Add(Template = path): a new document with the template's look
// (styles, numbering, theme, settings, page setup, headers and footers) but
// none of its content: the body is emptied to one paragraph with the final
// section properties, notes and comments are emptied and the document
// properties start afresh.
#pragma once

#include "Loader.h"

namespace word::ooxml {

// file is the template as read by LoadFile (any format it reads, the
// converter's included). The result saves as .docx, or as a template
// (.dotx, .dotm for a macro-enabled one) with newTemplate.
LoadedFile FromTemplate(LoadedFile file, bool newTemplate, const QString& version, const QDateTime& now);

}  // namespace word::ooxml
