// Compiling N generated documents into one with Range.InsertFile (each with
// a heading, body paragraphs, a list item, a footnote and an image),
// against the floor of reading the same files and concatenating their
// bodies with the package and XML layer alone (no styles, lists, notes or
// parts carried), measured in the same run. N: the benchmark's argument; QN_BENCH_DOCS adds one more
// size. The counters report the position index's full rebuilds (appending
// must not rebuild per document) and the output size.
#include "BenchRatio.h"
#include "BlankDocument.h"
#include "DocumentImpl.h"
#include "Package.h"
#include "XmlNames.h"
#include "WordApi.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace word;

QByteArray Png() {
  // A 1x1 PNG.
  return QByteArray::fromBase64(
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
}

QString Body(int n) {
  QString body = QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Chapter %1</w:t></w:r></w:p>").arg(n);
  for (int i = 0; i < 20; ++i)
    body += QStringLiteral("<w:p><w:r><w:t>Paragraph %1 of document %2, with some words to make it a line.</w:t></w:r></w:p>")
                .arg(i)
                .arg(n);
  body += QStringLiteral(
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>item</w:t></w:r>"
      "<w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>"
      "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"9525\" cy=\"9525\"/><wp:docPr id=\"1\" name=\"p\"/><a:graphic>"
      "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill>"
      "<a:blip r:embed=\"rIdImg\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>"
      "<w:sectPr/>");
  return body;
}

QString Wrap(const char* root, const QString& inner) {
  using namespace ooxml;
  return QStringLiteral("<%1 xmlns:w=\"%2\" xmlns:r=\"%3\" xmlns:wp=\"%4\" xmlns:a=\"%5\" xmlns:pic=\"%6\">%7</%1>")
      .arg(QLatin1String(root), QLatin1String(ns::w), QLatin1String(ns::r), QLatin1String(ns::wp), QLatin1String(ns::a),
           QLatin1String(ns::pic), inner);
}

QStringList Generate(const QString& dir, int count) {
  using namespace ooxml;
  QStringList paths;
  for (int n = 0; n < count; ++n) {
    auto pkg = blank::Build(QStringLiteral("16.0"), false, false, QDateTime::currentDateTimeUtc());
    const QString main = pkg->MainPart();
    Relationships& rels = pkg->Rels(main);
    pkg->PutPart(QStringLiteral("/word/media/image1.png"), QStringLiteral("image/png"), Png());
    const QString img = rels.AddInternal(rel::Type("image"), QStringLiteral("/word/media/image1.png"));
    pkg->PutPart(QStringLiteral("/word/numbering.xml"), ct::Wml("numbering+xml"),
                 Wrap("w:numbering", QStringLiteral("<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\">"
                                                    "<w:numFmt w:val=\"decimal\"/></w:lvl></w:abstractNum>"
                                                    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>")).toUtf8());
    rels.AddInternal(rel::Type("numbering"), QStringLiteral("/word/numbering.xml"));
    pkg->PutPart(QStringLiteral("/word/footnotes.xml"), ct::Wml("footnotes+xml"),
                 Wrap("w:footnotes", QStringLiteral("<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p/></w:footnote>"
                                                    "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p/></w:footnote>"
                                                    "<w:footnote w:id=\"1\"><w:p><w:r><w:t>note %1</w:t></w:r></w:p></w:footnote>")
                                              .arg(n)).toUtf8());
    rels.AddInternal(rel::Type("footnotes"), QStringLiteral("/word/footnotes.xml"));
    pkg->PutPart(main, pkg->ContentType(main),
                 Wrap("w:document", QStringLiteral("<w:body>%1</w:body>").arg(Body(n).replace(QLatin1String("rIdImg"), img))).toUtf8());
    paths << dir + QStringLiteral("/doc%1.docx").arg(n);
    pkg->SaveTo(paths.back());
  }
  return paths;
}

struct Inputs {
  QTemporaryDir dir;
  QStringList paths;
  explicit Inputs(int n) : paths(Generate(dir.path(), n)) {}
};

// The floor: the same files read and their bodies appended with the
// package and XML layer only.
void ConcatenateBodiesOnly(const Inputs& in) {
  using namespace ooxml;
  auto target = blank::Build(QStringLiteral("16.0"), false, false, QDateTime::currentDateTimeUtc());
  const QString main = target->MainPart();
  pugi::xml_node body = target->Dom(main).document_element().child("w:body");
  pugi::xml_node sect = body.child("w:sectPr");
  for (const QString& path : in.paths) {
    auto pkg = Package::Open(path);
    pugi::xml_node from = pkg->Dom(pkg->MainPart()).document_element().child("w:body");
    for (pugi::xml_node c : from.children())
      if (std::string(c.name()) != "w:sectPr") body.insert_copy_before(c, sect);
  }
  target->MarkDirty(main);
  target->SaveTo(in.dir.filePath(QStringLiteral("floor.docx")));
}

void BM_CompileWithInsertFile(benchmark::State& state) {
  Inputs in(int(state.range(0)));
  ApplicationConfig cfg;
  cfg.sofficePath = QStringLiteral("-");
  int rebuilds = 0;
  qint64 size = 0;
  wordbench::Paired(state, [&] { ConcatenateBodiesOnly(in); }, [&] {
    auto app = Application::Create(cfg);
    DocumentPtr doc = app->Documents()->Add();
    for (const QString& path : in.paths) {
      RangePtr end = doc->Content();
      end->Collapse(wd::wdCollapseEnd);
      end->InsertFile({.FileName = path});
      end->Collapse(wd::wdCollapseEnd);
      end->InsertParagraphAfter();
    }
    const QString out = in.dir.filePath(QStringLiteral("compiled.docx"));
    doc->SaveAs({.FileName = out});
    rebuilds = doc->Stats().fullRebuilds;
    size = QFileInfo(out).size();
    doc->Close();
  });
  state.counters["fullRebuilds"] = rebuilds;
  state.counters["outputKB"] = double(size) / 1024;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(50)->Arg(250)->UseManualTime()->Unit(benchmark::kMillisecond);
  if (const int n = qEnvironmentVariableIntValue("QN_BENCH_DOCS"); n > 0) b->Arg(n);
}

BENCHMARK(BM_CompileWithInsertFile)->Apply(Sizes);

}  // namespace
