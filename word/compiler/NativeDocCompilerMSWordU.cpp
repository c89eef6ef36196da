#include "NativeDocCompilerMSWordU.h"

#include "HostAppInterfaceU.h"
#include "LocalizedConstU.h"
#include "QnDocU.h"
#include "QnDocsDbIntfU.h"
#include "QnModelFilesU.h"
#include "QnProjectU.h"
#include "TobrinUtils.h"
#include "WordHelperU.h"
#include "ZuLogger.h"

#include <QDir>
#include <QTemporaryDir>

#include <exception>

using namespace word;

namespace {

// Writes the stored content of aDoc into a new owner-only folder, under a
// name made safe from its title and extension (both come from the project
// file), hands the file to aWork and removes the folder afterwards, also
// when aWork raises. False, without calling aWork, when the document has
// no stored content.
template <typename Work>
bool WithDocContentFile(TQnProject* aPrj, const TQnDoc& aDoc, Work&& aWork) {
  QTemporaryDir folder(QDir(TZuHelper::GetTempDir()).filePath(QStringLiteral("qn-compile-XXXXXX")));
  if (!folder.isValid())
    throw EInOutError(QStringLiteral("Cannot make a temporary folder: %1").arg(folder.errorString()));
  const QString file = folder.filePath(qn::model::SafeDocFileName(aDoc.Title(), aDoc.Ext()));
  if (!aPrj || !aPrj->Db() || !aPrj->Db()->ReadDocContentToFile(aDoc.DocId(), file)) return false;
  aWork(file);
  return true;
}

void LogLeftOut(const DocumentPtr& aWordDoc, const TQnDoc& aDoc) {
  const QStringList notes = aWordDoc->LastInsertReport().notes;
  if (notes.isEmpty()) return;
  if (auto log = TZuLogger::GlobalLogger())
    log->Log(QStringLiteral("Compiling \"%1\": %2").arg(aDoc.TitleAndExt(), notes.join(QStringLiteral("; "))),
             TZuLogLevel::Debug);
}

int BreakTypeOf(TQnBreakType aBreak) {
  switch (aBreak) {
    case TQnBreakType::btSectionBreakNextPage: return wd::wdSectionBreakNextPage;
    case TQnBreakType::btSectioinBreakContinuous: return wd::wdSectionBreakContinuous;
    case TQnBreakType::btPageBreak: return wd::wdPageBreak;
    case TQnBreakType::btNoBreak: break;
  }
  return -1;
}

}  // namespace

TNativeDocCompilerMSWord::TNativeDocCompilerMSWord(IWorkingWordDocLookupPtr aLookup) : FLookup(std::move(aLookup)) {}

bool TNativeDocCompilerMSWord::IsCompilableExt(const QString& aExt) {
  for (const char* ext : {".docx", ".doc", ".rtf"})
    if (aExt.compare(QLatin1String(ext), Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool TNativeDocCompilerMSWord::ShouldIncludeDoc(TQnDoc* aDoc) { return aDoc && IsCompilableExt(aDoc->Ext()); }

void TNativeDocCompilerMSWord::BeginCompile() {
  const QString prjFile = Project() ? Project()->FileName() : QString();
  FWordDoc = FLookup ? FLookup->GetWorkingWordDocumentByProjectFileName(prjFile) : nullptr;
  if (!FWordDoc) throw Exception(QStringLiteral("Failed retrieving working Word document for project: ") + prjFile);
  FWordApp = FLookup->GetWordApp();
  HostApp()->SetScreenUpdating(false);
  TMSWordHelper::EmptyDoc(FWordDoc);
}

bool TNativeDocCompilerMSWord::CompileDoc(TQnDoc* aDoc, TQnDoc* aPrevDoc) {
  TNativeDocCompilerBase::CompileDoc(aDoc, aPrevDoc);
  if (!FWordDoc) throw Exception(QStringLiteral("FWordDoc should not be nil when merging a document!"));
  const RangePtr range = FWordDoc->Range();
  range->Collapse(wd::wdCollapseEnd);
  // Every document gets its break, the first one too.
  const int breakType = BreakTypeOf(aDoc->InsertBreakBefore());
  if (breakType >= 0) {
    range->Collapse(wd::wdCollapseEnd);
    range->InsertBreak(breakType);
  }
  const TQnCompileOptions& options = Options();
  if (options.IncludeTitles) {
    range->InsertParagraphAfter();
    range->Collapse(wd::wdCollapseEnd);
    range->InsertAfter(aDoc->Title());
    if (options.ApplyHeadingStyles)
      range->SetStyle(TMSWordHelper::GetHeadingStyleByLevel(aDoc->GetLevelFromParent(SourceParent())));
    range->Collapse(wd::wdCollapseEnd);
  }
  range->InsertParagraphAfter();
  range->Collapse(wd::wdCollapseEnd);
  if (options.IncludeTexts) {
    WithDocContentFile(Project(), *aDoc, [&](const QString& aFile) {
      InsertFileArgs args;
      args.FileName = aFile;
      args.ConfirmConversions = false;
      args.Link = false;
      args.Attachment = false;
      range->InsertFile(args);
      LogLeftOut(FWordDoc, *aDoc);
    });
    TMSWordHelper::DeleteBlankLinesAtDocumentEnd(FWordDoc);
  }
  range->Collapse(wd::wdCollapseEnd);
  return true;
}

void TNativeDocCompilerMSWord::EndCompile() {
  std::exception_ptr failure;
  if (FWordDoc) {
    try {
      if (Options().GenerateTOC) InsertTableOfContents();
      if (TMSWordHelper::IsWord2003OrAbove(FWordApp)) CopyStylesOfFirstDoc();
      if (TargetDoc()) TMSWordHelper::GetWordDocStats(TargetDoc(), FWordApp, FWordDoc);
      FWordDoc->Save();
    } catch (...) {
      failure = std::current_exception();
    }
    FWordDoc.reset();
  }
  // On again whatever it was before the run.
  HostApp()->SetScreenUpdating(true);
  if (failure) std::rethrow_exception(failure);
}

void TNativeDocCompilerMSWord::InsertTableOfContents() {
  // The working document's own selection: Word's global one belongs to
  // whichever document happens to be active.
  const SelectionPtr sel = FWordDoc->ActiveWindow()->Selection();
  const auto moveToDocEnd = [&] { sel->EndKey(wd::wdStory, wd::wdMove); };
  if (Options().TOCAtDocEnd) {
    moveToDocEnd();
    sel->InsertParagraphAfter();
    sel->InsertParagraphAfter();
    moveToDocEnd();
    sel->TypeText(GetLocalizedConst(QStringLiteral("sTOC")));
    sel->ParagraphFormat()->SetAlignment(wd::wdAlignParagraphCenter);
    sel->InsertParagraphAfter();
    sel->InsertParagraphAfter();
    moveToDocEnd();
  } else {
    sel->GoTo(wd::wdGoToSection, wd::wdGoToFirst);
  }
  TocAddArgs args;
  args.Range = sel->Range();
  args.UseHeadingStyles = true;
  args.UseHyperlinks = true;
  const TablesOfContentsPtr tocs = FWordDoc->TablesOfContents();
  tocs->Add(args);
  tocs->SetFormat(wd::wdTOCTemplate);
}

void TNativeDocCompilerMSWord::CopyStylesOfFirstDoc() {
  if (SourceList().IsEmpty() || !TargetDoc() || !FWordApp || !FWordDoc) return;
  if (!TMSWordHelper::IsWord2003OrAbove(FWordApp)) return;
  WithDocContentFile(Project(), *SourceList().First(), [&](const QString& aFile) {
    TMSWordHelper::CopyStyles(FWordApp, aFile, FWordDoc);
  });
}
