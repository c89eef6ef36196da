// Word and Office utilities, a fuller set of class functions beside
// TMSWordHelper. The registry routines read and write the per-user values
// under which Word loads a COM add-in at start-up, and the lists in which
// Word remembers add-ins it disabled itself; they need only the core
// foundation (qn_word_registry), so the add-in manager links them without
// the rest of the Word layer. Everything else is defined in qn_word (the
// window functions and the hung-instance clean-up in qn_word_ui); this header
// keeps to forward declarations of Word's types for that reason.
//
// The operations named as TMSWordHelper's run its code; where they differ
// the comment says how. This unit keeps its own installed version, "info
// read" flag and COM add-in list.
#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
struct TFileExtDesc;
using TFileExtDescArray = QVector<TFileExtDesc>;

namespace word {
class Application;
class Document;
class Range;
class Paragraphs;
class Source;
using ApplicationPtr = std::shared_ptr<Application>;
using DocumentPtr = std::shared_ptr<Document>;
using RangePtr = std::shared_ptr<Range>;
using ParagraphsPtr = std::shared_ptr<Paragraphs>;
using SourcePtr = std::shared_ptr<Source>;
}  // namespace word

class TZuMsWordUtils {
public:
  // ------------------------------------------------------------ as TMSWordHelper
  static float ParseWordVerNumber(const QString& aWordVerStr);
  static bool IsWord2000(const word::ApplicationPtr& aWordApp);
  static bool IsWord2002(const word::ApplicationPtr& aWordApp);
  static bool IsWord2003(const word::ApplicationPtr& aWordApp);
  static bool IsWord2007(const word::ApplicationPtr& aWordApp);
  static bool IsWord2000OrAbove(const word::ApplicationPtr& aWordApp);
  static bool IsWord2002XPOrAbove(const word::ApplicationPtr& aWordApp);
  static bool IsWord2003OrAbove(const word::ApplicationPtr& aWordApp);
  static bool IsWord2007OrAbove(const word::ApplicationPtr& aWordApp);
  static bool IsGreaterThanWord2010(const word::ApplicationPtr& aWordApp);
  static bool IsGreaterThanWord2013(const word::ApplicationPtr& aWordApp);
  static QString VersionNumToVersionName(float aVerNum);
  // Of this unit's installed version.
  static QString GetInstalledWordVersionName();
  // VersionNumToVersionName of the application's version (Word 2013 and
  // later have names here).
  static QString GetWordReadableVersion(const word::ApplicationPtr& aWordApp);
  // This unit's installed version; while it is 0 a new Word is started
  // through TryConnectToWordAppComObject to read it, and quit.
  static float GetInstalledMsWordVersion();

  // qn_word_ui
  static QString WordMainWindowClassName();
  static bool IsWordWindowForeground();
  static bool GetWordEditorParentWindowHandle(QWidget* aWordDocTopParentWndHandle,
                                              const word::ApplicationPtr& aWordApp, QWidget*& aHandle);
  // The first descendant window of class "_WwG".
  static QWidget* GetWordEditorWindowHandle(QWidget* aWordDocTopParentWndHandle);

  // Without an application: of this unit's installed version, raising
  // Exception while that is 0.
  static QString GetWordDocDefaultExt(const word::ApplicationPtr& aWordApp, bool aIncludeDot);
  static QString GetWordTemplateFileDefaultExt(const word::ApplicationPtr& aWordApp, bool aIncludeDot);
  static int GetWordAPISaveAsFormat_ByCurrWordVer(const word::ApplicationPtr& aWordApp);
  static int GetWordAPISaveAsFormat_ByFileExt(const QString& aFileExt, const word::ApplicationPtr& aWordApp);
  static TFileExtDescArray GetWordSupportedFileTypeList(const word::ApplicationPtr& aWordApp);
  // Only Word's converter list decides: no built-in answer for the usual types.
  static bool CanWordOpenFileType(const word::ApplicationPtr& aWordApp, const QString& aFileExt);
  static bool CanWordSaveFileType(const word::ApplicationPtr& aWordApp, const QString& aFileExt);

  // Only for a document that has a bibliography.
  static void ClearBibliographyCurrentList(const word::ApplicationPtr& aWordApp, const word::DocumentPtr& aWordDoc);
  static void CopyBibliography(const word::ApplicationPtr& aWordApp, const word::DocumentPtr& aTargetDoc,
                               const QString& aSrcFile);

  static void ComputeDocStatistics(const word::DocumentPtr& aWordDoc);
  static bool IsDocExistingInDisk(const word::DocumentPtr& aWordDoc);
  static bool EmptyDoc(const word::DocumentPtr& aWordDoc);
  static bool EmptyDocHeadersFooters(const word::DocumentPtr& aWordDoc);
  static bool LockDocument(const word::DocumentPtr& aWordDoc, bool aLock);
  static QString GetHeadingStyleNameByLevel(int aLevel);
  static int GetHeadingStyleByLevel(int aLevel);
  static void DeleteBlankLinesAtDocumentEnd(const word::DocumentPtr& aWDoc);
  static bool IsActiveWordDocumentValid(const word::ApplicationPtr& aWordApp);
  static bool OleVariantToWordDoc(const word::DocumentPtr& aWordDocOleVariant, word::DocumentPtr& aWordDocObj);
  static word::ApplicationPtr WordAppToOleVariant(const word::ApplicationPtr& aWordApp) { return aWordApp; }
  static void MoveToDocEnd(const word::RangePtr& aDocRng);
  static void SkipBlankParagraphs(const word::ParagraphsPtr& aParas, int& aStartParaIdx);
  static int GetOutmostOutlineLevel(const word::ParagraphsPtr& aParas);
  static int GetOutmostOutlineLevel(const word::DocumentPtr& aWordDoc);

  // False, never an error, when the application has no documents or Word
  // fails while they are looked at.
  static bool IsDocumentOpened(const word::ApplicationPtr& aWordApp, const QString& aFileFullPath,
                               word::DocumentPtr& aWordDoc);
  static bool CopyStylesUsingOrganizerCopy(const word::ApplicationPtr& aWordApp, const word::DocumentPtr& aSrcDoc,
                                           const word::DocumentPtr& aDestDoc);
  static bool CopyStylesUsingOrganizerCopy(const word::ApplicationPtr& aWordApp, const QString& aSrcFile,
                                           const word::DocumentPtr& aDestDoc);
  // Opens the destination file hidden (6 tries, 500 ms apart), copies into
  // it, saves and closes it. False, never an error, when any step failed.
  static bool CopyStylesUsingOrganizerCopy(const word::ApplicationPtr& aWordApp, const word::DocumentPtr& aSrcDoc,
                                           const QString& aDestFile);

  static std::optional<QJsonArray> DocSectionsInfoToJSON(const word::DocumentPtr& aDoc);
  static std::optional<QJsonArray> DocSectionsInfoToJSON(const word::ApplicationPtr& aWordApp,
                                                         const QString& aDocFile);
  static bool JSONToDocSectionsInfo(const word::ApplicationPtr& aWordApp, const word::DocumentPtr& aDoc,
                                    const QJsonArray& aSectionsInfo);

  // The open call is chosen by this unit's installed version.
  static word::DocumentPtr OpenDoc(const word::ApplicationPtr& aWordApp, const QString& aFilePath,
                                   const QString& aDocPassword, bool aShowWordDocWindow, bool aReadOnly,
                                   bool aForceUseOldOpenApi = false, int aTotalRetry = 6, int aSleepMs = 500);
  static word::DocumentPtr OpenDocAsInterface(const word::ApplicationPtr& aWordApp, const QString& aFilePath,
                                              const QString& aDocPassword, bool aShowWordDocWindow, bool aReadOnly,
                                              bool aForceUseOldOpenApi = false, int aTotalRetry = 6,
                                              int aSleepMs = 500);
  // A document that was saved before the read is marked saved again after it.
  static QVariant GetDocBuiltinProperty(const word::DocumentPtr& aWordDoc, int aPropIdx);
  // Does nothing.
  static void GetWordDocStats(const word::ApplicationPtr& aWordApp, const word::DocumentPtr& aWordDoc);

  // ------------------------------------------------------------ its own
  static int GetWordCount(const word::DocumentPtr& aWordDoc);
  static int GetPageCount(const word::DocumentPtr& aWordDoc);
  static int GetCharCount(const word::DocumentPtr& aWordDoc, bool aWithSpaces);
  static QString GetDocumentContentAsPlainText(const word::DocumentPtr& aWordDoc, bool aTrim);
  static QString GetDocumentContentByLength(const word::DocumentPtr& aWordDoc, int aLen, bool aTrim);
  static void SetDocumentContentAsPlainText(const word::DocumentPtr& aWordDoc, const QString& aContent);
  static void AppendBlankParagragh(const word::RangePtr& aDocRng);
  // "Body Text" for level 10, else "Heading " + the level (both localized).
  static QString GetOutlineLevelName(int aLevel);
  static word::ApplicationPtr OleVariantToWordApp(const word::ApplicationPtr& aVariant) { return aVariant; }

  // Connects as TZuMsOfficeUtils does; the first success reads the
  // installation info.
  static bool TryConnectToWordAppComObject(word::ApplicationPtr& aApp, bool aTryUseExistingInstance);
  // Once: the COM add-in list and the installed version, then the "read"
  // flag. Any error is swallowed and the flag stays False.
  static void InitWordInstallationInfo(const word::ApplicationPtr& aWordApp);
  // One line per COM add-in: "<description> (Connected=True|False)".
  static void GetInstalledComAddinNames(const word::ApplicationPtr& aWordApp, QStringList& aList);
  static QStringList InstalledComAddins();
  static bool IsWordInstallationInfoRead();
  // Tests: back to the state at load.
  static void ResetInstallationInfo();

  // Word 2003 to Word 2010 (above 10, at most 14) have the option.
  static bool IsWordVersionSupport_ShowAllWinInTaskBar_Option(float aWordVerNum);
  static bool IsWordVersionSupport_ShowAllWinInTaskBar_Option(const word::ApplicationPtr& aWordAppOle);
  static bool IsInstalledWordSupport_ShowAllWinInTaskBar_Option();

  // A new, isolated Word instance (never the one the process shares).
  static word::ApplicationPtr CreateRealStandaloneWordApp();
  static void ConnectToRealStandaloneWordAppInstance(word::ApplicationPtr& aWordApp);

  // A Word process (the host program) that shows no window is ended, after
  // an OK/Cancel confirmation when asked; True when it was. Only processes
  // the window query can see count (qn_word_ui).
  static bool TryKillHangMsWordInstancesIfNeeded(bool aShowConfirmDlg, bool aShowMsgIfNoHangInstance);

  // Word's owner (lock) files of a document: the candidates in the
  // document's folder, in the order Word names them.
  static QStringList GetPossibleOwnerFilePaths(const QString& aDocFullPath);
  // The first candidate that exists and is hidden; empty when none.
  static QString HasOwnerFile(const QString& aDocFullPath);
  // Abnormal: an owner file while the document is not open in this Word.
  // When abnormal and aCleanOwnerFile: whether the owner file was deleted;
  // otherwise whether the state is abnormal.
  static bool CheckAndCleanAbnormalLockingFile(const word::ApplicationPtr& aWordApp, const QString& aDocFullPath,
                                               bool aCleanOwnerFile);
  // "Hidden" for owner files. This platform has no hidden attribute: by
  // default a name starting with a dot. Returns the previous predicate;
  // nullptr restores the default.
  using THiddenFilePredicate = std::function<bool(const QString& aPath)>;
  static THiddenFilePredicate SetHiddenFilePredicate(THiddenFilePredicate aPredicate);

  // Converts through Word: a copy when the source is open in Word or
  // aForceToCopySrcFileFirst (an owner-only temporary file, deleted in every
  // case), a stale owner file cleaned first, no format meaning RTF. True
  // when the target exists. Failures raise with the source's extension and
  // Word's error detail added to the message.
  static bool ConvertFile(const QString& aSrcFile, const QString& aTargetFile, std::optional<int> aTargetFileFormat,
                          word::ApplicationPtr aWordApp, bool aForceToCopySrcFileFirst, const QString& aDocPassword,
                          bool aUseSourceFileFolderForTempFile, int aTotalRetry, int aSleepMs);
  static bool ConvertFile(const QString& aSrcFile, const QString& aTargetFile, const QString& aTargetFileExt,
                          word::ApplicationPtr aWordApp, bool aForceToCopySrcFileFirst, const QString& aDocPassword,
                          bool aUseSourceFileFolderForTempFile);
  // False when the file exists (left alone); otherwise a blank document saved
  // there in the version's format. The result is whether the file exists.
  static bool CreateEmptyDocFileInDisk(const word::ApplicationPtr& aWordApp, const QString& aFileName,
                                       int aTotalRetry, int aSleepMs);
  static bool CreateEmptyDocFileInDisk(const word::ApplicationPtr& aWordApp, const QString& aFileName);
  // The text of the file as Word reads it.
  static QString ExtractPlainTextFromWordFile(const QString& aSrcFile, word::ApplicationPtr aWordApp,
                                              const QString& aDocPassword, bool aForceToCopySrcFileFirst);
  // Selects the aOccurenceIdx-th occurrence (from 1) in the document's
  // active window; True when it was found.
  static bool HighlightTextInWordDoc(const QString& aTextSnippet, int aOccurenceIdx,
                                     const word::ApplicationPtr& aWordApp, const word::DocumentPtr& aWordDoc,
                                     bool aMatchCase, bool aMatchWholeWord);
  // The last bibliography source whose tag is aUid.
  static bool FindBibliographyItemByUid(const word::ApplicationPtr& aWordApp, const word::DocumentPtr& aWordDoc,
                                        const QString& aUid, word::SourcePtr& aBibliographyItem);
  // The number of bibliography sources (Word 2007 and later; else 0).
  static int Debug_LogBibliographyList(const word::ApplicationPtr& aWordApp, const word::DocumentPtr& aDoc);

  static bool MarkWordDocAsSaved(const word::DocumentPtr& aWordDoc);
  // Alerts off, the mark-up warning off, screen updating as given.
  static void DisableAllPossibleWordDialogBoxes(const word::ApplicationPtr& aWordApp, bool aEnableScreenUpdating);

  // ------------------------------------------------------------ add-in registry (qn_word_registry)
  // "LoadBehavior" of the add-in's key; 0 when the key does not exist. A
  // value that is missing or not an integer raises qn::ERegistryException.
  static int GetAddinLoadBehavior(const QString& aAddinProgId);
  // GetAddinLoadBehavior = 3 (load when Word starts).
  static bool IsAddinSetAsAutoLoad(const QString& aAddinProgId);
  // "LoadBehavior" := 3 / 0 in the add-in's key, created when missing.
  // False only when the key can neither be opened nor created.
  static bool EnableAddin(const QString& aAddinProgId);
  static bool DisableAddin(const QString& aAddinProgId);
  // For each Office version from 14.0 to 16.0: the value named by the ProgID
  // := 1 in Word's never-disable list (created when missing). The result is
  // the last write's.
  static bool AddAddinTo_ResiliencyDoNotDisableAddinList(const QString& aAddinProgId);
  // Deletes Word's "DisabledItems" key, with its values, for each Office
  // version from 13.0 to 16.0; missing keys are skipped. True; a key the
  // registry fails to delete raises, so no caller reports a success while
  // Word keeps the add-in disabled.
  static bool RemoveWordDisabledItemsRegistryEntry();
};
