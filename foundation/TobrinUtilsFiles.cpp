// TZuHelper: files and folders. The plain file routines (ZuFileUtils,
// ZuSysUtils) do the work wherever they already cover an operation.
#include "TobrinUtils.h"

#include "ZuFileUtils.h"
#include "ZuStrUtils.h"
#include "ZuSysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

// The result owns the bytes. Used inline, as in encoded(path).constData(), the pointer lives only
// until the end of that full expression and must not be stored.
QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// lstat examines the link itself, where stat would report on its target. An empty or missing path
// counts as no link.
bool isSymLink(const QString& path) {
  struct stat st;
  return !path.isEmpty() && ::lstat(encoded(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Removes everything below folder, depth first; links are removed, never
// followed. Stops at the first entry it cannot remove when asked.
bool removeFolderContents(const QString& folder, bool stopAtFirstFailure) {
  // Hidden and System are needed for a complete list: they add dot files, sockets, devices and
  // dangling links, any of which would make the later rmdir fail.
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  bool ok = true;
  for (const QFileInfo& entry : entries) {
    const QString path = entry.absoluteFilePath();
    bool removed;
    // isDir() follows links, so the link test must come first; otherwise a link to a folder would
    // have the contents of its target deleted.
    if (!entry.isSymLink() && entry.isDir())
      removed = removeFolderContents(path, stopAtFirstFailure) && QDir().rmdir(path);
    else
      removed = TryDeleteFile(path, true);
    if (!removed) {
      // Without stopAtFirstFailure the remaining entries are still tried, but the result stays
      // false.
      ok = false;
      if (stopAtFirstFailure) return false;
    }
  }
  return ok;
}

// path, or "stem (n).ext" with the number before the extension of the file
// name: the first candidate for which busy() is false.
QString firstFreeNumberedName(const QString& path, const std::function<bool(const QString&)>& busy) {
  // For "/tmp/report.txt" the candidates are that path, then "/tmp/report (1).txt", "/tmp/report
  // (2).txt" and so on without an upper limit. Nothing is created or reserved here.
  if (!busy(path)) return path;
  // The extension helper treats a name such as ".profile" as having none, so the number goes at
  // the end: ".profile (1)".
  const QString ext = TZuHelper::MyWideExtractFileExt(path);
  const QString stem = path.left(path.size() - ext.size());
  for (int n = 1;; ++n) {
    const QString candidate = stem + QStringLiteral(" (%1)").arg(n) + ext;
    if (!busy(candidate)) return candidate;
  }
}

// The text the way a text file holds it: every line ended by a line feed
// (CR LF and lone CR become LF); an empty text stays empty.
QByteArray normalizedLines(const QByteArray& text) {
  QByteArray out;
  // One byte extra for the line feed that may be added at the end; the text never grows by more
  // than that.
  out.reserve(text.size() + 1);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out += '\n';
      // Skips the LF of a CR LF pair, so the pair gives one line feed: "a\r\nb\rc" becomes
      // "a\nb\nc\n".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  if (!out.isEmpty() && !out.endsWith('\n')) out += '\n';
  return out;
}

// Writes bytes in place: for what is not a regular file (a device, a pipe),
// which cannot be replaced by another file.
bool writeInPlace(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // The flush pushes Qt's buffer to the system, so a write error shows up here and not unnoticed
  // at close.
  const bool written = f.write(bytes) == bytes.size() && f.flush();
  f.close();
  return written && f.error() == QFileDevice::NoError;
}

bool saveBytes(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty()) return false;
  struct stat st;
  // stat follows links, so the kind of the final target decides. A path that does not exist yet
  // skips this block and is created below.
  if (::stat(encoded(path).constData(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return false;
    if (!S_ISREG(st.st_mode)) return writeInPlace(path, bytes);
  }
  // Through a link the file it points to is replaced, the link stays.
  const QString canonical = QFileInfo(path).canonicalFilePath();
  // canonicalFilePath() is empty for a file that does not exist, in which case the given path is
  // used. Exceptions end here, as callers expect only true or false.
  try {
    WriteFileAtomic(canonical.isEmpty() ? path : canonical, bytes);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- TLockedFile

TLockedFile& TLockedFile::operator=(TLockedFile&& other) noexcept {
  // Without this test a self-move would close the handle and leave the object empty. The old
  // handle is closed before the new one is taken, which gives up its lock.
  if (this != &other) {
    Close();
    FHandle = other.Release();
  }
  return *this;
}

// Resetting to -1 makes a second call harmless; a number closed twice could by then belong to
// another file.
void TLockedFile::Close() {
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
}

// Ownership passes to the caller, who must close the returned descriptor; the object no longer
// will.
int TLockedFile::Release() {
  const int h = FHandle;
  FHandle = -1;
  return h;
}

// ---------------------------------------------------------------- copy, move, delete

bool TZuHelper::CopyFile(const QString& src, const QString& dest, bool bOverwriteExisting) {
  // dest must be a full file name: an existing folder is refused, not copied into. A new dest is
  // written directly, and QFile::copy itself refuses to replace a file that has appeared
  // meanwhile.
  if (!IsExistingFile(src) || dest.isEmpty() || IsExistingFolder(dest)) return false;
  if (!PathExists(dest)) return QFile::copy(src, dest);
  if (!bOverwriteExisting) return false;
  // Different spellings or a link may lead to the same file; copying it onto itself is reported as
  // a failure.
  if (QFileInfo(src).canonicalFilePath() == QFileInfo(dest).canonicalFilePath()) return false;
  // Copy beside the target, then rename over it: the target is never half
  // written, and a failed copy leaves it as it was.
  const QString staging = ExtractFilePath(dest) + QLatin1Char('.') + ExtractFileName(dest) +
                          QLatin1Char('.') + GenGUID() + QStringLiteral(".part");
  // The staging file lies in dest's own folder, so the rename stays within one file system, where
  // it replaces the target in a single step. "/d/a.txt" is staged as "/d/.a.txt.", a GUID and
  // ".part".
  if (!QFile::copy(src, staging)) return false;
  if (::rename(encoded(staging).constData(), encoded(dest).constData()) == 0) return true;
  TryDeleteFile(staging, true);
  return false;
}

bool TZuHelper::MoveFile(const QString& src, const QString& dest) {
  // Serves files and folders and never overwrites. This check refuses an existing dest early;
  // RENAME_NOREPLACE then also covers one created between the check and the rename.
  if (!PathExists(src) || dest.isEmpty() || PathExists(dest)) return false;
  if (::renameat2(AT_FDCWD, encoded(src).constData(), AT_FDCWD, encoded(dest).constData(),
                  RENAME_NOREPLACE) == 0)
    return true;
  // A file system that cannot refuse to replace: the check above stands.
  if (errno == EINVAL && ::rename(encoded(src).constData(), encoded(dest).constData()) == 0) return true;
  // Another file system: a file is copied and the source removed; a folder
  // is left where it is.
  return errno == EXDEV && IsExistingFile(src) && QFile::rename(src, dest);
}

bool TZuHelper::RenameFile(const QString& OldName, const QString& NewName) { return MoveFile(OldName, NewName); }

// True means the file was deleted now. A file queued with AddPendingDeletion still returns false,
// and is queued only if it still exists.
bool TZuHelper::WideDeleteFile(const QString& FileName, bool aNoError, bool aDelAtShutDownIfFailed) {
  if (TryDeleteFile(FileName, aNoError)) return true;
  if (aDelAtShutDownIfFailed && PathExists(FileName)) AddPendingDeletion(FileName);
  return false;
}

// A link to a folder is refused, so its target stays untouched. Without aRemoveFilesAndSubfolders
// only an empty folder goes, because rmdir fails on any other. With it, the first failure ends the
// work and what was already removed stays removed.
bool TZuHelper::DeleteDirectory(const QString& aDirectoryName, bool aRemoveFilesAndSubfolders) {
  if (!IsExistingFolder(aDirectoryName) || isSymLink(aDirectoryName)) return false;
  if (aRemoveFilesAndSubfolders && !removeFolderContents(aDirectoryName, true)) return false;
  return QDir().rmdir(aDirectoryName);
}

// Has the same guards as DeleteDirectory, but hands a folder with contents to ShellDeletePath
// instead of walking it here.
bool TZuHelper::WideDeleteDirectory(const QString& aDirectoryName, bool aRemoveFilesAndSubfolders) {
  if (!IsExistingFolder(aDirectoryName) || isSymLink(aDirectoryName)) return false;
  if (!aRemoveFilesAndSubfolders) return QDir().rmdir(aDirectoryName);
  return ShellDeletePath(aDirectoryName, false);
}

// Takes the lock without waiting and returns an empty TLockedFile on any failure. The lock belongs
// to the open descriptor, so it lasts only as long as the returned object keeps that open.
TLockedFile TZuHelper::LockFile(const QString& aFileName) {
  // A lock anyone holds, this process included, is seen without opening
  // the file: closing a descriptor would drop this process's own POSIX
  // locks on it (a database's, for example).
  if (!IsExistingFile(aFileName) || IsFileLockHeld(aFileName)) return {};
  // The write lock below needs a descriptor open for writing, so a file this process may not write
  // cannot be locked. O_CLOEXEC keeps the descriptor, and with it the lock, out of programs
  // started by exec.
  TLockedFile file(::open(encoded(aFileName).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (!file.IsValid()) return {};
  // Two kinds of lock are taken because on Linux flock and record locks do not generally see each
  // other: this one meets other flock users, the one below meets fcntl users.
  if (::flock(file.Handle(), LOCK_EX | LOCK_NB) != 0) return {};
  // Zero initialisation matters: start 0 with length 0 covers the whole file however far it grows,
  // and open-file-description locks require l_pid to be 0.
  struct flock whole{};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (::fcntl(file.Handle(), F_OFD_SETLK, &whole) != 0) return {};
  return file;
}

// Tests by trying to take the lock, so a file that cannot be opened for reading and writing also
// counts as locked. A missing file does not.
bool TZuHelper::IsFileLocked(const QString& aFileName) {
  return IsExistingFile(aFileName) && !LockFile(aFileName).IsValid();
}

// False also covers a missing or unreadable folder, so it does not prove that there are contents.
// Reading stops at the first real entry, which keeps large folders cheap; hidden files count.
bool TZuHelper::IsFolderEmpty(const QString& aFolder) {
  if (!IsExistingFolder(aFolder)) return false;
  DIR* dir = ::opendir(encoded(aFolder).constData());
  if (!dir) return false;
  bool empty = true;
  while (const dirent* e = ::readdir(dir)) {
    const QByteArray name(e->d_name);
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  ::closedir(dir);
  return empty;
}

// ---------------------------------------------------------------- times and sizes

bool TZuHelper::SetFileModifedTime(const QString& aFileName, TDateTime aTime) {
  // aTime is taken as local time, matching what GetFileModifedTime returns.
  const QDateTime local = DateTimeToQDateTime(aTime, Qt::LocalTime);
  if (aFileName.isEmpty() || !local.isValid()) return false;
  const qint64 ms = local.toMSecsSinceEpoch();
  struct timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time as it is; tv_sec is then ignored.
  times[0].tv_nsec = UTIME_OMIT;
  // C++ division rounds toward zero, but tv_nsec may not be negative, so times before 1970 are
  // rounded down. -1500 ms becomes -2 seconds plus 500000000 ns.
  times[1].tv_sec = time_t(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
  times[1].tv_nsec = long(((ms % 1000) + 1000) % 1000) * 1000000;
  return ::utimensat(AT_FDCWD, encoded(aFileName).constData(), times, 0) == 0;
}

// GetFileDateTimes is given access before modification, the reverse of this signature. All three
// share one type, so the compiler would not notice a mix-up.
bool TZuHelper::GetFileUTCTimes(const QString& fileName, TDateTime& creationTime,
                                TDateTime& lastModificationTime, TDateTime& lastAccessTime) {
  return GetFileDateTimes(fileName, creationTime, lastAccessTime, lastModificationTime);
}

// Returns -1 when the file cannot be examined and 0 for a folder, so 0 alone does not mean an
// empty file. Links are followed to their target.
qint64 TZuHelper::WideFileSize(const QString& fileName) {
  struct stat st;
  if (fileName.isEmpty() || ::stat(encoded(fileName).constData(), &st) != 0) return -1;
  return S_ISDIR(st.st_mode) ? 0 : qint64(st.st_size);
}

// On failure the result and both outputs are -1. FreeAvailable is what the current user may fill;
// the returned free space can be larger, as it includes blocks reserved by the file system.
qint64 TZuHelper::GetDriveFreeSpace(const QString& aDrive, qint64& FreeAvailable, qint64& TotalBytes) {
  FreeAvailable = TotalBytes = -1;
  if (aDrive.isEmpty() || !PathExists(aDrive)) return -1;
  const QStorageInfo storage(aDrive);
  if (!storage.isValid() || !storage.isReady()) return -1;
  FreeAvailable = storage.bytesAvailable();
  TotalBytes = storage.bytesTotal();
  return storage.bytesFree();
}

// Dividing as double first means that rounding to float, which holds about seven digits, happens
// only once, at the end.
float TZuHelper::ByteToKB(qint64 aBytes) { return float(double(aBytes) / 1024.0); }
float TZuHelper::ByteToMB(qint64 aBytes) { return float(double(aBytes) / 1048576.0); }

// ---------------------------------------------------------------- names and paths

QString TZuHelper::GetValidFileName(const QString& aFileName, const QString& InvalidCharReplacer,
                                    bool AllowMultiReplacerChar, bool aTrim) {
  // The last two arguments change places: SanitizeFileName takes the trim flag before the
  // multi-replacer flag, and both are bool.
  return SanitizeFileName(aFileName, InvalidCharReplacer, aTrim, AllowMultiReplacerChar);
}

// Valid means that sanitizing would change nothing. Surrounding blanks and control characters are
// ignored, and at least three characters must remain, so "ab" fails.
bool TZuHelper::IsValidFileName(const QString& aFileName) {
  const QString name = TrimBlanksAndControls(aFileName);
  return name.size() > 2 && SanitizeFileName(name, {}, false) == name;
}

// Checks characters only, not whether the path exists. Separators and colons pass, and like file
// names it needs at least three characters after trimming.
bool TZuHelper::IsValidFilePath(const QString& aFileName) {
  const QString path = TrimBlanksAndControls(aFileName);
  if (path.size() <= 2) return false;
  for (qsizetype i = 0; i < path.size(); ++i) {
    const char16_t c = path[i].unicode();
    if (c < 32) return false;
    // A double quote is accepted only as the first or last character, so that a path wrapped in
    // quotes passes.
    if (c == '"' && i != 0 && i != path.size() - 1) return false;
    if (c == '*' || c == '?' || c == '<' || c == '>' || c == '|') return false;
  }
  return true;
}

// When the extension is as long as the whole name, as in ".profile", the name just starts with a
// dot and has no extension. "a.txt" gives ".txt", dot included.
QString TZuHelper::MyWideExtractFileExt(const QString& aFileName) {
  const QString ext = ExtractFileExt(aFileName);
  return ext.size() == ExtractFileName(aFileName).size() ? QString() : ext;
}

// Changes only the "not found" result, from 0 to -1; a found position is passed on as LastPos
// counts it.
int TZuHelper::WideLastPos(const QString& aSubStr, const QString& aStr) {
  const int pos = LastPos(aSubStr, aStr);
  return pos > 0 ? pos : -1;
}

QByteArray TZuHelper::GetPathLeaf(const QByteArray& aPath) {
  return WideGetPathLeaf(QString::fromUtf8(aPath)).toUtf8();
}

QString TZuHelper::WideGetPathLeaf(const QString& aPath) { return ExtractFileName(aPath); }

QString TZuHelper::SkipExistingFile(const QString& aFileName) {
  return firstFreeNumberedName(aFileName, [](const QString& p) { return PathExists(p); });
}

// A missing file is not locked, so the result is either an existing file that can be locked or a
// name not yet in use.
QString TZuHelper::SkipLockedFile(const QString& aFileName) {
  return firstFreeNumberedName(aFileName, [](const QString& p) { return IsFileLocked(p); });
}

QString TZuHelper::ExtractFileExtFromDialogFilters(const QString& aFilters, int aFilterIndex) {
  const QStringList items = aFilters.split(QLatin1Char('|'));
  // The filter holds pairs of label and pattern, and the index counts pairs from 1, so patterns
  // sit at 1, 3, 5. In "Text|*.txt|All|*.*" index 1 gives ".txt". The wider type keeps a huge
  // index from overflowing.
  const qsizetype at = qsizetype(aFilterIndex) * 2 - 1;
  if (aFilterIndex < 1 || at >= items.size()) return {};
  QString pattern = items[at];
  if (pattern.startsWith(QLatin1Char('*'))) pattern.remove(0, 1);
  return pattern;
}

// aFileExt needs its leading dot, as in ".txt"; case is ignored. An empty one matches names
// without an extension.
bool TZuHelper::FileNameListContainsType(const QStringList& aFileNameList, const QString& aFileExt) {
  const QString wanted = aFileExt.toLower();
  for (const QString& name : aFileNameList)
    if (MyWideExtractFileExt(name).toLower() == wanted) return true;
  return false;
}

bool TZuHelper::WideIsFileNameMatch(const QString& aFileName, const QString& aMask, bool CaseSensitive) {
  if (aMask.isEmpty() || aMask == QLatin1String("*") || aMask == QLatin1String("*.*")) return true;
  QString name = aFileName;
  // Names without a dot are compared with one added, "readme" as "readme.", so masks that contain
  // a dot can apply to them too.
  if (!name.contains(QLatin1Char('.'))) name += QLatin1Char('.');
  if (CaseSensitive) return WideStrMatches(aMask, name);
  return WideStrMatches(aMask.toUpper(), name.toUpper());
}

// Adds bare names, without the folder, behind what aList already holds. When it returns false,
// aList is unchanged.
bool TZuHelper::WideBuildFileList(const QString& aFolder, const QString& aFileNameMask, QStringList& aList) {
  const QDir dir(aFolder);
  if (!IsExistingFolder(aFolder) || !dir.isReadable()) return false;
  QStringList found;
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
    if (IsExistingFile(dir.filePath(name)) && WideIsFileNameMatch(name, aFileNameMask)) found << name;
  aList += found;
  return true;
}

// Accepts a folder or a folder with a mask: if "/data/pro*" is not itself a folder, "/data" is
// searched for subfolders matching "pro*". Names are appended without their path.
bool TZuHelper::WideBuildFolderList(const QString& aFolder, QStringList& aList) {
  const bool isFolder = IsExistingFolder(aFolder);
  const QString folder = isFolder ? aFolder : ExtractFileDir(aFolder);
  const QString mask = isFolder ? QStringLiteral("*") : ExtractFileName(aFolder);
  // An empty folder part means the root; QDir would take an empty path as the current directory.
  const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
  if (!IsExistingFolder(dir.path()) || !dir.isReadable()) return false;
  QStringList found;
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
    if (WideIsFileNameMatch(name, mask)) found << name;
  aList += found;
  return true;
}

// An empty result stands for an empty name and for a version that could not be read; no Exception
// reaches the caller.
QString TZuHelper::GetVersion(const QString& filename) {
  if (filename.isEmpty()) return {};
  try {
    return GetFileVersionString(filename);
  } catch (const Exception&) {
    return {};
  }
}

// ---------------------------------------------------------------- text files

bool TZuHelper::SaveTextToFile(const QString& aText, const QString& aFile) {
  // Writes UTF-8 without a byte order mark. An empty text gives an empty file, not a single blank
  // line.
  return saveBytes(aFile, normalizedLines(aText.toUtf8()));
}

// The bytes keep their encoding; only line ends are changed, as in SaveTextToFile.
bool TZuHelper::SaveAnsiTextToFile(const QByteArray& aText, const QString& aFile) {
  return saveBytes(aFile, normalizedLines(aText));
}
