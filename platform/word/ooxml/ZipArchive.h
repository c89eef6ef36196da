// A reader kept open while a document is open (a libzip handle; entries
// stay compressed until asked for), and a writer that copies unchanged
// entries raw, without inflating them.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

struct zip;

namespace word::ooxml {

class ZipReader {
public:
  // Raises WordError(Damaged) when the file is not a readable zip archive.
  explicit ZipReader(const QString& path);
  // An archive held in memory: bytes are what the file at path holds (an
  // archive just written there), read without going to the file again.
  ZipReader(const QString& path, const QByteArray& bytes);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const QString& Path() const { return FPath; }
  qint64 Count() const;
  QString Name(qint64 index) const;
  qint64 Size(qint64 index) const;  // uncompressed, as declared
  qint64 CompressedSize(qint64 index) const;  // as stored; -1 when unknown
  // The CRC-32 the entry declares; false when it declares none.
  bool Crc(qint64 index, quint32* crc) const;
  // Inflates the entry. More than limit bytes declared, or more or fewer
  // bytes inflated than declared, raise WordError(Damaged); limit < 0 means
  // no limit. Memory grows with the bytes actually inflated.
  QByteArray Read(qint64 index, qint64 limit = -1) const;
  // The entry as it is stored: its compressed bytes with the method, flags,
  // CRC, size and DOS time that go with them. False when the entry cannot
  // be copied that way (encrypted, or an unknown method).
  struct Stored {
    QByteArray data;
    quint16 method = 0, flags = 0;
    quint32 crc = 0, dosTime = 0;
    qint64 size = 0;
  };
  bool ReadStored(qint64 index, Stored* out) const;

private:
  void OpenBytes();
  QString FPath;
  QByteArray FBytes;  // the archive, when read from memory
  struct zip* FZip = nullptr;
};

// The archive is built in memory by this class itself and written to its
// file in one piece at Close. Unchanged entries are copied as their
// compressed bytes; new ones are deflated here with a window sized to the
// entry, and every entry's time comes from one conversion per archive (a
// zip library converts, and looks up the time zone, per entry).
class ZipWriter {
public:
  // An archive to be written to path (created or truncated at Close); an
  // empty path keeps the bytes in memory only (Bytes()). Raises
  // WordError(SaveFailed). Entries under storeBelow bytes are stored: a
  // deflate stream costs more time than it saves room there, unless the
  // archive is one whose entries are copied many times.
  explicit ZipWriter(const QString& path, qsizetype storeBelow = kStoreBelow);
  static constexpr qsizetype kStoreBelow = 1024;
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Copies entry index of src unchanged: compressed data, CRC and time.
  void AddRaw(const QString& name, const ZipReader& src, qint64 index);
  // Adds bytes, deflated (small entries stored, see the constructor).
  void AddBytes(const QString& name, const QByteArray& bytes);
  // Writes the archive; raises WordError(SaveFailed).
  void Close();
  // The archive's bytes, after Close.
  const QByteArray& Bytes() const { return FBytes; }

private:
  struct Entry;
  void Append(const QString& name, quint16 method, quint16 flags, quint32 dosTime, quint32 crc, qint64 size,
              const QByteArray& data);
  QString FPath;
  qsizetype FStoreBelow;
  quint32 FNow = 0;  // the DOS date and time of new entries
  std::vector<Entry> FEntries;
  QByteArray FBytes;
};

}  // namespace word::ooxml
