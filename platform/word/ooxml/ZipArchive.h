// Thin owners of libzip handles: a reader kept open while a document is
// open (entries stay compressed until asked for), and a writer that copies
// unchanged entries raw, without inflating them.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct zip;
struct zip_source;

namespace word::ooxml {

class ZipReader {
public:
  // Raises WordError(Damaged) when the file is not a readable zip archive.
  explicit ZipReader(const QString& path);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const QString& Path() const { return FPath; }
  qint64 Count() const;
  QString Name(qint64 index) const;
  qint64 Size(qint64 index) const;  // uncompressed, as declared
  // The CRC-32 the entry declares; false when it declares none.
  bool Crc(qint64 index, quint32* crc) const;
  // Inflates the entry. More than limit bytes declared, or more or fewer
  // bytes inflated than declared, raise WordError(Damaged); limit < 0 means
  // no limit. Memory grows with the bytes actually inflated.
  QByteArray Read(qint64 index, qint64 limit = -1) const;
  struct zip* Handle() const { return FZip; }

private:
  QString FPath;
  struct zip* FZip = nullptr;
};

// The archive is built in memory and written to its file in one piece at
// Close: libzip writing a file itself goes through a temporary file of its
// own, a rename and many small writes and seeks, for every save.
class ZipWriter {
public:
  // An archive to be written to path (created or truncated at Close); an
  // empty path keeps the bytes in memory only (Bytes()). Raises
  // WordError(SaveFailed).
  explicit ZipWriter(const QString& path);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Copies entry index of src unchanged: compressed data, CRC and time.
  void AddRaw(const QString& name, const ZipReader& src, qint64 index);
  // Adds bytes, deflated.
  void AddBytes(const QString& name, const QByteArray& bytes);
  // Writes the archive; raises WordError(SaveFailed).
  void Close();
  // The archive's bytes, after Close.
  const QByteArray& Bytes() const { return FBytes; }

private:
  [[noreturn]] void Fail(const QString& what) const;
  QString FPath;
  struct zip* FZip = nullptr;
  ::zip_source* FBuffer = nullptr;  // where FZip writes, kept past zip_close
  QByteArray FBytes;
};

}  // namespace word::ooxml
