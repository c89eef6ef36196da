// Thin owners of libzip handles: a reader kept open while a document is
// open (entries stay compressed until asked for), and a writer that copies
// unchanged entries raw, without inflating them.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct zip;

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
  // Inflates the entry. More than limit bytes declared, or more or fewer
  // bytes inflated than declared, raise WordError(Damaged); limit < 0 means
  // no limit. Memory grows with the bytes actually inflated.
  QByteArray Read(qint64 index, qint64 limit = -1) const;
  struct zip* Handle() const { return FZip; }

private:
  QString FPath;
  struct zip* FZip = nullptr;
};

class ZipWriter {
public:
  // Creates (truncates) the archive at path; raises WordError(SaveFailed).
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

private:
  [[noreturn]] void Fail(const QString& what) const;
  QString FPath;
  struct zip* FZip = nullptr;
};

}  // namespace word::ooxml
