#include "ZipArchive.h"

#include "AtomicFile.h"
#include "WordError.h"
#include "clock/Clock.h"

#include <QFile>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace word::ooxml {

namespace {

QString ZipErrorText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  const QString text = QString::fromUtf8(zip_error_strerror(&e));
  zip_error_fini(&e);
  return text;
}

// Little-endian fields of the zip format.
void Put16(QByteArray& out, quint32 v) {
  out.append(char(v & 0xFF));
  out.append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& out, quint32 v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The DOS date (high half) and time (low half) of t in local time, as zip
// entries carry them; years before 1980 become 1980.
quint32 DosTime(time_t t) {
  struct tm tm {};
  localtime_r(&t, &tm);
  if (tm.tm_year < 80) {
    tm = {};
    tm.tm_year = 80;
    tm.tm_mday = 1;
  }
  const quint32 date = quint32(((tm.tm_year + 1900 - 1980) << 9) + ((tm.tm_mon + 1) << 5) + tm.tm_mday);
  const quint32 time = quint32((tm.tm_hour << 11) + (tm.tm_min << 5) + (tm.tm_sec >> 1));
  return (date << 16) | time;
}

// Raw deflate (no zlib header) at the fastest level: saves happen on every
// store of a document and on every part of a split. The window and hash
// table are sized to the input, so a small part does not set up (and
// clear) the full 256 KB of state a default stream takes.
bool Deflate(const QByteArray& in, QByteArray* out) {
  int bits = 9;
  while (bits < 15 && (qint64(1) << bits) < in.size()) ++bits;
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, -bits, std::clamp(bits - 6, 2, 8), Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out->resize(qsizetype(deflateBound(&z, uLong(in.size()))));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
  z.avail_in = uInt(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out->data());
  z.avail_out = uInt(out->size());
  const int rc = deflate(&z, Z_FINISH);
  out->resize(qsizetype(z.total_out));
  deflateEnd(&z);
  return rc == Z_STREAM_END;
}

constexpr quint16 kUtf8Flag = 1 << 11;
constexpr quint16 kVersionNeeded = 20;  // 2.0: deflate
constexpr qint64 kZip32Limit = 0xFFFFFFFFLL;

}  // namespace

// ---------------------------------------------------------------- reader

namespace {
// Archives up to this size are read in one go and their entries from
// memory: a file source seeks and reads the file again for every entry,
// which for the small documents a compile inserts by the thousand costs
// more than inflating them.
constexpr qint64 kReadWholeUpTo = qint64(4) << 20;
}  // namespace

ZipReader::ZipReader(const QString& path) : FPath(path) {
  QFile file(path);
  if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && file.size() <= kReadWholeUpTo) {
    FBytes = file.readAll();
    if (FBytes.size() == file.size()) {
      OpenBytes();
      return;
    }
    FBytes.clear();
  }
  int err = 0;
  FZip = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
  if (!FZip)
    throw WordError(WordError::Damaged, QStringLiteral("not a readable zip archive (%1)").arg(ZipErrorText(err)));
}

ZipReader::ZipReader(const QString& path, const QByteArray& bytes) : FPath(path), FBytes(bytes) { OpenBytes(); }

void ZipReader::OpenBytes() {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(FBytes.constData(), zip_uint64_t(FBytes.size()), 0, &err);
  if (src) {
    FZip = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (!FZip) zip_source_free(src);
  }
  const QString why = QString::fromUtf8(zip_error_strerror(&err));
  zip_error_fini(&err);
  if (!FZip) throw WordError(WordError::Damaged, QStringLiteral("not a readable zip archive (%1)").arg(why));
}

ZipReader::~ZipReader() {
  if (FZip) zip_discard(FZip);
}

qint64 ZipReader::Count() const { return zip_get_num_entries(FZip, 0); }

QString ZipReader::Name(qint64 index) const {
  const char* name = zip_get_name(FZip, zip_uint64_t(index), 0);
  return name ? QString::fromUtf8(name) : QString();
}

qint64 ZipReader::Size(qint64 index) const {
  zip_stat_t st;
  if (zip_stat_index(FZip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return -1;
  return qint64(st.size);
}

qint64 ZipReader::CompressedSize(qint64 index) const {
  zip_stat_t st;
  if (zip_stat_index(FZip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_COMP_SIZE)) return -1;
  return qint64(st.comp_size);
}

bool ZipReader::Crc(qint64 index, quint32* crc) const {
  zip_stat_t st;
  if (zip_stat_index(FZip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_CRC)) return false;
  *crc = quint32(st.crc);
  return true;
}

QByteArray ZipReader::Read(qint64 index, qint64 limit) const {
  const QString name = Name(index);
  const qint64 declared = Size(index);
  if (declared < 0) throw WordError(WordError::Damaged, QStringLiteral("%1 cannot be read").arg(name));
  if (limit >= 0 && declared > limit)
    throw WordError(WordError::Damaged,
                    QStringLiteral("%1 is too large (%2 bytes, at most %3 allowed)").arg(name).arg(declared).arg(limit));
  zip_file_t* f = zip_fopen_index(FZip, zip_uint64_t(index), 0);
  if (!f)
    throw WordError(WordError::Damaged,
                    QStringLiteral("%1 cannot be read (%2)").arg(name, QString::fromUtf8(zip_strerror(FZip))));
  // The buffer grows with what the entry really inflates to, never beyond
  // its declared size: a size that lies costs no memory, and one more byte
  // than declared is an error (reading on to the end also makes libzip
  // check the CRC).
  constexpr qint64 kChunk = qint64(1) << 20;
  QByteArray out;
  qint64 got = 0;
  char extra = 0;
  for (;;) {
    if (got == declared) {
      const zip_int64_t n = zip_fread(f, &extra, 1);
      if (n != 0) {
        const QString why = n < 0 ? QString::fromUtf8(zip_file_strerror(f))
                                  : QStringLiteral("it inflates to more than the %1 bytes it declares").arg(declared);
        zip_fclose(f);
        throw WordError(WordError::Damaged, QStringLiteral("%1 is corrupt (%2)").arg(name, why));
      }
      break;
    }
    if (got == out.size()) out.resize(qsizetype(std::min(declared, std::max(kChunk, 2 * got))));
    const zip_int64_t n = zip_fread(f, out.data() + got, zip_uint64_t(out.size() - got));
    if (n < 0) {
      const QString why = QString::fromUtf8(zip_file_strerror(f));
      zip_fclose(f);
      throw WordError(WordError::Damaged, QStringLiteral("%1 cannot be read (%2)").arg(name, why));
    }
    if (n == 0) break;
    got += n;
  }
  // zip_fclose reports a CRC mismatch.
  const int rc = zip_fclose(f);
  if (rc != 0 || got != declared)
    throw WordError(WordError::Damaged, QStringLiteral("%1 is corrupt (%2)").arg(name, ZipErrorText(rc ? rc : ZIP_ER_INCONS)));
  return out;
}

// ---------------------------------------------------------------- stored entries

bool ZipReader::ReadStored(qint64 index, Stored* out) const {
  zip_stat_t st;
  if (zip_stat_index(FZip, zip_uint64_t(index), 0, &st) != 0) return false;
  const zip_uint64_t need = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
  if ((st.valid & need) != need) return false;
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return false;
  if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) return false;
  if (st.comp_size > zip_uint64_t(kZip32Limit) || st.size > zip_uint64_t(kZip32Limit)) return false;
  zip_file_t* f = zip_fopen_index(FZip, zip_uint64_t(index), ZIP_FL_COMPRESSED);
  if (!f) return false;
  out->data.resize(qsizetype(st.comp_size));
  const zip_int64_t n = st.comp_size ? zip_fread(f, out->data.data(), st.comp_size) : 0;
  zip_fclose(f);
  if (n != zip_int64_t(st.comp_size)) return false;
  out->method = quint16(st.comp_method);
  out->flags = 0;
  out->crc = quint32(st.crc);
  out->size = qint64(st.size);
  // Entries of one archive mostly share a time: converted once.
  static thread_local time_t lastTime = -1;
  static thread_local quint32 lastDos = 0;
  if (st.mtime != lastTime) lastTime = st.mtime, lastDos = DosTime(st.mtime);
  out->dosTime = lastDos;
  return true;
}

// ---------------------------------------------------------------- writer

struct ZipWriter::Entry {
  QByteArray name;
  quint16 method, flags;
  quint32 dosTime, crc;
  qint64 compressed, size, offset;

  // The fields the local header and the central directory share, from the
  // version needed to the name's length.
  void PutCommon(QByteArray& out) const {
    Put16(out, kVersionNeeded);
    Put16(out, flags);
    Put16(out, method);
    Put32(out, dosTime);
    Put32(out, crc);
    Put32(out, quint32(compressed));
    Put32(out, quint32(size));
    Put16(out, quint32(name.size()));
  }
};

ZipWriter::ZipWriter(const QString& path, qsizetype storeBelow)
    : FPath(path), FStoreBelow(storeBelow), FNow(DosTime(time_t(qn::Clock().Now().toSecsSinceEpoch()))) {}

ZipWriter::~ZipWriter() = default;

void ZipWriter::Append(const QString& name, quint16 method, quint16 flags, quint32 dosTime, quint32 crc, qint64 size,
                       const QByteArray& data) {
  Entry e{name.toUtf8(), method, flags, dosTime, crc, data.size(), size, FBytes.size()};
  if (e.name.size() > 0xFFFF) throw WordError(WordError::SaveFailed, QStringLiteral("the entry name %1 is too long").arg(name));
  for (char c : e.name)
    if (uchar(c) >= 0x80) {
      e.flags |= kUtf8Flag;
      break;
    }
  if (e.offset + 30 + e.name.size() + e.compressed > kZip32Limit || FEntries.size() >= 0xFFFF)
    throw WordError(WordError::SaveFailed,
                    QStringLiteral("cannot add %1: the archive would exceed 4 GB or 65,535 entries").arg(name));
  Put32(FBytes, 0x04034b50);
  e.PutCommon(FBytes);
  Put16(FBytes, 0);  // extra field
  FBytes.append(e.name);
  FBytes.append(data);
  FEntries.push_back(std::move(e));
}

void ZipWriter::AddRaw(const QString& name, const ZipReader& src, qint64 index) {
  ZipReader::Stored stored;
  if (src.ReadStored(index, &stored)) {
    Append(name, stored.method, stored.flags, stored.dosTime, stored.crc, stored.size, stored.data);
    return;
  }
  // What cannot be copied as it is stored is inflated and written anew.
  QByteArray bytes;
  try {
    bytes = src.Read(index);
  } catch (const WordError& e) {
    throw WordError(WordError::SaveFailed, QStringLiteral("cannot copy %1 (%2)").arg(name, e.Message()));
  }
  AddBytes(name, bytes);
}

void ZipWriter::AddBytes(const QString& name, const QByteArray& bytes) {
  if (!ChargeSaveBytes(bytes.size()))
    throw WordError(WordError::SaveFailed, QStringLiteral("cannot add %1 (%2)").arg(name, QString::fromLocal8Bit(strerror(EIO))));
  if (qint64(bytes.size()) > kZip32Limit)
    throw WordError(WordError::SaveFailed, QStringLiteral("cannot add %1: it exceeds 4 GB").arg(name));
  const quint32 crc = quint32(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.constData()),
                                      z_size_t(bytes.size())));
  // Entries of a few hundred bytes (the document properties, most
  // relationships) are usually stored: a deflate stream costs more than it
  // saves there. So is anything deflate would not make smaller.
  QByteArray packed;
  if (bytes.size() >= FStoreBelow && Deflate(bytes, &packed) && packed.size() < bytes.size())
    Append(name, ZIP_CM_DEFLATE, 0, FNow, crc, bytes.size(), packed);
  else
    Append(name, ZIP_CM_STORE, 0, FNow, crc, bytes.size(), bytes);
}

void ZipWriter::Close() {
  const qint64 directory = FBytes.size();
  for (const Entry& e : FEntries) {
    Put32(FBytes, 0x02014b50);
    Put16(FBytes, kVersionNeeded);  // made by: MS-DOS attributes, 2.0
    e.PutCommon(FBytes);
    Put16(FBytes, 0);  // extra field
    Put16(FBytes, 0);  // comment
    Put16(FBytes, 0);  // disk
    Put16(FBytes, 0);  // internal attributes
    Put32(FBytes, 0);  // external attributes
    Put32(FBytes, quint32(e.offset));
    FBytes.append(e.name);
  }
  const qint64 directorySize = FBytes.size() - directory;
  if (FBytes.size() + 22 > kZip32Limit)
    throw WordError(WordError::SaveFailed, QStringLiteral("cannot write the archive: it would exceed 4 GB"));
  Put32(FBytes, 0x06054b50);
  Put16(FBytes, 0);
  Put16(FBytes, 0);
  Put16(FBytes, quint32(FEntries.size()));
  Put16(FBytes, quint32(FEntries.size()));
  Put32(FBytes, quint32(directorySize));
  Put32(FBytes, quint32(directory));
  Put16(FBytes, 0);
  if (!FPath.isEmpty()) WriteWholeFile(FPath, FBytes);
}

}  // namespace word::ooxml
