// Which documents each document tab kind shows, as plain functions with the
// signature of the kinds' SupportsDoc, so each kind answers with its rule
// and the rules can be checked together. Registered in this order (TabKindsU),
// the first kind that accepts a document opens it: a Word document with
// children opens in the Word editor, a folder in the corkboard, and every
// other plain document at least in the any-file tab. Extensions are
// compared without regard to case; a nil document is accepted by none.
#pragma once

#include "QnProjectObserverU.h"

class TQnDoc;
class TQnProject;

namespace tabkinds {

// 1. A plain or compile-output document whose extension is ".doc", ".docx"
//    or ".rtf".
bool WordEditorSupportsDoc(TQnProject* aPrj, TQnDoc* aDoc, TQnSelectorType aDocSelector);
// 2. A folder, a document with children, or any document selected from a
//    corkboard.
bool CorkboardSupportsDoc(TQnProject* aPrj, TQnDoc* aDoc, TQnSelectorType aDocSelector);
// 3. A plain document of an image format ".png", ".gif", ".jpg", ".jpeg",
//    ".tiff", ".bmp", ".ico", ".wmf", ".emf", ".ps" or ".raw".
bool ImageSupportsDoc(TQnProject* aPrj, TQnDoc* aDoc, TQnSelectorType aDocSelector);
// 4. A plain ".svg" document.
bool SvgSupportsDoc(TQnProject* aPrj, TQnDoc* aDoc, TQnSelectorType aDocSelector);
// 5. A plain ".pdf" document.
bool PdfSupportsDoc(TQnProject* aPrj, TQnDoc* aDoc, TQnSelectorType aDocSelector);
// 6. A document of any type with one of the text-file extensions the text
//    importer takes (word::TextFileExts).
bool TextFileSupportsDoc(TQnProject* aPrj, TQnDoc* aDoc, TQnSelectorType aDocSelector);
// 7. Any plain document.
bool AnyFileSupportsDoc(TQnProject* aPrj, TQnDoc* aDoc, TQnSelectorType aDocSelector);

}  // namespace tabkinds
