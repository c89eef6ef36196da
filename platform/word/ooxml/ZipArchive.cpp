#include "ZipArchive.h"

#include "AtomicFile.h"
#include "WordError.h"
#include "clock/Clock.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

namespace word::ooxml {

namespace {

QString ZipErrorText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  const QString text = QString::fromUtf8(zip_error_strerror(&e));
  zip_error_fini(&e);
  return text;
}

// A read-only source over a QByteArray that charges every byte it hands to
// libzip against the save's test budget, so a test can make a save fail
// part-way through writing.
struct BufferSource {
  QByteArray bytes;
  qint64 pos = 0;
  time_t mtime = 0;
  zip_error_t error;
};

zip_int64_t BufferCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* s = static_cast<BufferSource*>(state);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      s->pos = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const qint64 n = std::min<qint64>(qint64(len), s->bytes.size() - s->pos);
      if (n > 0 && !ChargeSaveBytes(n)) {
        zip_error_set(&s->error, ZIP_ER_WRITE, EIO);
        return -1;
      }
      if (n > 0) std::memcpy(data, s->bytes.constData() + s->pos, size_t(n));
      s->pos += n;
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = zip_uint64_t(s->bytes.size());
      st->mtime = s->mtime;
      st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s->error, data, len);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&s->error);
      delete s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace

// ---------------------------------------------------------------- reader

ZipReader::ZipReader(const QString& path) : FPath(path) {
  int err = 0;
  FZip = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
  if (!FZip)
    throw WordError(WordError::Damaged, QStringLiteral("not a readable zip archive (%1)").arg(ZipErrorText(err)));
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

// ---------------------------------------------------------------- writer

ZipWriter::ZipWriter(const QString& path) : FPath(path) {
  zip_error_t err;
  zip_error_init(&err);
  FBuffer = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (FBuffer) {
    FZip = zip_open_from_source(FBuffer, ZIP_TRUNCATE, &err);
    if (FZip) zip_source_keep(FBuffer);  // the archive owns one reference, we the other
    else zip_source_free(FBuffer), FBuffer = nullptr;
  }
  const QString why = QString::fromUtf8(zip_error_strerror(&err));
  zip_error_fini(&err);
  if (!FZip) throw WordError(WordError::SaveFailed, why);
}

ZipWriter::~ZipWriter() {
  if (FZip) zip_discard(FZip);
  if (FBuffer) zip_source_free(FBuffer);
}

void ZipWriter::Fail(const QString& what) const {
  throw WordError(WordError::SaveFailed, QStringLiteral("%1 (%2)").arg(what, QString::fromUtf8(zip_strerror(FZip))));
}

void ZipWriter::AddRaw(const QString& name, const ZipReader& src, qint64 index) {
  zip_source_t* s = zip_source_zip(FZip, src.Handle(), zip_uint64_t(index), 0, 0, -1);
  if (!s) Fail(QStringLiteral("cannot copy %1").arg(name));
  const zip_int64_t idx = zip_file_add(FZip, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
  if (idx < 0) {
    zip_source_free(s);
    Fail(QStringLiteral("cannot add %1").arg(name));
  }
  // A stored entry stays stored: left at the default method, libzip would
  // deflate it anew on every save instead of copying it.
  zip_stat_t st;
  if (zip_stat_index(src.Handle(), zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_COMP_METHOD) &&
      st.comp_method == ZIP_CM_STORE)
    zip_set_file_compression(FZip, zip_uint64_t(idx), ZIP_CM_STORE, 0);
}

void ZipWriter::AddBytes(const QString& name, const QByteArray& bytes) {
  auto* state = new BufferSource;
  state->bytes = bytes;
  state->mtime = time_t(qn::Clock().Now().toSecsSinceEpoch());
  zip_error_init(&state->error);
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* s = zip_source_function_create(BufferCallback, state, &err);
  zip_error_fini(&err);
  if (!s) {
    zip_error_fini(&state->error);
    delete state;
    Fail(QStringLiteral("cannot add %1").arg(name));
  }
  const zip_int64_t idx = zip_file_add(FZip, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
  if (idx < 0) {
    zip_source_free(s);
    Fail(QStringLiteral("cannot add %1").arg(name));
  }
  // The fastest deflate level: saves happen on every store of a document and
  // on every part of a split, where the default level spent more than half
  // the time compressing; the files grow by a few kilobytes. Entries of a
  // few hundred bytes (the document properties, most relationships) are
  // stored: setting up a deflate stream costs more than it saves there.
  constexpr qsizetype kStoreBelow = 1024;
  if (bytes.size() < kStoreBelow) zip_set_file_compression(FZip, zip_uint64_t(idx), ZIP_CM_STORE, 0);
  else zip_set_file_compression(FZip, zip_uint64_t(idx), ZIP_CM_DEFLATE, 1);
}

void ZipWriter::Close() {
  if (zip_close(FZip) != 0) Fail(QStringLiteral("cannot write the archive"));
  FZip = nullptr;
  zip_stat_t st;
  zip_stat_init(&st);
  bool ok = zip_source_stat(FBuffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(FBuffer) == 0;
  if (ok) {
    FBytes.resize(qsizetype(st.size));
    ok = zip_source_read(FBuffer, FBytes.data(), st.size) == zip_int64_t(st.size);
    zip_source_close(FBuffer);
  }
  zip_source_free(FBuffer);
  FBuffer = nullptr;
  if (!ok) throw WordError(WordError::SaveFailed, QStringLiteral("cannot write the archive"));
  if (!FPath.isEmpty()) WriteWholeFile(FPath, FBytes);
}

}  // namespace word::ooxml
