/*
 * Joins many stored documents into one Word document by always appending at its end. BeginCompile
 * has to run first, because it fetches and empties the working document. Each CompileDoc call then
 * adds a break, a title and a text, and EndCompile finishes the document and lets go of it. The
 * calls share FWordDoc, which CompileDoc checks before it writes. Stored content reaches Word
 * through short-lived files made by WithDocContentFile, which serves both the texts and the
 * copying of styles.
 */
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
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <exception>

using namespace word;

namespace {

// Reads the report of the latest insertion, so it has to be called straight after the InsertFile
// it is about. Without notes or without a global logger nothing is written.
void LogLeftOut(const DocumentPtr& aWordDoc, const TQnDoc& aDoc) {
  const QStringList notes = aWordDoc->LastInsertReport().notes;
  if (notes.isEmpty()) return;
  if (auto log = TZuLogger::GlobalLogger())
    log->Log(QStringLiteral("Compiling \"%1\": %2").arg(aDoc.TitleAndExt(), notes.join(QStringLiteral("; "))),
             TZuLogLevel::Debug);
}

// Turns the project's break type into Word's constant. There is no default case, so a value
// outside the enum also ends at -1.
int BreakTypeOf(TQnBreakType aBreak) {
  switch (aBreak) {
    case TQnBreakType::btSectionBreakNextPage: return wd::wdSectionBreakNextPage;
    case TQnBreakType::btSectioinBreakContinuous: return wd::wdSectionBreakContinuous;
    case TQnBreakType::btPageBreak: return wd::wdPageBreak;
    case TQnBreakType::btNoBreak: break;
  }
  // Word's break constants are not negative, so -1 cannot clash with one; CompileDoc inserts a
  // break only for 0 and above.
  return -1;
}

}  // namespace

TNativeDocCompilerMSWord::TNativeDocCompilerMSWord(IWorkingWordDocLookupPtr aLookup) : FLookup(std::move(aLookup)) {}

// Defined here rather than in the header, because the unique_ptr needs the complete QTemporaryDir
// type to delete it.
TNativeDocCompilerMSWord::~TNativeDocCompilerMSWord() = default;

bool TNativeDocCompilerMSWord::IsCompilableExt(const QString& aExt) {
  // The dot is part of the comparison: ".DOCX" matches, "docx" without a dot does not.
  for (const char* ext : {".docx", ".doc", ".rtf"})
    if (aExt.compare(QLatin1String(ext), Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool TNativeDocCompilerMSWord::ShouldIncludeDoc(TQnDoc* aDoc) { return aDoc && IsCompilableExt(aDoc->Ext()); }

void TNativeDocCompilerMSWord::BeginCompile() {
  const QString prjFile = Project() ? Project()->FileName() : QString();
  // A missing lookup is treated like a document that was not found and ends in the exception
  // below.
  FWordDoc = FLookup ? FLookup->GetWorkingWordDocumentByProjectFileName(prjFile) : nullptr;
  if (!FWordDoc) throw Exception(QStringLiteral("Failed retrieving working Word document for project: ") + prjFile);
  FWordApp = FLookup->GetWordApp();
  // EndCompile needs the application for the version check and the styles, so the document's own
  // one stands in when the lookup has none.
  if (!FWordApp) FWordApp = FWordDoc->Application();
  // Switched off only after the document was found, so the exception above leaves the screen as it
  // was.
  HostApp()->SetScreenUpdating(false);
  TMSWordHelper::EmptyDoc(FWordDoc);
}

// One range moves down the document: each insertion widens it over the new content, and the
// Collapse after it puts it behind that content again.
bool TNativeDocCompilerMSWord::CompileDoc(TQnDoc* aDoc, TQnDoc* aPrevDoc) {
  TNativeDocCompilerBase::CompileDoc(aDoc, aPrevDoc);
  if (!FWordDoc) throw Exception(QStringLiteral("FWordDoc should not be nil when merging a document!"));
  const RangePtr range = FWordDoc->Range();
  // Without this the range would still span the whole document, and InsertBreak or InsertFile
  // would replace what earlier calls added.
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
    // InsertAfter widens the empty range to cover just the title, so the heading style below does
    // not reach the text before it. Its level is the document's depth under SourceParent().
    range->InsertAfter(aDoc->Title());
    if (options.ApplyHeadingStyles)
      range->SetStyle(TMSWordHelper::GetHeadingStyleByLevel(aDoc->GetLevelFromParent(SourceParent())));
    range->Collapse(wd::wdCollapseEnd);
  }
  // Ends the title's paragraph, so that the text starts in one of its own. It is added without
  // titles too.
  range->InsertParagraphAfter();
  range->Collapse(wd::wdCollapseEnd);
  if (options.IncludeTexts) {
    // The result is not needed: a document without stored content simply adds its break and title.
    WithDocContentFile(*aDoc, [&](const QString& aFile) {
      InsertFileArgs args;
      args.FileName = aFile;
      args.ConfirmConversions = false;
      // The text is copied in, not linked, because the file is deleted as soon as this callback
      // returns.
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

// Holds back an exception from the finishing steps until the cleanup is done. A failing step skips
// the ones after it, Save included.
void TNativeDocCompilerMSWord::EndCompile() {
  std::exception_ptr failure;
  if (FWordDoc) {
    try {
      if (Options().GenerateTOC) InsertTableOfContents();
      if (TMSWordHelper::IsWord2003OrAbove(FWordApp)) CopyStylesOfFirstDoc();
      // Taken after the contents table and the styles are in, so the statistics describe the
      // finished document.
      if (TargetDoc()) TMSWordHelper::GetWordDocStats(TargetDoc(), FWordApp, FWordDoc);
      FWordDoc->Save();
    } catch (...) {
      failure = std::current_exception();
    }
    // From here a stray CompileDoc raises instead of writing into a document that is already
    // finished.
    FWordDoc.reset();
  }
  // Comes after CopyStylesOfFirstDoc, which still needs the folder. Resetting the pointer deletes
  // it from disk.
  FRunFolder.reset();
  // On again whatever it was before the run.
  HostApp()->SetScreenUpdating(true);
  if (failure) std::rethrow_exception(failure);
}

void TNativeDocCompilerMSWord::InsertTableOfContents() {
  // The working document's own selection: Word's global one belongs to
  // whichever document happens to be active.
  const SelectionPtr sel = FWordDoc->ActiveWindow()->Selection();
  // wdMove collapses the selection at the end of the document; it does not extend it over the
  // text.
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
    // Puts the table in front of the compiled text.
    sel->GoTo(wd::wdGoToSection, wd::wdGoToFirst);
  }
  TocAddArgs args;
  args.Range = sel->Range();
  // The entries come from heading styles, so the titles appear in the table when CompileDoc gave
  // them such a style.
  args.UseHeadingStyles = true;
  args.UseHyperlinks = true;
  const TablesOfContentsPtr tocs = FWordDoc->TablesOfContents();
  tocs->Add(args);
  tocs->SetFormat(wd::wdTOCTemplate);
}

bool TNativeDocCompilerMSWord::WithDocContentFile(const TQnDoc& aDoc,
                                                  const std::function<void(const QString&)>& aWork) {
  if (!Project() || !Project()->Db()) return false;
  // Made at first use and then shared by the later calls of the run.
  if (!FRunFolder) {
    FRunFolder = std::make_unique<QTemporaryDir>(QDir(TZuHelper::GetTempDir()).filePath(QStringLiteral("qn-compile-XXXXXX")));
    if (!FRunFolder->isValid()) {
      // The reason is read before the reset destroys the object. The reset lets a later call try
      // again instead of meeting an invalid folder.
      const QString why = FRunFolder->errorString();
      FRunFolder.reset();
      throw EInOutError(QStringLiteral("Cannot make a temporary folder: %1").arg(why));
    }
  }
  const QString name =
      qn::model::UniqueFileInFolder(FRunFolder->path(), qn::model::SafeDocFileName(aDoc.Title(), aDoc.Ext()));
  // Word reads the file at once and it goes right after: a plain write, not
  // the synced one the project's own copies get.
  QFile file(name);
  // NewOnly makes the open fail when the name is already taken, so no existing file is
  // overwritten.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    throw EFCreateError(QStringLiteral("Cannot create %1: %2").arg(name, file.errorString()));
  // Set up only after the open succeeded, so it removes nothing but a file made here. It closes
  // first, because Windows does not delete an open file.
  const auto removeFile = qScopeGuard([&] {
    file.close();
    QFile::remove(name);
  });
  const bool hasContent = Project()->Db()->ReadDocContentToStream(aDoc.DocId(), file);
  // Brings a write error such as a full disk to light before Word reads a cut-off file.
  if (!file.flush())
    throw EInOutError(QStringLiteral("Cannot write %1: %2").arg(name, file.errorString()));
  // Closed before aWork, so that Word can open the file by its name.
  file.close();
  if (!hasContent) return false;
  aWork(name);
  return true;
}

void TNativeDocCompilerMSWord::CopyStylesOfFirstDoc() {
  if (SourceList().IsEmpty() || !TargetDoc() || !FWordApp || !FWordDoc) return;
  if (!TMSWordHelper::IsWord2003OrAbove(FWordApp)) return;
  // Writes the first document out a second time, because the file CompileDoc used is already gone.
  WithDocContentFile(*SourceList().First(), [&](const QString& aFile) {
    TMSWordHelper::CopyStyles(FWordApp, aFile, FWordDoc);
  });
}
