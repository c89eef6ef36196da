// Plain file and path routines every layer calls directly: existence tests,
// deleting, unique and temporary names, file names built from user text,
// waiting for a file, file times, dialog filters, and the process-wide list
// of files to delete at shutdown.
//
// Paths are Linux paths ('/' separated). No routine here ever hands back a
// placeholder text in place of a path: a path that cannot be determined is
// empty.
#pragma once

#include "SysUtilsU.h"
#include "ZuPendingDeletionsU.h"
#include "files/FileNames.h"
#include "files/WholeFile.h"
#include "shell/PrivateFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// ---------------------------------------------------------------- existence

bool IsExistingFile(const QString& path);    // exists and is not a folder
bool IsExistingFolder(const QString& path);  // exists and is a folder
bool PathExists(const QString& path);        // file or folder (a dangling link counts)
// Hidden as the desktop understands it: the name starts with a dot.
bool IsFileHidden(const QString& path);

// ---------------------------------------------------------------- deleting

// Deletes one file (never a folder). False when it could not be deleted.
// A path that can never name a file (empty, holding NUL) raises
// EArgumentException unless aNoException is set.
bool TryDeleteFile(const QString& path, bool aNoException = true);
// TryDeleteFile for each path in order; the number deleted.
int DeleteFiles(const QStringList& paths, bool aNoException = true);
// Deletes a file or a folder with everything in it, never asking. With
// aToRecycleBin the path goes to the desktop's trash instead, so it can be
// restored. aSilent is accepted for the callers' sake; nothing here shows
// progress or dialogs. True when the path is gone.
bool ShellDeletePath(const QString& path, bool aToRecycleBin, bool aSilent = true);

// ---------------------------------------------------------------- names

// MakeFileNameUnique: appends 02, 03, ... until the name is free
// (files/FileNames.h).
using qn::MakeFileNameUnique;
// MakeFileNameUnique on a copy.
bool GetUniqueFileName(const QString& path, QString& newPath);
// "TEMP_" + the local time as yyyymmddhhnn, with aWithGuid "_" + a new GUID
// without braces; made unique relative to the current folder. Only a name:
// create the file with CreateUniqueTempFile, which cannot race.
QString MakeTempFileBaseName(bool aWithGuid = false);
// The temporary folder (under QN_PLATFORM_ROOT when set).
QString GetTempFolderPath(bool aWithDelimiter = false);
// The folder of path (with its '/') followed by name.
QString GetFileNameInSameFolder(const QString& path, const QString& name);

// What no file or folder name may hold besides the control characters:
// \ / * ? < > : | " (in this order, as messages list them).
QString FileNameForbiddenChars();
// No file or folder name may hold c: a control character (below 32, DEL and
// the C1 range) or one of FileNameForbiddenChars().
bool IsForbiddenInFileName(QChar c);

// Makes a single file-name component out of any text (a title, a heading):
// trims blanks and control characters at both ends; every character below
// 32, every other control character, a lone surrogate and each of
// \ / * ? < > : | " is dropped, or replaced by aReplacement (a one-character
// replacement is not repeated unless aAllowRepeatedReplacement); stops past
// 260 characters; trims again with aTrimResult. The result never names "."
// or ".." (a name of dots only gets a leading '_') and never exceeds the
// 255-byte file-name limit in UTF-8 (cut at a character boundary).
QString SanitizeFileName(const QString& text, const QString& aReplacement = QString(),
                         bool aTrimResult = true, bool aAllowRepeatedReplacement = false);
// Cuts the name part of a file name so that name and extension together fit
// maxBytes of UTF-8; the extension stays whole.
QString LimitFileNameBytes(const QString& fileName, int maxBytes = 255);
// Trim as the run-time library does it: characters up to and including the
// blank go at both ends.
QString TrimBlanksAndControls(const QString& s);

// ---------------------------------------------------------------- temporary files

// Creates the file exclusively (fails when anything exists there), owner
// read/write only. False when it could not be created.
bool CreateFileExclusive(const QString& path);
// CreatePrivateFolder: an owner-only folder (shell/PrivateFolder.h).
using qn::CreatePrivateFolder;
// Creates a new empty file in folder (the temporary folder when empty) named
// like MakeTempFileBaseName plus ext ("TEMP_202601011200.docx", then
// "TEMP_20260101120002.docx", ...), exclusively and owner-only; the path.
// Raises EFCreateError when no file can be created there.
QString CreateUniqueTempFile(const QString& folder, const QString& ext, bool aWithGuid = false);
// ReplaceFileAtomic and WriteFileAtomic: the file system's one-step
// replace (files/WholeFile.h).
using qn::ReplaceFileAtomic;
using qn::WriteFileAtomic;

// ---------------------------------------------------------------- waiting

// Some process (this one included) holds a lock of any kind on the file,
// read from the kernel's lock table without opening the file (closing a
// descriptor would drop this process's own POSIX locks on it).
bool IsFileLockHeld(const QString& path);
// Waits until the file can be opened with nobody else holding a lock on it
// (flock or a POSIX record lock from another process). True when it can.
// A file that does not exist (or cannot be opened at all) gives False at once;
// only a file that exists and is held is waited for: up to aTimeoutMs, or
// without end for 0. Sleeps aSleepMs between tries on qn::Clock().
bool WaitForFileAccessible(const QString& path, qint64 aTimeoutMs = 0, qint64 aSleepMs = 100);
// Waits until the file's last-write time is later than aTimeUtc (a UTC
// date-time). Looks the file up by name on every try, so a file replaced by
// rename is seen. False when the file cannot be read or after aTimeoutMs
// (0: no limit).
bool WaitForFileModifiedAfter(const QString& path, qint64 aTimeoutMs, qint64 aSleepMs,
                              TDateTime aTimeUtc);

// ---------------------------------------------------------------- contents and times

// Creation (birth time where the file system keeps one, else the last status
// change), last access and last write as UTC date-times. False when the file
// cannot be looked at.
bool GetFileDateTimes(const QString& path, TDateTime& creation, TDateTime& lastAccess,
                      TDateTime& lastWrite);
// TryReadFile: the whole file with one descriptor (files/WholeFile.h).
using qn::TryReadFile;
// The whole file into stream (replacing its content). Raises EFOpenError
// when the file cannot be read.
void LoadStreamFromFile(QByteArray& stream, const QString& path);
// "major.minor.release.build" of the running module for an empty path (or the
// module's own path). Other files carry no version resource on this system:
// raises EOSError.
QString GetFileVersionString(const QString& path = QString());

// ---------------------------------------------------------------- dialogs

// description + "|*" + extension (a dot put in front when missing); with
// aAddAllFiles followed by "|All Files (*.*)|*.*" in the user's language.
// Empty when the extension is empty.
QString BuildFileFilter(const QString& description, const QString& extension,
                        bool aAddAllFiles = true);
