// Drawing 100 unchanged cards' HTML into their images, as the corkboard
// repaints: ours reuses the parse of an unchanged text; the floor parses
// every card's text on every repaint. The last benchmark prints the ratio
// (ours / floor); the goal is at most 0.5.
#include "UiBenchSupport.h"
#include "ZuHclHtmlRendererForGr32U.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kCards = 100;

using qnbench::App;
using qnbench::Seconds;
using qnbench::Timed;

QString CardHtml(int i) {
  return QStringLiteral("<b>Scene %1</b><br><span style=\"color:#6e6e6e\">Chapter %2 &middot; draft</span>"
                        "<p>She opened the door and the <i>letter</i> was gone. Card %1.</p>")
      .arg(i)
      .arg(i / 10 + 1);
}

// One renderer per card, as each card keeps its own.
void Repaint(benchmark::State& aState, bool aReuse, const std::string& aKey) {
  App();
  std::vector<std::unique_ptr<TZuHclHtmlRendererForGr32>> renderers;
  for (int i = 0; i < kCards; ++i) renderers.push_back(std::make_unique<TZuHclHtmlRendererForGr32>("DejaVu Sans"));
  QImage card(220, 120, QImage::Format_ARGB32);
  Timed(aState, aKey, [&] {
    for (int i = 0; i < kCards; ++i) {
      card.fill(QColor(255, 250, 220));
      renderers[i]->ParseHtmlString(CardHtml(i), aReuse);
      renderers[i]->DrawParsedHtml(card, QRect(6, 6, 208, 108));
    }
    benchmark::DoNotOptimize(card.bits());
  });
}

void BM_CardsReuse(benchmark::State& s) { Repaint(s, true, "ours"); }
void BM_CardsParseEveryTime(benchmark::State& s) { Repaint(s, false, "floor"); }

void BM_PrintRatio(benchmark::State& aState) {
  for (auto _ : aState) {
  }
  const double ours = Seconds()["ours"], floor = Seconds()["floor"];
  if (floor > 0)
    std::printf("cards  ours %10.3f ms  floor %10.3f ms  ratio %.2f\n", ours * 1e3, floor * 1e3, ours / floor);
}

}  // namespace

BENCHMARK(BM_CardsReuse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardsParseEveryTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintRatio)->Iterations(1);
