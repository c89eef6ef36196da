/*
 * Builds a zip archive in memory, field by field, and reads archives back through libzip. The
 * writer puts out each local header with its data while gathering the matching central records in
 * a second buffer, then appends that buffer and the end record. The reader returns entries both
 * inflated and as stored, and ReadEntries turns the inflated form into input for the writer.
 */
#include "RawZip.h"

#include <zip.h>
#include <zlib.h>

namespace wordtest {

namespace {
void Put16(QByteArray& b, quint32 v) {
  b += char(v & 0xFF);
  b += char((v >> 8) & 0xFF);
}
// Low half first, so the signature 0x04034b50 comes out as the bytes 50 4b 03 04.
void Put32(QByteArray& b, quint32 v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
}  // namespace

QByteArray RawZip(const QVector<RawEntry>& entries) {
  QByteArray out, central;
  for (const RawEntry& e : entries) {
    const QByteArray name = e.name.toUtf8();
    // A deflated entry brings its own CRC, because the format wants that of the inflated bytes and
    // data holds the compressed ones.
    const quint32 crc = e.deflatedCrc ? *e.deflatedCrc
                                      : quint32(crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()),
                                                      uInt(e.data.size())));
    // Goes only into the uncompressed size field; the compressed size stays the real byte count.
    // Three bytes with a declaredSize of 1000 are written as 3 and 1000.
    const quint32 size = quint32(e.declaredSize >= 0 ? e.declaredSize : e.data.size());
    // Must be taken before the local header is appended, since the central record points at that
    // header. After a first entry named "a" with 3 bytes, the next offset is 30 + 1 + 3 = 34.
    const quint32 offset = quint32(out.size());
    auto header = [&](QByteArray& b, bool isCentral) {
      Put32(b, isCentral ? 0x02014b50 : 0x04034b50);
      if (isCentral) Put16(b, 20);  // made by
      Put16(b, 20);                 // needed
      Put16(b, 0x0800);             // UTF-8 names
      Put16(b, e.deflatedCrc ? 8 : 0);  // deflated or stored
      Put16(b, 0);                  // time
      Put16(b, 0x21);               // date 1980-01-01
      Put32(b, crc);
      Put32(b, quint32(e.data.size()));  // the bytes as written
      Put32(b, size);
      Put16(b, quint32(name.size()));
      Put16(b, 0);  // extra
      if (isCentral) {
        Put16(b, 0);  // comment
        Put16(b, 0);  // disk
        Put16(b, 0);  // internal attributes
        Put32(b, 0);  // external attributes
        Put32(b, offset);
      }
      b += name;
    };
    header(out, false);
    out += e.data;
    header(central, true);
  }
  const quint32 centralOffset = quint32(out.size());
  out += central;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, quint32(entries.size()));
  Put16(out, quint32(entries.size()));
  Put32(out, quint32(central.size()));
  Put32(out, centralOffset);
  Put16(out, 0);
  return out;
}

QVector<StoredEntry> ReadStored(const QString& path) {
  QVector<StoredEntry> out;
  int err = 0;
  zip_t* za = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
  if (!za) return out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(za, zip_uint64_t(i), 0, &st);
    StoredEntry e;
    e.name = QString::fromUtf8(st.name);
    e.crc = st.crc;
    e.method = st.comp_method;
    e.mtime = qint64(st.mtime);
    e.data.resize(qsizetype(st.size));
    if (zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0)) {
      zip_fread(f, e.data.data(), st.size);
      zip_fclose(f);
    }
    e.compressed.resize(qsizetype(st.comp_size));
    // This flag makes libzip hand over the bytes without inflating them, hence the buffer of
    // comp_size.
    if (zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), ZIP_FL_COMPRESSED)) {
      zip_fread(f, e.compressed.data(), st.comp_size);
      zip_fclose(f);
    }
    out.push_back(e);
  }
  zip_discard(za);
  return out;
}

QVector<RawEntry> ReadEntries(const QString& path) {
  QVector<RawEntry> out;
  for (const StoredEntry& e : ReadStored(path)) out.push_back({e.name, e.data, -1});
  return out;
}

}  // namespace wordtest
