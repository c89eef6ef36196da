// Every place of the add-in that drives Word goes through TMSWordHelper: whole
// operations over Word's object model (open with retries, convert, create an
// empty file, empty and lock a document, copy styles, statistics into a
// document node, versions and file types), and the section layout that a
// document node keeps as JSON. Class functions only; they run on the thread
// that owns the Word connection. Word's failures are EOleException (the
// stand-in's WordError is one); an operation swallows them only where its
// comment says so.
//
// The window functions are declared here with the rest of the class and
// defined in word/ui (qn_word_ui): Word's windows are the host program's
// widgets, marked with the dynamic property "windowClass".
#pragma once

#include "WordApi.h"
#include "ZuMsOfficeUtilsU.h"

#include <QJsonArray>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

class QWidget;
class TQnDoc;

struct TFileExtDesc {
  QString Ext;
  QString Description;
};
using TFileExtDescArray = QVector<TFileExtDesc>;

class TMSWordHelper {
public:
  // ------------------------------------------------------------ versions
  // "16.0" -> 16.0 whatever the user's decimal separator; not a number: -1.
  static float GetWordVer(const QString& aWordVerStr);
  static float ParseWordVerNumber(const QString& aWordVerStr);
  static float GetWordVerNumber(const word::ApplicationPtr& aWordApp);

  static bool IsWord2000(const word::ApplicationPtr& aWordApp);
  static bool IsWord2002(const word::ApplicationPtr& aWordApp);
  static bool IsWord2003(const word::ApplicationPtr& aWordApp);
  static bool IsWord2007(const word::ApplicationPtr& aWordApp);
  static bool IsWord2000OrAbove(const word::ApplicationPtr& aWordApp);
  static bool IsWord2002XPOrAbove(const word::ApplicationPtr& aWordApp);
  static bool IsWord2003OrAbove(const word::ApplicationPtr& aWordApp);
  // Any exception while reading the version answers True in these two.
  static bool IsWord2007OrAbove(const word::ApplicationPtr& aWordApp);
  static bool IsGreaterThanWord2010(const word::ApplicationPtr& aWordApp);
  static bool IsGreaterThanWord2013(const word::ApplicationPtr& aWordApp);
  static QString GetWordReadableVersion(const word::ApplicationPtr& aWordApp);
  static QString VersionNumToVersionName(float aVerNum);

  // The process-wide installed version (0.0 until recorded).
  static void SetInstalledWordVersion(const word::ApplicationPtr& aWordApp);
  // While it is 0.0, starts a new Word to read it and quits that Word.
  static float GetInstalledMsWordVersion();
  static QString GetInstalledWordVersionName();
  static QString GetWordAppInfo();
  static QString GetWordAppInfoAsStrings();
  static bool TryConnectToWordAppComObject(word::ApplicationPtr& aApp, bool aTryUseExistingInstance);
  // TZuMsOfficeUtils::TryConnectToOfficeAppComObject, for callers holding this class.
  static bool TryConnectToOfficeAppComObject(const QString& aAppComObjectName, word::ApplicationPtr& aApp,
                                             bool aTryUseExistingInstance) {
    return TZuMsOfficeUtils::TryConnectToOfficeAppComObject(aAppComObjectName, aApp, aTryUseExistingInstance);
  }
  // Tests: forget the recorded version.
  static void ResetInstalledWordVersion();

  // ------------------------------------------------------------ windows (qn_word_ui)
  static QString WordMainWindowClassName();
  static bool IsWordWindowForeground();
  static bool GetWordEditorParentWindowHandle(QWidget* aWordDocTopParentWndHandle,
                                              const word::ApplicationPtr& aWordApp, QWidget*& aHandle);
  static QWidget* GetWordEditorWindowHandle(QWidget* aWordDocTopParentWndHandle);

  // ------------------------------------------------------------ file types
  static QString GetWordDocDefaultExt(const word::ApplicationPtr& aWordApp, bool aIncludeDot);
  // The same for a version number: "docx" from version 12 on, else "doc".
  static QString WordDocDefaultExtOfVersion(float aVerNum, bool aIncludeDot);
  static QString GetWordTemplateFileDefaultExt(const word::ApplicationPtr& aWordApp, bool aIncludeDot);
  static int GetWordAPISaveAsFormat_ByCurrWordVer(const word::ApplicationPtr& aWordApp);
  // -1 when neither the built-in list nor Word's converters know the extension.
  static int GetWordAPISaveAsFormat_ByFileExt(const QString& aFileExt, const word::ApplicationPtr& aWordApp);
  // ".doc", ".docx", ".rtf" and ".txt" are known without asking Word unless
  // !aKnownTypesFirst; then only Word's converter list decides.
  static bool WordSupportFileType(const word::ApplicationPtr& aWordApp, const QString& aFileExt, bool aCheckSaving,
                                  bool aKnownTypesFirst = true);
  static bool CanWordOpenFileType(const word::ApplicationPtr& aWordApp, const QString& aFileExt);
  static bool CanWordSaveFileType(const word::ApplicationPtr& aWordApp, const QString& aFileExt);
  static TFileExtDescArray GetWordSupportedFileTypeList(const word::ApplicationPtr& aWordApp);

  // ------------------------------------------------------------ handles
  // A document handle is what Word's variants and interfaces both were; these
  // keep the names callers use.
  static word::ApplicationPtr WordAppToOleVariant(const word::ApplicationPtr& aWordApp) { return aWordApp; }
  static bool OleVariantToWordDoc(const word::DocumentPtr& aWordDocOleVariant, word::DocumentPtr& aWordDocObj);
  static bool IsObjectValid(const QVariant& aObj);
  template <typename T>
  static bool IsObjectValid(const std::shared_ptr<T>& aObj) { return aObj != nullptr; }

  // ------------------------------------------------------------ documents
  // Opens through the retry executor (aTotalRetry tries, aSleepMs apart,
  // earlier failures joined by "; " in the final error). OpenNoRepairDialog
  // from installed version 12 on unless aForceUseOldOpenApi, else Open.
  static word::DocumentPtr OpenDoc(const word::ApplicationPtr& aWordApp, const QString& aFilePath,
                                   const QString& aDocPassword, bool aShowWordDocWindow, bool aReadOnly,
                                   bool aForceUseOldOpenApi = false, int aTotalRetry = 6, int aSleepMs = 500);
  // OpenDoc with the open call chosen by the given installed version.
  static word::DocumentPtr OpenDocForVersion(float aInstalledVer, const word::ApplicationPtr& aWordApp,
                                             const QString& aFilePath, const QString& aDocPassword,
                                             bool aShowWordDocWindow, bool aReadOnly, bool aForceUseOldOpenApi,
                                             int aTotalRetry, int aSleepMs);
  static word::DocumentPtr OpenDocAsInterface(const word::ApplicationPtr& aWordApp, const QString& aFilePath,
                                              const QString& aDocPassword, bool aShowWordDocWindow, bool aReadOnly,
                                              bool aForceUseOldOpenApi = false, int aTotalRetry = 6,
                                              int aSleepMs = 500);
  // The arguments of one open try.
  static word::OpenArgs OpenDocArgs(const QString& aFilePath, const QString& aDocPassword, bool aShowWordDocWindow,
                                    bool aReadOnly);
  // An OLE error anywhere answers False.
  static bool IsActiveWordDocumentValid(const word::ApplicationPtr& aWordApp);
  static bool IsDocumentOpened(const word::ApplicationPtr& aWordApp, const QString& aFile,
                               word::DocumentPtr& aWordDoc);
  static bool IsDocExistingInDisk(const word::DocumentPtr& aWordDoc);
  // Converts a copy when the source is open in Word or aCopySrcFileFirst;
  // no format means RTF. False on any failure (the reason goes to the log).
  static bool ConvertFile(const QString& aSrcFile, const QString& aTargetFile, std::optional<int> aTargetFileFormat,
                          word::ApplicationPtr aWordApp, bool aCopySrcFileFirst, bool aShowConversionDlg,
                          TQnDoc* aQnDoc);
  static bool CreateEmptyDocFile(const word::ApplicationPtr& aWordApp, const QString& aFileName);
  // The same with the save retried (aTotalRetry tries, aSleepMs apart).
  static bool CreateEmptyDocFile(const word::ApplicationPtr& aWordApp, const QString& aFileName, int aTotalRetry,
                                 int aSleepMs);
  static bool EmptyDoc(const word::DocumentPtr& aWordDoc);
  static bool EmptyDocHeadersFooters(const word::DocumentPtr& aWordDoc);
  static bool LockDocument(const word::DocumentPtr& aWordDoc, bool aLock);
  static bool CopyStyles(const word::ApplicationPtr& aWordApp, const word::DocumentPtr& aSrcDoc,
                         const word::DocumentPtr& aDestDoc);
  static bool CopyStyles(const word::ApplicationPtr& aWordApp, const QString& aSrcFile,
                         const word::DocumentPtr& aDestDoc);
  static void DeleteBlankLinesAtDocumentEnd(const word::DocumentPtr& aWDoc);
  static void ClearCurrentList(const word::ApplicationPtr& aWordApp, const word::DocumentPtr& aWordDoc);
  static void LoadBibliographyFromDoc(const word::ApplicationPtr& aWordApp, const word::DocumentPtr& aTargetDoc,
                                      const QString& aSrcFile);
  static QString GetWordPlainText(const word::DocumentPtr& aWordDoc);
  static void MoveToDocEnd(const word::RangePtr& aDocRng);
  static int GetHeadingStyleByLevel(int aLevel);
  static QString GetHeadingStyleNameByLevel(int aLevel);
  static QVariant GetDocBuiltinProperty(const word::DocumentPtr& aWordDoc, int aPropIdx);
  static void GetWordDocStats(TQnDoc* aQnDoc, const word::ApplicationPtr& aWordApp,
                              const word::DocumentPtr& aWordDoc);
  static bool GetWordDocWordCharCounts(TQnDoc* aQnDoc, const word::ApplicationPtr& aWordApp,
                                       const word::DocumentPtr& aWordDoc);
  static void ComputeDocStatistics(const word::DocumentPtr& aWordDoc);
  static void SkipBlankParagraphs(const word::ParagraphsPtr& aParas, int& aStartParaIdx);
  static int GetOutmostOutlineLevel(const word::ParagraphsPtr& aParas);
  static int GetOutmostOutlineLevel(const word::DocumentPtr& aWordDoc);

  // ------------------------------------------------------------ section layout as JSON
  // The "Sections" array of a document; nothing when it has no section or
  // an OLE error interrupted the reading.
  static std::optional<QJsonArray> DocSectionsInfoToJSON(const word::DocumentPtr& aDoc);
  static std::optional<QJsonArray> DocSectionsInfoToJSON(const word::ApplicationPtr& aWordApp,
                                                         const QString& aDocFile);
  // Applies page setup, line numbering and columns (never headers and
  // footers); writes only what differs. False when the document has no section.
  static bool JSONToDocSectionsInfo(const word::ApplicationPtr& aWordApp, const word::DocumentPtr& aDoc,
                                    const QJsonArray& aSectionsInfo);
  static void SaveWordDocSectionsInfoToQnDoc(TQnDoc* aQnDoc, const word::ApplicationPtr& aWordApp,
                                             const word::DocumentPtr& aWordDoc);
  static void SaveWordDocSectionsInfoToQnDoc(TQnDoc* aQnDoc, const word::ApplicationPtr& aWordApp,
                                             const QString& aDocFile);
  static bool LoadWordDocSectionsInfo(TQnDoc* aQnDoc, const word::ApplicationPtr& aWordApp,
                                      const word::DocumentPtr& aWordDoc);
  static void EnsureDefaultSectionsInfo(TQnDoc* aQnDoc);
  // The default "Sections" value as stored text (a blank Letter page).
  static const char* const cDefaultSectionsInfo;
};
