// The owner of one libzip handle on a backup archive. Opened read-only it
// never creates, changes or deletes anything; opened for update, every
// change waits until Commit, which writes a new archive beside the old one
// and renames it over it, so a failure anywhere leaves the archive as it
// was. Entry names use "/"; lookups also accept names written with "\".
#pragma once

#include "SysUtilsU.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ctime>

struct zip;

QN_DECLARE_EXCEPTION(EBackupArchiveError, Exception)

class TQnBackupZip {
public:
  enum class TMode { ReadOnly, Update };
  // ReadOnly: raises when the file is missing or no zip archive. Update:
  // creates the archive (and its folders) on Commit when missing; raises
  // when the file exists but is no zip archive.
  TQnBackupZip(const QString& aPath, TMode aMode);
  // Discards what was not committed.
  ~TQnBackupZip();
  TQnBackupZip(const TQnBackupZip&) = delete;
  TQnBackupZip& operator=(const TQnBackupZip&) = delete;

  const QString& Path() const { return FPath; }
  qint64 Count() const;
  // The entry's name with "\" turned into "/".
  QString Name(qint64 aIndex) const;
  // The first entry whose name matches (either separator); -1 when none.
  qint64 Locate(const QString& aName) const;

  // The whole entry, checked against its CRC. An entry larger than aLimit
  // counts as damage: EBackupArchiveError.
  QByteArray Read(qint64 aIndex, qint64 aLimit) const;
  // Streams the entry into aDestFile (which must exist, empty), refusing
  // before writing a declared size beyond the free space of the file's
  // folder or beyond what deflate can give from the stored bytes, and
  // while writing more bytes than declared or a bad CRC.
  void ExtractTo(qint64 aIndex, const QString& aDestFile) const;

  // Adds or replaces an entry, deflated at the fastest level with the
  // archive attribute of a DOS host. The file is read only on Commit.
  void AddFile(const QString& aName, const QString& aFile, time_t aTime);
  void AddBytes(const QString& aName, const QByteArray& aBytes, time_t aTime);

  // Writes the changes; raises (the archive then stays as it was).
  void Commit();

private:
  void add(const QString& aName, struct zip_source* aSource, time_t aTime);
  [[noreturn]] void fail(const QString& aWhat) const;
  QString FPath;
  struct zip* FZip = nullptr;
};
