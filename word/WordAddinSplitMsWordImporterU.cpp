#include "WordAddinSplitMsWordImporterU.h"

#include "SysUtilsU.h"
#include "TobrinUtils.h"
#include "WordSessionU.h"
#include "shell/PrivateFolder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

using namespace word;

namespace {

// The part's folder: owner-only, and in RAM when the user has a private RAM
// folder, since each file is written only to be read back at once (on a disk
// each part costs an inode, a flush and a rename); else the usual private
// temporary folder.
std::unique_ptr<QTemporaryDir> MakePartFolder() {
  const QString ram = qn::RamPrivateFolder();
  if (!ram.isEmpty()) {
    auto folder = std::make_unique<QTemporaryDir>(ram + QStringLiteral("/split-XXXXXX"));
    if (folder->isValid()) return folder;
  }
  return TWordSession::MakePrivateFolder();
}

// Deletes the file however the scope ends.
struct RemoveFileAtExit {
  QString path;
  ~RemoveFileAtExit() {
    if (!path.isEmpty()) QFile::remove(path);
  }
};

}  // namespace

const QTemporaryDir& TWordAddinSplitMsWordImporter::PartFolder() {
  if (!FPartFolder || !QFileInfo(FPartFolder->path()).isDir()) FPartFolder = MakePartFolder();
  return *FPartFolder;
}

std::unique_ptr<TBaseSplitMsWordImporter> TWordAddinSplitMsWordImporter::Make(TAppContext* AAppCtx,
                                                                              ApplicationPtr AWordApp,
                                                                              TQnProject* aPrj) {
  return std::make_unique<TWordAddinSplitMsWordImporter>(AAppCtx, std::move(AWordApp), aPrj);
}

void TWordAddinSplitMsWordImporter::SaveSplitContentToStream(TSplitInfo* aSplitInfo, const ParagraphsPtr& aSrcParas,
                                                             QBuffer* aContent, TQnDoc*) {
  // The part's file lives in a folder only its owner can enter, and goes
  // however this ends.
  RemoveFileAtExit partFile;
  const QTemporaryDir& folder = PartFolder();
  AddArgs add;
  add.Template = QString();
  add.NewTemplate = false;
  add.DocumentType = 0;
  add.Visible = false;
  const DocumentPtr part = WordApp()->Documents()->Add(add);
  try {
    const RangePtr first = aSrcParas->Item(aSplitInfo->FContentParaStart)->Range();
    const int end = aSrcParas->Item(aSplitInfo->FContentParaEnd)->Range()->End();
    part->Content()->SetFormattedText(first->Document()->Range(first->Start(), end));

    SaveAsArgs save;
    save.FileName = folder.filePath(TZuHelper::GenGUID() + aSplitInfo->FileExt);
    partFile.path = save.FileName;
    save.FileFormat = cPartSaveFormat;
    save.LockComments = false;
    save.AddToRecentFiles = false;
    part->SaveAs(save);
    QFile file(save.FileName);
    if (!file.open(QIODevice::ReadOnly))
      throw EInOutError(QStringLiteral("Cannot read the part's file \"%1\": %2").arg(save.FileName, file.errorString()));
    aContent->setData(file.readAll());
    file.close();
    part->Close(wd::wdDoNotSaveChanges);
  } catch (...) {
    TWordSession::CloseQuietly(part);
    throw;
  }
}
