/*
 * File helpers on top of POSIX calls and Qt: existence tests, deletion, making and shortening
 * names, temporary files, waiting on locks or changes, times and contents. Paths go through
 * qn::IsUsablePath before the direct system calls, and most failures come back as false rather
 * than as exceptions. Temporary names start from a time stamp, and the exclusive create settles
 * which one is free. The two waiting functions poll, taking both time and sleep from qn::Clock().
 */
#include "ZuFileUtils.h"

#include "ZuLangUtilsU.h"
#include "ZuStrUtils.h"
#include "ZuSysUtils.h"
#include "clock/Clock.h"
#include "files/FileNames.h"
#include "paths/PlatformPaths.h"
#include "shell/Trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifndef QN_VERSION
#define QN_VERSION "0.0.0"
#endif

namespace {

QString tempBaseName(bool withGuid) {
  // The stamp stops at the minute, so without the GUID two names made within one minute are equal
  // and the callers have to tell them apart.
  QString name = QStringLiteral("TEMP_") + DateTimeToQDateTime(Now()).toString(QStringLiteral("yyyyMMddHHmm"));
  if (withGuid) name += QLatin1Char('_') + NewGuidStr(true);
  return name;
}

// Looks at a symbolic link itself, where statPath looks at its target. A link whose target is
// missing therefore exists for PathExists but not for IsExistingFile.
bool lstatPath(const QString& path, struct stat& st) {
  return qn::IsUsablePath(path) && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool statPath(const QString& path, struct stat& st) {
  return qn::IsUsablePath(path) && ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

TDateTime fromTimespec(const struct timespec& ts) {
  // Cuts nanoseconds to whole milliseconds: 5 s and 250900000 ns give 5250.
  const qint64 ms = qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  return QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
}

}  // namespace

// ---------------------------------------------------------------- existence

bool IsExistingFile(const QString& path) {
  struct stat st;
  // Whatever is not a folder counts as a file here, devices, pipes and sockets included.
  return statPath(path, st) && !S_ISDIR(st.st_mode);
}

bool IsExistingFolder(const QString& path) {
  struct stat st;
  return statPath(path, st) && S_ISDIR(st.st_mode);
}

bool PathExists(const QString& path) {
  struct stat st;
  return lstatPath(path, st);
}

bool IsFileHidden(const QString& path) {
  // The trailing delimiter goes first, as "/data/.cache/" would otherwise have an empty file name.
  return PathExists(path) && ExtractFileName(ExcludeTrailingPathDelimiter(path)).startsWith(QLatin1Char('.'));
}

// ---------------------------------------------------------------- deleting

bool TryDeleteFile(const QString& path, bool aNoException) {
  if (!qn::IsUsablePath(path)) {
    if (aNoException) return false;
    throw EArgumentException(QStringLiteral("Invalid file name: \"%1\"").arg(path));
  }
  // Removes a symbolic link and not its target, and fails on a folder. A failed removal gives
  // false even without aNoException; that flag concerns unusable paths only.
  return ::unlink(QFile::encodeName(path).constData()) == 0;
}

// Counts the files really removed. Without aNoException an unusable path raises midway, with the
// files before it already deleted.
int DeleteFiles(const QStringList& paths, bool aNoException) {
  int n = 0;
  for (const QString& p : paths)
    if (TryDeleteFile(p, aNoException)) ++n;
  return n;
}

bool ShellDeletePath(const QString& path, bool aToRecycleBin, bool /*aSilent*/) {
  if (!PathExists(path)) return false;
  if (aToRecycleBin) return qn::MoveToTrash(path);
  struct stat st;
  // A link to a folder is not a folder to lstat, so it goes to TryDeleteFile, which removes the
  // link and leaves the folder's contents alone.
  if (lstatPath(path, st) && S_ISDIR(st.st_mode)) return QDir(path).removeRecursively();
  return TryDeleteFile(path, true);
}

// ---------------------------------------------------------------- names

bool GetUniqueFileName(const QString& path, QString& newPath) {
  newPath = path;
  return MakeFileNameUnique(newPath);
}

QString MakeTempFileBaseName(bool aWithGuid) {
  QString name = tempBaseName(aWithGuid);
  MakeFileNameUnique(name);
  return name;
}

QString GetTempFolderPath(bool aWithDelimiter) {
  const QString dir = qn::PlatformFolder(qn::TPlatformFolder::Temp);
  return aWithDelimiter ? IncludeTrailingPathDelimiter(dir) : dir;
}

QString GetFileNameInSameFolder(const QString& path, const QString& name) {
  return ExtractFilePath(path) + name;
}

// Cuts characters up to code 32 at both ends and leaves those inside. A no-break space (160)
// stays; a text of blanks alone becomes empty.
QString TrimBlanksAndControls(const QString& s) {
  int b = 0, e = s.size();
  while (b < e && s[b].unicode() <= 32) ++b;
  while (e > b && s[e - 1].unicode() <= 32) --e;
  return s.mid(b, e - b);
}

QString FileNameForbiddenChars() { return QStringLiteral("\\/*?<>:|\""); }

bool IsForbiddenInFileName(QChar c) {
  if (c.unicode() < 32 || c.category() == QChar::Other_Control) return true;  // also DEL and the C1 range
  return FileNameForbiddenChars().contains(c);
}

// With "_" as replacement, "a<>b" gives "a_b", or "a__b" when repeats are allowed. An empty
// replacement drops the forbidden characters.
QString SanitizeFileName(const QString& text, const QString& aReplacement, bool aTrimResult,
                         bool aAllowRepeatedReplacement) {
  const QString src = TrimBlanksAndControls(text);
  QString out;
  for (int i = 0; i < src.size(); ++i) {
    const QChar c = src[i];
    bool bad = IsForbiddenInFileName(c);
    if (!bad && c.isSurrogate()) {
      // A surrogate pair is one character and is copied whole; a lone half has no UTF-8 form and
      // is treated as forbidden.
      const bool pair = c.isHighSurrogate() && i + 1 < src.size() && src[i + 1].isLowSurrogate();
      if (pair) {
        out += c;
        out += src[++i];
      } else {
        bad = true;
      }
    } else if (!bad) {
      out += c;
    }
    if (bad && !aReplacement.isEmpty() &&
        (aAllowRepeatedReplacement || out.isEmpty() || QString(out.back()) != aReplacement))
      out += aReplacement;
    // The result is cut to 255 bytes below and a UTF-16 unit takes at least one byte in UTF-8, so
    // the loop need not run through a huge text.
    if (out.size() > 260) break;
  }
  if (aTrimResult) out = TrimBlanksAndControls(out);
  out = qn::CutToUtf8Bytes(out, 255);
  // Names such as "." and ".." mean folders, so ".." becomes "_..". The added character can push a
  // full name to 256 bytes, hence the second cut.
  if (!out.isEmpty() && out.count(QLatin1Char('.')) == out.size())
    out = qn::CutToUtf8Bytes(QLatin1Char('_') + out, 255);
  return out;
}

// Shortens the stem and keeps the extension. With maxBytes 10, "document.txt" has 4 bytes of
// extension, leaving 6 for the stem: "docume.txt".
QString LimitFileNameBytes(const QString& fileName, int maxBytes) {
  if (fileName.toUtf8().size() <= maxBytes) return fileName;
  QString stem, ext;
  qn::SplitFileExt(fileName, stem, ext);
  const int extBytes = int(ext.toUtf8().size());
  // The extension alone fills the limit and leaves no room for a stem, so the name is cut as a
  // whole.
  if (extBytes >= maxBytes) return qn::CutToUtf8Bytes(fileName, maxBytes);
  return qn::CutToUtf8Bytes(stem, maxBytes - extBytes) + ext;
}

// ---------------------------------------------------------------- temporary files

bool CreateFileExclusive(const QString& path) {
  if (!qn::IsUsablePath(path)) return false;
  // O_CREAT with O_EXCL tests and creates in one step, so two processes cannot both get the same
  // name. Mode 0600 keeps the file to its owner.
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

QString CreateUniqueTempFile(const QString& folder, const QString& ext, bool aWithGuid) {
  const QString dir = IncludeTrailingPathDelimiter(folder.isEmpty() ? GetTempFolderPath() : folder);
  const QString base = tempBaseName(aWithGuid);
  QString candidate = dir + base + ext;
  // The plain name is tried first, then numbered ones from 2 on.
  for (int n = 2; n < 100000; ++n) {
    if (CreateFileExclusive(candidate)) return candidate;
    // Only a taken name is worth another try; a missing folder or a lack of rights would fail for
    // the next number as well.
    if (errno != EEXIST) break;
    candidate = qn::NumberedFileName(dir + base, ext, n);
  }
  throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                          .arg(candidate, QString::fromLocal8Bit(std::strerror(errno))));
}

// ---------------------------------------------------------------- waiting

namespace {

// Held is worth waiting for; Unavailable ends the wait, as the file is missing, a folder or not
// readable.
enum class TFileAccess { Free, Held, Unavailable };

// Whether the kernel's lock table holds any lock (flock, POSIX or
// open-file-description, shared or exclusive, of any process including this
// one) on the file. Reading the table needs no descriptor of the file:
// opening and closing one would drop this process's own POSIX locks on it.
bool hasLocks(const struct stat& st) {
  QFile locks(QStringLiteral("/proc/locks"));
  if (!locks.open(QIODevice::ReadOnly)) return false;
  // The table names a file by device and inode: major 8, minor 1 and inode 1234 give "08:01:1234",
  // the device numbers in hexadecimal and the inode in decimal.
  const QByteArray id = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':' +
                        QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' +
                        QByteArray::number(qulonglong(st.st_ino));
  for (const QByteArray& line : locks.readAll().split('\n')) {
    if (line.contains("->")) continue;  // a waiter, not a holder
    const QList<QByteArray> f = line.simplified().split(' ');
    // After the number, lock type, mode, access and process id, the sixth column holds the file's
    // id.
    if (f.size() > 5 && f[5] == id) return true;
  }
  return false;
}

TFileAccess probeAccess(const QString& path) {
  struct stat st;
  if (!statPath(path, st) || S_ISDIR(st.st_mode)) return TFileAccess::Unavailable;
  // Must come before the open below, whose close would drop POSIX locks this process holds on the
  // file.
  if (hasLocks(st)) return TFileAccess::Held;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return TFileAccess::Unavailable;
  ::close(fd);
  return TFileAccess::Free;
}

}  // namespace

bool IsFileLockHeld(const QString& path) {
  struct stat st;
  return statPath(path, st) && hasLocks(st);
}

bool WaitForFileAccessible(const QString& path, qint64 aTimeoutMs, qint64 aSleepMs) {
  const qint64 start = qn::Clock().MonotonicMs();
  for (;;) {
    // A timeout of 0 waits without limit. Time is checked before each probe: with timeout 100 and
    // sleep 40 the probes fall at about 0, 40 and 80, and the wait gives up near 120.
    if (aTimeoutMs != 0 && qn::Clock().MonotonicMs() - start >= aTimeoutMs) return false;
    switch (probeAccess(path)) {
      case TFileAccess::Free: return true;
      case TFileAccess::Unavailable: return false;
      case TFileAccess::Held: break;
    }
    qn::Clock().SleepMs(aSleepMs);
  }
}

bool WaitForFileModifiedAfter(const QString& path, qint64 aTimeoutMs, qint64 aSleepMs,
                              TDateTime aTimeUtc) {
  const qint64 start = qn::Clock().MonotonicMs();
  struct stat st;
  if (!statPath(path, st)) return false;
  for (;;) {
    if (aTimeoutMs != 0 && qn::Clock().MonotonicMs() - start >= aTimeoutMs) return false;
    // A file that disappears during the wait ends it with false.
    if (!statPath(path, st)) return false;
    // Strictly later, in whole milliseconds: a write within the same millisecond as aTimeUtc does
    // not count.
    if (fromTimespec(st.st_mtim) > aTimeUtc) return true;
    qn::Clock().SleepMs(aSleepMs);
  }
}

// ---------------------------------------------------------------- contents and times

bool GetFileDateTimes(const QString& path, TDateTime& creation, TDateTime& lastAccess,
                      TDateTime& lastWrite) {
  // Cleared first, so a failure leaves zeros and not the caller's old values.
  creation = lastAccess = lastWrite = 0;
  if (!qn::IsUsablePath(path)) return false;
  struct statx sx;
  if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0,
              STATX_BTIME | STATX_ATIME | STATX_MTIME | STATX_CTIME, &sx) != 0)
    return false;
  auto conv = [](const struct statx_timestamp& t) {
    struct timespec ts{time_t(t.tv_sec), long(t.tv_nsec)};
    return fromTimespec(ts);
  };
  // Not every file system records a birth time; the mask tells whether it was filled in, and
  // otherwise the time of the last inode change stands in.
  creation = (sx.stx_mask & STATX_BTIME) ? conv(sx.stx_btime) : conv(sx.stx_ctime);
  lastAccess = conv(sx.stx_atime);
  lastWrite = conv(sx.stx_mtime);
  return true;
}

void LoadStreamFromFile(QByteArray& stream, const QString& path) {
  int err = 0;
  // Read into a local first, so a failed read leaves the caller's stream as it was.
  QByteArray data;
  if (!TryReadFile(path, data, &err))
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(err))));
  stream = std::move(data);
}

QString GetFileVersionString(const QString& path) {
  const QString module = GetModuleFileNameText();
  // Canonical paths are compared, so a relative path or a link to the running module is recognised
  // too.
  if (path.isEmpty() || QFileInfo(path).canonicalFilePath() == QFileInfo(module).canonicalFilePath()) {
    QStringList parts = QString::fromLatin1(QN_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4) parts << QStringLiteral("0");
    return Format(QStringLiteral("%d.%d.%d.%d"), {parts[0].toInt(), parts[1].toInt(),
                                                  parts[2].toInt(), parts[3].toInt()});
  }
  // 1813: the resource type is not in the file. Files on this system carry
  // no version resource; only the running module knows its version.
  throw EOSError(QStringLiteral("System Error.  Code: 1813.\nThe specified resource type cannot be "
                                "found in the image file: %1").arg(path), 1813);
}

// ---------------------------------------------------------------- dialogs

QString BuildFileFilter(const QString& description, const QString& extension, bool aAddAllFiles) {
  // "Text" with "txt" or ".txt" gives "Text|*.txt". A blank extension gives an empty filter, even
  // with aAddAllFiles.
  QString ext = extension.trimmed();
  if (ext.isEmpty()) return {};
  if (!ext.startsWith(QLatin1Char('.'))) ext.prepend(QLatin1Char('.'));
  QString result = description + QStringLiteral("|*") + ext;
  if (aAddAllFiles)
    result += Format(QStringLiteral("|%s (*.*)|*.*"),
                     {LocalizedTextHook(QStringLiteral("lngAllFiles"), QStringLiteral("All Files"))});
  return result;
}
