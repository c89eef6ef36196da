/*
 * Registers one pane factory per class name, all making the same empty pane type with different
 * captions.
 */
#include "InterimPanesU.h"

#include "Inkharbor_IMPL.h"
#include "PaneClassRegistry.h"

namespace inkharbor {

TInterimPane::TInterimPane(const QString& aCaption) {
  SetCaption(aCaption);
  SetInitiallyVisible(false);
}

void RegisterInterimPaneClasses(const void* aLibraryTag) {
  const struct {
    QString cls, caption;
  } panes[] = {{kPrjMgrPaneClass, QStringLiteral("Project Manager")},
               {kMetaDataPaneClass, QStringLiteral("Document Metadata")},
               {kTabsPaneClass, QStringLiteral("Tabs")}};
  for (const auto& p : panes)
    addin::PaneClassRegistry::Register(p.cls, [caption = p.caption] { return new TInterimPane(caption); },
                                       aLibraryTag);
}

}  // namespace inkharbor
