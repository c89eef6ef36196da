// The add-in's split importer: a part's Word file is made by Word itself.
// The part's whole range is copied in the process (FormattedText) into a new
// hidden document, so a table, a list or a picture stays whole and the
// user's clipboard is never touched; the document is saved as .docx in a
// private folder, read into the stream, and the file goes again at once. The
// folder (owner-only, in RAM when the user has such a folder) serves every
// part of the import and goes with the importer.
#pragma once

#include "BaseSplitMsWordImporterU.h"

#include <QTemporaryDir>

#include <memory>

class TWordAddinSplitMsWordImporter : public TBaseSplitMsWordImporter {
public:
  using TBaseSplitMsWordImporter::TBaseSplitMsWordImporter;

  // The factory the application's class provider names.
  static std::unique_ptr<TBaseSplitMsWordImporter> Make(TAppContext* AAppCtx, word::ApplicationPtr AWordApp,
                                                        TQnProject* aPrj);

protected:
  void SaveSplitContentToStream(TSplitInfo* aSplitInfo, const word::ParagraphsPtr& aSrcParas, QBuffer* aContent,
                                TQnDoc* aDoc) override;
  // The part folder's path ("" before the first part).
  QString PartFolderPath() const { return FPartFolder ? FPartFolder->path() : QString(); }

private:
  // The import's part folder, made on first use (and again should it vanish).
  const QTemporaryDir& PartFolder();
  std::unique_ptr<QTemporaryDir> FPartFolder;
};
