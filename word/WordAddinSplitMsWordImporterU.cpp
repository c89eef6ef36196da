#include "WordAddinSplitMsWordImporterU.h"

#include "SysUtilsU.h"
#include "TobrinUtils.h"
#include "WordSessionU.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace word;

std::unique_ptr<TBaseSplitMsWordImporter> TWordAddinSplitMsWordImporter::Make(TAppContext* AAppCtx,
                                                                              ApplicationPtr AWordApp,
                                                                              TQnProject* aPrj) {
  return std::make_unique<TWordAddinSplitMsWordImporter>(AAppCtx, std::move(AWordApp), aPrj);
}

void TWordAddinSplitMsWordImporter::SaveSplitContentToStream(TSplitInfo* aSplitInfo, const ParagraphsPtr& aSrcParas,
                                                             QBuffer* aContent, TQnDoc*) {
  // The part's file lives in a folder only its owner can enter, and goes
  // with the folder however this ends.
  const std::unique_ptr<QTemporaryDir> folder = TWordSession::MakePrivateFolder();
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
    save.FileName = folder->filePath(TZuHelper::GenGUID() + aSplitInfo->FileExt);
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
