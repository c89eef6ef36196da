// A benchmark and its floor measured in the same run: each iteration times
// the floor, then ours, so load on a shared machine falls on both alike.
// The counters give the medians (wall and process CPU time) and the ratios
// ours/floor; the Time column is ours.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace wordbench {

struct Timing {
  double wallMs = 0, cpuMs = 0;
};

template <class F>
Timing Time(F&& f) {
  auto cpu = [] {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
  };
  const auto w0 = std::chrono::steady_clock::now();
  const double c0 = cpu();
  f();
  const double c1 = cpu();
  const auto w1 = std::chrono::steady_clock::now();
  return {std::chrono::duration<double, std::milli>(w1 - w0).count(), c1 - c0};
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Kept out of line so that a profile (valgrind --tool=callgrind) shows the
// floor's and ours' inclusive costs under these two names.
template <class F>
[[gnu::noinline]] Timing TimeFloor(F&& f) {
  return Time(f);
}
template <class F>
[[gnu::noinline]] Timing TimeOurs(F&& f) {
  return Time(f);
}

// Register with ->UseManualTime(). `prepare`, when given, runs untimed
// before each round of ours (what the caller has in place before the call).
template <class Floor, class Ours, class Prepare = void (*)()>
void Paired(benchmark::State& state, Floor&& floor, Ours&& ours, Prepare&& prepare = [] {}) {
  std::vector<double> fw, fc, ow, oc;
  for (auto _ : state) {
    prepare();
    const Timing f = TimeFloor(floor);
    const Timing o = TimeOurs(ours);
    fw.push_back(f.wallMs);
    fc.push_back(f.cpuMs);
    ow.push_back(o.wallMs);
    oc.push_back(o.cpuMs);
    state.SetIterationTime(o.wallMs / 1e3);
  }
  const double floorMs = Median(fw), oursMs = Median(ow);
  state.counters["floor_ms"] = floorMs;
  state.counters["ours_ms"] = oursMs;
  state.counters["ratio"] = floorMs > 0 ? oursMs / floorMs : 0;
  state.counters["cpu_ratio"] = Median(fc) > 0 ? Median(oc) / Median(fc) : 0;
}

}  // namespace wordbench
