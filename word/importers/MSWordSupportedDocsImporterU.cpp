/*
 * Imports a file through the host's Word in two passes: the first yields the document content, the
 * second its plain text. ImportDoc fills the node's properties, then runs ImportContent and, only
 * if that succeeded, ImportText; both take file names from one TScratch that lives on ImportDoc's
 * stack. A failed pass answers false, but the node keeps what was set before it, so false means
 * the node is incomplete.
 */
#include "MSWordSupportedDocsImporterU.h"

#include "HostAppInterfaceU.h"
#include "QnAppServicesU.h"
#include "QnDocU.h"
#include "TobrinUtils.h"
#include "WordHelperU.h"
#include "ZuLogger.h"
#include "ZuTextEncodingU.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace word;

namespace {

// The host's Word, or nil when there is no host or it has no Word.
ApplicationPtr HostWordApp() {
  if (!IsHostAppInstalled()) return nullptr;
  return HostApp()->GetWordApp();
}

void LogFailure(const QString& aWhat, const QString& aSrcFile, const QString& aReason) {
  if (auto log = TZuLogger::GlobalLogger())
    log->Log(QStringLiteral("Importing \"%1\": %2: %3").arg(aSrcFile, aWhat, aReason), TZuLogLevel::Debug);
}

}  // namespace

// The private folder of one import's intermediate files, made on first use
// and removed with everything in it when the import ends.
class TMSWordSupportedDocsImporter::TScratch {
public:
  // A new file name in the folder with the extension (dot included).
  QString NewFile(const QString& aExt) {
    // Made here and not in a constructor, so an import that fails before its first intermediate
    // file creates no folder.
    if (!FDir) {
      FDir = std::make_unique<QTemporaryDir>(QDir(TZuHelper::GetTempDir()).filePath(QStringLiteral("qn-import-XXXXXX")));
      // ImportDoc does not catch this exception, so a missing temporary folder reaches the caller
      // as an error and not as false.
      if (!FDir->isValid())
        throw EInOutError(QStringLiteral("Cannot make a temporary folder: %1").arg(FDir->errorString()));
    }
    return FDir->filePath(TZuHelper::GenGUID() + aExt);
  }

private:
  std::unique_ptr<QTemporaryDir> FDir;
};

bool TMSWordSupportedDocsImporter::Supports(const QString& aFileName) {
  try {
    const ApplicationPtr app = HostWordApp();
    // A null app skips the query. The extension is lowered first, so "Report.DOCX" is asked about
    // as ".docx".
    return app && TMSWordHelper::CanWordOpenFileType(app, ExtractFileExt(aFileName).toLower());
  } catch (const std::exception&) {
    return false;
  }
}

bool TMSWordSupportedDocsImporter::ImportDoc(TQnProject* aPrj, TQnDoc* aTargetDoc, QBuffer* aDocContent,
                                             const QString& aSrcFile, const TQnImportOptions& aOptions) {
  // The node's properties only: the content is Word's, not the file's.
  TQnDocImporter::ImportDoc(aPrj, aTargetDoc, nullptr, aSrcFile, aOptions);
  // Supports also answers false when there is no Word, so the code below uses app without a null
  // test of its own.
  if (!Supports(aSrcFile)) return false;
  const ApplicationPtr app = HostWordApp();
  const std::shared_ptr<IQnAppServices> services = QnAppServices();
  // Replaces the source extension that the base has just set, because the stored content is in
  // Word's main format; the title made from the source name stays.
  aTargetDoc->SetExt(services->GetMainDocExt(true));
  aTargetDoc->SetInternalDocVer(TMSWordHelper::GetWordVerNumber(app));

  TScratch scratch;
  bool ok = ImportContent(app, aTargetDoc, aDocContent, aSrcFile, scratch);
  if (ok) ok = ImportText(app, aTargetDoc, aSrcFile, scratch);
  // Runs after a failed pass too, on whatever text the node has by then; the result in ok is not
  // affected.
  aTargetDoc->ExtractSynopsisFromText();
  return ok;
}

bool TMSWordSupportedDocsImporter::ImportContent(const ApplicationPtr& aWordApp, TQnDoc* aTargetDoc,
                                                 QBuffer* aDocContent, const QString& aSrcFile, TScratch& aScratch) {
  QByteArray bytes;
  if (QnAppServices()->IsNativeExt(ExtractFileExt(aSrcFile))) {
    if (!ReadFileBytes(aSrcFile, bytes)) {
      LogFailure(QStringLiteral("reading the file"), aSrcFile, QStringLiteral("it cannot be read"));
      return false;
    }
    // A file Word cannot open (a damaged package) is no Word document.
    try {
      DocumentPtr opened;
      // The section layout comes from the document Word already has open, if there is one, and
      // otherwise from the file's path.
      if (TMSWordHelper::IsDocumentOpened(aWordApp, aSrcFile, opened))
        TMSWordHelper::SaveWordDocSectionsInfoToQnDoc(aTargetDoc, aWordApp, opened);
      else
        TMSWordHelper::SaveWordDocSectionsInfoToQnDoc(aTargetDoc, aWordApp, aSrcFile);
    } catch (const std::exception& e) {
      LogFailure(QStringLiteral("reading its sections"), aSrcFile, ExceptionMessage(e));
      return false;
    }
  } else {
    const QString converted = aScratch.NewFile(QnAppServices()->GetMainDocExt(true));
    if (!TMSWordHelper::ConvertFile(aSrcFile, converted, TMSWordHelper::GetWordAPISaveAsFormat_ByCurrWordVer(aWordApp),
                                    aWordApp, false, false, nullptr))
      return false;
    if (!ReadFileBytes(converted, bytes)) {
      LogFailure(QStringLiteral("reading the converted file"), aSrcFile, converted);
      return false;
    }
  }
  // The caller's buffer is filled only here, after the steps that can answer false, so a failed
  // import leaves it as it came.
  if (aDocContent) LoadBuffer(*aDocContent, bytes);
  return true;
}

bool TMSWordSupportedDocsImporter::ImportText(const ApplicationPtr& aWordApp, TQnDoc* aTargetDoc,
                                              const QString& aSrcFile, TScratch& aScratch) {
  QString textFile = aSrcFile;
  // A .txt source is read directly. For any other file Word first writes a Unicode text copy into
  // the scratch folder, and the source itself stays unchanged.
  if (ExtractFileExt(aSrcFile).toLower() != QLatin1String(".txt")) {
    textFile = aScratch.NewFile(QStringLiteral(".txt"));
    // ConvertFile answers Word's failures with False (and logs them).
    if (!TMSWordHelper::ConvertFile(aSrcFile, textFile, wd::wdFormatUnicodeText, aWordApp, false, false, aTargetDoc))
      return false;
  }
  QByteArray bytes;
  // Even after a conversion that reported success the text file has to exist on disk.
  if (!QFileInfo(textFile).isFile() || !ReadFileBytes(textFile, bytes)) {
    LogFailure(QStringLiteral("reading its text"), aSrcFile, textFile);
    return false;
  }
  // Word's Unicode text is UTF-16 while a .txt source may use another encoding, so both go through
  // the same decoder.
  aTargetDoc->SetText(DecodeTextBytes(bytes).Text);
  return true;
}
