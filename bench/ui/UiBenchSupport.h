// What the widget benchmarks share: an offscreen application, and timing a
// body per iteration into a table of mean seconds by key (each program
// prints its ratios from it at the end).
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace qnbench {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "qn_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

inline std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> s;
  return s;
}

template <class F>
void Timed(benchmark::State& aState, const std::string& aKey, F&& aBody) {
  double total = 0;
  for (auto _ : aState) {
    const auto t0 = std::chrono::steady_clock::now();
    aBody();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Seconds()[aKey] = total / double(aState.iterations());
}

}  // namespace qnbench
