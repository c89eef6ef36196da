// The floor of the compile benchmarks: a bare libzip + pugixml
// concatenation of .docx files, every source body appended to the first
// one's, nothing else carried, untouched entries copied raw.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <pugixml.hpp>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace wordbench {

// Joins .docx files either in process or by running pandoc. Concatenate reads each main document
// through ReadEntry, grows the first one's XML tree, then writes a new archive whose other entries
// come from the first source. It needs at least one source and reports no result, while
// PandocConcatenate returns a message. ReadEntry gives the same empty array for a missing entry, a
// short read and an entry of size zero.
inline QByteArray ReadEntry(zip_t* z, const char* name) {
  zip_stat_t st;
  if (zip_stat(z, name, 0, &st) != 0) return {};
  QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
  zip_file_t* f = zip_fopen(z, name, 0);
  if (!f) return {};
  const zip_int64_t n = zip_fread(f, bytes.data(), st.size);
  zip_fclose(f);
  return n == zip_int64_t(st.size) ? bytes : QByteArray();
}

inline void Concatenate(const QStringList& sources, const QString& out) {
  // Default parsing drops whitespace-only text, which would turn <w:t> </w:t> into an empty run;
  // the single flag keeps it. The declaration flag keeps the XML declaration for saving.
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_declaration;
  int err = 0;
  zip_t* first = zip_open(QFile::encodeName(sources.first()).constData(), ZIP_RDONLY, &err);
  pugi::xml_document target;
  const QByteArray firstXml = ReadEntry(first, "word/document.xml");
  target.load_buffer(firstXml.constData(), size_t(firstXml.size()), options);
  pugi::xml_node body = target.document_element().child("w:body");
  pugi::xml_node sectPr = body.child("w:sectPr");
  for (int i = 1; i < sources.size(); ++i) {
    zip_t* z = zip_open(QFile::encodeName(sources[i]).constData(), ZIP_RDONLY, &err);
    const QByteArray xml = ReadEntry(z, "word/document.xml");
    zip_close(z);
    pugi::xml_document doc;
    doc.load_buffer(xml.constData(), size_t(xml.size()), options);
    // Each copy is deep, so it outlives doc. Inserting before the same sectPr keeps the source
    // order and leaves the section properties last.
    for (pugi::xml_node c : doc.document_element().child("w:body").children())
      if (std::strcmp(c.name(), "w:sectPr") != 0) body.insert_copy_before(c, sectPr);
  }
  struct Writer : pugi::xml_writer {
    std::string data;
    void write(const void* d, size_t n) override { data.append(static_cast<const char*>(d), n); }
  } writer;
  target.save(writer, "", pugi::format_raw);
  QFile::remove(out);
  zip_t* dst = zip_open(QFile::encodeName(out).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  const zip_int64_t count = zip_get_num_entries(first, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(first, zip_uint64_t(i), 0);
    if (std::strcmp(name, "word/document.xml") == 0) {
      // libzip reads this buffer only in zip_close and then frees it with free(), because the last
      // argument below is 1. Hence malloc and a separate copy.
      void* copy = malloc(writer.data.size());
      memcpy(copy, writer.data.data(), writer.data.size());
      zip_file_add(dst, name, zip_source_buffer(dst, copy, writer.data.size(), 1), ZIP_FL_OVERWRITE);
    } else {
      zip_file_add(dst, name, zip_source_zip(dst, first, zip_uint64_t(i), 0, 0, -1), ZIP_FL_OVERWRITE);
    }
  }
  // The copied entries are read from first during this call, so first has to stay open until it
  // returns.
  zip_close(dst);
  zip_close(first);
}

// "pandoc -o out sources...": "" when it worked, else why not (pandoc
// missing, or its error output).
inline QString PandocConcatenate(const QStringList& sources, const QString& out) {
  const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
  if (pandoc.isEmpty()) return QStringLiteral("pandoc is not installed");
  QProcess p;
  p.start(pandoc, QStringList{QStringLiteral("-o"), out} + sources);
  // With -1 there is no time limit. A process that cannot start also lands here, with no error
  // output, and gets the generic message.
  if (!p.waitForFinished(-1) || p.exitCode() != 0) {
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    return err.isEmpty() ? QStringLiteral("pandoc failed") : err;
  }
  return {};
}

}  // namespace wordbench
