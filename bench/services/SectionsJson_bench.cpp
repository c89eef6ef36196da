// The section layout of a document with N sections (the argument) written
// as JSON, and a stored layout applied back when nothing differs (the
// editor's load of a document), each against its floor: reading the same
// values through the object model into plain numbers, without JSON. The
// counters give both times per run and their ratio.
#include "WordHelperU.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace word;

DocumentPtr SectionsDoc(const ApplicationPtr& app, int n) {
  DocumentPtr d = app->Documents()->Add();
  QString text;
  for (int i = 0; i < n; ++i) text += QStringLiteral("section %1\r").arg(i);
  d->Content()->SetText(text);
  // Breaks from the last paragraph backwards keep the earlier positions.
  auto paras = d->Paragraphs();
  for (int i = n - 1; i >= 1; --i) {
    RangePtr r = paras->Item(i)->Range();
    r->Collapse(wd::wdCollapseEnd);
    r->InsertBreak(wd::wdSectionBreakNextPage);
  }
  return d;
}

// Every value the JSON holds, read into numbers (the header and footer
// texts only for writing: applying never reads them).
double ReadFloor(const DocumentPtr& d, bool withTexts) {
  double sum = 0;
  auto sections = d->Sections();
  for (int i = 1, n = sections->Count(); i <= n; ++i) {
    auto s = sections->Item(i);
    auto ps = s->PageSetup();
    sum += ps->Orientation() + ps->LeftMargin() + ps->TopMargin() + ps->RightMargin() + ps->BottomMargin() +
           ps->Gutter() + ps->HeaderDistance() + ps->FooterDistance() + ps->PageWidth() + ps->PageHeight() +
           ps->FirstPageTray() + ps->OtherPagesTray() + ps->SectionStart() + ps->OddAndEvenPagesHeaderFooter() +
           ps->DifferentFirstPageHeaderFooter() + ps->VerticalAlignment() + ps->SuppressEndnotes() +
           ps->MirrorMargins() + ps->TwoOnOne() + ps->GutterPos() + ps->LayoutMode();
    auto ln = ps->LineNumbering();
    sum += ln->RestartMode() + ln->StartingNumber() + ln->DistanceFromText() + ln->CountBy() + ln->Active();
    auto tc = ps->TextColumns();
    sum += tc->Count() + tc->EvenlySpaced() + tc->LineBetween() + tc->Width() + tc->Spacing();
    if (!withTexts) continue;
    for (auto list : {s->Headers(), s->Footers()})
      for (int k = 1; k <= 3; ++k) sum += list->Item(k)->Range()->Text().size();
  }
  return sum;
}

template <typename Ours>
void Compare(benchmark::State& state, bool withTexts, Ours ours) {
  ApplicationConfig cfg;
  cfg.sofficePath = QStringLiteral("-");
  ApplicationPtr app = Application::Create(cfg);
  DocumentPtr d = SectionsDoc(app, int(state.range(0)));
  if (d->Sections()->Count() != state.range(0)) state.SkipWithError("the document has another number of sections");
  qint64 oursNs = 0, floorNs = 0;
  QElapsedTimer t;
  for (auto _ : state) {
    t.start();
    benchmark::DoNotOptimize(ReadFloor(d, withTexts));
    floorNs += t.nsecsElapsed();
    t.start();
    ours(app, d);
    oursNs += t.nsecsElapsed();
  }
  const double runs = double(state.iterations());
  state.counters["floor_us"] = floorNs / runs / 1000.0;
  state.counters["ours_us"] = oursNs / runs / 1000.0;
  state.counters["ratio"] = floorNs ? double(oursNs) / double(floorNs) : 0.0;
}

void BM_SectionsToJson(benchmark::State& state) {
  Compare(state, true, [](const ApplicationPtr&, const DocumentPtr& d) {
    benchmark::DoNotOptimize(TMSWordHelper::DocSectionsInfoToJSON(d));
  });
}

void BM_SectionsApplyUnchanged(benchmark::State& state) {
  std::optional<QJsonArray> stored;
  Compare(state, false, [&](const ApplicationPtr& app, const DocumentPtr& d) {
    if (!stored) stored = TMSWordHelper::DocSectionsInfoToJSON(d);
    benchmark::DoNotOptimize(TMSWordHelper::JSONToDocSectionsInfo(app, d, *stored));
  });
}

BENCHMARK(BM_SectionsToJson)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionsApplyUnchanged)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
