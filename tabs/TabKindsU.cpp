#include "TabKindsU.h"

#include "TabWindowClassProviderU.h"

std::vector<TfrmTabWindowBaseClass> TabKindsInOrder() {
  // Each kind takes its place in this list when it is built:
  //  1 the Word editor, 2 the corkboard, 3 the image viewer, 4 the SVG
  //  viewer, 5 the PDF viewer, 6 the text editor, 7 the any-file tab.
  return {};
}

void RegisterTabKinds() {
  TTabWindowClassProvider& provider = TTabWindowClassProvider::GetInst();
  for (TfrmTabWindowBaseClass kind : TabKindsInOrder()) provider.RegisterFormClass(kind);
}
