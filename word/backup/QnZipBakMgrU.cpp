/*
 * Keeps numbered copies of a project database in one zip archive, lists them and puts one back in
 * place. A backup takes a snapshot into a temporary folder, picks the next number, queues the
 * project file, remarks and rewritten index, and commits them together. The snapshot must stay on
 * disk until Commit, because a queued file is read only then. A restore looks up the entry through
 * the index, extracts it beside the target and then replaces the target. Both directions put the
 * database through the same soundness check first.
 */
#include "QnZipBakMgrU.h"

#include "DocsDbCheckU.h"
#include "DocsDbU.h"
#include "EnglishDateTimeU.h"
#include "QnAppSettingsU.h"
#include "QnBackupTextU.h"
#include "QnBackupZipU.h"
#include "QnDbFileReplaceU.h"
#include "QnDocsDbIntfU.h"
#include "QnNewProjectFolderU.h"
#include "SQLite3BackupU.h"
#include "SQLite3DbU.h"
#include "SQLite3StatementU.h"
#include "TobrinUtils.h"
#include "ZuLogger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ctime>
#include <limits>

using namespace qnbackup;

// The index is written and looked up under this one name; with another name, existing archives
// would seem to have no index.
const QString TQnZipBakMgr::cIndexEntry = QStringLiteral("Revision_index.ini");
const QString TQnZipBakMgr::cReadmeEntry = QStringLiteral("Readme.txt");
const QString TQnZipBakMgr::cRemarksEntry = QStringLiteral("Revision_remarks.txt");

namespace {

// Keys of a revision's index section, shared by UpdateRevIndex and the methods that read the index
// back.
const QString cRevNo = QStringLiteral("Rev_no");
const QString cRevName = QStringLiteral("Rev_name");
const QString cBackupTime = QStringLiteral("Backup_time");
const QString cProjectFile = QStringLiteral("Project_file");
const QString cRemarks = QStringLiteral("Remarks");

time_t toTimeT(TDateTime aTime) { return time_t(DateTimeToQDateTime(aTime).toSecsSinceEpoch()); }

// The zip format's earliest time, 1980-01-01 00:00 local.
time_t zipEpoch() {
  // tm_year counts from 1900, so 80 means 1980; the month stays 0, which is January. With tm_isdst
  // at -1, mktime itself finds out whether summer time applied.
  std::tm tm{};
  tm.tm_year = 80;
  tm.tm_mday = 1;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// A file SQLite opens read-only as a sound project file: the header, the
// project's tables and the page check.
bool isSoundProjectFile(const QString& aFile, QString* aWhy) {
  QFile f(aFile);
  // The header is 15 characters and a zero byte. The explicit length keeps that zero in the
  // comparison, and a file shorter than 16 bytes fails it too.
  if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3\0", 16)) {
    *aWhy = QStringLiteral("not an SQLite database");
    return false;
  }
  // Closed before SQLite opens the file: on POSIX systems, closing any descriptor of a file drops
  // all locks the process holds on it, SQLite's included.
  f.close();
  try {
    TSqlDbConnection c(aFile);
    c.Connect(true, true);
    QStringList found;
    auto stmt = c.Prepare(QStringLiteral("select name from sqlite_master where type = 'table'"));
    while (stmt->Step()) found << stmt->ColumnText(0);
    // Ends the query before the page check uses the same connection.
    stmt.reset();
    for (const QString& table : TDocsDbFileCheck::ProjectTables())
      if (!found.contains(table, Qt::CaseInsensitive)) {
        *aWhy = QStringLiteral("not a project file");
        return false;
      }
    *aWhy = TDocsDbFileCheck::PageCheck(c);
    // PageCheck answers with the problem it found, so an empty text means the file is sound.
    return aWhy->isEmpty();
  } catch (const std::exception& e) {
    *aWhy = ExceptionMessage(e);
    return false;
  }
}

// Without a global logger the message is dropped.
void logWarning(const QString& aText) {
  if (auto log = TZuLogger::GlobalLogger()) log->Log(aText, TZuLogLevel::Warning);
}

bool isZipName(const QString& aFile) { return aFile.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive); }

}  // namespace

TQnBakMgrClass TQnZipBakMgr::Class() {
  return [](const QString& aBakFile) { return std::make_shared<TQnZipBakMgr>(aBakFile); };
}

// ---------------------------------------------------------------- backing up

void TQnZipBakMgr::CheckWritableArchive() const {
  // The archive's name comes from the project file, which may come from
  // someone else: only zip archives are written, and no other file is
  // replaced or deleted.
  if (!isZipName(BakFile()))
    throw EBackupArchiveError(QStringLiteral("The backup archive %1 must be a .zip file.").arg(BakFile()));
  const QFileInfo info(BakFile());
  if (info.exists() && !info.isFile())
    throw EBackupArchiveError(QStringLiteral("The backup archive %1 is not a file.").arg(BakFile()));
  // A 0-byte archive (a crash while it was first written) is made anew.
  if (info.exists() && info.size() == 0 && !QFile::remove(BakFile()))
    throw EBackupArchiveError(QStringLiteral("Cannot replace the empty backup archive %1.").arg(BakFile()));
}

// Failures of the copy or the check are logged where a reason is known and answered with false, so
// BackupProject can stop before it opens the archive.
bool TQnZipBakMgr::TakeSnapshot(const TQnBackupParams& aBakParams, bool aWaitUntilFinished, const QString& aSnapshot) {
  bool taken = false;
  try {
    if (aBakParams.PrjDb && aBakParams.PrjDb->IsProjectDbOpened()) {
      // The snapshot is read right after: always wait for it.
      Q_UNUSED(aWaitUntilFinished);
      taken = aBakParams.PrjDb->BackupToFile(aSnapshot, true);
    } else {
      // The project file is closed (the backup after closing a project).
      taken = TSqlDbBackup::Start(aBakParams.PrjFile, aSnapshot)->WaitFor();
    }
  } catch (const std::exception& e) {
    logWarning(QStringLiteral("The snapshot of %1 failed: %2").arg(aBakParams.PrjFile, ExceptionMessage(e)));
    return false;
  }
  const QFileInfo snapshot(aSnapshot);
  // Success reported by the copy is not enough: a missing or 0-byte file counts as a failure as
  // well.
  if (!taken || !snapshot.exists() || snapshot.size() == 0) return false;
  QString why;
  if (!isSoundProjectFile(aSnapshot, &why)) {
    logWarning(QStringLiteral("The snapshot of %1 was refused: %2").arg(aBakParams.PrjFile, why));
    return false;
  }
  return true;
}

// Returns the new revision's number, or -1 when the file name cannot be stored or no sound
// snapshot was made. Trouble with the archive itself comes as an exception.
int TQnZipBakMgr::BackupProject(const TQnBackupParams& aBakParams, bool aWaitUntilFinished) {
  // Taken before the snapshot, so the index and the remarks entry carry the time the backup began.
  const TDateTime startTime = Now();
  const QFileInfo prj(aBakParams.PrjFile);
  const QString prjName = prj.fileName();
  // The name becomes part of the entry's name and of an index value, where SetValue would refuse a
  // line break.
  if (prjName.isEmpty() || HasControlChars(prjName)) {
    logWarning(QStringLiteral("No backup of %1: the file name cannot be stored.").arg(aBakParams.PrjFile));
    return -1;
  }
  CheckWritableArchive();

  // The snapshot holds the whole project: it lives in a private folder that
  // goes in every case.
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/qnbackup-XXXXXX"));
  if (!work.isValid()) return -1;
  const QString snapshot = work.filePath(prjName);
  if (!TakeSnapshot(aBakParams, aWaitUntilFinished, snapshot)) return -1;

  // Asked after CheckWritableArchive, which may have removed an empty archive; that one then
  // counts as new and gets its readme.
  const bool isNew = !QFileInfo::exists(BakFile());
  // Declared after work and so destroyed before it: uncommitted changes are discarded while the
  // snapshot they refer to still exists.
  TQnBackupZip zip(BakFile(), TQnBackupZip::TMode::Update);
  TQnIniFile index = ExtractRevIndex(zip);
  const int n = GetNextRevNo(zip, index);
  QString revName = CleanRevName(aBakParams.RevName);
  const TDateTime prjTime = QDateTimeToDateTime(prj.lastModified());
  // A revision without a name is called after the project file's last change, not after the time
  // of the backup.
  if (revName.isEmpty()) revName = FormatRevTime(prjTime);
  // Revision 12 named "Draft" of Book.qnprj gets the folder "REV 0000012 Draft" and the entry "REV
  // 0000012 Draft/Book.qnprj".
  const QString folder = FormatRevLabel(n, true) + QLatin1Char(' ') + revName;
  const QString entry = folder + QLatin1Char('/') + prjName;

  // Nothing reaches the archive's file before Commit: a failure on the
  // way drops the whole update with the zip object.
  if (isNew)
    zip.AddBytes(cReadmeEntry, ReadmeText(aBakParams.PrjFile, QnAppSetting(confWebSiteURL)).toUtf8(), zipEpoch());
  AddProjectFileToArchive(zip, entry, snapshot, aBakParams.PrjFile, n);
  if (!aBakParams.Remark.isEmpty()) AddRemarksToArchive(zip, folder, aBakParams.Remark, startTime, n);
  UpdateRevIndex(zip, index, n, revName, startTime, entry, aBakParams.Remark);
  zip.Commit();
  return n;
}

void TQnZipBakMgr::AddProjectFileToArchive(TQnBackupZip& aZip, const QString& aEntry, const QString& aSnapshot,
                                           const QString& aPrjFile, int aRev) {
  try {
    // The entry carries the time of the project file; the snapshot's own time would only tell when
    // the copy was made.
    aZip.AddFile(aEntry, aSnapshot, time_t(QFileInfo(aPrjFile).lastModified().toSecsSinceEpoch()));
  } catch (const EBackupArchiveError& e) {
    // The detailed cause goes to the log, while the caller gets a message that names the file, the
    // archive and the revision.
    logWarning(e.Message());
    throw EBackupArchiveError(
        QStringLiteral("Failed to add file %1 to %2 as REV %3").arg(aPrjFile, BakFile()).arg(aRev));
  }
}

void TQnZipBakMgr::AddRemarksToArchive(TQnBackupZip& aZip, const QString& aFolder, const QString& aRemark,
                                       TDateTime aStartTime, int aRev) {
  try {
    aZip.AddBytes(aFolder + QLatin1Char('/') + cRemarksEntry, aRemark.toUtf8(), toTimeT(aStartTime));
  } catch (const EBackupArchiveError& e) {
    logWarning(e.Message());
    throw EBackupArchiveError(QStringLiteral("Failed to add remarks for REV %1 to %2").arg(aRev).arg(BakFile()));
  }
}

void TQnZipBakMgr::UpdateRevIndex(TQnBackupZip& aZip, TQnIniFile& aIndex, int aRev, const QString& aRevName,
                                  TDateTime aStartTime, const QString& aEntry, const QString& aRemark) {
  // The handler takes the common base class, because SetValue refuses a text with EIniValueRefused
  // while the archive raises EBackupArchiveError. Both leave here as the latter.
  try {
    const QString section = FormatRevLabel(aRev, false);
    aIndex.SetValue(section, cRevNo, QString::number(aRev));
    aIndex.SetValue(section, cRevName, aRevName);
    aIndex.SetValue(section, cBackupTime, word::DateTimeToEnglishStr(aStartTime));
    aIndex.SetValue(section, cProjectFile, aEntry);
    // Base64 keeps remarks of several lines on one INI line: "hi" and a line feed become "aGkK".
    // Stored as plain text, they would be refused by SetValue.
    aIndex.SetValue(section, cRemarks, aRemark.isEmpty() ? QString() : TZuHelper::Base64Encode(aRemark.toUtf8()));
    // The index is written whole each time and replaces the previous entry, so aIndex must still
    // hold all earlier revisions.
    aZip.AddBytes(cIndexEntry, aIndex.ToUtf16Le(), toTimeT(aStartTime));
  } catch (const Exception& e) {
    logWarning(e.Message());
    throw EBackupArchiveError(
        QStringLiteral("Failed to update the rev index file in %1 (REV = %2)").arg(BakFile()).arg(aRev));
  }
}

TQnIniFile TQnZipBakMgr::ExtractRevIndex(const TQnBackupZip& aZip) {
  const qint64 i = aZip.Locate(cIndexEntry);
  // An archive without an index yields an empty one, which the next backup fills and stores.
  if (i < 0) return TQnIniFile();
  return TQnIniFile::Parse(aZip.Read(i, cMaxSmallEntry));
}

// The highest number found in the Rev_no values, the section names and the folder names wins, so a
// number missing from one of them is not given out again. With a section "REV 4" and a folder "REV
// 0000007 Draft" the next one is 8; an empty archive starts at 1.
int TQnZipBakMgr::GetNextRevNo(const TQnBackupZip& aZip, const TQnIniFile& aIndex) {
  qint64 highest = 0;
  static const QRegularExpression sectionName(QStringLiteral("^REV (\\d+)$"), QRegularExpression::CaseInsensitiveOption);
  for (const QString& s : aIndex.Sections()) {
    bool ok = false;
    const qint64 no = aIndex.Value(s, cRevNo).toLongLong(&ok);
    if (ok) highest = qMax(highest, no);
    const auto m = sectionName.match(s);
    // Digits too long for 64 bits convert to 0 and so leave highest unchanged.
    if (m.hasMatch()) highest = qMax(highest, m.captured(1).toLongLong());
  }
  // Unlike section names, folders match only in upper case, with exactly seven digits and a space
  // after them.
  static const QRegularExpression folderName(QStringLiteral("^REV (\\d{7}) "));
  for (qint64 i = 0, count = aZip.Count(); i < count; ++i) {
    const auto m = folderName.match(aZip.Name(i));
    if (m.hasMatch()) highest = qMax(highest, m.captured(1).toLongLong());
  }
  // Keeps the addition below within int: 2147483646 still gives 2147483647, the last number
  // possible.
  if (highest >= std::numeric_limits<int>::max())
    throw EBackupArchiveError(QStringLiteral("The backup archive has no revision number left."));
  return int(highest + 1);
}

// ---------------------------------------------------------------- reading

QString TQnZipBakMgr::GetDefaultRevName() { return FormatRevTime(Now()); }

// Revisions are never removed from the archive; false tells the caller that nothing was done.
bool TQnZipBakMgr::DeleteRevision(int) { return false; }

// Returns null when the archive is missing or empty or its index has no sections. A damaged
// archive raises instead.
std::unique_ptr<TQnRevList> TQnZipBakMgr::GetRevionList() {
  const QFileInfo info(BakFile());
  if (!info.isFile() || info.size() == 0) return nullptr;
  TQnBackupZip zip(BakFile(), TQnBackupZip::TMode::ReadOnly);
  const TQnIniFile index = ExtractRevIndex(zip);
  if (index.Sections().isEmpty()) return nullptr;
  auto list = std::make_unique<TQnRevList>();
  for (const QString& s : index.Sections()) {
    TQnRev rev;
    bool ok = false;
    rev.Rev = index.Value(s, cRevNo).toInt(&ok);
    // A section without a readable number stays in the list, marked with -1.
    if (!ok) rev.Rev = -1;
    rev.RevName = index.Value(s, cRevName);
    const QString time = index.Value(s, cBackupTime, QStringLiteral("0"));
    rev.RevTime = word::EnglishStrToDateTime(time);
    if (rev.RevTime == 0) {
      // Written with the process's own settings by an older version.
      QDateTime local = QLocale::system().toDateTime(time, QLocale::ShortFormat);
      // The short form is tried before the long one; if neither fits, the time stays 0 and the
      // revision is still listed.
      if (!local.isValid()) local = QLocale::system().toDateTime(time, QLocale::LongFormat);
      rev.RevTime = local.isValid() ? QDateTimeToDateTime(local) : 0;
    }
    // Undoes the Base64 step of UpdateRevIndex; a missing key gives an empty array to decode.
    rev.Remarks = DecodeText(QByteArray::fromBase64(index.Value(s, cRemarks).toLatin1()));
    list->Add(rev);
  }
  return list;
}

// ---------------------------------------------------------------- restoring

bool TQnZipBakMgr::RestoreProject(int aRev, const QString& aTargetPrjFile) {
  const QFileInfo target(aTargetPrjFile);
  // Checked before any work is done: an open connection would not follow a file replaced beneath
  // it.
  if (TDocsDb::IsFileOpenInThisProcess(aTargetPrjFile)) {
    logWarning(QStringLiteral("No restore over %1: the project file is open.").arg(aTargetPrjFile));
    return false;
  }
  // A missing target is accepted, since a project can be restored to a new place; a folder of that
  // name is not.
  if (target.exists() && !target.isFile()) return false;
  try {
    const QFileInfo archive(BakFile());
    if (!archive.isFile() || archive.size() == 0) return false;
    TQnBackupZip zip(BakFile(), TQnBackupZip::TMode::ReadOnly);
    const TQnIniFile index = ExtractRevIndex(zip);
    // The index names the entry; the name is looked up, never used as a path.
    const QString entryName = index.Value(FormatRevLabel(aRev, false), cProjectFile);
    // A revision unknown to the index has no entry name and ends like one whose entry is gone from
    // the archive.
    const qint64 entry = entryName.isEmpty() ? -1 : zip.Locate(entryName);
    if (entry < 0) return false;

    // Extracted beside the project (so the rename is one step) in a private
    // folder that goes with whatever is left in it.
    TQnNewProjectFolder work(target.absolutePath());
    if (!work.IsValid()) return false;
    const QString extracted = work.FilePath(QStringLiteral("restored.qnprj"));
    {
      QFile f(extracted);
      // ExtractTo needs an existing empty file. NewOnly makes sure it was created here, and access
      // is narrowed to the owner before any project data is written.
      if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
      f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    zip.ExtractTo(entry, extracted);
    QString why;
    // The target has not been touched yet, so a refused revision leaves the present project file
    // as it is.
    if (!isSoundProjectFile(extracted, &why)) {
      logWarning(QStringLiteral("Revision %1 in %2 was not restored: %3").arg(aRev).arg(BakFile(), why));
      return false;
    }
    // The extracted file was made for the owner only, so it takes over the permissions of the file
    // it is about to replace.
    if (target.exists()) QFile::setPermissions(extracted, QFile::permissions(aTargetPrjFile));
    return ReplaceDbFileWith(extracted, target.absoluteFilePath(), work.Path());
  } catch (const std::exception& e) {
    // Exceptions from opening, reading or extracting end here, so the caller sees a plain false
    // and the log holds the reason.
    logWarning(QStringLiteral("Revision %1 in %2 was not restored: %3").arg(aRev).arg(BakFile(), ExceptionMessage(e)));
    return false;
  }
}
