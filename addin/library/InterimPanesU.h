// The add-in's three pane classes until their real forms exist: empty panes
// with their captions, hidden until shown. They let the framework make the
// declared pane kinds by name in every Word window.
#pragma once

#include "TaskPane.h"

namespace inkharbor {

class TInterimPane : public addin::TaskPane {
  Q_OBJECT
public:
  explicit TInterimPane(const QString& aCaption);
};

// Registers "TPanPrjMgr", "TPanDocMetaData" and "TPanTabs" under the tag.
void RegisterInterimPaneClasses(const void* aLibraryTag);

}  // namespace inkharbor
