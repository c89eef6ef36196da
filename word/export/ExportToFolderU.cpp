/*
 * Walks a branch of the project tree and writes each stored document to disk, numbering siblings
 * so that sorted names keep the order of the tree. PerformExport first runs ExportDocAndChildren,
 * which calls itself for every sub-folder, and then GenerateIndexDocument. The two are linked by
 * each document's LastExportedFile: ExportDocFile sets it and an index exporter can turn it into a
 * link, so the files must be written first. A false result travels up and ends the export, while
 * files already written stay where they are.
 */
#include "ExportToFolderU.h"

#include "LocalizedConstU.h"
#include "QnDocU.h"
#include "QnDocsDbIntfU.h"
#include "QnProjectU.h"
#include "TobrinUtils.h"
#include "ZuFileUtils.h"
#include "ZuMsgBoxU.h"

#include <QDir>
#include <QFile>

// Projects store their values under these two keys, so changing a key would hide what was saved
// under the old one.
const QString TExportToFolderOptions::TargetKey = QStringLiteral("TfraExportToFolder.Target");
const QString TExportToFolderOptions::GenIndexKey = QStringLiteral("TfraExportToFolder.GenIndex");

TExportToFolderOptions TExportToFolderOptions::Read(IDocsDb& aDb) {
  TExportToFolderOptions o;
  o.Target = aDb.ReadProjectStrOption(TargetKey);
  o.GenIndex = aDb.ReadProjectBoolOption(GenIndexKey, true);
  return o;
}

void TExportToFolderOptions::Save(IDocsDb& aDb) const {
  aDb.WrapWithTransaction([&] {
    aDb.SaveProjectStrOption(TargetKey, Target);
    aDb.SaveProjectBoolOption(GenIndexKey, GenIndex);
  });
}

namespace {

// Exported files are documents: readable by everyone, never executable, so
// opening one cannot start it as a program.
constexpr QFileDevice::Permissions cExportedFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// The characters the invalid-path message lists.
const QString cInvalidPathChars = QStringLiteral("/*?<>|\"");

QString Text(const char* aName) { return GetLocalizedConst(QString::fromLatin1(aName)); }

QString TextFmt(const char* aName, TVarRecs aArgs) { return GetLocalizedConstFmt(QString::fromLatin1(aName), aArgs); }

// The folder with its missing parents; true when it exists afterwards.
bool ForceFolder(const QString& aFolder) {
  // An empty path names no folder. TargetFolderFromText gives one for a text of blanks or of two
  // quotes with nothing between them.
  if (aFolder.isEmpty()) return false;
  // The result of mkpath is not used; whether the folder is there afterwards decides.
  QDir().mkpath(aFolder);
  return IsExistingFolder(aFolder);
}

}  // namespace

TExportToFolder::TExportToFolder(std::unique_ptr<TQnExporter> aIndexExporter)
    : FIndexExporter(std::move(aIndexExporter)) {}

void TExportToFolder::ShowProgress(const QString& aText) {
  if (OnShowProgress) OnShowProgress(aText);
}

QString TExportToFolder::TargetFolderFromText(const QString& aText) {
  QString path = TrimBlanksAndControls(aText);
  // The length check keeps a single quote from counting as both the opening and the closing one.
  // For example, "/data/out/" in quotes loses them here and becomes /data/out below.
  if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
    path = TrimBlanksAndControls(path.mid(1, path.size() - 2));
  return path.isEmpty() ? path : QDir::cleanPath(path);
}

// Checks in a fixed order: the text as typed, then the folder, then its contents. Only the verdict
// is returned, so the caller has to get the cleaned folder from TargetFolderFromText.
TExportTargetCheck TExportToFolder::CheckTarget(const QString& aTargetText) {
  if (!TZuHelper::IsValidFilePath(aTargetText)) {
    TZuHelper::MsgBoxErr(TextFmt("sInvalidFilePath", {cInvalidPathChars}));
    return TExportTargetCheck::InvalidPath;
  }
  const QString folder = TargetFolderFromText(aTargetText);
  if (!ForceFolder(folder)) {
    TZuHelper::MsgBoxErr(TextFmt("sErrCreateFolder", {folder}));
    return TExportTargetCheck::CreateFailed;
  }
  // A folder that was just made is empty and brings no question. Any answer but Yes, closing the
  // box included, counts as a refusal.
  if (!TZuHelper::IsFolderEmpty(folder) &&
      ShowMsgBox(TextFmt("sExp2NoneEmptyFolder", {folder}), QString(), MB_YESNO | MB_ICONWARNING) != IDYES)
    return TExportTargetCheck::Refused;
  return TExportTargetCheck::Ok;
}

bool TExportToFolder::PerformExport(TQnExportOptions& aOptions, bool aGenIndex) {
  // Only the top document is asked to write itself; for deeper levels the parent's loop has
  // already written the file. aOptions.Doc must not be null, as it is used without a check.
  bool ok = ExportDocAndChildren(aOptions.Doc, aOptions.ExportTarget, true, aOptions);
  // An index of an export that stopped half-way would list files that are
  // not there.
  if (aGenIndex) ok = ok && GenerateIndexDocument(aOptions);
  return ok;
}

bool TExportToFolder::ExportDocAndChildren(TQnDoc* aParentDoc, const QString& aFolder, bool aExportSelf,
                                           TQnExportOptions& aOptions) {
  if (!ForceFolder(aFolder)) {
    TZuHelper::MsgBoxErr(TextFmt("sErrCreateFolder", {aFolder}));
    return false;
  }
  const bool visibleOnly = aOptions.VisibleDocsOnly;
  // The number of digits in the child count: 9 children give width 1, 12 give width 2, so the
  // third is "03". Since n grows by at most one per child, no number needs more digits than this.
  const qint32 width = qint32(QString::number(aParentDoc->GetChildCount(visibleOnly)).size());
  if (aExportSelf && aParentDoc->IsNormalDoc() && !ExportDocFile(aParentDoc, 0, width, aFolder, aOptions))
    return false;
  qint32 n = 1;
  for (TQnDoc* child = aParentDoc->GetFirstChild(visibleOnly); child; child = child->GetNextSibling(visibleOnly)) {
    // A child that is neither a normal document nor a parent takes no number. With document A, an
    // empty folder and a folder B that has children, A gets 1 and B gets 2.
    bool counted = false;
    if (child->IsNormalDoc()) {
      if (!ExportDocFile(child, n, width, aFolder, aOptions)) return false;
      counted = true;
    }
    if (child->HasChildren(visibleOnly)) {
      // Uses the same n as the child's own file, so a document with children gives "1 - A.docx"
      // and, beside it, the folder "1 - A".
      const QString subFolder = IncludeTrailingPathDelimiter(aFolder) + MakeNumberedName(child, n, width);
      // Passes false for aExportSelf, because the child's file was written above, next to the
      // sub-folder and not inside it.
      if (!ExportDocAndChildren(child, subFolder, false, aOptions)) return false;
      counted = true;
    }
    if (counted) ++n;
  }
  return true;
}

bool TExportToFolder::ExportDocFile(TQnDoc* aDoc, qint32 aNumber, qint32 aWidth, const QString& aFolder,
                                    TQnExportOptions& aOptions) {
  // A path from an earlier export must not reach this export's index.
  aDoc->SetLastExportedFile(QString());
  if (!aDoc->IsNormalDoc()) return true;
  IDocsDb& db = *aOptions.Project->Db();
  // Still a success: LastExportedFile stays empty, so the outline report shows the title without a
  // link.
  if (!db.DocHasContentInDb(aDoc->DocId())) return true;
  const QString path = IncludeTrailingPathDelimiter(aFolder) + MakeNumberedFileName(aDoc, aNumber, aWidth);
  ShowProgress(path);
  if (!WriteDocContent(db, aDoc, path)) return false;
  // Recorded only after the write succeeded, so the index does not link to a file that failed.
  aDoc->SetLastExportedFile(path);
  return true;
}

// Turns an Exception raised while writing into a message box and a false result, which stops the
// export.
bool TExportToFolder::WriteDocContent(IDocsDb& aDb, const TQnDoc* aDoc, const QString& aPath) {
  try {
    ReplaceFileAtomic(
        aPath,
        [&](const QString& aTemp) {
          QFile file(aTemp);
          if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw EFCreateError(Format(QStringLiteral("Cannot write %s: %s"), {aPath, file.errorString()}));
          // An empty stored content is written as an empty file.
          aDb.ReadDocContentToStream(aDoc->DocId(), file);
          // Checked before the temporary file takes the place of the old one, so a full disk does
          // not replace a good file with a cut-off one. The messages name aPath, the file the user
          // knows, not the temporary one.
          if (!file.flush() || file.error() != QFileDevice::NoError)
            throw EInOutError(Format(QStringLiteral("Cannot write %s: %s"), {aPath, file.errorString()}));
          file.close();
          // Set while the file still has its temporary name, so it appears under its final name
          // with the right permissions.
          if (!QFile::setPermissions(aTemp, cExportedFilePermissions))
            throw EInOutError(Format(QStringLiteral("Cannot set the permissions of %s"), {aPath}));
        },
        false);
    return true;
  } catch (const Exception& e) {
    TZuHelper::MsgBoxErr(TextFmt("sErrWritingExportFile", {aPath, e.Message()}));
    return false;
  }
}

bool TExportToFolder::GenerateIndexDocument(TQnExportOptions& aOptions) {
  ShowProgress(Text("sGeneratingIdxFile"));
  // The exporter puts its result into ReturnStr of this copy, so the caller's options stay
  // unchanged.
  TQnExportOptions copy = aOptions;
  // Has to live until the file is moved: the outline report's destructor deletes the folder that
  // holds the produced file.
  std::unique_ptr<TQnExporter> fresh = FIndexExporter ? nullptr : NewIndexExporter();
  TQnExporter& exporter = FIndexExporter ? *FIndexExporter : *fresh;
  if (!exporter.DoExport(copy)) return false;
  const QString produced = copy.ReturnStr;
  if (produced.isEmpty() || !IsExistingFile(produced)) return false;
  // With the target /data/out and a produced .docx file this gives /data/out/_Index.docx.
  const QString target =
      IncludeTrailingPathDelimiter(aOptions.ExportTarget) + QStringLiteral("_Index") + ExtractFileExt(produced);
  if (PathExists(target) && !TryDeleteFile(target)) {
    TZuHelper::MsgBoxErr(Text("sErrOverwriteIdxFile"));
    return false;
  }
  if (!TZuHelper::MoveFile(produced, target))
    throw Exception(Format(QStringLiteral("Error moving to \"%s\" from temporary file \"%s\""), {target, produced}));
  // The outline report is handed over readable by its owner only; in the target it gets the same
  // permissions as the exported documents.
  QFile::setPermissions(target, cExportedFilePermissions);
  return true;
}

QString TExportToFolder::MakeNumberedName(const TQnDoc* aDoc, qint32 aNumber, qint32 aWidth) {
  // Number 3 with width 2 and the title Plan gives "03 - Plan". A number longer than the width is
  // kept whole.
  const QString number = QString::number(aNumber).rightJustified(aWidth, QLatin1Char('0'));
  return TZuHelper::GetValidFileName(number + QStringLiteral(" - ") + aDoc->Title(), QStringLiteral(" "));
}

QString TExportToFolder::MakeNumberedFileName(const TQnDoc* aDoc, qint32 aNumber, qint32 aWidth) {
  const QString ext = TZuHelper::GetValidFileName(aDoc->Ext(), QStringLiteral(" "));
  // Cleaned once more, because joining and cutting come after the two parts were cleaned.
  return TZuHelper::GetValidFileName(LimitFileNameBytes(MakeNumberedName(aDoc, aNumber, aWidth) + ext),
                                     QStringLiteral(" "));
}
