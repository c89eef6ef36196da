// Import and Split: one Word document becomes a tree of project documents.
// Every heading starts a part holding the heading and the body text below
// it; the nesting of the headings becomes the nesting of the documents.
//
// TBaseSplitMsWordImporter does the splitting: it opens the source hidden and
// read-only, finds the outermost outline level, parses the paragraphs into a
// tree of TSplitInfo and creates one document per part under the chosen
// place, all in one batch of the project file (TQnNewDocsBatch: one commit;
// the observers hear of the parts after it). How one
// part's Word file is made is its single virtual step,
// SaveSplitContentToStream (TWordAddinSplitMsWordImporter makes it with
// Word). An importer serves one Import: create, Import, free. Everything runs
// on the caller's thread.
#pragma once

#include "WordApi.h"
#include "ZuTreeU.h"

#include <QString>

#include <memory>

class IQnProgressSink;
class QBuffer;
class TAppContext;
class TQnDoc;
class TQnProject;
class TQnNewDocsBatch;

// One part of a split: the paragraphs FContentParaStart..FContentParaEnd of
// the source (1-based; both -1 until parsed). Its children are the parts
// nested below its heading. The root of a split holds no paragraphs.
class TSplitInfo : public TZuTreeNode {
public:
  explicit TSplitInfo(std::shared_ptr<void> ADataProvider = {}, bool aOwnsDataObj = false,
                      TZuObject* ADataObj = nullptr);
  TZuObject* NewInstance() const override { return new TSplitInfo; }

  TSplitInfo* Child(int aIdx) { return static_cast<TSplitInfo*>(Children()->Items(aIdx)); }

  int FContentParaStart = -1;
  int FContentParaEnd = -1;
  QString FileExt;
  QString FileName;
};

class TBaseSplitMsWordImporter {
public:
  // Word's per-thread set-up has no counterpart here: nothing to do.
  TBaseSplitMsWordImporter(TAppContext* AAppCtx, word::ApplicationPtr AWordApp, TQnProject* aPrj);
  virtual ~TBaseSplitMsWordImporter() = default;
  TBaseSplitMsWordImporter(const TBaseSplitMsWordImporter&) = delete;
  TBaseSplitMsWordImporter& operator=(const TBaseSplitMsWordImporter&) = delete;

  // Splits aSrcFile into documents under aDestParent, the first after
  // aInsertAfterSibling (nil: as the first child). True when at least one
  // part was made. A document without headings gives False with
  // "lngNoOutlineStructInDoc", one of blank paragraphs only False with
  // "lngDocumentIsBlank"; nothing is made then. An open that fails every try
  // and a part that cannot be made raise; the latter's message ends in
  // ": File Name: " and the part's name, and the parts made before it stay.
  // Progress goes to aWaitDlg when given. The source is closed in any case.
  bool Import(const QString& aSrcFile, TQnDoc* aDestParent, TQnDoc* aInsertAfterSibling, QString& aErrMsg,
              IQnProgressSink* aWaitDlg);

  static constexpr int cOpenTries = 6;
  static constexpr int cOpenRetrySleepMs = 500;
  static constexpr int cBodyTextOutlineLevel = 10;
  static constexpr int cMaxPartNameLength = 60;
  static constexpr int cPartSaveFormat = 12;  // wdFormatXMLDocument

protected:
  // Writes the Word file of aSplitInfo's paragraphs of aSrcParas into
  // aContent; aDoc is the document it is made for. The base writes nothing.
  virtual void SaveSplitContentToStream(TSplitInfo* aSplitInfo, const word::ParagraphsPtr& aSrcParas,
                                        QBuffer* aContent, TQnDoc* aDoc);

  TAppContext* AppCtx() const { return FAppCtx; }
  const word::ApplicationPtr& WordApp() const { return FWordApp; }
  TQnProject* Project() const { return FPrj; }

private:
  // Parses the parts from paragraph aIdx on into aParent's children at
  // aLevel; aIdx ends on the first paragraph not taken. True when aParent
  // has parts.
  bool ParseOutlineStruct(TSplitInfo* aParent, int aLevel, int& aIdx, const word::ParagraphsPtr& aParas,
                          IQnProgressSink* aWaitDlg);
  // Makes the documents of aNode's parts under aParentDoc, the first after
  // aPrevSibling, counting them in aCounter (of aTotal).
  void CreateDocs(TQnNewDocsBatch& aBatch, TQnDoc* aParentDoc, TQnDoc* aPrevSibling, IQnProgressSink* aWaitDlg,
                  int& aCounter, int aTotal, TSplitInfo* aNode, const word::ParagraphsPtr& aParas);
  // One part's document, linked after aPrevSibling and saved with its
  // content in aBatch.
  TQnDoc* CreateDoc(TQnNewDocsBatch& aBatch, TQnDoc* aParentDoc, TQnDoc* aPrevSibling, TSplitInfo* aPart,
                    const word::ParagraphsPtr& aParas);

  TAppContext* FAppCtx;
  word::ApplicationPtr FWordApp;
  TQnProject* FPrj;
  TQnDoc* FDestParent = nullptr;
  TQnDoc* FInsertAfterSibling = nullptr;
};

// What the application's class provider names for Import and Split: makes
// the importer the application uses.
using TSplitMsWordImporterFactory = std::unique_ptr<TBaseSplitMsWordImporter> (*)(
    TAppContext* AAppCtx, word::ApplicationPtr AWordApp, TQnProject* aPrj);
