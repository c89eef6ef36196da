/*
 * Wraps one libzip archive as an object, opened either for reading or for update. Entries are
 * found by name, then read into memory under a limit or extracted to a file with their declared
 * sizes checked against the real data. Additions are only queued in the open archive and reach the
 * disk in Commit; destroying the object without it drops them. Failures raise EBackupArchiveError
 * with the archive's path.
 */
#include "QnBackupZipU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace {

// Deflate cannot expand more than about 1032 to 1; a little room for the
// smallest entries.
constexpr qint64 cMaxDeflateRatio = 1032;
// With it, 100 packed bytes may claim up to 100 * 1032 + 4096 = 107296 bytes.
constexpr qint64 cRatioSlack = 4096;
constexpr qint64 cChunk = 1 << 20;

// Some archives store backslashes in names; Locate turns both sides into slashes, so either form
// is found.
QString normalized(const char* aName) { return QString::fromUtf8(aName).replace(QLatin1Char('\\'), QLatin1Char('/')); }

QString zipError(zip_error_t* aError) { return QString::fromUtf8(zip_error_strerror(aError)); }

}  // namespace

TQnBackupZip::TQnBackupZip(const QString& aPath, TMode aMode) : FPath(aPath) {
  const bool update = aMode == TMode::Update;
  // libzip can create the archive file but not the folder it lies in.
  if (update) QDir().mkpath(QFileInfo(aPath).absolutePath());
  int err = 0;
  // Update creates a missing archive, while reading fails on one.
  FZip = zip_open(QFile::encodeName(aPath).constData(), update ? ZIP_CREATE : ZIP_RDONLY, &err);
  if (!FZip) {
    // There is no archive handle to ask after a failed open, so the message is built from the
    // returned code.
    zip_error_t error;
    zip_error_init_with_code(&error, err);
    const QString why = err == ZIP_ER_NOZIP ? QStringLiteral("the file is not a zip archive") : zipError(&error);
    zip_error_fini(&error);
    throw EBackupArchiveError(QStringLiteral("Cannot open the backup archive %1: %2").arg(aPath, why));
  }
}

TQnBackupZip::~TQnBackupZip() {
  // Still set only when no Commit succeeded; discarding leaves the file on disk as it was.
  if (FZip) zip_discard(FZip);
}

void TQnBackupZip::fail(const QString& aWhat) const {
  throw EBackupArchiveError(
      QStringLiteral("%1 in the backup archive %2: %3").arg(aWhat, FPath, QString::fromUtf8(zip_strerror(FZip))));
}

qint64 TQnBackupZip::Count() const { return zip_get_num_entries(FZip, 0); }

QString TQnBackupZip::Name(qint64 aIndex) const {
  const char* name = zip_get_name(FZip, zip_uint64_t(aIndex), ZIP_FL_ENC_GUESS);
  return name ? normalized(name) : QString();
}

qint64 TQnBackupZip::Locate(const QString& aName) const {
  const QString wanted = QString(aName).replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Compares the normalized names one by one, with case, and returns the first match. Each call
  // walks the entries.
  for (qint64 i = 0, n = Count(); i < n; ++i)
    if (Name(i) == wanted) return i;
  return -1;
}

QByteArray TQnBackupZip::Read(qint64 aIndex, qint64 aLimit) const {
  zip_stat_t st;
  if (zip_stat_index(FZip, zip_uint64_t(aIndex), 0, &st) != 0) fail(QStringLiteral("Cannot read an entry"));
  // Refuses early by the declared size, before memory is allocated. The declaration may be absent
  // or untrue, so the bytes are counted again below.
  if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(aLimit))
    throw EBackupArchiveError(QStringLiteral("The entry %1 in %2 is too large").arg(Name(aIndex), FPath));
  zip_file_t* f = zip_fopen_index(FZip, zip_uint64_t(aIndex), 0);
  if (!f) fail(QStringLiteral("Cannot open the entry ") + Name(aIndex));
  // One byte more than allowed, so that an oversized entry shows itself: with a limit of 10, an
  // eleventh byte makes total 11 and the entry is refused.
  QByteArray bytes(aLimit + 1, Qt::Uninitialized);
  qint64 total = 0;
  zip_int64_t got = 0;
  while (total <= aLimit && (got = zip_fread(f, bytes.data() + total, zip_uint64_t(aLimit + 1 - total))) > 0)
    total += got;
  const bool readFailed = got < 0;
  // Closed before any error is raised, so the entry's handle is released on each path.
  const bool closeFailed = zip_fclose(f) != 0;
  if (readFailed || closeFailed) fail(QStringLiteral("Cannot read the entry ") + Name(aIndex));
  if (total > aLimit)
    throw EBackupArchiveError(QStringLiteral("The entry %1 in %2 is too large").arg(Name(aIndex), FPath));
  bytes.truncate(total);
  return bytes;
}

void TQnBackupZip::ExtractTo(qint64 aIndex, const QString& aDestFile) const {
  const QString name = Name(aIndex);
  // Always raises, so the code after a call to it can rely on the condition tested.
  auto refuse = [&](const QString& why) {
    throw EBackupArchiveError(QStringLiteral("The entry %1 in %2 %3").arg(name, FPath, why));
  };
  zip_stat_t st;
  if (zip_stat_index(FZip, zip_uint64_t(aIndex), 0, &st) != 0) fail(QStringLiteral("Cannot read an entry"));
  const zip_uint64_t need = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
  if ((st.valid & need) != need) refuse(QStringLiteral("declares no size"));
  // A declared size too large for the signed type turns negative here and is refused by the next
  // test.
  const qint64 size = qint64(st.size);
  const qint64 packed = qint64(st.comp_size);
  if (size < 0 || packed < 0) refuse(QStringLiteral("declares an impossible size"));
  if (st.comp_method == ZIP_CM_STORE) {
    // Stored data is not compressed, so both sizes must be equal.
    if (size != packed) refuse(QStringLiteral("declares sizes that do not match"));
  } else if (st.comp_method == ZIP_CM_DEFLATE) {
    if (size > packed * cMaxDeflateRatio + cRatioSlack) refuse(QStringLiteral("claims more than deflate can hold"));
  } else {
    refuse(QStringLiteral("uses a compression this program does not read"));
  }
  // Asks about the folder, since the target file may not exist yet.
  const QStorageInfo storage(QFileInfo(aDestFile).absolutePath());
  if (storage.isValid() && size > storage.bytesAvailable()) refuse(QStringLiteral("does not fit on the disk"));

  QFile out(aDestFile);
  // Empties an existing target. It is not removed when a later check refuses the entry, so the
  // caller must discard it then.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EBackupArchiveError(QStringLiteral("Cannot write %1: %2").arg(aDestFile, out.errorString()));
  zip_file_t* f = zip_fopen_index(FZip, zip_uint64_t(aIndex), 0);
  if (!f) fail(QStringLiteral("Cannot open the entry ") + name);
  QByteArray chunk(cChunk, Qt::Uninitialized);
  qint64 total = 0;
  zip_int64_t got = 0;
  QString problem;
  while ((got = zip_fread(f, chunk.data(), zip_uint64_t(chunk.size()))) > 0) {
    total += got;
    // Tested before the write, so no more than the declared size reaches the disk.
    if (total > size) {
      problem = QStringLiteral("holds more data than it declares");
      break;
    }
    if (out.write(chunk.constData(), got) != got) {
      problem = QStringLiteral("could not be written: ") + out.errorString();
      break;
    }
  }
  // Only the first problem is kept. Its text is fetched while the entry is still open.
  if (problem.isEmpty() && got < 0) problem = QStringLiteral("is damaged: ") + QString::fromUtf8(zip_file_strerror(f));
  // The CRC is compared once the last byte was read; closing reports it.
  const int closed = zip_fclose(f);
  if (problem.isEmpty() && closed != 0) problem = QStringLiteral("is damaged (CRC)");
  if (problem.isEmpty() && total != size) problem = QStringLiteral("holds less data than it declares");
  // QFile buffers its writes, so a full disk may show only here.
  if (problem.isEmpty() && !out.flush()) problem = QStringLiteral("could not be written: ") + out.errorString();
  out.close();
  if (!problem.isEmpty()) refuse(problem);
}

// Takes over aSource. Null is reported here, so AddFile and AddBytes can pass on what libzip gave
// them.
void TQnBackupZip::add(const QString& aName, zip_source_t* aSource, time_t aTime) {
  if (!aSource) fail(QStringLiteral("Cannot add ") + aName);
  const zip_int64_t index =
      zip_file_add(FZip, aName.toUtf8().constData(), aSource, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    // libzip owns the source only after a successful add; until then it must be freed here.
    zip_source_free(aSource);
    fail(QStringLiteral("Cannot add ") + aName);
  }
  const auto i = zip_uint64_t(index);
  // Deflate at level 1, the fastest, is also one of the two methods ExtractTo accepts.
  if (zip_set_file_compression(FZip, i, ZIP_CM_DEFLATE, 1) != 0 || zip_file_set_mtime(FZip, i, aTime, 0) != 0 ||
      zip_file_set_external_attributes(FZip, i, 0, ZIP_OPSYS_DOS, 32) != 0)
    fail(QStringLiteral("Cannot set the attributes of ") + aName);
}

void TQnBackupZip::AddFile(const QString& aName, const QString& aFile, time_t aTime) {
  // libzip reads the file when the archive is written, so it must stay in place and unchanged
  // until Commit.
  add(aName, zip_source_file(FZip, QFile::encodeName(aFile).constData(), 0, -1), aTime);
}

// Copies the bytes, so aBytes may go away before Commit. At least one byte is allocated, because a
// request for none may return null and would look like a lack of memory.
void TQnBackupZip::AddBytes(const QString& aName, const QByteArray& aBytes, time_t aTime) {
  // libzip frees the copy when the archive is written or discarded.
  void* copy = std::malloc(size_t(qMax<qsizetype>(aBytes.size(), 1)));
  if (!copy) fail(QStringLiteral("Out of memory adding ") + aName);
  std::memcpy(copy, aBytes.constData(), size_t(aBytes.size()));
  zip_source_t* source = zip_source_buffer(FZip, copy, zip_uint64_t(aBytes.size()), 1);
  // Without a source nobody else owns the copy, so it is freed before add raises.
  if (!source) std::free(copy);
  add(aName, source, aTime);
}

void TQnBackupZip::Commit() {
  // On failure the handle stays valid, so the error can be read and the destructor discards it.
  if (zip_close(FZip) != 0) fail(QStringLiteral("Cannot write the changes"));
  // libzip has freed the handle; clearing it stops the destructor from discarding it again. No
  // other method may be called after this.
  FZip = nullptr;
}
