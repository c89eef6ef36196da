// Whether one of the add-in's task panes should show, decided from its Word
// window's document: a project's working document shows the panes, any
// other document hides them. Every step (window, document, name) may be
// missing; a missing step or a failing call gives the negative answer.
#pragma once

#include "WordFwd.h"

#include <QString>

namespace addin {
class TaskPane;
}

class TAppUtils {
public:
  // The document of the pane's window, or nil.
  static word::DocumentPtr GetPaneParentWordDocument(addin::TaskPane* aPane);
  // The document's full name can be read and is not empty.
  static bool IsTaskPaneParentDocumentObjectValidAndReady(addin::TaskPane* aPane);
  // The document is a project's working document.
  static bool ShouldTaskPaneVisible(addin::TaskPane* aPane);
  // The project file of that working document; empty when any step fails.
  static QString CalcProjectFileNameFromTaskPane(addin::TaskPane* aPane);
  // Shows the pane when it is not showing; restores it (through activation)
  // when its region is hidden or minimized.
  static void EnsureTaskPaneVisibleAndActivated(addin::TaskPane* aPane);
  // Shows the pane for a working document, hides it otherwise; returns the
  // decision.
  static bool ShowTaskPaneIfItIsAProject(addin::TaskPane* aPane);
};
