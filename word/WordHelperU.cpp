/*
 * Helps the program work with a running Word: it tells the version, picks extensions and save
 * formats, and opens, converts, clears and measures documents. The version text is parsed into a
 * float, on which most of the format choices rest. One remembered version, 0 until it is known, is
 * shared by the connecting and opening methods, so connecting or recording it should come before
 * OpenDoc. Word's collections are counted from 1, and loops that delete their items run backwards.
 * Several loops pass over an item Word refuses, so their true result does not promise that every
 * item was handled.
 */
#include "WordHelperU.h"

#include "QnDocU.h"
#include "TobrinUtils.h"
#include "ZuLogger.h"
#include "ZuUtils.h"
#include "WordSessionU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

using namespace word;

namespace {

// Recorded once when Word initializes the add-in; read afterwards.
float gInstalledWordVersion = 0.0f;

// Drops the minor part, so 15.9 counts as 15; the -1 of an unreadable version stays -1 and falls
// below every threshold.
int MajorVersion(float aVerNum) { return int(std::trunc(aVerNum)); }

// Trims every character up to the blank, as the class library's Trim does
// (paragraph marks, cell marks and tabs included).
QString TrimControls(const QString& s) {
  // The span from b up to e shrinks from both ends. A blank, a paragraph mark, "ab" and a cell
  // mark give b = 2 and e = 4, so "ab"; text of such characters alone ends with b equal to e and
  // gives an empty string.
  qsizetype b = 0, e = s.size();
  while (b < e && s.at(b) <= QLatin1Char(' ')) ++b;
  while (e > b && s.at(e - 1) <= QLatin1Char(' ')) --e;
  return s.mid(b, e - b);
}

// The first converter (saving or opening) listing the extension, which is
// compared without dots and ignoring case.
FileConverterPtr FindConverter(const ApplicationPtr& aWordApp, const QString& aFileExt, bool aSaving) {
  QString ext = aFileExt;
  ext.remove(QLatin1Char('.'));
  ext = ext.toLower();
  const FileConvertersPtr converters = aWordApp->FileConverters();
  const int count = converters->Count();
  for (int i = 1; i <= count; ++i) {
    const FileConverterPtr c = converters->Item(i);
    // A converter may work in one direction only, so the one wanted is tested before its
    // extensions.
    if (!(aSaving ? c->CanSave() : c->CanOpen())) continue;
    for (const QString& one : c->Extensions().split(QLatin1Char(' '), Qt::SkipEmptyParts))
      if (one.compare(ext, Qt::CaseInsensitive) == 0) return c;
  }
  return nullptr;
}

// Puts a document's Saved flag back when reading from it changed it.
class TSavedFlagGuard {
public:
  // aDoc must not be null: its flag is read at once.
  explicit TSavedFlagGuard(DocumentPtr aDoc) : FDoc(std::move(aDoc)), FSaved(FDoc->Saved()) {}
  ~TSavedFlagGuard() {
    // A destructor that lets an exception out ends the program, so a failing call to Word has to
    // stop here.
    try {
      if (FDoc->Saved() != FSaved) FDoc->SetSaved(FSaved);
    } catch (const std::exception&) {
      // The document went away while it was read; nothing to restore.
    }
  }
  TSavedFlagGuard(const TSavedFlagGuard&) = delete;
  TSavedFlagGuard& operator=(const TSavedFlagGuard&) = delete;

private:
  // Must stay declared before FSaved. Members are initialized in this order, and FSaved is read
  // through FDoc after the parameter has been moved from.
  DocumentPtr FDoc;
  bool FSaved;
};

}  // namespace

// ------------------------------------------------------------ versions

float TMSWordHelper::GetWordVer(const QString& aWordVerStr) {
  // Word's version text has a decimal point whatever the user's locale, so "16.0" must be read
  // with the C locale; a locale with a decimal comma would not read it as 16.
  QLocale c = QLocale::c();
  // Without this option "1,600" would be accepted as 1600; with it the text is refused.
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double v = c.toDouble(aWordVerStr.trimmed(), &ok);
  // -1 marks text that is no number. It makes each "or above" test false and leads to the older
  // file formats.
  return ok ? float(v) : -1.0f;
}

float TMSWordHelper::ParseWordVerNumber(const QString& aWordVerStr) { return GetWordVer(aWordVerStr); }

float TMSWordHelper::GetWordVerNumber(const ApplicationPtr& aWordApp) { return GetWordVer(aWordApp->Version()); }

// Comparing floats for equality works here because small whole numbers are exact. A version with a
// minor part, such as 9.5, matches none of the four exact tests.
bool TMSWordHelper::IsWord2000(const ApplicationPtr& aWordApp) { return GetWordVerNumber(aWordApp) == 9.0f; }
bool TMSWordHelper::IsWord2002(const ApplicationPtr& aWordApp) { return GetWordVerNumber(aWordApp) == 10.0f; }
bool TMSWordHelper::IsWord2003(const ApplicationPtr& aWordApp) { return GetWordVerNumber(aWordApp) == 11.0f; }
bool TMSWordHelper::IsWord2007(const ApplicationPtr& aWordApp) { return GetWordVerNumber(aWordApp) == 12.0f; }
bool TMSWordHelper::IsWord2000OrAbove(const ApplicationPtr& aWordApp) { return GetWordVerNumber(aWordApp) >= 9.0f; }
bool TMSWordHelper::IsWord2002XPOrAbove(const ApplicationPtr& aWordApp) {
  return GetWordVerNumber(aWordApp) >= 10.0f;
}
bool TMSWordHelper::IsWord2003OrAbove(const ApplicationPtr& aWordApp) { return GetWordVerNumber(aWordApp) >= 11.0f; }

bool TMSWordHelper::IsWord2007OrAbove(const ApplicationPtr& aWordApp) {
  try {
    return GetWordVerNumber(aWordApp) >= 12.0f;
  } catch (const std::exception&) {
    // A Word that fails to answer is taken for a recent one, unlike in the tests above, which let
    // the exception through. A version that is answered but unreadable is -1 and gives false.
    return true;
  }
}

bool TMSWordHelper::IsGreaterThanWord2010(const ApplicationPtr& aWordApp) {
  try {
    // Word 2010 is 14 and Word 2013 is 15; there is no 13.
    return GetWordVerNumber(aWordApp) > 14.0f;
  } catch (const std::exception&) {
    return true;
  }
}

bool TMSWordHelper::IsGreaterThanWord2013(const ApplicationPtr& aWordApp) {
  return GetWordVerNumber(aWordApp) > 15.0f;
}

// Names versions only up to 14; VersionNumToVersionName has the longer list.
QString TMSWordHelper::GetWordReadableVersion(const ApplicationPtr& aWordApp) {
  switch (MajorVersion(GetWordVerNumber(aWordApp))) {
    case 9: return QStringLiteral("Word 2000");
    case 10: return QStringLiteral("Word 2002");
    case 11: return QStringLiteral("Word 2003");
    case 12: return QStringLiteral("Word 2007");
    case 14: return QStringLiteral("Word 2010");
    default: return QStringLiteral("Unknown version");
  }
}

QString TMSWordHelper::VersionNumToVersionName(float aVerNum) {
  const int major = MajorVersion(aVerNum);
  switch (major) {
    case 9: return QStringLiteral("Word 2000");
    case 10: return QStringLiteral("Word 2002");
    case 11: return QStringLiteral("Word 2003");
    case 12: return QStringLiteral("Word 2007");
    case 14: return QStringLiteral("Word 2010");
    case 15: return QStringLiteral("Word 2013");
    case 16: return QStringLiteral("Word 2016");
    // Carries the number so that versions without a name of their own can be told apart: 17 gives
    // "Word 2019 or Above (17)".
    default: return QStringLiteral("Word 2019 or Above (") + QString::number(major) + QLatin1Char(')');
  }
}

void TMSWordHelper::SetInstalledWordVersion(const ApplicationPtr& aWordApp) {
  gInstalledWordVersion = GetWordVerNumber(aWordApp);
}

// Back at 0, the next successful connection or the next question for the installed version finds
// it out again.
void TMSWordHelper::ResetInstalledWordVersion() { gInstalledWordVersion = 0.0f; }

bool TMSWordHelper::TryConnectToWordAppComObject(ApplicationPtr& aApp, bool aTryUseExistingInstance) {
  const bool ok = TZuMsOfficeUtils::TryConnectToOfficeAppComObject(
      TZuMsOfficeUtils::GetOleServerNameByAppType(oatWord), aApp, aTryUseExistingInstance);
  // Only the first successful connection records the version; later ones leave it as it is. aApp
  // is used only after ok has been tested.
  if (ok && gInstalledWordVersion == 0.0f) gInstalledWordVersion = GetWordVerNumber(aApp);
  return ok;
}

float TMSWordHelper::GetInstalledMsWordVersion() {
  if (gInstalledWordVersion == 0.0f) {
    ApplicationPtr app;
    // Asks for an instance of its own, because quitting one that was already running would close
    // the user's Word. The connecting call records the version on the way, so the instance is
    // needed no longer. If it fails, the result is 0 and the next call tries again.
    if (TryConnectToWordAppComObject(app, false)) app->Quit();
  }
  return gInstalledWordVersion;
}

QString TMSWordHelper::GetInstalledWordVersionName() { return VersionNumToVersionName(GetInstalledMsWordVersion()); }

QString TMSWordHelper::GetWordAppInfo() {
  return Format(QStringLiteral("%s (%f) %s"),
                {GetInstalledWordVersionName(), double(GetInstalledMsWordVersion()),
                 TZuMsOfficeUtils::GetInstalledOfficeAppBitnessName(oatWord)});
}

QString TMSWordHelper::GetWordAppInfoAsStrings() {
  // Asked first, so that a version not yet known is found here and the next line normally reads
  // the remembered one.
  const QString name = GetInstalledWordVersionName();
  // The user's locale and the 'g' format suit a text for reading: a whole version shows as "16",
  // without decimals.
  const QString number = QLocale::system().toString(double(GetInstalledMsWordVersion()), 'g', 15);
  return QStringLiteral("Word Version Name: ") + name + QStringLiteral("\r\nOffice Bitness: ") +
         TZuMsOfficeUtils::GetInstalledOfficeAppBitnessName(oatWord) + QStringLiteral("\r\nWord Version Number: ") +
         number;
}

QString TMSWordHelper::WordMainWindowClassName() { return QStringLiteral("OpusApp"); }

// ------------------------------------------------------------ file types

QString TMSWordHelper::GetWordDocDefaultExt(const ApplicationPtr& aWordApp, bool aIncludeDot) {
  return WordDocDefaultExtOfVersion(GetWordVerNumber(aWordApp), aIncludeDot);
}

QString TMSWordHelper::WordDocDefaultExtOfVersion(float aVerNum, bool aIncludeDot) {
  // 12 is Word 2007, the first to save .docx by itself; 11 gives "doc" and 16 gives "docx".
  const QString ext = MajorVersion(aVerNum) >= 12 ? QStringLiteral("docx") : QStringLiteral("doc");
  return aIncludeDot ? QLatin1Char('.') + ext : ext;
}

QString TMSWordHelper::GetWordTemplateFileDefaultExt(const ApplicationPtr& aWordApp, bool aIncludeDot) {
  const QString ext = MajorVersion(GetWordVerNumber(aWordApp)) >= 12 ? QStringLiteral("dotx") : QStringLiteral("dot");
  return aIncludeDot ? QLatin1Char('.') + ext : ext;
}

int TMSWordHelper::GetWordAPISaveAsFormat_ByCurrWordVer(const ApplicationPtr& aWordApp) {
  // Uses the same threshold as WordDocDefaultExtOfVersion. The two must change together, or files
  // would be saved in a format that does not match their extension.
  return MajorVersion(GetWordVerNumber(aWordApp)) >= 12 ? wd::wdFormatXMLDocument : wd::wdFormatDocument;
}

// Expects the extension with its dot. The four common types are answered without Word, in any
// letter case; the rest go to Word's saving converters. -1 means that no format was found.
int TMSWordHelper::GetWordAPISaveAsFormat_ByFileExt(const QString& aFileExt, const ApplicationPtr& aWordApp) {
  const QString ext = aFileExt.toLower();
  if (ext == QLatin1String(".docx")) return wd::wdFormatXMLDocument;
  if (ext == QLatin1String(".doc")) return wd::wdFormatDocument;
  if (ext == QLatin1String(".rtf")) return wd::wdFormatRTF;
  if (ext == QLatin1String(".txt")) return wd::wdFormatUnicodeText;
  if (!aWordApp) return -1;  // no Word to ask for its converters
  const FileConverterPtr c = FindConverter(aWordApp, aFileExt, true);
  return c ? c->SaveFormat() : -1;
}

bool TMSWordHelper::WordSupportFileType(const ApplicationPtr& aWordApp, const QString& aFileExt, bool aCheckSaving,
                                        bool aKnownTypesFirst) {
  // Exact spelling only: other cases are left to Word's converter list.
  if (aKnownTypesFirst)
    for (const char* known : {".doc", ".docx", ".rtf", ".txt"})
      if (aFileExt == QLatin1String(known)) return true;
  // aWordApp is needed only from here on, when the known types have not settled the answer.
  return FindConverter(aWordApp, aFileExt, aCheckSaving) != nullptr;
}

bool TMSWordHelper::CanWordOpenFileType(const ApplicationPtr& aWordApp, const QString& aFileExt) {
  return WordSupportFileType(aWordApp, aFileExt, false);
}

bool TMSWordHelper::CanWordSaveFileType(const ApplicationPtr& aWordApp, const QString& aFileExt) {
  return WordSupportFileType(aWordApp, aFileExt, true);
}

TFileExtDescArray TMSWordHelper::GetWordSupportedFileTypeList(const ApplicationPtr&) { return {}; }

// ------------------------------------------------------------ handles

bool TMSWordHelper::OleVariantToWordDoc(const DocumentPtr& aWordDocOleVariant, DocumentPtr& aWordDocObj) {
  aWordDocObj = aWordDocOleVariant;
  return aWordDocObj != nullptr;
}

bool TMSWordHelper::IsObjectValid(const QVariant& aObj) { return aObj.isValid() && !aObj.isNull(); }

// ------------------------------------------------------------ documents

OpenArgs TMSWordHelper::OpenDocArgs(const QString& aFilePath, const QString& aDocPassword, bool aShowWordDocWindow,
                                    bool aReadOnly) {
  OpenArgs a;
  a.FileName = aFilePath;
  // Word must not stop to ask: a question behind a hidden window would hold up the caller.
  // NoEncodingDialog below serves the same end.
  a.ConfirmConversions = false;
  a.ReadOnly = aReadOnly;
  a.AddToRecentFiles = false;
  a.PasswordDocument = aDocPassword;
  a.Revert = false;
  a.Visible = aShowWordDocWindow;
  a.OpenAndRepair = false;
  a.NoEncodingDialog = true;
  return a;
}

DocumentPtr TMSWordHelper::OpenDoc(const ApplicationPtr& aWordApp, const QString& aFilePath,
                                   const QString& aDocPassword, bool aShowWordDocWindow, bool aReadOnly,
                                   bool aForceUseOldOpenApi, int aTotalRetry, int aSleepMs) {
  // Passes on the remembered version. While that is still 0, the plain Open call is used even with
  // a recent Word.
  return OpenDocForVersion(gInstalledWordVersion, aWordApp, aFilePath, aDocPassword, aShowWordDocWindow, aReadOnly,
                           aForceUseOldOpenApi, aTotalRetry, aSleepMs);
}

DocumentPtr TMSWordHelper::OpenDocForVersion(float aInstalledVer, const ApplicationPtr& aWordApp,
                                             const QString& aFilePath, const QString& aDocPassword,
                                             bool aShowWordDocWindow, bool aReadOnly, bool aForceUseOldOpenApi,
                                             int aTotalRetry, int aSleepMs) {
  DocumentPtr result;
  // The whole opening is in the retried step, so each attempt asks Word for its Documents
  // collection anew.
  TZuRetryExec::RetryExec(
      [&] {
        const OpenArgs args = OpenDocArgs(aFilePath, aDocPassword, aShowWordDocWindow, aReadOnly);
        const DocumentsPtr docs = aWordApp->Documents();
        // The call without the repair dialog is used from version 12 on, unless the caller insists
        // on the old one.
        const bool noRepairDialog = !aForceUseOldOpenApi && aInstalledVer >= 12.0f;
        result = noRepairDialog ? docs->OpenNoRepairDialog(args) : docs->Open(args);
      },
      nullptr, aTotalRetry, aSleepMs, QStringLiteral("; "));
  return result;
}

DocumentPtr TMSWordHelper::OpenDocAsInterface(const ApplicationPtr& aWordApp, const QString& aFilePath,
                                              const QString& aDocPassword, bool aShowWordDocWindow, bool aReadOnly,
                                              bool aForceUseOldOpenApi, int aTotalRetry, int aSleepMs) {
  DocumentPtr doc;
  OleVariantToWordDoc(OpenDoc(aWordApp, aFilePath, aDocPassword, aShowWordDocWindow, aReadOnly,
                              aForceUseOldOpenApi, aTotalRetry, aSleepMs),
                      doc);
  return doc;
}

bool TMSWordHelper::IsActiveWordDocumentValid(const ApplicationPtr& aWordApp) {
  try {
    // Tested first because Word raises an error when asked for the active document while none is
    // open.
    if (aWordApp->Documents()->Count() < 1) return false;
    const DocumentPtr doc = aWordApp->ActiveDocument();
    if (!doc) return false;
    // The name is not used; the call shows whether the document still answers, and a dead
    // reference raises here.
    doc->FullName();
    return true;
  } catch (const EOleException&) {
    return false;
  }
}

bool TMSWordHelper::IsDocumentOpened(const ApplicationPtr& aWordApp, const QString& aFile, DocumentPtr& aWordDoc) {
  // Word names open documents by their full, resolved path: a relative or
  // linked spelling of the same file must match too.
  const QString resolved = QFileInfo(aFile).canonicalFilePath();
  const DocumentsPtr docs = aWordApp->Documents();
  const int count = docs->Count();
  for (int i = 1; i <= count; ++i) {
    const DocumentPtr doc = docs->Item(i);
    const QString name = doc->FullName();
    // Compares both the caller's spelling and the resolved one, ignoring case. The resolved path
    // is empty when the file does not exist, and must then not be compared.
    if (name.compare(aFile, Qt::CaseInsensitive) == 0 ||
        (!resolved.isEmpty() && name.compare(resolved, Qt::CaseInsensitive) == 0)) {
      // The output is set only on a match; on false it keeps what the caller passed in.
      aWordDoc = doc;
      return true;
    }
  }
  return false;
}

bool TMSWordHelper::IsDocExistingInDisk(const DocumentPtr& aWordDoc) {
  const QString name = aWordDoc->FullName();
  // A document not saved yet has only a name such as "Document1", so a name alone does not prove
  // that there is a file.
  return !name.isEmpty() && QFileInfo(name).isFile();
}

// Converts by opening the source hidden and saving it under the target name. A standard exception
// is logged and turned into false, so callers have to look at the result.
bool TMSWordHelper::ConvertFile(const QString& aSrcFile, const QString& aTargetFile,
                                std::optional<int> aTargetFileFormat, ApplicationPtr aWordApp, bool aCopySrcFileFirst,
                                bool aShowConversionDlg, TQnDoc* aQnDoc) {
  bool result = false;
  // The copy of the user's document lives in a folder only its owner can
  // enter, and goes with the folder whatever happens below.
  std::unique_ptr<QTemporaryDir> copyDir;
  DocumentPtr doc;
  try {
    if (!aWordApp) aWordApp = Application::Connect(true);
    QString src = aSrcFile;
    DocumentPtr opened;
    // A file that is already open is always copied first. Opening it again would hand back the
    // user's own document, which would then be saved under another name and closed.
    if (IsDocumentOpened(aWordApp, aSrcFile, opened) || aCopySrcFileFirst) {
      copyDir = TWordSession::MakePrivateFolder();
      // The copy keeps the source's extension, and the new name cannot clash with a document
      // already open in Word.
      src = copyDir->filePath(TZuHelper::GenGUID() + ExtractFileExt(aSrcFile));
      if (!QFile::copy(aSrcFile, src))
        throw EInOutError(QStringLiteral("Cannot copy \"%1\" to a temporary file.").arg(aSrcFile));
    }
    doc = TWordSession::OpenHidden(aWordApp, src, aShowConversionDlg);
    // Counted before saving, while the document is still the source; SaveAs makes it the target
    // file.
    if (aQnDoc) GetWordDocStats(aQnDoc, aWordApp, doc);
    SaveAsArgs save;
    save.FileName = aTargetFile;
    // Without a format given by the caller the target is RTF, whatever its extension says.
    save.FileFormat = aTargetFileFormat.value_or(wd::wdFormatRTF);
    save.AddToRecentFiles = false;
    doc->SaveAs(save);
    result = true;
  } catch (const std::exception& e) {
    if (auto log = TZuLogger::GlobalLogger())
      log->Log(QStringLiteral("ConvertFile \"%1\" -> \"%2\" failed: [%3] %4")
                   .arg(aSrcFile, aTargetFile, ExceptionClassName(e), ExceptionMessage(e)),
               TZuLogLevel::Debug);
  }
  // Runs on success and on failure. It has to come before the return, where copyDir goes and
  // deletes the copy that Word would otherwise still hold open.
  TWordSession::CloseQuietly(doc);
  return result;
}

bool TMSWordHelper::CreateEmptyDocFile(const ApplicationPtr& aWordApp, const QString& aFileName) {
  return CreateEmptyDocFile(aWordApp, aFileName, 1, 0);
}

bool TMSWordHelper::CreateEmptyDocFile(const ApplicationPtr& aWordApp, const QString& aFileName, int aTotalRetry,
                                       int aSleepMs) {
  DocumentPtr doc;
  try {
    AddArgs add;
    add.NewTemplate = false;
    add.DocumentType = wd::wdNewBlankDocument;
    add.Visible = false;
    doc = aWordApp->Documents()->Add(add);
    SaveAsArgs save;
    save.FileName = aFileName;
    // The format follows Word's version, not aFileName, so the name should carry the extension
    // GetWordDocDefaultExt gives.
    save.FileFormat = GetWordAPISaveAsFormat_ByCurrWordVer(aWordApp);
    save.LockComments = false;
    save.AddToRecentFiles = false;
    // Only the saving is repeated; repeating Add as well would leave an extra hidden document for
    // each attempt.
    TZuRetryExec::RetryExec([&] { doc->SaveAs(save); }, nullptr, aTotalRetry, aSleepMs, QStringLiteral("; "));
  } catch (const EOleException&) {
    // The file's existence below tells the caller.
  }
  // A document Word could not save is not left open and hidden.
  TWordSession::CloseQuietly(doc);
  return QFileInfo::exists(aFileName);
}

bool TMSWordHelper::EmptyDoc(const DocumentPtr& aWordDoc) {
  // Word refuses edits in a protected document, so the protection goes first. It is not put back
  // afterwards.
  LockDocument(aWordDoc, false);
  const SectionsPtr sections = aWordDoc->Sections();
  // Backwards, because deleting a section's text can take its section break along and renumber the
  // sections after it.
  for (int i = sections->Count(); i >= 1; --i) {
    try {
      const SectionPtr s = sections->Item(i);
      const RangePtr r = s ? s->Range() : nullptr;
      // A section holding only blanks and marks is left alone.
      if (r && !TrimControls(r->Text()).isEmpty()) r->Delete();
    } catch (const std::exception&) {
      // A section Word refuses to clear keeps its text; the others go on.
    }
  }
  EmptyDocHeadersFooters(aWordDoc);
  return true;
}

bool TMSWordHelper::EmptyDocHeadersFooters(const DocumentPtr& aWordDoc) {
  // Needed here too, since this method can be called without EmptyDoc.
  LockDocument(aWordDoc, false);
  // The guard is around the whole loop: the first failure ends the clearing, while EmptyDoc goes
  // on with its next section.
  try {
    const SectionsPtr sections = aWordDoc->Sections();
    const int count = sections->Count();
    for (int i = 1; i <= count; ++i) {
      const SectionPtr s = sections->Item(i);
      for (const HeadersFootersPtr& list : {s->Headers(), s->Footers()}) {
        const int n = list->Count();
        for (int k = 1; k <= n; ++k)
          if (const RangePtr r = list->Item(k)->Range()) r->SetText(QString());
      }
    }
  } catch (const std::exception&) {
    // Whatever could be cleared is.
  }
  return true;
}

// Acts only when the state has to change, as Word raises an error on protecting a protected
// document or unprotecting an open one. A document that is already protected keeps its kind of
// protection.
bool TMSWordHelper::LockDocument(const DocumentPtr& aWordDoc, bool aLock) {
  const int protection = aWordDoc->ProtectionType();
  if (aLock && protection == wd::wdNoProtection)
    aWordDoc->Protect(wd::wdAllowOnlyFormFields, false);
  else if (!aLock && protection != wd::wdNoProtection)
    aWordDoc->Unprotect();
  return true;
}

bool TMSWordHelper::CopyStyles(const ApplicationPtr& aWordApp, const DocumentPtr& aSrcDoc,
                               const DocumentPtr& aDestDoc) {
  const StylesPtr styles = aSrcDoc->Styles();
  const int count = styles->Count();
  for (int i = 1; i <= count; ++i) {
    try {
      // Word's organizer finds both documents by their full names and copies one style per call,
      // so a refused style costs only itself.
      if (const StylePtr style = styles->Item(i))
        aWordApp->OrganizerCopy(aSrcDoc->FullName(), aDestDoc->FullName(), style->NameLocal(),
                                wd::wdOrganizerObjectStyles);
    } catch (const Exception&) {
      // A style Word will not copy is skipped.
    }
  }
  return true;
}

bool TMSWordHelper::CopyStyles(const ApplicationPtr& aWordApp, const QString& aSrcFile, const DocumentPtr& aDestDoc) {
  try {
    return TWordSession::WithHiddenDoc(aWordApp, aSrcFile,
                                       [&](const DocumentPtr& src) { return CopyStyles(aWordApp, src, aDestDoc); });
  } catch (const std::exception&) {
    // Reached when the source cannot be opened; styles that are refused one by one are dealt with
    // in the overload above.
    return false;
  }
}

void TMSWordHelper::DeleteBlankLinesAtDocumentEnd(const DocumentPtr& aWDoc) {
  if (!aWDoc) return;
  const ParagraphsPtr paras = aWDoc->Paragraphs();
  // Goes up from the last paragraph to the first one with text. For "a", blank, blank it tries to
  // delete paragraphs 3 and 2 and stops at 1. Going backwards keeps the remaining indexes valid
  // after each deletion.
  for (int i = paras->Count(); i >= 1; --i) {
    const ParagraphPtr p = paras->Item(i);
    const RangePtr r = p ? p->Range() : nullptr;
    // A blank paragraph holds only its paragraph mark.
    if (!r || r->Text().size() > 1) break;
    // A blank paragraph inside a table stays, and the search goes on above it.
    if (r->Information(wd::wdWithInTable).toBool()) continue;
    try {
      r->Delete();
    } catch (const EOleException&) {
      // Word keeps the document's final paragraph mark.
    }
  }
}

void TMSWordHelper::ClearCurrentList(const ApplicationPtr& aWordApp, const DocumentPtr& aWordDoc) {
  // Word has had document bibliographies since version 12, so older ones must not be asked.
  if (!IsWord2007OrAbove(aWordApp)) return;
  const BibliographyPtr bib = aWordDoc->Bibliography();
  const SourcesPtr sources = bib ? bib->Sources() : nullptr;
  if (!sources) return;
  // Backwards, since each deletion moves the later sources down by one.
  for (int i = sources->Count(); i >= 1; --i) {
    try {
      sources->Item(i)->Delete();
    } catch (const std::exception&) {
      // A source Word keeps stays in the list.
    }
  }
}

void TMSWordHelper::LoadBibliographyFromDoc(const ApplicationPtr& aWordApp, const DocumentPtr& aTargetDoc,
                                            const QString& aSrcFile) {
  // Unlike IsWord2007OrAbove, this lets an error while asking for the version reach the caller.
  if (MajorVersion(GetWordVerNumber(aWordApp)) < 12) return;
  TWordSession::WithHiddenDoc(aWordApp, aSrcFile, [&](const DocumentPtr& src) {
    const BibliographyPtr bib = src->Bibliography();
    const SourcesPtr sources = bib ? bib->Sources() : nullptr;
    if (!sources) return false;
    const int count = sources->Count();
    for (int i = 1; i <= count; ++i) {
      try {
        const SourcePtr s = sources->Item(i);
        const QString xml = s ? s->XML() : QString();
        // A source travels as its XML text, so the new entry in the target does not depend on the
        // hidden document.
        if (!xml.isEmpty()) aTargetDoc->Bibliography()->Sources()->Add(xml);
      } catch (const std::exception&) {
        // A source the target refuses is left out.
      }
    }
    return true;
  });
}

QString TMSWordHelper::GetWordPlainText(const DocumentPtr& aWordDoc) { return aWordDoc->Range()->Text(); }

// Moves the caller's own range, so aDocRng has to reach to the end of the document.
void TMSWordHelper::MoveToDocEnd(const RangePtr& aDocRng) { aDocRng->Collapse(wd::wdCollapseEnd); }

int TMSWordHelper::GetHeadingStyleByLevel(int aLevel) {
  // Word's built-in heading ids run downwards from -2 for Heading 1, so level 3 gives -4. Levels
  // outside 1 to 9, such as 10 for body text, give Normal.
  return aLevel >= 1 && aLevel <= 9 ? wd::wdStyleHeading1 - (aLevel - 1) : wd::wdStyleNormal;
}

QString TMSWordHelper::GetHeadingStyleNameByLevel(int aLevel) {
  // These are the English style names; a Word in another language shows its own, and the ids from
  // GetHeadingStyleByLevel do not depend on that.
  return aLevel > 9 ? QStringLiteral("Normal") : QStringLiteral("Heading ") + QString::number(aLevel);
}

QVariant TMSWordHelper::GetDocBuiltinProperty(const DocumentPtr& aWordDoc, int aPropIdx) {
  return aWordDoc->BuiltInDocumentProperties(aPropIdx)->Value();
}

void TMSWordHelper::GetWordDocStats(TQnDoc* aQnDoc, const ApplicationPtr& aWordApp, const DocumentPtr& aWordDoc) {
  // Reading the statistics can mark the document as changed, and Word would then ask the user to
  // save it. The guard puts the flag back on leaving, also after an exception.
  TSavedFlagGuard guard(aWordDoc);
  aQnDoc->SetInternalDocVer(GetWordVerNumber(aWordApp));
  aQnDoc->SetCharCount(GetDocBuiltinProperty(aWordDoc, wd::wdPropertyCharacters).toInt());
  aQnDoc->SetWordCount(GetDocBuiltinProperty(aWordDoc, wd::wdPropertyWords).toInt());
  aQnDoc->SetPageCount(GetDocBuiltinProperty(aWordDoc, wd::wdPropertyPages).toInt());
  aQnDoc->SetBytes(GetDocBuiltinProperty(aWordDoc, wd::wdPropertyBytes).toInt());
  aQnDoc->SetParagraphCount(GetDocBuiltinProperty(aWordDoc, wd::wdPropertyParas).toInt());
  aQnDoc->SetLineCount(GetDocBuiltinProperty(aWordDoc, wd::wdPropertyLines).toInt());
}

// Sets only the counts that differ, so the result tells the caller whether the node was changed.
bool TMSWordHelper::GetWordDocWordCharCounts(TQnDoc* aQnDoc, const ApplicationPtr&, const DocumentPtr& aWordDoc) {
  TSavedFlagGuard guard(aWordDoc);
  bool changed = false;
  const int chars = GetDocBuiltinProperty(aWordDoc, wd::wdPropertyCharacters).toInt();
  if (chars != aQnDoc->CharCount()) {
    aQnDoc->SetCharCount(chars);
    changed = true;
  }
  const int words = GetDocBuiltinProperty(aWordDoc, wd::wdPropertyWords).toInt();
  if (words != aQnDoc->WordCount()) {
    aQnDoc->SetWordCount(words);
    changed = true;
  }
  return changed;
}

void TMSWordHelper::ComputeDocStatistics(const DocumentPtr& aWordDoc) {
  for (int statistic : {wd::wdStatisticCharacters, wd::wdStatisticCharactersWithSpaces,
                        wd::wdStatisticFarEastCharacters, wd::wdStatisticLines, wd::wdStatisticPages,
                        wd::wdStatisticParagraphs, wd::wdStatisticWords})
    aWordDoc->ComputeStatistics(statistic);
}

void TMSWordHelper::SkipBlankParagraphs(const ParagraphsPtr& aParas, int& aStartParaIdx) {
  const int count = aParas->Count();
  // When all the remaining paragraphs are blank, the index ends at count + 1, so callers must
  // compare it with the count before using it.
  while (aStartParaIdx <= count && TrimControls(aParas->Item(aStartParaIdx)->Range()->Text()).isEmpty())
    ++aStartParaIdx;
}

int TMSWordHelper::GetOutmostOutlineLevel(const ParagraphsPtr& aParas) {
  // 10 is Word's level for body text and the highest there is, so it is also the result for an
  // empty list. Levels 10, 2 and 3 give 2, the smallest number being the outermost.
  int level = 10;
  const int count = aParas->Count();
  for (int i = 1; i <= count; ++i) level = std::min(level, aParas->Item(i)->OutlineLevel());
  return level;
}

int TMSWordHelper::GetOutmostOutlineLevel(const DocumentPtr& aWordDoc) {
  return GetOutmostOutlineLevel(aWordDoc->Paragraphs());
}
