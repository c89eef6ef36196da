/*
 * Fills a copy of a Word template with a project's data and leaves the finished file for the
 * caller to collect. DoExport makes the copy, opens it in the host's Word, has the two tables
 * filled in order and returns the path in ReturnStr. The file stays in a private folder that the
 * exporter deletes when it is destroyed, so it must be moved away before that. Title links depend
 * on the LastExportedFile left by an earlier folder export, and filling a row uses that value up.
 */
#include "PrjOutlineRptExporterMSWordU.h"

#include "DateTimeFormatU.h"
#include "HostAppInterfaceU.h"
#include "LocalizedConstU.h"
#include "OutlineReportTemplateU.h"
#include "QnDocListU.h"
#include "QnDocU.h"
#include "QnDocsDbIntfU.h"
#include "QnProjectU.h"
#include "SysUtilsU.h"
#include "TobrinUtils.h"
#include "WordApi.h"
#include "WordConst.h"
#include "ZuFileUtils.h"
#include "ZuShellUtilsU.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Word keeps red in the lowest byte of a colour value, so 255 is pure red.
constexpr int cRed = 255;
constexpr int cBlack = 0;

// The outline table's columns.
enum TOutlineColumn {
  // Starts at 1 because Word counts cells from 1. The order has to match the template's second
  // table, which needs 15 columns; a value put in the middle shifts all those after it.
  ocTitle = 1, ocStatus, ocLabel, ocTags, ocSynopsis, ocNotes, ocWords, ocTargetWords, ocChars,
  ocTargetChars, ocCompile, ocBreak, ocCreated, ocModified, ocId
};

// A cell's range without its end-of-cell mark: what a text or a link
// replaces.
word::RangePtr CellText(const word::DocumentPtr& aDoc, const word::TablePtr& aTable, int aRow, int aColumn) {
  const word::RangePtr cell = aTable->Cell(aRow, aColumn)->Range();
  // The mark takes up one position: a cell from 40 to 46 gives 40 to 45, and an empty one from 40
  // to 41 gives the empty range at 40.
  return aDoc->Range(cell->Start(), cell->End() - 1);
}

void SetCell(const word::DocumentPtr& aDoc, const word::TablePtr& aTable, int aRow, int aColumn,
             const QString& aText) {
  CellText(aDoc, aTable, aRow, aColumn)->SetText(aText);
}

// A count in red while it is below its target, else in black.
void SetCount(const word::DocumentPtr& aDoc, const word::TablePtr& aTable, int aRow, int aColumn, qint32 aCount,
              qint32 aTarget) {
  const word::RangePtr r = CellText(aDoc, aTable, aRow, aColumn);
  r->SetText(QString::number(aCount));
  // 450 of 500 is red, 500 of 500 is black, and a target of 0 gives black for any count from 0 up.
  // Black is set explicitly because a row added by Word takes on the formatting of the row before
  // it, which may be red.
  r->Font()->SetColor(aCount < aTarget ? cRed : cBlack);
}

}  // namespace

TPrjOutlineRptExporterMSWord::TPrjOutlineRptExporterMSWord(TTemplateLookup aTemplateLookup)
    : FTemplateLookup(std::move(aTemplateLookup)) {}

TPrjOutlineRptExporterMSWord::~TPrjOutlineRptExporterMSWord() {
  for (const QString& folder : FPrivateFolders) QDir(folder).removeRecursively();
}

void TPrjOutlineRptExporterMSWord::InstallAsIndexExporter(TTemplateLookup aTemplateLookup) {
  // The factory outlives this call, so it holds its own copy of the lookup and passes it to each
  // exporter it makes.
  SetIndexExporterFactory(
      [aTemplateLookup] { return std::make_unique<TPrjOutlineRptExporterMSWord>(aTemplateLookup); });
}

QString TPrjOutlineRptExporterMSWord::TemplateFileName() const {
  if (FTemplateLookup) return FTemplateLookup();
  return word::GetPrjOutlineRptTemplateFileName(
      QDir(GetCommonAppDataFolder()).filePath(QStringLiteral("Quillnest")), HostApp()->GetWordApp());
}

// Until the report is complete, the local folder object owns the copy and deletes it on any
// exception. Only at the end does the folder pass to FPrivateFolders.
bool TPrjOutlineRptExporterMSWord::DoExport(TQnExportOptions& aOptions) {
  const QString templateFile = TemplateFileName();
  // The copy lives in a folder only its owner can enter: it holds the
  // project's notes and synopses until it is moved to the target.
  QTemporaryDir folder(IncludeTrailingPathDelimiter(TZuHelper::GetTempDir()) + QStringLiteral("qn-report-XXXXXX"));
  // Keeps the template's extension, which GenerateIndexDocument later uses for the index file. A
  // folder that could not be made leaves the path empty and leads to the exception below.
  const QString copy = folder.isValid()
                           ? QDir(folder.path()).filePath(TZuHelper::GenGUID() + ExtractFileExt(templateFile))
                           : QString();
  if (copy.isEmpty() || !TZuHelper::CopyFile(templateFile, copy, false))
    throw Exception(GetLocalizedConstFmt(QStringLiteral("sErrCopyingFile"), {templateFile, copy}));
  // Gives the owner write permission whatever the template's own permissions are, because Word has
  // to save into this copy.
  QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

  word::OpenArgs open;
  open.FileName = copy;
  // With this and the settings below, Word asks nothing about conversion, shows no window and does
  // not list the temporary file among the recent ones.
  open.ConfirmConversions = false;
  open.AddToRecentFiles = false;
  open.Visible = false;
  word::DocumentPtr doc = HostApp()->GetWordApp()->Documents()->Open(open);
  try {
    FillProjectInfoTable(doc, aOptions);
    FillOutlineTable(doc, aOptions);
  } catch (...) {
    // Closed before the exception moves on, because an open file could keep the folder from being
    // deleted. Saving avoids a question about unsaved changes.
    doc->Close(word::wd::wdSaveChanges);
    throw;  // the folder and the copy go with it
  }
  doc->Close(word::wd::wdSaveChanges);
  // From here the folder outlives this call, and the destructor of the exporter takes over its
  // removal.
  folder.setAutoRemove(false);
  FPrivateFolders << folder.path();
  aOptions.ReturnStr = copy;
  return true;
}

void TPrjOutlineRptExporterMSWord::FillProjectInfoTable(const word::DocumentPtr& aDoc,
                                                        const TQnExportOptions& aOptions) {
  const word::TablesPtr tables = aDoc->Tables();
  // Checked before anything is written. FillOutlineTable runs afterwards and relies on this check
  // when it takes table 2.
  if (tables->Count() < 2 || tables->Item(1)->Rows()->Count() < 3)
    throw Exception(GetLocalizedConst(QStringLiteral("sInvalidPrjOutlineRptTemplate")));
  const word::TablePtr info = tables->Item(1);
  // The values go into column 2; column 1 stays as the template has it.
  SetCell(aDoc, info, 1, 2, aOptions.Project->FileName());
  SetCell(aDoc, info, 2, 2, aOptions.Project->Notes());
  SetCell(aDoc, info, 3, 2, DateTimeToStr(Now()));
}

void TPrjOutlineRptExporterMSWord::FillOutlineTable(const word::DocumentPtr& aDoc, TQnExportOptions& aOptions) {
  TQnDocList docs;
  // The top of the branch gets a row only when it is a normal document. The documents below it
  // follow, each parent before its children.
  if (aOptions.Doc->IsNormalDoc()) docs.Add(aOptions.Doc);
  if (aOptions.VisibleDocsOnly)
    aOptions.Doc->GetVisibleChildList_ParentFirst(docs, true, TQnDoc::GetExportableDocTypes());
  else
    aOptions.Doc->GetChildList_ParentFirst(docs, true, TQnDoc::GetExportableDocTypes());
  const word::TablePtr outline = aDoc->Tables()->Item(2);
  for (qint32 i = 0; i < docs.Count(); ++i) {
    // The first document uses row 2, which the template has to provide below its heading row; each
    // later one gets a new last row. With a two-row table, three documents land in rows 2, 3 and
    // 4.
    if (i > 0) outline->Rows()->Add();
    FillOutlineRow(aDoc, outline, i == 0 ? 2 : outline->Rows()->Count(), docs[i], aOptions);
  }
}

void TPrjOutlineRptExporterMSWord::FillOutlineRow(const word::DocumentPtr& aDoc, const word::TablePtr& aTable,
                                                  int aRow, TQnDoc* aQnDoc, TQnExportOptions& aOptions) {
  TQnProject& prj = *aOptions.Project;
  // The numbering 1.2, the title Plan and the extension .docx give "1.2 Plan.docx"; a folder is
  // shown without an extension.
  QString title = aQnDoc->GetNumberingStr(true, aOptions.VisibleDocsOnly, QStringLiteral(".")) +
                  QStringLiteral(" ") + aQnDoc->Title();
  if (!aQnDoc->IsFolder()) title += aQnDoc->Ext();
  const QString exported = aQnDoc->LastExportedFile();
  // A file that has been removed since the export gets a plain title instead of a dead link.
  if (!exported.isEmpty() && IsExistingFile(exported)) {
    // Relative to the folder the index goes to, so the links survive
    // moving the whole folder.
    const QString address = QDir(aOptions.ExportTarget).relativeFilePath(exported);
    aDoc->Hyperlinks()->Add(CellText(aDoc, aTable, aRow, ocTitle), address, std::nullopt, std::nullopt, title);
    // Cleared once used, so that a later report made without a new export does not link to this
    // file.
    aQnDoc->SetLastExportedFile(QString());
  } else {
    SetCell(aDoc, aTable, aRow, ocTitle, title);
  }
  SetCell(aDoc, aTable, aRow, ocStatus, prj.StatusList().GetNameById(aQnDoc->StatusId()));
  SetCell(aDoc, aTable, aRow, ocLabel, prj.LabelList().GetNameById(aQnDoc->LabelId()));
  // The tags are read from the database for each row and joined with commas, unlike the values
  // taken from the document object.
  SetCell(aDoc, aTable, aRow, ocTags, prj.Db()->ReadDocTagNames(aQnDoc->DocId(), QStringLiteral(",")));
  SetCell(aDoc, aTable, aRow, ocSynopsis, aQnDoc->Synopsis());
  SetCell(aDoc, aTable, aRow, ocNotes, aQnDoc->Notes());
  // The count is coloured by its target, while the target itself goes into the next column as
  // plain text. The characters below work the same way.
  SetCount(aDoc, aTable, aRow, ocWords, aQnDoc->WordCount(), aQnDoc->TargetWordCount());
  SetCell(aDoc, aTable, aRow, ocTargetWords, QString::number(aQnDoc->TargetWordCount()));
  SetCount(aDoc, aTable, aRow, ocChars, aQnDoc->CharCount(), aQnDoc->TargetCharCount());
  SetCell(aDoc, aTable, aRow, ocTargetChars, QString::number(aQnDoc->TargetCharCount()));
  SetCell(aDoc, aTable, aRow, ocCompile,
          GetLocalizedConst(aQnDoc->IncludedInOutput() ? QStringLiteral("Yes") : QStringLiteral("No")));
  SetCell(aDoc, aTable, aRow, ocBreak, aQnDoc->GetBreakTypeName());
  SetCell(aDoc, aTable, aRow, ocCreated, aQnDoc->CreatedTimeAsString());
  SetCell(aDoc, aTable, aRow, ocModified, aQnDoc->ModifiedTimeTimeAsString());
  SetCell(aDoc, aTable, aRow, ocId, QString::number(aQnDoc->DocId()));
}
