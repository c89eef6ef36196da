// Filling a report table row by row through the API (one row appended and
// every cell set per document, as the outline report does), and a table of
// contents over a long document.
// The layer's internals build the template table.
#include "BenchRatio.h"
#include "DocumentImpl.h"
#include "WordApi.h"

#include <benchmark/benchmark.h>

using namespace word;

namespace {

ApplicationPtr NewApp() {
  ApplicationConfig cfg;
  cfg.sofficePath = QStringLiteral("-");
  return Application::Create(cfg);
}

// A document holding one table of a header row and one row of 14 cells to
// fill, as the report template has (there is no Tables.Add to make it).
DocumentPtr ReportTemplate(const ApplicationPtr& app) {
  DocumentPtr doc = app->Documents()->Add();
  doc->Content()->SetText(QStringLiteral("Report"));
  auto impl = std::dynamic_pointer_cast<ooxml::DocumentImpl>(doc);
  pugi::xml_node body = impl->Index().Body();
  pugi::xml_node tbl = body.insert_child_before("w:tbl", body.child("w:sectPr"));
  for (int r = 0; r < 2; ++r) {
    pugi::xml_node tr = tbl.append_child("w:tr");
    for (int c = 0; c < 14; ++c) tr.append_child("w:tc").append_child("w:p");
  }
  body.insert_child_before("w:p", body.child("w:sectPr"));
  impl->Index().RebuildAll();
  return doc;
}

// Fills `rows` rows of a new report table.
void FillRows(int rows) {
  auto app = NewApp();
  DocumentPtr doc = ReportTemplate(app);
  auto table = doc->Tables()->Item(1);
  for (int r = 2; r < rows + 2; ++r) {
    if (r > 2) table->Rows()->Add();
    for (int c = 1; c <= 14; ++c) table->Cell(r, c)->Range()->SetText(QStringLiteral("cell %1.%2").arg(r).arg(c));
  }
  benchmark::DoNotOptimize(doc->Content()->End());
}

// N rows against four tables of N/4 rows: a ratio near 1 is linear, one
// near 4 quadratic.
void BM_FillReportRows(benchmark::State& state) {
  const int rows = int(state.range(0));
  wordbench::Paired(state, [&] { for (int i = 0; i < 4; ++i) FillRows(rows / 4); }, [&] { FillRows(rows); });
  state.SetComplexityN(rows);
}

void BM_TableOfContents(benchmark::State& state) {
  const int headings = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto app = NewApp();
    DocumentPtr doc = app->Documents()->Add();
    QStringList paras;
    for (int i = 0; i < headings; ++i) paras << QStringLiteral("Heading %1").arg(i) << QStringLiteral("Body text.");
    doc->Content()->SetText(paras.join(QLatin1Char('\r')));
    for (int i = 0; i < headings; ++i) doc->Paragraphs()->Item(2 * i + 1)->Range()->SetStyle(wd::wdStyleHeading1);
    state.ResumeTiming();
    TocAddArgs args;
    args.Range = doc->Range(0, 0);
    doc->TablesOfContents()->Add(args);
  }
  state.SetComplexityN(headings);
}

}  // namespace

BENCHMARK(BM_FillReportRows)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableOfContents)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
