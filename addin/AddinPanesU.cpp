/*
 * Registers a factory for two pane classes under their names; a factory call makes a new pane and
 * hands over a plain pointer.
 */
#include "AddinPanesU.h"

#include "DocMetaDataPane.h"
#include "Inkharbor_IMPL.h"
#include "PaneClassRegistry.h"
#include "PrjMgrPane.h"

void RegisterAddinPaneClasses(const void* aLibraryTag) {
  using addin::PaneClassRegistry;
  PaneClassRegistry::Register(inkharbor::kPrjMgrPaneClass, [] { return new TPanPrjMgr; }, aLibraryTag);
  PaneClassRegistry::Register(inkharbor::kMetaDataPaneClass, [] { return new TPanDocMetaData; }, aLibraryTag);
}
