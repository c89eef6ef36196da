// The Word stand-in's text model at manuscript scale: the per-paragraph
// loops the importer and splitter run, appending paragraph after paragraph
// as the compiler does, the statistics tick of the editor, and Find's
// highlight loop. The counters show the index work per operation, which
// must stay flat as the document grows (starts recomputed, full rebuilds).
#include "WordApi.h"

#include <benchmark/benchmark.h>

using namespace word;

namespace {

struct Doc {
  ApplicationPtr app;
  DocumentPtr doc;
  explicit Doc(int paragraphs) {
    ApplicationConfig cfg;
    cfg.sofficePath = QStringLiteral("-");
    app = Application::Create(cfg);
    doc = app->Documents()->Add();
    QString text;
    for (int i = 0; i < paragraphs; ++i)
      text += i % 30 == 0 ? QStringLiteral("Chapter %1\r").arg(i / 30)
                          : QStringLiteral("Paragraph %1 of the manuscript, with a few words to count.\r").arg(i);
    doc->Content()->SetText(text);
    for (int i = 0; i < paragraphs; i += 30) doc->Paragraphs()->Item(i + 1)->Range()->SetStyle(-2);
  }
};

void Counters(benchmark::State& state, const IndexStats& before, const IndexStats& after, int64_t ops) {
  state.counters["starts/op"] = double(after.startsRecomputed - before.startsRecomputed) / double(ops);
  state.counters["walked/op"] = double(after.parasWalked - before.parasWalked) / double(ops);
  state.counters["rebuilds"] = double(after.fullRebuilds - before.fullRebuilds);
}

// Paragraphs(i).Range.Text and OutlineLevel for every paragraph.
void BM_ParagraphLoop(benchmark::State& state) {
  Doc d(int(state.range(0)));
  const IndexStats before = d.doc->Stats();
  int64_t items = 0;
  for (auto _ : state) {
    ParagraphsPtr paras = d.doc->Paragraphs();
    const int n = paras->Count();
    int headings = 0;
    for (int i = 1; i <= n; ++i) {
      ParagraphPtr p = paras->Item(i);
      benchmark::DoNotOptimize(p->Range()->Text());
      headings += p->OutlineLevel() < 10;
    }
    benchmark::DoNotOptimize(headings);
    items += n;
  }
  state.SetItemsProcessed(items);
  Counters(state, before, d.doc->Stats(), items);
}
BENCHMARK(BM_ParagraphLoop)->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond);

// The baseline of the loop above: the whole text once.
void BM_WholeText(benchmark::State& state) {
  Doc d(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(d.doc->Content()->Text());
}
BENCHMARK(BM_WholeText)->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond);

// Appending at the end: a collapsed range at the story end, text and a
// paragraph mark, as the compiler adds titles.
void BM_AppendCounter(benchmark::State& state) {
  Doc d(int(state.range(0)));
  const IndexStats before = d.doc->Stats();
  int64_t appends = 0;
  for (auto _ : state) {
    RangePtr r = d.doc->Content();
    r->Collapse(wd::wdCollapseEnd);
    r->InsertAfter(QStringLiteral("Appended title"));
    r->InsertParagraphAfter();
    ++appends;
  }
  state.SetItemsProcessed(appends);
  Counters(state, before, d.doc->Stats(), appends);
}
BENCHMARK(BM_AppendCounter)->Arg(1000)->Arg(6000)->Unit(benchmark::kMicrosecond);

// An edit at the front invalidates every start: the next read far away
// recomputes them once.
void BM_FrontEditThenReadEnd(benchmark::State& state) {
  Doc d(int(state.range(0)));
  const IndexStats before = d.doc->Stats();
  int64_t edits = 0;
  for (auto _ : state) {
    d.doc->Range(0, 0)->InsertAfter(QStringLiteral("x"));
    const int n = d.doc->Paragraphs()->Count();
    benchmark::DoNotOptimize(d.doc->Paragraphs()->Item(n)->Range()->Start());
    ++edits;
  }
  Counters(state, before, d.doc->Stats(), edits);
}
BENCHMARK(BM_FrontEditThenReadEnd)->Arg(1000)->Arg(6000)->Unit(benchmark::kMicrosecond);

// The editor's word-count tick (cached per paragraph) and the page count
// (the layout estimate, recomputed each time).
void BM_WordCountTick(benchmark::State& state) {
  Doc d(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(d.doc->ComputeStatistics(wd::wdStatisticWords));
}
BENCHMARK(BM_WordCountTick)->Arg(1000)->Arg(6000)->Unit(benchmark::kMicrosecond);

void BM_PageCount(benchmark::State& state) {
  Doc d(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(d.doc->ComputeStatistics(wd::wdStatisticPages));
}
BENCHMARK(BM_PageCount)->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond);

// Find's highlight loop: every occurrence of a word, in order.
void BM_FindAllOccurrences(benchmark::State& state) {
  Doc d(int(state.range(0)));
  FindArgs args;
  args.FindText = QStringLiteral("chapter");
  args.MatchWholeWord = true;
  int64_t hits = 0;
  for (auto _ : state) {
    d.doc->Range(0, 0)->Select();
    SelectionPtr sel = d.app->Selection();
    while (sel->Find()->Execute(args)) ++hits;
  }
  state.SetItemsProcessed(hits);
}
BENCHMARK(BM_FindAllOccurrences)->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond);

}  // namespace
