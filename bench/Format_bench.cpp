/*
 * Times one Format call mixing string, integer and floating-point arguments with an escaped
 * percent sign.
 */
#include "SysUtilsU.h"

#include <benchmark/benchmark.h>

static void BM_Format(benchmark::State& state) {
  const QString pattern = QStringLiteral("%s: %d of %d documents (%.1f%%)");
  for (auto _ : state)
    benchmark::DoNotOptimize(Format(pattern, {"Compiling", 12, 40, 30.0}));
}
BENCHMARK(BM_Format);
