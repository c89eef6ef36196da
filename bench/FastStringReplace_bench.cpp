/*
 * Times FastStringReplace over generated text for several flag and length combinations, with
 * QString::replace as the yardstick for two of them. The benchmark argument is the number of
 * paragraphs.
 */
#include "StrUtilsEx.h"

#include <benchmark/benchmark.h>

namespace {

// Each paragraph holds "Harbour" and "harbour" once, so a case-sensitive search finds one match
// per paragraph and a case-insensitive one finds two.
QString sampleText(int paragraphs) {
  QString s;
  for (int i = 0; i < paragraphs; ++i)
    s += QStringLiteral("The Straße of chapter %1 leads to the Harbour; the harbour keeps its ships. ").arg(i);
  return s;
}

void BM_FastStringReplace(benchmark::State& state, TReplaceFlags flags, const char* oldP, const char* newP) {
  const QString text = sampleText(int(state.range(0)));
  const QString o = QString::fromUtf8(oldP), n = QString::fromUtf8(newP);
  for (auto _ : state) benchmark::DoNotOptimize(FastStringReplace(text, o, n, flags));
  // Throughput counts the UTF-16 input, two bytes per QChar, not the output.
  state.SetBytesProcessed(state.iterations() * text.size() * qint64(sizeof(QChar)));
}

// The same work through QString::replace, for comparison.
void BM_QStringReplace(benchmark::State& state, Qt::CaseSensitivity cs, const char* oldP, const char* newP) {
  const QString text = sampleText(int(state.range(0)));
  const QString o = QString::fromUtf8(oldP), n = QString::fromUtf8(newP);
  for (auto _ : state) {
    // QString::replace edits in place, so each round starts from a fresh copy; its detaching is
    // part of the measured time.
    QString copy = text;
    benchmark::DoNotOptimize(copy.replace(o, n, cs));
  }
  state.SetBytesProcessed(state.iterations() * text.size() * qint64(sizeof(QChar)));
}

}  // namespace

BENCHMARK_CAPTURE(BM_FastStringReplace, all_same_length, TReplaceFlags(rfReplaceAll), "ships", "boats")
    ->Arg(10)->Arg(1000);
BENCHMARK_CAPTURE(BM_FastStringReplace, all_longer, TReplaceFlags(rfReplaceAll), "harbour", "port of call")
    ->Arg(10)->Arg(1000);
BENCHMARK_CAPTURE(BM_FastStringReplace, all_ignore_case, rfReplaceAll | rfIgnoreCase, "HARBOUR", "port")
    ->Arg(10)->Arg(1000);
// Matches are sparse here: chapters 0 to 9 contain a single 7.
BENCHMARK_CAPTURE(BM_FastStringReplace, digits_ignore_case, rfReplaceAll | rfIgnoreCase, "7", "seven")
    ->Arg(10)->Arg(1000);
BENCHMARK_CAPTURE(BM_FastStringReplace, first_only, TReplaceFlags(), "harbour", "port")->Arg(1000);
BENCHMARK_CAPTURE(BM_QStringReplace, all_longer, Qt::CaseSensitive, "harbour", "port of call")->Arg(10)->Arg(1000);
BENCHMARK_CAPTURE(BM_QStringReplace, all_ignore_case, Qt::CaseInsensitive, "HARBOUR", "port")->Arg(10)->Arg(1000);
