// Compiling a generated project of N documents (about five pages each;
// every fourth with a picture, a list item and a footnote) invisibly into
// its working document with the Word compiler, against, in the same run,
// (a) a bare libzip + pugixml concatenation of the same N .docx files
// (goal: at most 3x) and (b) "pandoc -o out.docx" on them (goal: faster).
// Counters: floor_ms, pandoc_ms, ours_ms, ratio (ours / floor) and
// pandoc_ratio (ours / pandoc). N: 25 and 50; QN_BENCH_FULL=1 gives 250,
// 500, 1,000 and 2,000.
#include "BenchRatio.h"
#include "CompilerTestSupport.h"
#include "DocxConcat.h"
#include "QnDocU.h"
#include "RichBenchDocs.h"
#include "WordBenchDocs.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace compilertest;

// About five pages: 45 paragraphs of some 55 words.
wordbench::RichDocShape Shape(bool aExtras) {
  wordbench::RichDocShape shape;
  shape.paragraphs = 45;
  shape.extras = aExtras;
  shape.text = [](int doc, int para) { return wordbench::Paragraph(doc * 100 + para, 350); };
  return shape;
}

struct Inputs {
  QStringList files;
  std::unique_ptr<TCompileProject> project;

  explicit Inputs(int n) : project(std::make_unique<TCompileProject>()) {
    TCompileProject& p = *project;
    for (int i = 0; i < n; ++i) {
      files << p.Path(QStringLiteral("chapter%1.docx").arg(i, 4, 10, QLatin1Char('0')));
      wordbench::WriteRichDoc(files.back(), i, Shape(i % 4 == 0));
    }
    p.Db->WrapWithTransaction([&] {
      TQnDoc* part = nullptr;
      for (int i = 0; i < n; ++i) {
        if (i % 20 == 0) part = p.AddFolder(p.Drafts, QStringLiteral("Part %1").arg(i / 20 + 1));
        p.AddFile(part, QStringLiteral("Chapter %1").arg(i + 1), QStringLiteral(".docx"),
                  i % 20 == 0 ? TQnBreakType::btPageBreak : TQnBreakType::btNoBreak,
                  files[i]);
      }
    });
  }
};

void BM_CompileProject(benchmark::State& state) {
  const int n = int(state.range(0));
  Inputs in(n);
  TInstalledFakes fakes;
  TCompileProject& p = *in.project;
  TNativeDocCompilerMSWord compiler(p.Lookup);
  TQnCompileOptions options = TCompileProject::AllOn(p.Drafts);
  const TQnDocList sources = p.Sources(p.Drafts);
  std::vector<double> floorMs, pandocMs, oursMs;
  QString pandocWhy;
  for (auto _ : state) {
    floorMs.push_back(wordbench::Time([&] { wordbench::Concatenate(in.files, p.Path("floor.docx")); }).wallMs);
    pandocMs.push_back(
        wordbench::Time([&] { pandocWhy = wordbench::PandocConcatenate(in.files, p.Path("pandoc.docx")); }).wallMs);
    const wordbench::Timing ours = wordbench::Time([&] {
      compiler.CompileDocs(nullptr, p.Prj->NativeCompileOutput(), p.Prj.get(), sources, p.Drafts, options, false);
    });
    oursMs.push_back(ours.wallMs);
    state.SetIterationTime(ours.wallMs / 1e3);
  }
  const double floor = wordbench::Median(floorMs), pandoc = wordbench::Median(pandocMs),
               ours = wordbench::Median(oursMs);
  state.counters["floor_ms"] = floor;
  state.counters["ours_ms"] = ours;
  state.counters["ratio"] = floor > 0 ? ours / floor : 0;
  if (pandocWhy.isEmpty()) {
    state.counters["pandoc_ms"] = pandoc;
    state.counters["pandoc_ratio"] = pandoc > 0 ? ours / pandoc : 0;
  } else {
    state.SetLabel(("no pandoc: " + pandocWhy.left(80)).toStdString());
  }
  state.counters["pages"] = p.Prj->NativeCompileOutput()->PageCount();
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(qEnvironmentVariableIntValue("QN_BENCH_FULL") ? 1 : 3);
  if (qEnvironmentVariableIntValue("QN_BENCH_FULL") == 1)
    b->Arg(250)->Arg(500)->Arg(1000)->Arg(2000);
  else
    b->Arg(25)->Arg(50);
}

BENCHMARK(BM_CompileProject)->Apply(Sizes);

}  // namespace
