// TZuMsWordUtils: the operations shared with TMSWordHelper (its code, with
// this unit's differences passed in), the installation info this unit keeps,
// and the small document operations of its own.
#include "ZuMsWordUtils.h"

#include "SysUtilsU.h"
#include "WordApi.h"
#include "WordHelperU.h"
#include "ZuLangUtilsU.h"
#include "ZuLogger.h"
#include "ZuFileUtils.h"
#include "ZuMsOfficeUtilsU.h"

#include <mutex>

using namespace word;

namespace {

constexpr int kAlertsNone = 0;  // Word's wdAlertsNone

// This unit's own view of the installation: read once from the first Word
// it connects to.
struct TInstallationInfo {
  // Guards the other three members. It is not recursive, so code that holds it must not call
  // InstalledVersion or IsWordInstallationInfoRead, which take it themselves.
  std::mutex Lock;
  // 0.0 stands for a version not read yet; GetInstalledMsWordVersion and GetWordDocDefaultExt both
  // test for it.
  float Version = 0.0f;
  // Set under the same lock as the version and the add-in lines, so a reader who finds true also
  // finds those two stored.
  bool Read = false;
  QStringList ComAddins;
};

TInstallationInfo& Info() {
  // Built on first use, so it does not depend on the order in which static objects are
  // constructed. The language guarantees a single construction even when threads race for it.
  static TInstallationInfo info;
  return info;
}

// Copies the number out under the lock and does not start Word, unlike GetInstalledMsWordVersion.
float InstalledVersion() {
  std::lock_guard<std::mutex> g(Info().Lock);
  return Info().Version;
}

QString Trimmed(const QString& aText, bool aTrim) { return aTrim ? TrimBlanksAndControls(aText) : aText; }

}  // namespace

// ------------------------------------------------------------ versions

float TZuMsWordUtils::ParseWordVerNumber(const QString& aWordVerStr) {
  return TMSWordHelper::ParseWordVerNumber(aWordVerStr);
}
// These version tests are asked of the application passed in; the stored installation info plays
// no part in them.
bool TZuMsWordUtils::IsWord2000(const ApplicationPtr& aWordApp) { return TMSWordHelper::IsWord2000(aWordApp); }
bool TZuMsWordUtils::IsWord2002(const ApplicationPtr& aWordApp) { return TMSWordHelper::IsWord2002(aWordApp); }
bool TZuMsWordUtils::IsWord2003(const ApplicationPtr& aWordApp) { return TMSWordHelper::IsWord2003(aWordApp); }
bool TZuMsWordUtils::IsWord2007(const ApplicationPtr& aWordApp) { return TMSWordHelper::IsWord2007(aWordApp); }
bool TZuMsWordUtils::IsWord2000OrAbove(const ApplicationPtr& aWordApp) {
  return TMSWordHelper::IsWord2000OrAbove(aWordApp);
}
bool TZuMsWordUtils::IsWord2002XPOrAbove(const ApplicationPtr& aWordApp) {
  return TMSWordHelper::IsWord2002XPOrAbove(aWordApp);
}
bool TZuMsWordUtils::IsWord2003OrAbove(const ApplicationPtr& aWordApp) {
  return TMSWordHelper::IsWord2003OrAbove(aWordApp);
}
bool TZuMsWordUtils::IsWord2007OrAbove(const ApplicationPtr& aWordApp) {
  return TMSWordHelper::IsWord2007OrAbove(aWordApp);
}
bool TZuMsWordUtils::IsGreaterThanWord2010(const ApplicationPtr& aWordApp) {
  return TMSWordHelper::IsGreaterThanWord2010(aWordApp);
}
bool TZuMsWordUtils::IsGreaterThanWord2013(const ApplicationPtr& aWordApp) {
  return TMSWordHelper::IsGreaterThanWord2013(aWordApp);
}
QString TZuMsWordUtils::VersionNumToVersionName(float aVerNum) {
  return TMSWordHelper::VersionNumToVersionName(aVerNum);
}

// Can start Word and quit it again when no version has been stored yet, because it goes through
// GetInstalledMsWordVersion.
QString TZuMsWordUtils::GetInstalledWordVersionName() { return VersionNumToVersionName(GetInstalledMsWordVersion()); }

// Names the version of the given application, where GetInstalledWordVersionName names the stored
// one.
QString TZuMsWordUtils::GetWordReadableVersion(const ApplicationPtr& aWordApp) {
  return VersionNumToVersionName(TMSWordHelper::GetWordVerNumber(aWordApp));
}

// Returns the stored version and connects to Word only while that is still 0.0. The connection is
// made for its side effect: TryConnectToWordAppComObject fills the stored info on the way.
float TZuMsWordUtils::GetInstalledMsWordVersion() {
  if (InstalledVersion() == 0.0f) {
    ApplicationPtr app;
    // Passing false asks for an instance of its own rather than one the user is working in, which
    // is why it can be quit straight away.
    if (TryConnectToWordAppComObject(app, false)) app->Quit();
  }
  // Read a second time because the connection may have filled it; still 0.0 when Word could not be
  // reached or its details could not be read.
  return InstalledVersion();
}

// ------------------------------------------------------------ installation info

bool TZuMsWordUtils::TryConnectToWordAppComObject(ApplicationPtr& aApp, bool aTryUseExistingInstance) {
  const bool ok = TZuMsOfficeUtils::TryConnectToOfficeAppComObject(
      TZuMsOfficeUtils::GetOleServerNameByAppType(oatWord), aApp, aTryUseExistingInstance);
  // Only a connection that finds the info unread pays for reading it. A failure in there is
  // swallowed, so the result still tells just whether Word was reached.
  if (ok && !IsWordInstallationInfoRead()) InitWordInstallationInfo(aApp);
  return ok;
}

// Fills the stored info from a running Word, once; after that calls return at once until
// ResetInstallationInfo clears it.
void TZuMsWordUtils::InitWordInstallationInfo(const ApplicationPtr& aWordApp) {
  if (IsWordInstallationInfoRead()) return;
  try {
    QStringList addins;
    // Word is queried before the lock is taken, so other threads are not held up by slow COM
    // calls. It also keeps a failure from storing half the info: if either read raises, nothing
    // has been changed.
    GetInstalledComAddinNames(aWordApp, addins);
    const float version = ParseWordVerNumber(aWordApp->Version());
    // The three members change together under one lock, so no reader sees a version without its
    // add-in list.
    std::lock_guard<std::mutex> g(Info().Lock);
    Info().ComAddins = addins;
    Info().Version = version;
    Info().Read = true;
  } catch (const std::exception&) {
    // Read again by the next connection.
  }
}

// Appends to aList and does not clear it, so a caller who wants only these add-ins passes an empty
// list. An exception while reading an add-in leaves aList as it was.
void TZuMsWordUtils::GetInstalledComAddinNames(const ApplicationPtr& aWordApp, QStringList& aList) {
  const COMAddInsPtr addins = aWordApp->COMAddIns();
  const int count = addins->Count();
  QStringList lines;
  // Word's collections count from 1, so the last valid index is count itself.
  for (int i = 1; i <= count; ++i) {
    const COMAddInPtr a = addins->Item(i);
    // A connected add-in described as Sample gives the line "Sample (Connected=True)".
    lines << FormatUTF8(QStringLiteral("% (Connected=%)"),
                        {a->Description(), a->Connect() ? QStringLiteral("True") : QStringLiteral("False")});
  }
  // The list changes in one step: who watches it sees it once, complete.
  aList << lines;
}

QStringList TZuMsWordUtils::InstalledComAddins() {
  // Returns a copy made under the lock, so the caller can use it while another thread resets or
  // refills the info.
  std::lock_guard<std::mutex> g(Info().Lock);
  return Info().ComAddins;
}

bool TZuMsWordUtils::IsWordInstallationInfoRead() {
  std::lock_guard<std::mutex> g(Info().Lock);
  return Info().Read;
}

// Back to the state before the first connection: the next TryConnectToWordAppComObject reads the
// info again, and until then the stored version is 0.0.
void TZuMsWordUtils::ResetInstallationInfo() {
  std::lock_guard<std::mutex> g(Info().Lock);
  Info().Version = 0.0f;
  Info().Read = false;
  Info().ComAddins.clear();
}

bool TZuMsWordUtils::IsWordVersionSupport_ShowAllWinInTaskBar_Option(float aWordVerNum) {
  // The lower bound is exclusive and the upper one inclusive: 10.0 gives false, 11.0 and 14.0 give
  // true, 15.0 gives false. An unknown version of 0.0 gives false too.
  return aWordVerNum > 10.0f && aWordVerNum <= 14.0f;
}

bool TZuMsWordUtils::IsWordVersionSupport_ShowAllWinInTaskBar_Option(const ApplicationPtr& aWordAppOle) {
  return IsWordVersionSupport_ShowAllWinInTaskBar_Option(TMSWordHelper::GetWordVerNumber(aWordAppOle));
}

bool TZuMsWordUtils::IsInstalledWordSupport_ShowAllWinInTaskBar_Option() {
  // May start Word for a moment to learn the version; the overload that takes an application asks
  // that one instead.
  return IsWordVersionSupport_ShowAllWinInTaskBar_Option(GetInstalledMsWordVersion());
}

// Returns an instance this unit keeps no reference to; quitting it is left to the caller.
ApplicationPtr TZuMsWordUtils::CreateRealStandaloneWordApp() {
  ApplicationPtr app;
  ConnectToRealStandaloneWordAppInstance(app);
  return app;
}

void TZuMsWordUtils::ConnectToRealStandaloneWordAppInstance(ApplicationPtr& aWordApp) {
  // Connects directly instead of through TryConnectToWordAppComObject, so the installation info is
  // not filled here. Whatever aWordApp held before is replaced.
  aWordApp = Application::Connect(false);
}

// ------------------------------------------------------------ file types

QString TZuMsWordUtils::GetWordDocDefaultExt(const ApplicationPtr& aWordApp, bool aIncludeDot) {
  // A given application decides by itself. Without one the stored version is used, and Word is not
  // started to find it.
  if (aWordApp) return TMSWordHelper::GetWordDocDefaultExt(aWordApp, aIncludeDot);
  const float version = InstalledVersion();
  // Raises rather than guessing an extension, so a caller without an application must have
  // connected to Word at least once since the start or the last reset.
  if (version == 0.0f)
    throw Exception(QStringLiteral("TZuMsWordUtils.GetWordDocDefaultExt: Word version number has not retrieved yet!"));
  return TMSWordHelper::WordDocDefaultExtOfVersion(version, aIncludeDot);
}

QString TZuMsWordUtils::GetWordTemplateFileDefaultExt(const ApplicationPtr& aWordApp, bool aIncludeDot) {
  return TMSWordHelper::GetWordTemplateFileDefaultExt(aWordApp, aIncludeDot);
}
int TZuMsWordUtils::GetWordAPISaveAsFormat_ByCurrWordVer(const ApplicationPtr& aWordApp) {
  return TMSWordHelper::GetWordAPISaveAsFormat_ByCurrWordVer(aWordApp);
}
int TZuMsWordUtils::GetWordAPISaveAsFormat_ByFileExt(const QString& aFileExt, const ApplicationPtr& aWordApp) {
  return TMSWordHelper::GetWordAPISaveAsFormat_ByFileExt(aFileExt, aWordApp);
}
TFileExtDescArray TZuMsWordUtils::GetWordSupportedFileTypeList(const ApplicationPtr& aWordApp) {
  return TMSWordHelper::GetWordSupportedFileTypeList(aWordApp);
}
bool TZuMsWordUtils::CanWordOpenFileType(const ApplicationPtr& aWordApp, const QString& aFileExt) {
  // The third argument separates the two questions: false asks about opening, true in
  // CanWordSaveFileType about saving.
  return TMSWordHelper::WordSupportFileType(aWordApp, aFileExt, false, false);
}
bool TZuMsWordUtils::CanWordSaveFileType(const ApplicationPtr& aWordApp, const QString& aFileExt) {
  return TMSWordHelper::WordSupportFileType(aWordApp, aFileExt, true, false);
}

// ------------------------------------------------------------ documents

namespace {
// The document answers to "Bibliography".
bool HasBibliography(const DocumentPtr& aDoc) {
  // Reading the property may raise on a document that does not offer it; that counts as having no
  // bibliography. A null document gives false without any call.
  try {
    return aDoc && aDoc->Bibliography() != nullptr;
  } catch (const Exception&) {
    return false;
  }
}
}  // namespace

void TZuMsWordUtils::ClearBibliographyCurrentList(const ApplicationPtr& aWordApp, const DocumentPtr& aWordDoc) {
  // Does nothing for a document without a bibliography, so callers need not test first.
  if (HasBibliography(aWordDoc)) TMSWordHelper::ClearCurrentList(aWordApp, aWordDoc);
}

void TZuMsWordUtils::CopyBibliography(const ApplicationPtr& aWordApp, const DocumentPtr& aTargetDoc,
                                      const QString& aSrcFile) {
  TMSWordHelper::LoadBibliographyFromDoc(aWordApp, aTargetDoc, aSrcFile);
}

void TZuMsWordUtils::ComputeDocStatistics(const DocumentPtr& aWordDoc) {
  TMSWordHelper::ComputeDocStatistics(aWordDoc);
}
bool TZuMsWordUtils::IsDocExistingInDisk(const DocumentPtr& aWordDoc) {
  return TMSWordHelper::IsDocExistingInDisk(aWordDoc);
}
bool TZuMsWordUtils::EmptyDoc(const DocumentPtr& aWordDoc) { return TMSWordHelper::EmptyDoc(aWordDoc); }
bool TZuMsWordUtils::EmptyDocHeadersFooters(const DocumentPtr& aWordDoc) {
  return TMSWordHelper::EmptyDocHeadersFooters(aWordDoc);
}
bool TZuMsWordUtils::LockDocument(const DocumentPtr& aWordDoc, bool aLock) {
  return TMSWordHelper::LockDocument(aWordDoc, aLock);
}
QString TZuMsWordUtils::GetHeadingStyleNameByLevel(int aLevel) {
  return TMSWordHelper::GetHeadingStyleNameByLevel(aLevel);
}
int TZuMsWordUtils::GetHeadingStyleByLevel(int aLevel) { return TMSWordHelper::GetHeadingStyleByLevel(aLevel); }
void TZuMsWordUtils::DeleteBlankLinesAtDocumentEnd(const DocumentPtr& aWDoc) {
  TMSWordHelper::DeleteBlankLinesAtDocumentEnd(aWDoc);
}
bool TZuMsWordUtils::IsActiveWordDocumentValid(const ApplicationPtr& aWordApp) {
  return TMSWordHelper::IsActiveWordDocumentValid(aWordApp);
}
bool TZuMsWordUtils::OleVariantToWordDoc(const DocumentPtr& aWordDocOleVariant, DocumentPtr& aWordDocObj) {
  return TMSWordHelper::OleVariantToWordDoc(aWordDocOleVariant, aWordDocObj);
}
void TZuMsWordUtils::MoveToDocEnd(const RangePtr& aDocRng) { TMSWordHelper::MoveToDocEnd(aDocRng); }
void TZuMsWordUtils::SkipBlankParagraphs(const ParagraphsPtr& aParas, int& aStartParaIdx) {
  TMSWordHelper::SkipBlankParagraphs(aParas, aStartParaIdx);
}
int TZuMsWordUtils::GetOutmostOutlineLevel(const ParagraphsPtr& aParas) {
  return TMSWordHelper::GetOutmostOutlineLevel(aParas);
}
int TZuMsWordUtils::GetOutmostOutlineLevel(const DocumentPtr& aWordDoc) {
  return TMSWordHelper::GetOutmostOutlineLevel(aWordDoc);
}

// Looks for an open document by its full path. A null application, no open documents or an
// exception all give false, so false does not prove that the file is closed.
bool TZuMsWordUtils::IsDocumentOpened(const ApplicationPtr& aWordApp, const QString& aFileFullPath,
                                      DocumentPtr& aWordDoc) {
  try {
    const DocumentsPtr docs = aWordApp ? aWordApp->Documents() : nullptr;
    // Answered here before the helper is asked; aWordDoc is then left as the caller passed it.
    if (!docs || docs->Count() == 0) return false;
    return TMSWordHelper::IsDocumentOpened(aWordApp, aFileFullPath, aWordDoc);
  } catch (const Exception&) {
    return false;
  }
}

bool TZuMsWordUtils::CopyStylesUsingOrganizerCopy(const ApplicationPtr& aWordApp, const DocumentPtr& aSrcDoc,
                                                  const DocumentPtr& aDestDoc) {
  return TMSWordHelper::CopyStyles(aWordApp, aSrcDoc, aDestDoc);
}

bool TZuMsWordUtils::CopyStylesUsingOrganizerCopy(const ApplicationPtr& aWordApp, const QString& aSrcFile,
                                                  const DocumentPtr& aDestDoc) {
  return TMSWordHelper::CopyStyles(aWordApp, aSrcFile, aDestDoc);
}

// The only one of the three overloads whose target is a file, so this one has to open, save and
// close the document itself. Its result is whether the save succeeded.
bool TZuMsWordUtils::CopyStylesUsingOrganizerCopy(const ApplicationPtr& aWordApp, const DocumentPtr& aSrcDoc,
                                                  const QString& aDestFile) {
  // Declared outside the try so that the handler can still close the document when a later step
  // raises.
  DocumentPtr dest;
  try {
    // Opened without a window and writable, since the copied styles must be saved into it. The
    // last two arguments allow 6 tries with a sleep of 500 ms.
    dest = OpenDocAsInterface(aWordApp, aDestFile, QString(), false, false, false, 6, 500);
    TMSWordHelper::CopyStyles(aWordApp, aSrcDoc, dest);
    // The copied styles are kept: closing without saving would drop them.
    const bool saved = dest->Save();
    dest->Close(0);
    return saved;
  } catch (const std::exception&) {
    // Leaves no hidden document open after a failure. It may already be closed when Close itself
    // was what raised, hence the test.
    if (dest && !dest->IsClosed()) {
      try {
        dest->Close(0);
      } catch (const std::exception&) {
        // The failure above is already the answer.
      }
    }
    return false;
  }
}

std::optional<QJsonArray> TZuMsWordUtils::DocSectionsInfoToJSON(const DocumentPtr& aDoc) {
  return TMSWordHelper::DocSectionsInfoToJSON(aDoc);
}
std::optional<QJsonArray> TZuMsWordUtils::DocSectionsInfoToJSON(const ApplicationPtr& aWordApp,
                                                                const QString& aDocFile) {
  return TMSWordHelper::DocSectionsInfoToJSON(aWordApp, aDocFile);
}
bool TZuMsWordUtils::JSONToDocSectionsInfo(const ApplicationPtr& aWordApp, const DocumentPtr& aDoc,
                                           const QJsonArray& aSectionsInfo) {
  return TMSWordHelper::JSONToDocSectionsInfo(aWordApp, aDoc, aSectionsInfo);
}

DocumentPtr TZuMsWordUtils::OpenDoc(const ApplicationPtr& aWordApp, const QString& aFilePath,
                                    const QString& aDocPassword, bool aShowWordDocWindow, bool aReadOnly,
                                    bool aForceUseOldOpenApi, int aTotalRetry, int aSleepMs) {
  // The version handed over is the stored one and not aWordApp's own; it is 0.0 until a connection
  // has filled the info.
  return TMSWordHelper::OpenDocForVersion(InstalledVersion(), aWordApp, aFilePath, aDocPassword, aShowWordDocWindow,
                                          aReadOnly, aForceUseOldOpenApi, aTotalRetry, aSleepMs);
}

DocumentPtr TZuMsWordUtils::OpenDocAsInterface(const ApplicationPtr& aWordApp, const QString& aFilePath,
                                               const QString& aDocPassword, bool aShowWordDocWindow, bool aReadOnly,
                                               bool aForceUseOldOpenApi, int aTotalRetry, int aSleepMs) {
  // Starts as null and stays null when the conversion fills in no document.
  DocumentPtr doc;
  OleVariantToWordDoc(OpenDoc(aWordApp, aFilePath, aDocPassword, aShowWordDocWindow, aReadOnly, aForceUseOldOpenApi,
                              aTotalRetry, aSleepMs),
                      doc);
  return doc;
}

// Reads a property without leaving a trace in the document's saved state. The count methods below
// all go through here; aWordDoc must not be null.
QVariant TZuMsWordUtils::GetDocBuiltinProperty(const DocumentPtr& aWordDoc, int aPropIdx) {
  // Taken before the read, because reading a property can itself make Word regard the document as
  // changed.
  const bool savedBefore = aWordDoc->Saved();
  const QVariant value = TMSWordHelper::GetDocBuiltinProperty(aWordDoc, aPropIdx);
  // Only a document that was unchanged before is put back. One with unsaved edits keeps its flag,
  // or Word would close it without asking and the edits would be lost. Putting it back also clears
  // the undo list.
  if (savedBefore && !aWordDoc->Saved()) MarkWordDocAsSaved(aWordDoc);
  return value;
}

void TZuMsWordUtils::GetWordDocStats(const ApplicationPtr&, const DocumentPtr&) {}

// ------------------------------------------------------------ its own

int TZuMsWordUtils::GetWordCount(const DocumentPtr& aWordDoc) {
  // A property value that does not convert to a number gives 0, as for an empty document; the page
  // and character counts behave the same.
  return GetDocBuiltinProperty(aWordDoc, wd::wdPropertyWords).toInt();
}

int TZuMsWordUtils::GetPageCount(const DocumentPtr& aWordDoc) {
  return GetDocBuiltinProperty(aWordDoc, wd::wdPropertyPages).toInt();
}

int TZuMsWordUtils::GetCharCount(const DocumentPtr& aWordDoc, bool aWithSpaces) {
  return GetDocBuiltinProperty(aWordDoc, aWithSpaces ? wd::wdPropertyCharsWSpaces : wd::wdPropertyCharacters).toInt();
}

QString TZuMsWordUtils::GetDocumentContentAsPlainText(const DocumentPtr& aWordDoc, bool aTrim) {
  // Content is the main text of the document, so headers, footers and footnotes are not part of
  // the result.
  return Trimmed(aWordDoc->Content()->Text(), aTrim);
}

QString TZuMsWordUtils::GetDocumentContentByLength(const DocumentPtr& aWordDoc, int aLen, bool aTrim) {
  // Cut first and trimmed afterwards, so with aTrim the result can be shorter than aLen even in a
  // long document. A negative aLen gives the whole text.
  return Trimmed(aWordDoc->Content()->Text().left(aLen), aTrim);
}

void TZuMsWordUtils::SetDocumentContentAsPlainText(const DocumentPtr& aWordDoc, const QString& aContent) {
  // Replaces the whole main text, not just a selection.
  aWordDoc->Content()->SetText(aContent);
}

void TZuMsWordUtils::AppendBlankParagragh(const RangePtr& aDocRng) { aDocRng->InsertParagraphAfter(); }

QString TZuMsWordUtils::GetOutlineLevelName(int aLevel) {
  // Level 10 is Word's body text level and has no number; other levels get the localized word and
  // their number, as in "Heading 2". The range is not checked.
  if (aLevel == 10) return LocalizedTextHook(QStringLiteral("lngOutlineBodyText"), QStringLiteral("Body Text"));
  return LocalizedTextHook(QStringLiteral("lngHeading"), QStringLiteral("Heading")) + QLatin1Char(' ') +
         QString::number(aLevel);
}

// Makes Word treat the document as unchanged without writing it to disk. The undo list goes with
// it, so the user cannot step back past this call.
bool TZuMsWordUtils::MarkWordDocAsSaved(const DocumentPtr& aWordDoc) {
  aWordDoc->SetSaved(true);
  aWordDoc->UndoClear();
  // Read back from Word instead of assumed, so the result tells whether the flag held.
  return aWordDoc->Saved();
}

// Silences Word for unattended work. The earlier settings are not remembered here, so a caller who
// needs them back must save them before the call.
void TZuMsWordUtils::DisableAllPossibleWordDialogBoxes(const ApplicationPtr& aWordApp, bool aEnableScreenUpdating) {
  aWordApp->SetDisplayAlerts(kAlertsNone);
  aWordApp->Options()->SetWarnBeforeSavingPrintingSendingMarkup(false);
  aWordApp->SetScreenUpdating(aEnableScreenUpdating);
}

// Selects occurrence number aOccurenceIdx of the text in the document's window. Counting starts at
// 1; for 0 or less no search runs and the result is false.
bool TZuMsWordUtils::HighlightTextInWordDoc(const QString& aTextSnippet, int aOccurenceIdx,
                                            const ApplicationPtr& aWordApp, const DocumentPtr& aWordDoc,
                                            bool aMatchCase, bool aMatchWholeWord) {
  if (!aWordApp || !aWordDoc) return false;
  const SelectionPtr sel = aWordDoc->ActiveWindow()->Selection();
  // Puts the cursor at the start of the document, so that occurrences are counted from the top and
  // not from wherever the user was.
  sel->SetRange(0, 0);
  FindArgs args;
  args.FindText = aTextSnippet;
  args.MatchCase = aMatchCase;
  args.MatchWholeWord = aMatchWholeWord;
  // The pattern options are switched off so that the snippet is searched as plain text, with
  // characters such as * and ? meaning themselves.
  args.MatchWildcards = false;
  args.MatchSoundsLike = false;
  args.MatchAllWordForms = false;
  args.Forward = true;
  args.Wrap = wd::wdFindContinue;
  args.Format = false;
  bool found = false;
  // Each successful search moves the selection to its match and the next one goes on from there.
  // For index 3 three searches run, and the third match stays selected.
  for (int i = 0; i < aOccurenceIdx; ++i) {
    found = sel->Find()->Execute(args);
    // Fewer searches succeed when the text is missing; the first failure ends the loop and gives
    // false.
    if (!found) break;
  }
  return found;
}

bool TZuMsWordUtils::FindBibliographyItemByUid(const ApplicationPtr&, const DocumentPtr& aWordDoc,
                                               const QString& aUid, SourcePtr& aBibliographyItem) {
  // Cleared first, so after false the caller never holds a source from an earlier search.
  aBibliographyItem = nullptr;
  if (!HasBibliography(aWordDoc)) return false;
  const SourcesPtr sources = aWordDoc->Bibliography()->Sources();
  if (!sources) return false;
  // Runs from the last source to the first, counting from 1. If several sources carry the same
  // tag, the one with the highest index is returned.
  for (int i = sources->Count(); i >= 1; --i) {
    try {
      const SourcePtr s = sources->Item(i);
      // The uid is compared with the source's tag exactly, including upper and lower case.
      if (s && s->Tag() == aUid) {
        aBibliographyItem = s;
        return true;
      }
    } catch (const Exception&) {
      // A source Word cannot read is passed over.
    }
  }
  return false;
}

int TZuMsWordUtils::Debug_LogBibliographyList(const ApplicationPtr& aWordApp, const DocumentPtr& aDoc) {
  // Leaves before touching the document, as bibliographies came with Word 2007.
  if (!IsWord2007OrAbove(aWordApp)) return 0;
  int count = 0;
  if (HasBibliography(aDoc))
    if (const SourcesPtr sources = aDoc->Bibliography()->Sources()) count = sources->Count();
  // Logging is optional: without a global logger the count is still returned.
  if (auto log = TZuLogger::GlobalLogger())
    log->Log(QStringLiteral("Bibliography sources: %1").arg(count), TZuLogLevel::Debug);
  return count;
}
