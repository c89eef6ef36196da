// The registry of each Word document's three panes and its project main
// window. The framework makes one instance of each pane kind per Word
// window; the rest of the add-in finds, for a document, its project manager,
// tabs and metadata panes here. Documents are compared by the identity of
// the reference; panes are held weakly, so a pane Word destroyed reads nil.
//
// Main thread only. Lookups never raise; a nil document gives nil.
#pragma once

#include "WordFwd.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace addin {
class TaskPane;
}
class IProjectMainWindow;
class TQnProject;

class TWordDocInfo {
public:
  TWordDocInfo(word::DocumentPtr aDoc, std::shared_ptr<IProjectMainWindow> aMainWin);
  ~TWordDocInfo();
  TWordDocInfo(const TWordDocInfo&) = delete;
  TWordDocInfo& operator=(const TWordDocInfo&) = delete;

  word::DocumentPtr WordDoc;
  QPointer<addin::TaskPane> PrjMgrPane;
  QPointer<addin::TaskPane> TabsPane;
  QPointer<addin::TaskPane> MetaDataPane;
  // Made with the entry and released with it; nil while no maker is set.
  std::shared_ptr<IProjectMainWindow> ProjectMainWin;
};

class TAdxPaneInstanceMgr {
public:
  // Makes an entry's project main window over the Word application.
  using TMainWindowMaker = std::function<std::shared_ptr<IProjectMainWindow>(const word::ApplicationPtr&)>;
  // Tells the main window which pane it has now (the pane's kind index:
  // 0 project manager, 1 metadata, 2 tabs).
  using TMainWindowPaneSetter = std::function<void(IProjectMainWindow&, int aKind, addin::TaskPane*)>;

  static TAdxPaneInstanceMgr* GetInstance();
  // Frees the single instance and every entry (the library's unload).
  static void FreeInstance();

  void SetMainWindowMaker(TMainWindowMaker aMaker, TMainWindowPaneSetter aSetter);

  addin::TaskPane* GetPrjMgrPaneByWordDoc(const word::DocumentPtr& aDoc) const;
  addin::TaskPane* GetTabsPane(const word::DocumentPtr& aDoc) const;
  addin::TaskPane* GetMetaDataPane(const word::DocumentPtr& aDoc) const;
  TWordDocInfo* GetWordDocInfo(const word::DocumentPtr& aDoc) const;

  // Finds or appends the document's entry and sets the pane in it and in its
  // main window. Returns the entry (nil for a nil document).
  TWordDocInfo* RegisterPrjMgrPane(const word::ApplicationPtr& aApp, const word::DocumentPtr& aDoc,
                                   addin::TaskPane* aPane);
  TWordDocInfo* RegisterTabsPane(const word::ApplicationPtr& aApp, const word::DocumentPtr& aDoc,
                                 addin::TaskPane* aPane);
  TWordDocInfo* RegisterMetaDataPane(const word::ApplicationPtr& aApp, const word::DocumentPtr& aDoc,
                                     addin::TaskPane* aPane);
  // Removes and frees the document's entry.
  void UnregisterTaskPanes(const word::DocumentPtr& aDoc);
  // The project manager pane whose form shows the project; nil for nil.
  addin::TaskPane* GetPrjMgrPaneByProject(TQnProject* aPrj) const;

  int Count() const { return int(FItems.size()); }

private:
  TWordDocInfo* registerPane(const word::ApplicationPtr& aApp, const word::DocumentPtr& aDoc, int aKind,
                             QPointer<addin::TaskPane> TWordDocInfo::*aSlot, addin::TaskPane* aPane);

  std::vector<std::unique_ptr<TWordDocInfo>> FItems;
  TMainWindowMaker FMaker;
  TMainWindowPaneSetter FPaneSetter;
};

// The pane kinds' indexes, in the order the module declares them.
enum TQnPaneKind : int { pkPrjMgr = 0, pkMetaData = 1, pkTabs = 2 };
