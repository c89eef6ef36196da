// Shared by the model's benchmarks: a project opened and loaded as the
// application does, and rounds timed by hand into a table of seconds that
// the last benchmark of a program prints as ratios.
#pragma once

#include "DocsDbU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace modelbench {

struct TOpenProject {
  std::shared_ptr<TDocsDb> Db = std::make_shared<TDocsDb>();
  std::unique_ptr<TQnProject> Prj;
  explicit TOpenProject(const QString& aFile) {
    Db->OpenDatabase(aFile, false, true);
    Prj = std::make_unique<TQnProject>(aFile, QString(), Db);
    QString err;
    TQnProjectOperator().LoadProjectFromDb(nullptr, Prj.get(), err);
  }
  ~TOpenProject() {
    Prj.reset();
    Db->CloseDatabase();
  }
};

// Seconds per round of each measured path, by key.
inline std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> s;
  return s;
}

// Times aBody alone; aPrepare runs untimed before each round.
template <typename P, typename F>
void Timed(benchmark::State& aState, const std::string& aKey, P aPrepare, F aBody) {
  double total = 0;
  for (auto _ : aState) {
    aPrepare();
    const auto t0 = std::chrono::steady_clock::now();
    aBody();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Seconds()[aKey] = total / double(aState.iterations());
}

template <typename F>
void Timed(benchmark::State& aState, const std::string& aKey, F aBody) {
  Timed(aState, aKey, [] {}, aBody);
}

}  // namespace modelbench
