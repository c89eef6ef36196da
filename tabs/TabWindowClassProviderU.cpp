/*
 * Keeps the tab kinds in a vector in order of arrival and answers a document query by walking it
 * from the front, passing over kinds with an empty SupportsDoc; nil and repeated descriptors are
 * refused on entry.
 */
#include "TabWindowClassProviderU.h"

#include <algorithm>

TTabWindowClassProvider& TTabWindowClassProvider::GetInst() {
  static TTabWindowClassProvider instance;
  return instance;
}

bool TTabWindowClassProvider::RegisterFormClass(TfrmTabWindowBaseClass aImplClass) {
  if (!aImplClass || std::find(FItems.begin(), FItems.end(), aImplClass) != FItems.end()) return false;
  FItems.push_back(aImplClass);
  return true;
}

TfrmTabWindowBaseClass TTabWindowClassProvider::GetFormClass(TQnProject* aPrj, TQnDoc* aDoc,
                                                             TQnSelectorType aDocSelector) const {
  for (TfrmTabWindowBaseClass kind : FItems)
    if (kind->SupportsDoc && kind->SupportsDoc(aPrj, aDoc, aDocSelector)) return kind;
  return nullptr;
}
