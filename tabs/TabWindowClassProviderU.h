// TTabWindowClassProvider: the registry of the document tab kinds, in the
// order they were registered. Asked for a document, it answers the first
// kind that shows it, so a kind that shows everything must come last
// (RegisterTabKinds, TabKindsU.h, keeps the order). The start page and the
// file explorer are never registered: the strip makes them itself.
//
// One instance per add-in library (the library links this layer
// statically), made on the first GetInst and gone with the library.
// Main thread only.
#pragma once

#include "TabWindowKindU.h"

#include <vector>

class TTabWindowClassProvider {
public:
  static TTabWindowClassProvider& GetInst();

  // False when aImplClass is nil or already registered; otherwise appended.
  bool RegisterFormClass(TfrmTabWindowBaseClass aImplClass);
  // The first registered kind whose SupportsDoc(aPrj, aDoc, aDocSelector)
  // holds; nil when none does.
  TfrmTabWindowBaseClass GetFormClass(TQnProject* aPrj, TQnDoc* aDoc, TQnSelectorType aDocSelector) const;

  const std::vector<TfrmTabWindowBaseClass>& Items() const { return FItems; }

private:
  std::vector<TfrmTabWindowBaseClass> FItems;
};
