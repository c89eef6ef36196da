/*
 * Opens and closes documents in a Word the caller supplies and makes folders for such brief work,
 * keeping no state, so the caller holds what it gets.
 */
#include "WordSessionU.h"

#include "SysUtilsU.h"
#include "TobrinUtils.h"

#include <QDir>
#include <QTemporaryDir>

using namespace word;

std::unique_ptr<QTemporaryDir> TWordSession::MakePrivateFolder() {
  // QTemporaryDir makes the folder owner-only (0700) and exclusively.
  auto folder = std::make_unique<QTemporaryDir>(QDir(TZuHelper::GetTempDir()).filePath(QStringLiteral("qn-XXXXXX")));
  // The constructor doesn't throw on failure; unchecked, the caller would get a folder without a
  // usable path.
  if (!folder->isValid())
    throw EInOutError(QStringLiteral("Cannot make a temporary folder: %1").arg(folder->errorString()));
  return folder;
}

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
    // IsClosed() is asked inside the try too, since an exception leaving a noexcept function would
    // end the process.
    if (!aDoc->IsClosed()) aDoc->Close(0);
  } catch (...) {
  }
}
