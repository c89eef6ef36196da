/*
 * Keeps one entry per Word document that ties its three panes to one project main window. The
 * three Register methods differ only in the kind and slot they pass to registerPane, which finds
 * or makes the entry, fills the slot and then tells the main window. The lookups search the same
 * list by document or by project. UnregisterTaskPanes drops one entry, and FreeInstance drops them
 * all.
 */
#include "AdxPaneInstanceMgrU.h"

#include "PrjMgrPaneIntfU.h"
#include "ProjectMainWindowIntfU.h"
#include "TaskPane.h"
#include "WordAddinPrjMainWindowU.h"

namespace {
TAdxPaneInstanceMgr* gInstance = nullptr;
}

TWordDocInfo::TWordDocInfo(word::DocumentPtr aDoc, std::shared_ptr<IProjectMainWindow> aMainWin)
    : WordDoc(std::move(aDoc)), ProjectMainWin(std::move(aMainWin)) {}

// Members go in reverse order of declaration, so the entry releases its main window while its pane
// slots and document reference still exist.
TWordDocInfo::~TWordDocInfo() = default;

TAdxPaneInstanceMgr* TAdxPaneInstanceMgr::GetInstance() {
  // The maker is set together with creation, before a caller can register a pane. After
  // FreeInstance, the next call makes a fresh, empty registry.
  if (!gInstance) {
    gInstance = new TAdxPaneInstanceMgr;
    // Every entry gets its window's project main window.
    gInstance->SetMainWindowMaker(&TWordAddinProjectMainWindow::Make, &TWordAddinProjectMainWindow::SetPaneOf);
  }
  return gInstance;
}

void TAdxPaneInstanceMgr::FreeInstance() {
  delete gInstance;
  gInstance = nullptr;
}

// A new maker affects only entries made later, as existing ones keep their main window; a new
// setter is used from the next registration on.
void TAdxPaneInstanceMgr::SetMainWindowMaker(TMainWindowMaker aMaker, TMainWindowPaneSetter aSetter) {
  FMaker = std::move(aMaker);
  FPaneSetter = std::move(aSetter);
}

TWordDocInfo* TAdxPaneInstanceMgr::GetWordDocInfo(const word::DocumentPtr& aDoc) const {
  if (!aDoc) return nullptr;
  // A linear search is enough for one entry per open document. The pointer returned stays valid
  // while the list grows, because the list moves only the owning pointers, but not after the entry
  // is unregistered.
  for (const auto& item : FItems)
    if (item->WordDoc == aDoc) return item.get();
  return nullptr;
}

addin::TaskPane* TAdxPaneInstanceMgr::GetPrjMgrPaneByWordDoc(const word::DocumentPtr& aDoc) const {
  const TWordDocInfo* info = GetWordDocInfo(aDoc);
  return info ? info->PrjMgrPane.data() : nullptr;
}

addin::TaskPane* TAdxPaneInstanceMgr::GetTabsPane(const word::DocumentPtr& aDoc) const {
  const TWordDocInfo* info = GetWordDocInfo(aDoc);
  return info ? info->TabsPane.data() : nullptr;
}

addin::TaskPane* TAdxPaneInstanceMgr::GetMetaDataPane(const word::DocumentPtr& aDoc) const {
  const TWordDocInfo* info = GetWordDocInfo(aDoc);
  return info ? info->MetaDataPane.data() : nullptr;
}

// aKind and aSlot must name the same pane: the slot serves the lookups here, the kind is what the
// main window is told. The first pane of a document creates the entry; its second and third reuse
// it, so the maker runs once per entry.
TWordDocInfo* TAdxPaneInstanceMgr::registerPane(const word::ApplicationPtr& aApp, const word::DocumentPtr& aDoc,
                                                int aKind, QPointer<addin::TaskPane> TWordDocInfo::*aSlot,
                                                addin::TaskPane* aPane) {
  if (!aDoc) return nullptr;
  TWordDocInfo* info = GetWordDocInfo(aDoc);
  if (!info) {
    FItems.push_back(std::make_unique<TWordDocInfo>(aDoc, FMaker ? FMaker(aApp) : nullptr));
    info = FItems.back().get();
  }
  // The slot is overwritten, so registering again replaces the earlier pane, and the setter is
  // called even if the pane is the same.
  info->*aSlot = aPane;
  if (info->ProjectMainWin && FPaneSetter) FPaneSetter(*info->ProjectMainWin, aKind, aPane);
  return info;
}

TWordDocInfo* TAdxPaneInstanceMgr::RegisterPrjMgrPane(const word::ApplicationPtr& aApp, const word::DocumentPtr& aDoc,
                                                      addin::TaskPane* aPane) {
  return registerPane(aApp, aDoc, pkPrjMgr, &TWordDocInfo::PrjMgrPane, aPane);
}

TWordDocInfo* TAdxPaneInstanceMgr::RegisterTabsPane(const word::ApplicationPtr& aApp, const word::DocumentPtr& aDoc,
                                                    addin::TaskPane* aPane) {
  return registerPane(aApp, aDoc, pkTabs, &TWordDocInfo::TabsPane, aPane);
}

TWordDocInfo* TAdxPaneInstanceMgr::RegisterMetaDataPane(const word::ApplicationPtr& aApp,
                                                        const word::DocumentPtr& aDoc, addin::TaskPane* aPane) {
  return registerPane(aApp, aDoc, pkMetaData, &TWordDocInfo::MetaDataPane, aPane);
}

void TAdxPaneInstanceMgr::UnregisterTaskPanes(const word::DocumentPtr& aDoc) {
  if (!aDoc) return;
  for (auto it = FItems.begin(); it != FItems.end(); ++it)
    if ((*it)->WordDoc == aDoc) {
      // Out of the list first: freeing the main window may call back here.
      std::unique_ptr<TWordDocInfo> gone = std::move(*it);
      FItems.erase(it);
      return;
    }
}

// The project is asked of the form at the time of the call and not stored in the entry, so a form
// that switches projects is still found. Entries with a destroyed pane, a pane of another type or
// no form yet are skipped.
addin::TaskPane* TAdxPaneInstanceMgr::GetPrjMgrPaneByProject(TQnProject* aPrj) const {
  if (!aPrj) return nullptr;
  for (const auto& item : FItems) {
    auto* pane = dynamic_cast<IPrjMgrPane*>(item->PrjMgrPane.data());
    IPrjMgrForm* form = pane ? pane->GetPrjMgrForm() : nullptr;
    if (form && form->GetProject() == aPrj) return item->PrjMgrPane.data();
  }
  return nullptr;
}
