#include "WordSessionU.h"

using namespace word;

DocumentPtr TWordSession::OpenHidden(const ApplicationPtr& aWordApp, const QString& aFileName,
                                     bool aConfirmConversions) {
  OpenArgs args;
  args.FileName = aFileName;
  args.ConfirmConversions = aConfirmConversions;
  args.AddToRecentFiles = false;
  args.Visible = false;
  return aWordApp->Documents()->Open(args);
}

void TWordSession::CloseQuietly(const DocumentPtr& aDoc) noexcept {
  if (!aDoc) return;
  try {
    if (!aDoc->IsClosed()) aDoc->Close(0);
  } catch (...) {
  }
}
