// Compiling N generated documents into one (InsertFile of each at the end
// of an empty target, then one save), against the floor of a bare
// libzip+pugixml concatenation of the bodies measured in the same run
// (goal: <= 3x) and against
// "pandoc -o out.docx in*.docx" (goal: faster). The argument is N.
#include "BenchRatio.h"
#include "WordBenchDocs.h"

#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zip.h>

namespace {

QStringList Sources(int n) {
  QStringList out;
  for (int i = 0; i < n; ++i)
    out << wordbench::MakeDocument(QStringLiteral("chapter-%1.docx").arg(i + 1, 4, 10, QLatin1Char('0')), 1, 10);
  return out;
}

QString Out(const char* name) { return QDir(wordbench::Folder().path()).filePath(QLatin1String(name)); }

QByteArray ReadEntry(zip_t* z, const char* name) {
  zip_stat_t st;
  if (zip_stat(z, name, 0, &st) != 0) return {};
  QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
  zip_file_t* f = zip_fopen(z, name, 0);
  if (!f) return {};
  const zip_int64_t n = zip_fread(f, bytes.data(), st.size);
  zip_fclose(f);
  return n == zip_int64_t(st.size) ? bytes : QByteArray();
}

// The floor: every source body appended to the first one's, nothing else
// carried, untouched entries copied raw.
void Concatenate(const QStringList& sources, const QString& out) {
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
      void* copy = malloc(writer.data.size());
      memcpy(copy, writer.data.data(), writer.data.size());
      zip_file_add(dst, name, zip_source_buffer(dst, copy, writer.data.size(), 1), ZIP_FL_OVERWRITE);
    } else {
      zip_file_add(dst, name, zip_source_zip(dst, first, zip_uint64_t(i), 0, 0, -1), ZIP_FL_OVERWRITE);
    }
  }
  zip_close(dst);
  zip_close(first);
}

void BM_Pandoc(benchmark::State& state) {
  const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
  if (pandoc.isEmpty()) {
    state.SkipWithError("pandoc is not installed");
    return;
  }
  const QStringList sources = Sources(int(state.range(0)));
  for (auto _ : state) {
    QProcess p;
    p.start(pandoc, QStringList{QStringLiteral("-o"), Out("pandoc.docx")} + sources);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
      state.SkipWithError(p.readAllStandardError().constData());
      break;
    }
  }
}

void Compile(word::Application& app, const QStringList& sources) {
  word::DocumentPtr doc = app.Documents()->Add({.Visible = false});
  try {
    for (const QString& source : sources) {
      const int end = doc->Content()->End();
      doc->Range(end - 1, end - 1)->InsertFile({.FileName = source});
      doc->Content()->InsertParagraphAfter();
    }
    doc->SaveAs({.FileName = Out("compiled.docx"), .FileFormat = word::wd::wdFormatXMLDocument});
  } catch (...) {
    doc->Close();
    throw;
  }
  doc->Close();
}

// The compile, with the bare concatenation as its floor.
void BM_Compile(benchmark::State& state) {
  const QStringList sources = Sources(int(state.range(0)));
  auto app = word::Application::Create({.sofficePath = QStringLiteral("-")});
  try {
    wordbench::Paired(
        state, [&] { Concatenate(sources, Out("floor.docx")); }, [&] { Compile(*app, sources); });
  } catch (const word::WordError& e) {
    state.SkipWithError(e.Message().toStdString().c_str());
  }
}

BENCHMARK(BM_Compile)->Arg(250)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pandoc)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
