// The general helper class: files and folders, texts, dates, the shell, mail,
// message boxes, windows and a few system tests. One instance for the whole
// process (ZuHelper), created by Foundation::Init and freed by Shutdown.
//
// Most operations keep no state and are static, so callers may write
// TZuHelper::GenGUID() as well as ZuHelper->GenGUID(). Wide texts (QString)
// are the rule; the few "ANSI" variants take UTF-8 bytes (QByteArray).
//
// The operations on windows, controls, text extents, the screen and file
// dialogs need Qt Widgets: they belong to TZuHelperUi (ui/TobrinUtilsUi.h),
// which only code that links foundation_ui sees.
#pragma once

#include "SysUtilsU.h"

#include <QByteArray>
#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

// The parts of the difference between two date-times, each truncated.
struct TTimeDiff {
  qint64 Days = 0;
  int Hours = 0;
  int Minutes = 0;
  int Seconds = 0;
  int MilliSeconds = 0;
  bool operator==(const TTimeDiff&) const = default;
};

// A file held open for reading and writing while others are denied write
// access (an exclusive lock others honour). Closed when destroyed.
class TLockedFile {
public:
  TLockedFile() = default;
  explicit TLockedFile(int aHandle) : FHandle(aHandle) {}
  TLockedFile(TLockedFile&& other) noexcept : FHandle(other.Release()) {}
  TLockedFile& operator=(TLockedFile&& other) noexcept;
  TLockedFile(const TLockedFile&) = delete;
  TLockedFile& operator=(const TLockedFile&) = delete;
  ~TLockedFile() { Close(); }

  bool IsValid() const { return FHandle >= 0; }
  int Handle() const { return FHandle; }
  void Close();
  int Release();

private:
  int FHandle = -1;
};

// The characters the system breaks long lines after: tab, blank, comma,
// hyphen and period.
extern const QString DefaultWrapBreakChars;

// Wraps Line so that no line is longer than MaxCol where a break is possible.
// A break is possible after any character of BreakChars outside quotes; a
// single or double quote opens a quoted run that only the same quote closes,
// and nothing inside it breaks (unless aQuotesProtect is false). BreakStr
// found in the text outside quotes is an existing break. After a new break
// the break characters and line breaks that follow are skipped, and BreakStr
// is put in when text remains.
QString WrapTextOutsideQuotes(const QString& Line, const QString& BreakStr, const QString& BreakChars,
                              int MaxCol, bool aQuotesProtect = true);

class TZuHelper {
public:
  // ---------------------------------------------------------------- lifecycle
  // Creates and frees the global instance (Foundation::Init / Shutdown).
  static void CreateGlobal();
  static void FreeGlobal();

  // ---------------------------------------------------------------- temporary files and names
  // The temporary folder, absolute and with links resolved, without a
  // trailing '/'. Never a placeholder text.
  static QString GetTempDir();
  // GetTempDir + '/' + GenGUID + aExt (as passed, dot included). Only a
  // name: nothing is created.
  static QString GetTempFileName(const QString& aExt);
  // A new GUID as 32 upper-case hexadecimal digits.
  static QString GenGUID();
  // A new GUID's 16 bytes in Base64, cut to 22 characters; with AsUrl every
  // '/' becomes '-'.
  static QString GenShortGUID(bool AsUrl);
  // The long, absolute form of a path; empty (never "ERROR") when there is
  // none.
  static QString GetLongPathName(const QString& Path);

  // ---------------------------------------------------------------- copy, move, rename, delete
  // Copies a file; an existing target is replaced in one step only when
  // asked (a reader sees the old file or the new one). True on success.
  static bool CopyFile(const QString& src, const QString& dest, bool bOverwriteExisting);
  // Moves a file or folder; fails when the target exists. True on success.
  static bool MoveFile(const QString& src, const QString& dest);
  static bool RenameFile(const QString& OldName, const QString& NewName);
  // Deletes the file. With aNoError a path that can never name a file counts
  // as a failure instead of raising. A file that exists but cannot be deleted
  // joins the list of files deleted at shutdown when aDelAtShutDownIfFailed.
  static bool WideDeleteFile(const QString& FileName, bool aNoError = true,
                             bool aDelAtShutDownIfFailed = false);
  // With the flag: every file and subfolder, depth first, stopping at the
  // first failure, then the folder itself when nothing failed. Without it:
  // only removes the folder, which must be empty. Links are removed, never
  // followed. True when the folder is gone.
  static bool DeleteDirectory(const QString& aDirectoryName, bool aRemoveFilesAndSubfolders);
  // As DeleteDirectory, but with the flag it goes on past entries it cannot
  // delete (removing as much as it can). True when the folder is gone.
  static bool WideDeleteDirectory(const QString& aDirectoryName, bool aRemoveFilesAndSubfolders);
  // The file exists and cannot be locked (someone else holds a lock on it).
  static bool IsFileLocked(const QString& aFileName);
  // Opens the file for reading and writing and takes an exclusive lock
  // (flock and an open-file-description record lock, so a lock of either
  // kind held elsewhere is respected). Invalid when that fails. A lock held
  // by anyone is seen in the kernel's lock table before the file is opened,
  // so the attempt never drops this process's own record locks.
  static TLockedFile LockFile(const QString& aFileName);
  // The folder exists and holds no entry at all (hidden ones count).
  static bool IsFolderEmpty(const QString& aFolder);

  // ---------------------------------------------------------------- file times and sizes
  // The last-write time as a local date-time; 0 when the file does not exist.
  static TDateTime GetFileModifedTime(const QString& aFileName);
  // Sets the last-write time from a local date-time. True on success.
  static bool SetFileModifedTime(const QString& aFileName, TDateTime aTime);
  // Creation (birth where the file system keeps it), last write and last
  // access as UTC date-times. False when the file cannot be looked at.
  static bool GetFileUTCTimes(const QString& fileName, TDateTime& creationTime,
                              TDateTime& lastModificationTime, TDateTime& lastAccessTime);
  // The same times in local time.
  static bool GetFileLocalTimes(const QString& fileName, TDateTime& creationTime,
                                TDateTime& lastModificationTime, TDateTime& lastAccessTime);
  // The local time of a UTC date-time; raises when it cannot be converted.
  static TDateTime GMTToLocalTime(TDateTime GMTTime);
  // The size in bytes; -1 when nothing is there (0 for a folder).
  static qint64 WideFileSize(const QString& fileName);
  // The free space of the file system holding aDrive (any path on it):
  // returns the free bytes; FreeAvailable the bytes free to this user,
  // TotalBytes its size. All -1 when the path is on no file system.
  static qint64 GetDriveFreeSpace(const QString& aDrive, qint64& FreeAvailable, qint64& TotalBytes);
  static float ByteToKB(qint64 aBytes);
  static float ByteToMB(qint64 aBytes);

  // ---------------------------------------------------------------- names, paths, listings
  // A file name made of aFileName: forbidden characters dropped or replaced
  // by InvalidCharReplacer (a one-character replacer not repeated unless
  // AllowMultiReplacerChar); see SanitizeFileName.
  static QString GetValidFileName(const QString& aFileName, const QString& InvalidCharReplacer = {},
                                  bool AllowMultiReplacerChar = false, bool aTrim = true);
  // After trimming: longer than 2 characters and usable as it stands as one
  // file name (nothing GetValidFileName would change).
  static bool IsValidFileName(const QString& aFileName);
  // After trimming: longer than 2 characters, no character below 32 and none
  // of * ? < > | and the double quote, except that the path may be enclosed
  // in double quotes. '/' separates folders.
  static bool IsValidFilePath(const QString& aFileName);
  // The extension of the file name (last '.' to the end, dot included);
  // empty when there is no dot or the only dot starts the name. Dots in
  // folder names never count.
  static QString MyWideExtractFileExt(const QString& aFileName);
  // 1-based position of the last occurrence; -1 when none.
  static int WideLastPos(const QString& aSubStr, const QString& aStr);
  // The last part of the path (after the last '/').
  static QByteArray GetPathLeaf(const QByteArray& aPath);
  static QString WideGetPathLeaf(const QString& aPath);
  // The name itself when nothing is there; otherwise the first of
  // "name (1).ext", "name (2).ext", ... that is free. The number goes before
  // the extension of the file name only.
  static QString SkipExistingFile(const QString& aFileName);
  // The same numbering until a name is found that is not locked.
  static QString SkipLockedFile(const QString& aFileName);
  // The pattern of filter aFilterIndex (1-based) of "text|pattern|..." with
  // a leading '*' removed; empty when out of range.
  static QString ExtractFileExtFromDialogFilters(const QString& aFilters, int aFilterIndex);
  // Some name has the extension (compared in lower case).
  static bool FileNameListContainsType(const QStringList& aFileNameList, const QString& aFileExt);
  // True for an empty mask, "*" or "*.*"; otherwise a name without a dot
  // gets one appended and must match the mask (WideStrMatches), both
  // upper-cased unless CaseSensitive.
  static bool WideIsFileNameMatch(const QString& aFileName, const QString& aMask, bool CaseSensitive = false);
  // Adds the names of the files directly in aFolder that match the mask
  // (not case-sensitive), sorted. False when the folder cannot be read.
  static bool WideBuildFileList(const QString& aFolder, const QString& aFileNameMask, QStringList& aList);
  // Adds the names of the subfolders aFolder finds: a folder, or a search
  // pattern whose last part is a mask ("/x/*", "/x/a*"). False when the
  // folder cannot be read.
  static bool WideBuildFolderList(const QString& aFolder, QStringList& aList);
  // The program the desktop would start for the document; empty when none.
  static QString GetAssociatedExeName(const QString& aFullDocName);
  // The version text of the file; empty when it has none.
  static QString GetVersion(const QString& filename);

  // ---------------------------------------------------------------- text files
  // Writes the text in UTF-8 with every line ended by a line feed (line
  // breaks normalized). The file is replaced in one step: a failed save (a
  // full disk) leaves the old content and returns False.
  static bool SaveTextToFile(const QString& aText, const QString& aFile);
  static bool SaveAnsiTextToFile(const QByteArray& aText, const QString& aFile);

  // ---------------------------------------------------------------- message boxes
  // Caption: the application's title. Any thread.
  static void MsgBox(const QString& aMsg);
  static void MsgBoxErr(const QString& aMsg);
  static void MsgBoxWarn(const QString& aMsg);
  static bool MsgBoxConfirm(const QString& aMsg);   // warning, OK/Cancel
  static bool MsgBoxOKCancel(const QString& aMsg);  // question, OK/Cancel
  static bool MsgBoxYesOrNo(const QString& aMsg);   // question, Yes/No
  // IDYES (6), IDNO (7), IDCANCEL (2) for Cancel or a closed box.
  static int MsgBoxYesNoCancel(const QString& aMsg);

  // ---------------------------------------------------------------- shell and mail
  // Opens the file or URL with the desktop's association; the launcher's
  // answer (above 32 on success).
  static int ShellOpenUrl(const QString& aUrl);
  static int ShellOpenUrlA(const QByteArray& aUrl);
  // Shows the file in the file manager; the path goes as one argument.
  static bool SelectFileInExplorer(const QString& aFilePath, quintptr aMainFormHandle = 0);
  // Starts the program (CmdLine[0]) with the other items as its arguments in
  // startupDir, waits until it ends and returns its exit code; 0xFFFFFFFF
  // when it could not start or did not end normally. No shell is involved.
  static quint32 WinExec32AndWait(const QStringList& CmdLine, const QString& startupDir, int CmdShow = 1);
  // The desktop's mail program with a new message (every field
  // percent-encoded into the mailto link). True when it started.
  static bool EmailWithDefaultMailClient(const QString& aTarget, const QString& aSubject,
                                         const QString& aMsgBody);
  // A new message in the mail program. A mailto link cannot carry files, so
  // the paths of the attachments that exist are listed in the body. On
  // failure the message is copied to the clipboard and "sNoMapiMailClient"
  // shown. True when the mail program started.
  static bool EmailWithMAPI(quintptr aParentWndHandle, const QString& aTarget, const QString& aSubject,
                            const QString& aMsgBody, const QString& Attach1 = {}, const QString& Attach2 = {});
  // False for an empty name or a missing file; else a message with the file
  // and its name as subject. On failure the error box only with aShowErrMsg.
  static bool EmailFileWithMAPI(quintptr aParentWndHandle, const QString& AttachFileName, bool aShowErrMsg);
  // The call stack of the calling thread (nullptr or its own id), one frame
  // a line; empty for any other thread.
  static QStringList GetCallStackList(Qt::HANDLE aThreadId = nullptr);
  static QString GetCallStackListAsString(Qt::HANDLE aThreadId = nullptr);
  // The program's parameters 1..n joined with the separator.
  static QString GetCmdLineAllParamsA(const QString& aSeparator);
  static QVariant IntToOleVariant(qint32 aInteger);

  // ---------------------------------------------------------------- texts
  static void AddPrefixAndAppendix(QStringList& aLines, const QString& aPrefix, bool aTrimeEachLineFirst,
                                   int aStartFrom, const QString& aPostfix = {});
  static void TrimStrList(QStringList& aStrList, bool keepIndent);
  static QString RemoveLeadingLines(const QString& aLines, int aCount);
  static int MaxLineLen(const QStringList& aList);
  // The number of leading blank or control characters.
  static int GetSpaceCount(const QString& aText);
  static QString RemoveXmlUnsupportedCtrlChar(const QString& aText);
  static QString ReverseStr(const QString& aText);
  static QString SentenceCase(const QString& aText);
  static QString WideTitleCase(const QString& aText);
  static QChar WideUpperChar(QChar C);
  // 1-based position of the first letter; -1 when none.
  static int WideFirstAlphaInString(const QString& S);
  // Removes the first and last character when the text is longer than 2 and
  // both are the quote.
  static void RemoveQuotedChar(QString& aText, QChar aQuote);
  static void AnsiRemoveQuotedChar(QByteArray& aText, char aQuote);
  // 1-based position; 0 when none (also for an empty SubStr).
  static int WidePos(const QString& SubStr, const QString& S);
  // False for an empty aSubStr.
  static bool WideContainsStr(const QString& aStr, const QString& aSubStr, bool CaseSensitive = false);
  static bool WideStrEndsWith(const QString& Str, const QString& SubStr);
  // S from the 1-based Index matches the mask (* any run, ? one character,
  // others themselves, case-sensitive). Raises EArgumentException for an
  // empty mask or an index out of range.
  static bool WideStrMatches(const QString& aSubstrWithMask, const QString& S, int Index = 1);
  static bool ContainsNoneASCIICharacter(const QByteArray& aText);
  static bool IsUrl(const QString& aText);
  static bool IsEmail(const QString& aText);
  // "Jane Doe" <jane@example.com> gives Jane Doe; empty without '<'.
  static QString ExtractNameFromEmailAddr(const QString& aEmailAddr);
  // Wraps at MaxCol; quotes protect nothing here.
  static QString MyWideWrapText(const QString& Line, int MaxCol, const QString& BreakChars = DefaultWrapBreakChars,
                                const QString& BreakStr = QStringLiteral("\n"));
  static QByteArray MyWrapText(const QByteArray& Line, int MaxCol, const QString& BreakChars = DefaultWrapBreakChars,
                               const QString& BreakStr = QStringLiteral("\n"));
  // Some line of the text changes when wrapped at aMaxCol.
  static bool ShouldTextBeWrapped(const QString& aStr, int aMaxCol);
  // Empty for 0 or less.
  static QString IntToRoman(int Value, bool IsUpperCase = true);
  // 1..26: A..Z; 27: AA ... 52: ZZ, 53: AAA. Empty for 0 or less.
  static QString IntToABCNumberingStr(int aValue, bool IsUpperCase = true);
  // The 28-bit ELF hash over the UTF-16 code units, or over the bytes.
  static quint32 StrHash(const QString& aText);
  static quint32 ElfHash(const QByteArray& aText);
  // 32 upper-case hexadecimal digits.
  static QString MD_5_Hash(const QByteArray& aText);
  static QString Base64Encode(const QByteArray& aText);
  // The decoded bytes read as UTF-8.
  static QString Base64Decode(const QByteArray& aText);
  // The character of a digit, numeric-pad or punctuation key on a US
  // keyboard; QChar(0) for other keys.
  static QChar VirtualKeyToChar(int aKey, bool aShift);

  // ---------------------------------------------------------------- dates
  // "yyyy_mm_dd_hh_nn_ss".
  static QString DateTimeToStr(TDateTime aDateTime);
  // "dd-mmm-yyyy hh:nn:ss" with English month names, then a blank and the
  // offset text when one is given.
  static QString DateTimeToUTCString(const QString& aUtcOffset, TDateTime aDateTime);
  // DOS date (high 16 bits) and time (low 16 bits); 0 outside 1980..2107.
  static quint32 DateTimeToZipMasterFileDate(TDateTime aDateTime);
  // "yyyy-mm-dd hh:nn:ss" read by position. Any other length, or fields that
  // make no date-time, raise EConvertError "wrong date time AnsiString: <text>".
  static TDateTime StrToDateTime(const QString& aStr);
  // Trimmed "h" or "h:m"; non-numbers read as 0; hour kept in 0..23, minute
  // in 0..59. False only for an empty text.
  static bool StrToTime(const QString& aTimeStr, int& aHour, int& aMinute);
  static TTimeDiff GetTimeDiff(TDateTime Date2, TDateTime Date1);
  // The absolute difference as "hh:nn:ss"; hours count on past 24.
  static QString GetTimeDiffStr(TDateTime aTime2, TDateTime aTime1);
  // The same day number (kept within the month) in the first month of the
  // date's quarter, at 00:00.
  static TDateTime StartOfTheQuarter(TDateTime aDate);
  static bool IsToday(TDateTime aDateTime);
  static bool IsYesterday(TDateTime aDateTime);
  // "Today" / "Yesterday" (localized) or the short date, a blank, the short
  // time.
  static QString DateTimeToFriendlyStr(TDateTime aDateTime);
  // The locale's short date format in the run-time library's letters.
  static QString GetCurrThreadShortDateFmt();
  // 1 when the user's locale measures metrically, 2 otherwise.
  static int GetUserDefaultMeasureUnit();

  // ---------------------------------------------------------------- geometry
  // 1 when aSize fits; else max / size along the axis that overflows more.
  static double GetScaleByMaxSize(const QSize& aMaxAllowedSize, const QSize& aSize);
  // Every edge multiplied and truncated; unchanged for the rate 1.
  static QRect ZoomRect(const QRect& aRect, double aZoomRate);
  static int Trunc(double aValue);
  static int Min(int a, int b, int c, int d);
  static int Max(int a, int b, int c, int d);
  static QPoint MakePoint(int X, int Y) { return QPoint(X, Y); }
  static QSize MakeSize(int cx, int cy) { return QSize(cx, cy); }
  static void InitRect(QRect& aRect) { aRect = QRect(); }
  static bool IsPointEqual(const QPoint& P1, const QPoint& P2);
  static bool IsRectEqual(const QRect& R1, const QRect& R2) { return R1 == R2; }

  // ---------------------------------------------------------------- system and language
  static bool IsUnicode() { return true; }
  // This system runs on none of these.
  static bool IsWin2000() { return false; }
  static bool IsWinXP() { return false; }
  static bool IsWinNT4() { return false; }
  static bool IsWinME() { return false; }
  static bool IsWin95_SR1() { return false; }
  // The locale id of a locale (Chinese, Arabic and English ones); 0 when
  // this system does not know it.
  static quint32 LocaleToLcid(const QLocale& aLocale);
  static quint32 SystemLcid();
  static bool IsOSSimplifiedChineseLang();
  static bool IsOSArabicLang();
  static bool IsArabicLangId(quint16 aLangId);
  static bool IsArabicLcid(quint32 aLcid);
  static bool IsOSGBEncoding();
  static bool IsOSBIG5Encoding();
  static quint32 LcidToDKLangId(quint32 aLcid);
};

// The process's helper; nullptr before Foundation::Init and after Shutdown.
extern TZuHelper* ZuHelper;
