// Laying out a folder of thousands of cards, finding the drop place under
// the pointer, and clearing the board. The floor is a bare loop that puts
// the same number of points on the same grid; the ratio says what the
// board's own bookkeeping costs on top of it.
#include "CorkBoardAlignedModelU.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double NsSince(TClock::time_point aStart) {
  return double(std::chrono::duration_cast<std::chrono::nanoseconds>(TClock::now() - aStart).count());
}

// The floor: the grid positions of n cards into a plain vector.
double FloorNs(int n, std::vector<QPoint>& out) {
  const auto start = TClock::now();
  int x = 14, y = 10;
  for (int i = 0; i < n; ++i) {
    if (i > 0 && x + 260 > 997) {
      x = 14;
      y += 200;
    }
    out[size_t(i)] = QPoint(x, y);
    x += 270;
  }
  benchmark::DoNotOptimize(out.data());
  return NsSince(start);
}

void Fill(TCorkBoardAlignedModel& board, int n) {
  board.HorzMargin = 14;
  board.VertMargin = 10;
  board.EnableAnimatedMove = false;
  board.SetControlSize(QSize(1000, 700));
  for (int i = 1; i <= n; ++i)
    board.AddCard(reinterpret_cast<TCardDataObj>(quintptr(i)), QPoint(0, 0), false, false, false, -1);
}

void Report(benchmark::State& state, const char* what, double floorNs, double oursNs) {
  const double n = double(state.iterations());
  state.counters["floor_us"] = floorNs / n / 1000;
  state.counters["ours_us"] = oursNs / n / 1000;
  state.counters["ratio"] = oursNs / floorNs;
  std::printf("%s, %lld cards: floor %.1f us, ours %.1f us, ratio %.1f\n", what, (long long)state.range(0),
              floorNs / n / 1000, oursNs / n / 1000, oursNs / floorNs);
}

void BM_LayoutCards(benchmark::State& state) {
  const int n = int(state.range(0));
  TCorkBoardAlignedModel board;
  Fill(board, n);
  std::vector<QPoint> floorOut(static_cast<size_t>(n), QPoint());
  double floorNs = 0, oursNs = 0;
  for (auto _ : state) {
    floorNs += FloorNs(n, floorOut);
    // Every card starts away from its slot, so every card moves.
    for (TCardObject* c : board.CardList()) c->Position(QPoint(0, 0));
    const auto start = TClock::now();
    benchmark::DoNotOptimize(board.ArrangeCards(false, true, false));
    oursNs += NsSince(start);
  }
  Report(state, "layout", floorNs, oursNs);
}

void BM_DropPlaceUnderThePointer(benchmark::State& state) {
  const int n = int(state.range(0));
  TCorkBoardAlignedModel board;
  Fill(board, n);
  board.ArrangeCards(false, true, false);
  board.MouseDown(Qt::LeftButton, {}, QPoint(100, 100));  // presses the first card
  std::vector<QPoint> floorOut(static_cast<size_t>(n), QPoint());
  // The pointer far down the board, past most cards.
  const QPoint far = board.CardList().Last()->TopLeft() + QPoint(100, 100);
  double floorNs = 0, oursNs = 0;
  for (auto _ : state) {
    floorNs += FloorNs(n, floorOut);
    const auto start = TClock::now();
    board.MouseMove({}, far);
    oursNs += NsSince(start);
  }
  if (!board.InsertIndicator().Visible()) state.SkipWithError("no drop place found");
  Report(state, "drop place", floorNs, oursNs);
}

void BM_ClearCards(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<QPoint> floorOut(static_cast<size_t>(n), QPoint());
  double floorNs = 0, oursNs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TCorkBoardAlignedModel board;
    Fill(board, n);
    state.ResumeTiming();
    floorNs += FloorNs(n, floorOut);
    const auto start = TClock::now();
    board.ClearCards(false, false);
    oursNs += NsSince(start);
  }
  Report(state, "clear", floorNs, oursNs);
}

}  // namespace

BENCHMARK(BM_LayoutCards)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropPlaceUnderThePointer)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearCards)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
