#include "BaseSplitMsWordImporterU.h"

#include "QnAppServicesU.h"
#include "QnDocListU.h"
#include "QnDocU.h"
#include "QnNewDocsBatchU.h"
#include "QnProgressSinkU.h"
#include "QnProjectU.h"
#include "SysUtilsU.h"
#include "WordHelperU.h"
#include "WordSessionU.h"
#include "ZuFileUtils.h"
#include "ZuLangUtilsU.h"
#include "ZuShellUtilsU.h"

#include <QBuffer>

using namespace word;

namespace {

// The progress names have no text of their own in the language file: the
// lookup then answers with the name.
QString ProgressText(const char* aName) { return LocalizedTextHook(QString::fromLatin1(aName), QString()); }

void ShowProgress(IQnProgressSink* aSink, const QString& aText) {
  if (aSink) aSink->SetProgressText(aText);
}

void ShowStep(IQnProgressSink* aSink, const char* aName) {
  ShowProgress(aSink, ProgressText(aName) + QStringLiteral("..."));
}

// The number of parts below aNode, at every depth.
int CountParts(TSplitInfo* aNode) { return aNode->GetChildrenCount(true); }

}  // namespace

// ---------------------------------------------------------------- TSplitInfo

TSplitInfo::TSplitInfo(std::shared_ptr<void> ADataProvider, bool aOwnsDataObj, TZuObject* ADataObj)
    : TZuTreeNode(std::move(ADataProvider), aOwnsDataObj, ADataObj) {}

// ---------------------------------------------------------------- TBaseSplitMsWordImporter

TBaseSplitMsWordImporter::TBaseSplitMsWordImporter(TAppContext* AAppCtx, ApplicationPtr AWordApp, TQnProject* aPrj)
    : FAppCtx(AAppCtx), FWordApp(std::move(AWordApp)), FPrj(aPrj) {}

void TBaseSplitMsWordImporter::SaveSplitContentToStream(TSplitInfo*, const ParagraphsPtr&, QBuffer*, TQnDoc*) {}

bool TBaseSplitMsWordImporter::Import(const QString& aSrcFile, TQnDoc* aDestParent, TQnDoc* aInsertAfterSibling,
                                      QString& aErrMsg, IQnProgressSink* aWaitDlg) {
  aErrMsg.clear();
  FDestParent = aDestParent;
  FInsertAfterSibling = aInsertAfterSibling;
  TSplitInfo root;
  TQnBusyScope busy;

  ShowStep(aWaitDlg, "lngOpenSrcDoc");
  const DocumentPtr src = TMSWordHelper::OpenDocAsInterface(FWordApp, aSrcFile, QString(), false, true, false,
                                                            cOpenTries, cOpenRetrySleepMs);
  // The source is only read: it goes without saving, whatever happens below.
  struct TCloseSource {
    DocumentPtr doc;
    ~TCloseSource() { TWordSession::CloseQuietly(doc); }
  } closeSource{src};

  ShowStep(aWaitDlg, "lngDetectOutmostOutlineLevel");
  const ParagraphsPtr paras = src->Paragraphs();
  const int level = TMSWordHelper::GetOutmostOutlineLevel(paras);
  if (level == cBodyTextOutlineLevel) {
    aErrMsg = LocalizedTextHook(QStringLiteral("lngNoOutlineStructInDoc"),
                                QStringLiteral("No outline structure (heading 1, heading 2, and so on) was "
                                               "found in the document"));
    return false;
  }

  int idx = 1;
  TMSWordHelper::SkipBlankParagraphs(paras, idx);
  if (idx > paras->Count()) {
    aErrMsg = LocalizedTextHook(QStringLiteral("lngDocumentIsBlank"), QStringLiteral("The document is blank!"));
    return false;
  }

  ShowStep(aWaitDlg, "lngParseDocOutlineStruct");
  aErrMsg.clear();
  ParseOutlineStruct(&root, level, idx, paras, aWaitDlg);
  if (!root.HasChildren()) return false;
  int counter = 1;
  // The parts go to the file in one transaction, one commit for them all;
  // a part that fails leaves nothing of itself, and those before it stay.
  TQnNewDocsBatch batch(FPrj, nullptr);
  try {
    CreateDocs(batch, FDestParent, FInsertAfterSibling, aWaitDlg, counter, CountParts(&root), &root, paras);
  } catch (...) {
    batch.CommitAndRethrow(std::current_exception());
  }
  batch.Commit();
  return true;
}

bool TBaseSplitMsWordImporter::ParseOutlineStruct(TSplitInfo* aParent, int aLevel, int& aIdx,
                                                  const ParagraphsPtr& aParas, IQnProgressSink* aWaitDlg) {
  const int count = aParas->Count();
  while (aIdx <= count) {
    TMSWordHelper::SkipBlankParagraphs(aParas, aIdx);
    if (aIdx > count) break;
    auto* part = new TSplitInfo;
    part->FileExt = QStringLiteral(".docx");
    QString name = aParas->Item(aIdx)->Range()->Text().left(cMaxPartNameLength);
    aParent->Children()->Add(part);
    // Only a part whose cut text is empty gets the default name; a heading
    // that sanitising empties keeps an empty one.
    if (name.isEmpty()) name = QStringLiteral("Split") + QString::number(part->GetIndex());
    part->FileName = SanitizeFileName(name);

    part->FContentParaStart = aIdx;
    int last = aIdx;
    while (last < count && aParas->Item(last + 1)->OutlineLevel() == cBodyTextOutlineLevel) ++last;
    part->FContentParaEnd = last;
    ShowProgress(aWaitDlg, FormatUTF8(ProgressText("lngParsingDocOutlineProcessedXOfYParas"), {aIdx, count}));

    aIdx = last + 1;
    if (aIdx > count) break;
    // The paragraph at aIdx is a heading: deeper ones are this part's
    // children, a shallower one ends this level, an equal one is the next
    // part here.
    for (;;) {
      const int headingLevel = aParas->Item(aIdx)->OutlineLevel();
      if (headingLevel < aLevel) return aParent->HasChildren();
      if (headingLevel == aLevel) break;
      ParseOutlineStruct(part, headingLevel, aIdx, aParas, nullptr);
      if (aIdx > count) return aParent->HasChildren();
    }
  }
  return aParent->HasChildren();
}

void TBaseSplitMsWordImporter::CreateDocs(TQnNewDocsBatch& aBatch, TQnDoc* aParentDoc, TQnDoc* aPrevSibling,
                                          IQnProgressSink* aWaitDlg, int& aCounter, int aTotal, TSplitInfo* aNode,
                                          const ParagraphsPtr& aParas) {
  if (!aNode->HasChildren()) return;
  TQnDoc* prev = aPrevSibling;
  for (int i = 0; i < aNode->Children()->Count(); ++i) {
    TSplitInfo* part = aNode->Child(i);
    ShowProgress(aWaitDlg, FormatUTF8(ProgressText("lngSplittingXOfYFiles"), {aCounter, aTotal}));
    TQnDoc* doc = CreateDoc(aBatch, aParentDoc, prev, part, aParas);
    ++aCounter;
    CreateDocs(aBatch, doc, nullptr, aWaitDlg, aCounter, aTotal, part, aParas);
    prev = doc;
  }
}

TQnDoc* TBaseSplitMsWordImporter::CreateDoc(TQnNewDocsBatch& aBatch, TQnDoc* aParentDoc, TQnDoc* aPrevSibling,
                                            TSplitInfo* aPart, const ParagraphsPtr& aParas) {
  try {
    auto made = std::make_unique<TQnDoc>(FPrj->RootDoc());
    made->SetDocType(TQnDocType::dtNormal);
    made->SetTitle(aPart->FileName);
    made->SetExt(aPart->FileExt);
    return aBatch.Add(std::move(made), aParentDoc, aPrevSibling, [&](TQnDoc* aDoc, QBuffer* aContent) {
      SaveSplitContentToStream(aPart, aParas, aContent, aDoc);
    });
  } catch (...) {
    // Nothing of the part is left in the file or the outline.
    const QString suffix = QStringLiteral(": File Name: ") + aPart->FileName;
    try {
      throw;
    } catch (Exception& error) {
      AppendOleErrorInfo(error);
      error.SetMessage(error.Message() + suffix);
      throw;
    } catch (const std::exception& error) {
      throw Exception(ExceptionMessage(error) + suffix);
    }
  }
}
