// The export of a branch of a project to a folder, without widgets: every
// document's stored file under a numbered name, folders with children as
// numbered sub-folders, and optionally an index document from the index
// exporter. The export frame (word/ui) validates its input and drives it;
// what the frame shows while it runs comes through OnShowProgress.
#pragma once

#include "QnExporterU.h"
#include "QnProjectTypesU.h"

#include <QString>

#include <functional>
#include <memory>

class IDocsDb;
class TQnDoc;

// The two project options of the export to a folder.
struct TExportToFolderOptions {
  static const QString TargetKey;    // "TfraExportToFolder.Target"
  static const QString GenIndexKey;  // "TfraExportToFolder.GenIndex"

  QString Target;
  bool GenIndex = true;

  // The stored values; GenIndex is true when the project has none.
  static TExportToFolderOptions Read(IDocsDb& aDb);
  // Both values in one transaction (or inside the caller's).
  void Save(IDocsDb& aDb) const;
};

// What checking a target folder found.
enum class TExportTargetCheck {
  Ok,
  InvalidPath,   // no usable path: "sInvalidFilePath" was shown
  CreateFailed,  // the folder could not be made: "sErrCreateFolder" was shown
  Refused,       // not empty, and the user did not confirm
};

class TExportToFolder {
public:
  // aIndexExporter: the index document's exporter; without one a new one
  // comes from NewIndexExporter() for each index.
  explicit TExportToFolder(std::unique_ptr<TQnExporter> aIndexExporter = nullptr);

  // Called with the path of the file being written, and with
  // "sGeneratingIdxFile" while the index is made.
  std::function<void(const QString& aText)> OnShowProgress;

  // The folder a target text names: trimmed, enclosing double quotes
  // removed, the path cleaned (no trailing '/').
  static QString TargetFolderFromText(const QString& aText);

  // The folder text must be a usable path; the folder is made with its
  // parents; a folder that holds anything needs the user's confirmation
  // ("sExp2NoneEmptyFolder", Yes/No). Every refusal shows its box.
  TExportTargetCheck CheckTarget(const QString& aTargetText);

  // Exports aOptions.Doc with its branch into aOptions.ExportTarget, then,
  // with aGenIndex and only when that succeeded, the index document.
  bool PerformExport(TQnExportOptions& aOptions, bool aGenIndex);

  // Writes aParentDoc's children (visible ones only when
  // aOptions.VisibleDocsOnly) into aFolder, made with its parents
  // ("sErrCreateFolder" when that fails). Numbers are padded to the digits
  // of the child count. With aExportSelf a normal document writes itself as
  // number 0. Each normal child and each child with children takes the next
  // number; a child with children becomes the sub-folder of its numbered
  // name. Stops at the first failure.
  bool ExportDocAndChildren(TQnDoc* aParentDoc, const QString& aFolder, bool aExportSelf,
                            TQnExportOptions& aOptions);

  // Writes a normal document's stored content into aFolder as its numbered
  // name plus its extension, and records the path in its LastExportedFile.
  // True without writing anything for any other node or a document without
  // stored content. The file is written beside its place and renamed over
  // it when complete (an old file stays whole on failure), readable by all
  // and executable by none. A failure shows why and answers false.
  bool ExportDocFile(TQnDoc* aDoc, qint32 aNumber, qint32 aWidth, const QString& aFolder,
                     TQnExportOptions& aOptions);

  // The index exporter's file moved to the target as "_Index" plus its
  // extension, replacing an older one ("sErrOverwriteIdxFile" when that
  // cannot be deleted). Raises when the move fails. True only when moved.
  bool GenerateIndexDocument(TQnExportOptions& aOptions);

  // aNumber padded with zeros to aWidth digits, " - " and the title, made a
  // valid file name (invalid characters become blanks) and trimmed.
  static QString MakeNumberedName(const TQnDoc* aDoc, qint32 aNumber, qint32 aWidth);
  // The file name of a document: the numbered name cut so that it and the
  // extension fit a file name's 255 bytes of UTF-8; the extension stays
  // whole.
  static QString MakeNumberedFileName(const TQnDoc* aDoc, qint32 aNumber, qint32 aWidth);

private:
  void ShowProgress(const QString& aText);
  bool WriteDocContent(IDocsDb& aDb, const TQnDoc* aDoc, const QString& aPath);

  std::unique_ptr<TQnExporter> FIndexExporter;
};
