/*
 * Decides a pane's visibility by following it to its window, document and file name. The private
 * helper turns any error on that path into an empty name, which the public checks read as a no.
 */
#include "AppUtilsU.h"

#include "QnGlobalU.h"
#include "TaskPane.h"
#include "WordApi.h"

namespace {

// The full name of the pane's document; empty on any missing step or error.
QString PaneDocumentFullName(addin::TaskPane* aPane) {
  try {
    const word::DocumentPtr doc = TAppUtils::GetPaneParentWordDocument(aPane);
    return doc ? doc->FullName() : QString();
  } catch (...) {
    return {};
  }
}

}  // namespace

// Errors raised by Word pass through here; the helper above is what catches them.
word::DocumentPtr TAppUtils::GetPaneParentWordDocument(addin::TaskPane* aPane) {
  if (!aPane) return nullptr;
  const word::WindowPtr window = aPane->WindowObj();
  return window ? window->Document() : nullptr;
}

bool TAppUtils::IsTaskPaneParentDocumentObjectValidAndReady(addin::TaskPane* aPane) {
  return !PaneDocumentFullName(aPane).isEmpty();
}

bool TAppUtils::ShouldTaskPaneVisible(addin::TaskPane* aPane) {
  const QString name = PaneDocumentFullName(aPane);
  return !name.isEmpty() && IsTempWorkingDocFileName(name);
}

QString TAppUtils::CalcProjectFileNameFromTaskPane(addin::TaskPane* aPane) {
  const QString name = PaneDocumentFullName(aPane);
  if (name.isEmpty()) return {};
  try {
    // The conversion has its own guard because it runs outside the helper's.
    return WorkingDocFileNameToPrjFileName(name);
  } catch (...) {
    return {};
  }
}

void TAppUtils::EnsureTaskPaneVisibleAndActivated(addin::TaskPane* aPane) {
  if (!aPane) return;
  // Showing comes first, so the region state is then read from a visible pane.
  if (!aPane->Visible()) aPane->Show();
  if (aPane->GetRegionState() != addin::RegionState::Normal) aPane->Activate();
}

// A null pane gives an empty name and so false, which is why only the hiding branch tests the
// pointer.
bool TAppUtils::ShowTaskPaneIfItIsAProject(addin::TaskPane* aPane) {
  const bool show = ShouldTaskPaneVisible(aPane);
  if (show)
    EnsureTaskPaneVisibleAndActivated(aPane);
  else if (aPane && aPane->Visible())
    aPane->Hide();
  return show;
}
