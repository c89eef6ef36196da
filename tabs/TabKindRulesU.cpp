/*
 * Decides from a document's type, children, extension and the place it was selected from which tab
 * kinds accept it. The rules overlap on purpose and keep no state, so the order in which they are
 * asked settles which one wins.
 */
#include "TabKindRulesU.h"

#include "QnDocU.h"
#include "TextFileExtsU.h"

#include <initializer_list>

namespace tabkinds {

namespace {

bool IsPlain(const TQnDoc* aDoc) { return aDoc && aDoc->IsNormalDoc(); }

// Dereferences aDoc, so callers test for null first. Entries in aExts must be lower case and carry
// the dot, since they are compared exactly with the lowered extension.
bool HasExt(const TQnDoc* aDoc, std::initializer_list<const char*> aExts) {
  const QString ext = aDoc->ExtLowerCase();
  for (const char* e : aExts)
    if (ext == QLatin1String(e)) return true;
  return false;
}

}  // namespace

bool WordEditorSupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType) {
  // IsPlain is not enough here, because compile output is accepted besides normal documents.
  return aDoc && (aDoc->IsNormalDoc() || aDoc->DocType() == TQnDocType::dtNativeCompileOutput) &&
         HasExt(aDoc, {".doc", ".docx", ".rtf"});
}

bool CorkboardSupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType aDocSelector) {
  // With stCorkboard any non-null document passes, even one without children.
  return aDoc && (aDoc->IsFolder() || aDoc->HasChildren(false) || aDocSelector == TQnSelectorType::stCorkboard);
}

bool ImageSupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType) {
  return IsPlain(aDoc) &&
         HasExt(aDoc, {".png", ".gif", ".jpg", ".jpeg", ".tiff", ".bmp", ".ico", ".wmf", ".emf", ".ps", ".raw"});
}

bool SvgSupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType) { return IsPlain(aDoc) && HasExt(aDoc, {".svg"}); }

bool PdfSupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType) { return IsPlain(aDoc) && HasExt(aDoc, {".pdf"}); }

bool TextFileSupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType) {
  // The document type is not asked, so the null test stands alone instead of IsPlain.
  return aDoc && word::IsTextFileExt(aDoc->Ext());
}

bool AnyFileSupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType) { return IsPlain(aDoc); }

}  // namespace tabkinds
