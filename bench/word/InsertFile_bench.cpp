// Compiling N generated documents into one with Range.InsertFile (each with
// a heading, body paragraphs, a list item, a footnote and an image),
// against the floor of reading the same files and concatenating their
// bodies with the package and XML layer alone (no styles, lists, notes or
// parts carried), measured in the same run. N: the benchmark's argument; QN_BENCH_DOCS adds one more
// size. The counters report the position index's full rebuilds (appending
// must not rebuild per document) and the output size.
#include "BenchRatio.h"
#include "RichBenchDocs.h"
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

struct Inputs {
  QTemporaryDir dir;
  QStringList paths;
  explicit Inputs(int n) : paths(wordbench::GenerateRichDocs(dir.path(), n)) {}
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
