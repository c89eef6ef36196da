// TZuMsWordUtils on files: Word's owner (lock) files, converting and
// reading a file through Word, creating an empty document file.
#include "ZuMsWordUtils.h"

#include "SysUtilsU.h"
#include "WordApi.h"
#include "WordHelperU.h"
#include "WordSessionU.h"
#include "ZuFileUtils.h"
#include "ZuShellUtilsU.h"
#include "ZuUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

using namespace word;

namespace {

// ------------------------------------------------------------ hidden files

std::mutex gHiddenLock;
TZuMsWordUtils::THiddenFilePredicate gHidden;

// This platform's convention: a name starting with a dot.
bool DotFileIsHidden(const QString& aPath) { return QFileInfo(aPath).fileName().startsWith(QLatin1Char('.')); }

bool IsHiddenFile(const QString& aPath) {
  TZuMsWordUtils::THiddenFilePredicate hidden;
  {
    std::lock_guard<std::mutex> g(gHiddenLock);
    hidden = gHidden;
  }
  return hidden ? hidden(aPath) : DotFileIsHidden(aPath);
}

// ------------------------------------------------------------ one file in Word

// Opens one file in Word for a conversion or a read and undoes everything
// it did when it goes: the document closed without saving, the temporary
// copy deleted (never the source), a Word started for it quit.
class TWordFileJob {
public:
  explicit TWordFileJob(ApplicationPtr aWordApp) : FApp(std::move(aWordApp)) {
    if (FApp) return;
    FApp = TZuMsWordUtils::CreateRealStandaloneWordApp();
    FOwnsApp = true;
    TZuMsWordUtils::DisableAllPossibleWordDialogBoxes(FApp, true);
  }

  ~TWordFileJob() {
    TWordSession::CloseQuietly(FDoc);
    if (!FCopy.isEmpty()) QFile::remove(FCopy);
    if (!FOwnsApp) return;
    try {
      FApp->NormalTemplate()->SetSaved(true);
    } catch (const std::exception&) {
      // Word is quit anyway.
    }
    try {
      FApp->Quit(0);
    } catch (const std::exception&) {
      // Nothing is left to do with it.
    }
  }
  TWordFileJob(const TWordFileJob&) = delete;
  TWordFileJob& operator=(const TWordFileJob&) = delete;

  const ApplicationPtr& App() const { return FApp; }

  // Cleans a stale owner file of the source, copies the source first when
  // it is open in this Word or aForceCopy (into aCopyFolder, the temporary
  // folder when empty), and opens the file hidden.
  DocumentPtr Open(const QString& aSrcFile, const QString& aDocPassword, bool aForceCopy,
                   const QString& aCopyFolder) {
    TZuMsWordUtils::CheckAndCleanAbnormalLockingFile(FApp, aSrcFile, true);
    QString file = aSrcFile;
    DocumentPtr opened;
    if (TZuMsWordUtils::IsDocumentOpened(FApp, aSrcFile, opened) || aForceCopy)
      file = CopySource(aSrcFile, aCopyFolder);
    if (!QFileInfo::exists(file)) throw Exception(QStringLiteral("File does NOT exist: ") + file);
    FDoc = TZuMsWordUtils::OpenDoc(FApp, file, aDocPassword, false, false, false, 6, 500);
    return FDoc;
  }

  void Close() {
    const DocumentPtr doc = std::move(FDoc);
    if (doc) doc->Close(0);
  }

private:
  // An owner-only file made exclusively for the copy, so nobody can put a
  // file of their own (or a link) where Word is about to read.
  QString CopySource(const QString& aSrcFile, const QString& aFolder) {
    FCopy = CreateUniqueTempFile(aFolder, ExtractFileExt(aSrcFile));
    QFile in(aSrcFile), out(FCopy);
    if (!in.open(QIODevice::ReadOnly)) throw EInOutError(in.errorString() + QStringLiteral(": ") + aSrcFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw EInOutError(out.errorString() + QStringLiteral(": ") + FCopy);
    while (!in.atEnd()) {
      const QByteArray chunk = in.read(1 << 20);
      if (chunk.isEmpty() && in.error() != QFileDevice::NoError) throw EInOutError(in.errorString());
      if (out.write(chunk) != chunk.size()) throw EInOutError(out.errorString() + QStringLiteral(": ") + FCopy);
    }
    if (!out.flush()) throw EInOutError(out.errorString() + QStringLiteral(": ") + FCopy);
    return FCopy;
  }

  ApplicationPtr FApp;
  bool FOwnsApp = false;
  DocumentPtr FDoc;
  QString FCopy;
};

// Runs aWork; an error leaves with aContext and the source's extension
// added to its message, then Word's error detail.
template <typename Work>
auto WithFileContext(const QString& aSrcFile, const QString& aContext, Work&& aWork) {
  try {
    return aWork();
  } catch (Exception& e) {
    e.SetMessage(e.Message() + aContext + ExtractFileExt(aSrcFile));
    AppendOleErrorInfo(e);
    throw;
  }
}

}  // namespace

// ------------------------------------------------------------ owner files

TZuMsWordUtils::THiddenFilePredicate TZuMsWordUtils::SetHiddenFilePredicate(THiddenFilePredicate aPredicate) {
  std::lock_guard<std::mutex> g(gHiddenLock);
  std::swap(gHidden, aPredicate);
  return aPredicate;
}

QStringList TZuMsWordUtils::GetPossibleOwnerFilePaths(const QString& aDocFullPath) {
  const QFileInfo fi(aDocFullPath);
  const QString name = fi.fileName();
  if (name.size() <= 1) return {};
  const QDir folder = fi.dir();
  const QString owner = QStringLiteral("~$");
  return {folder.filePath(owner + name.mid(2)), folder.filePath(owner + name.mid(1)), folder.filePath(owner + name)};
}

QString TZuMsWordUtils::HasOwnerFile(const QString& aDocFullPath) {
  for (const QString& candidate : GetPossibleOwnerFilePaths(aDocFullPath))
    if (QFileInfo::exists(candidate) && IsHiddenFile(candidate)) return candidate;
  return {};
}

bool TZuMsWordUtils::CheckAndCleanAbnormalLockingFile(const ApplicationPtr& aWordApp, const QString& aDocFullPath,
                                                      bool aCleanOwnerFile) {
  const QString owner = HasOwnerFile(aDocFullPath);
  DocumentPtr opened;
  const bool abnormal = !owner.isEmpty() && !IsDocumentOpened(aWordApp, aDocFullPath, opened);
  if (!abnormal || !aCleanOwnerFile) return abnormal;
  // Exactly that path, and only a regular file: a folder or a link of that
  // name is nobody's lock file to delete.
  const QFileInfo fi(owner);
  if (fi.isSymLink() || !fi.isFile()) return false;
  return QFile::remove(owner);
}

// ------------------------------------------------------------ converting and reading

bool TZuMsWordUtils::ConvertFile(const QString& aSrcFile, const QString& aTargetFile,
                                 std::optional<int> aTargetFileFormat, ApplicationPtr aWordApp,
                                 bool aForceToCopySrcFileFirst, const QString& aDocPassword,
                                 bool aUseSourceFileFolderForTempFile, int aTotalRetry, int aSleepMs) {
  return WithFileContext(aSrcFile, QStringLiteral("; File extension in context:"), [&] {
    TWordFileJob job(std::move(aWordApp));
    const QString copyFolder = aUseSourceFileFolderForTempFile ? ExtractFileDir(aTargetFile) : QString();
    const DocumentPtr doc = job.Open(aSrcFile, aDocPassword, aForceToCopySrcFileFirst, copyFolder);
    SaveAsArgs save;
    save.FileName = aTargetFile;
    save.FileFormat = aTargetFileFormat.value_or(wd::wdFormatRTF);
    save.AddToRecentFiles = false;
    TZuRetryExec::RetryExec([&] { doc->SaveAs(save); }, nullptr, aTotalRetry, aSleepMs, QStringLiteral("; "));
    job.Close();
    return QFileInfo::exists(aTargetFile);
  });
}

bool TZuMsWordUtils::ConvertFile(const QString& aSrcFile, const QString& aTargetFile, const QString& aTargetFileExt,
                                 ApplicationPtr aWordApp, bool aForceToCopySrcFileFirst, const QString& aDocPassword,
                                 bool aUseSourceFileFolderForTempFile) {
  // Without a Word to ask only the built-in formats are known; an unknown
  // one (-1) is refused by Word's SaveAs rather than written as RTF.
  const int format = GetWordAPISaveAsFormat_ByFileExt(aTargetFileExt, aWordApp);
  return ConvertFile(aSrcFile, aTargetFile, format, std::move(aWordApp), aForceToCopySrcFileFirst, aDocPassword,
                     aUseSourceFileFolderForTempFile, 6, 500);
}

QString TZuMsWordUtils::ExtractPlainTextFromWordFile(const QString& aSrcFile, ApplicationPtr aWordApp,
                                                     const QString& aDocPassword, bool aForceToCopySrcFileFirst) {
  return WithFileContext(aSrcFile, QStringLiteral(": File Extension:"), [&] {
    TWordFileJob job(std::move(aWordApp));
    const DocumentPtr doc = job.Open(aSrcFile, aDocPassword, aForceToCopySrcFileFirst, QString());
    const QString text = doc ? GetDocumentContentAsPlainText(doc, false) : QString();
    job.Close();
    return text;
  });
}

bool TZuMsWordUtils::CreateEmptyDocFileInDisk(const ApplicationPtr& aWordApp, const QString& aFileName,
                                              int aTotalRetry, int aSleepMs) {
  if (QFileInfo::exists(aFileName)) return false;
  return TMSWordHelper::CreateEmptyDocFile(aWordApp, aFileName, aTotalRetry, aSleepMs);
}

bool TZuMsWordUtils::CreateEmptyDocFileInDisk(const ApplicationPtr& aWordApp, const QString& aFileName) {
  return CreateEmptyDocFileInDisk(aWordApp, aFileName, 6, 500);
}
