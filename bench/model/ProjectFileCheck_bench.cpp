// What the check of a project file at open costs: the open with its check,
// the whole open and load the user waits for, the check alone, SQLite's full
// integrity check for comparison, and the floor every check that reads each
// page pays: reading the file's bytes once. The last benchmark prints the
// ratios.
//
// Small by default (1,000 documents of 20 KB content: about 20 MB);
// QN_BENCH_FULL=1 gives 10,000 documents (about 200 MB).
#include "DocsDbCheckU.h"
#include "DocsDbU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"
#include "SQLite3DbU.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// An unset or non-numeric variable reads as 0 and gives 1,000 documents; any number above zero,
// not just 1, gives 10,000.
int docCount() { return qEnvironmentVariableIntValue("QN_BENCH_FULL") > 0 ? 10000 : 1000; }
constexpr int cContentBytes = 20 * 1024;

// Dir is declared before File because File's initializer asks it for a path. The directory and the
// project in it last as long as this object.
struct TBenchProject {
  QTemporaryDir Dir;
  QString File = Dir.filePath(QStringLiteral("check.qnprj"));
  TBenchProject() {
    TQnProjectOperator op;
    if (!op.CreateAndSaveNewProject(File)) throw Exception(QStringLiteral("The project could not be made"));
    auto db = TQnProjectOperator::OpenProjectFile(File);
    {
      // The project lives in an inner block so that it is destroyed before the database it uses is
      // closed below.
      TQnProject prj(File, QString(), db);
      QString err;
      op.LoadProjectFromDb(nullptr, &prj, err);
      TQnDoc* drafts = prj.RootDoc()->FindChildByType(TQnDocType::dtDraftsFolder, false);
      QByteArray content(cContentBytes, 'x');
      // One transaction spans the whole loop, so the set-up does not pay for a commit per
      // document.
      db->WrapWithTransaction([&] {
        for (int i = 0; i < docCount(); ++i) {
          auto* doc = new TQnDoc(prj.RootDoc());
          // The id comes first: the row is saved with it and the content below is stored under it.
          doc->SetDocId(db->GetNewDocId());
          doc->SetTitle(QStringLiteral("Scene %1").arg(i));
          doc->SetExt(QStringLiteral(".docx"));
          doc->SetText(QStringLiteral("The text of scene %1. ").arg(i).repeated(20));
          drafts->AddChild(doc, drafts->GetLastChild());
          db->SaveNewDoc(doc, nullptr, false, &prj, -1);
          // Only the first byte varies, in a cycle of 26: document 0 starts with 'a', 25 with 'z',
          // 26 with 'a' again. The buffer reads this array in place, so the byte is set before the
          // buffer is opened.
          content[0] = char('a' + i % 26);
          QBuffer in(&content);
          in.open(QIODevice::ReadOnly);
          db->SaveDocContentFromStream(doc->DocId(), in);
        }
      });
    }
    db->CloseDatabase();
  }
};
// The file is built on the first call and shared by all later ones, so a caller that measures must
// call this before its timing starts.
TBenchProject& project() {
  static TBenchProject p;
  return p;
}

// The measured operations, each on the bench project.
void readFileFloor() {
  QFile f(project().File);
  f.open(QIODevice::ReadOnly);
  char buffer[1 << 16];
  qint64 total = 0;
  // read gives 0 at the end of the file and -1 on an error; both end the loop.
  for (qint64 n; (n = f.read(buffer, sizeof buffer)) > 0;) total += n;
  benchmark::DoNotOptimize(total);
}

// The time includes closing the database as well as opening it.
void openWithCheck() { TQnProjectOperator::OpenProjectFile(project().File)->CloseDatabase(); }

void openAndLoad() {
  const QString file = project().File;
  auto db = TQnProjectOperator::OpenProjectFile(file);
  {
    // Destroying the loaded tree and closing the database count towards the time too.
    TQnProject prj(file, QString(), db);
    QString err;
    TQnProjectOperator().LoadProjectFromDb(nullptr, &prj, err);
    benchmark::DoNotOptimize(prj.RootDoc()->FirstChild());
  }
  db->CloseDatabase();
}

// A check run on a connection opened once.
template <typename F>
void onOpenFile(benchmark::State& aState, F aCheck) {
  // Opening, with the check it makes itself, stays outside the measured loop.
  auto db = TQnProjectOperator::OpenProjectFile(project().File);
  for (auto _ : aState) aCheck(db->Connection());
  db->CloseDatabase();
}
void quickCheck(TSqlDbConnection& c) { benchmark::DoNotOptimize(TDocsDbFileCheck::PageCheck(c)); }
void integrityCheck(TSqlDbConnection& c) { benchmark::DoNotOptimize(c.IntegrityCheck()); }

template <void (*F)()>
void BM_Run(benchmark::State& aState) {
  project();  // made before the first measurement
  for (auto _ : aState) F();
  aState.counters["MB"] = double(QFile(project().File).size()) / (1024.0 * 1024.0);
}

void BM_PageCheckAlone(benchmark::State& aState) { onOpenFile(aState, quickCheck); }
void BM_IntegrityCheckAlone(benchmark::State& aState) { onOpenFile(aState, integrityCheck); }

// Mean seconds of aRuns runs of aBody.
template <typename F>
double meanSeconds(int aRuns, F aBody) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < aRuns; ++i) aBody();
  // Wall time divided by the runs, so aRuns must not be zero.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / aRuns;
}

void BM_PrintRatios(benchmark::State& aState) {
  // The loop is empty because the figures below are timed here afresh, not taken from the earlier
  // benchmarks; the table can be run alone.
  for (auto _ : aState) {
  }
  constexpr int cRuns = 5;
  auto db = TQnProjectOperator::OpenProjectFile(project().File);
  const double check = meanSeconds(cRuns, [&] { quickCheck(db->Connection()); });
  const double integrity = meanSeconds(cRuns, [&] { integrityCheck(db->Connection()); });
  db->CloseDatabase();
  const double floor = meanSeconds(cRuns, readFileFloor);
  const double open = meanSeconds(cRuns, openWithCheck);
  const double load = meanSeconds(cRuns, openAndLoad);
  std::printf("\n%d documents, %.1f MB\n", docCount(), double(QFile(project().File).size()) / (1024.0 * 1024.0));
  // With a floor of 10 ms, a check of 30 ms and an open of 40 ms, check/floor prints 3.0 and the
  // check is 75% of the open. The means come from separate runs, so a share is an estimate.
  std::printf("floor (read the file) %.2f ms; quick check %.2f ms (check/floor %.1f); full integrity check %.2f ms "
              "(integrity/quick %.1f)\n",
              floor * 1e3, check * 1e3, check / floor, integrity * 1e3, integrity / check);
  std::printf("open with check %.2f ms (check %.0f%% of it); open and load %.2f ms (check %.0f%% of it)\n",
              open * 1e3, 100.0 * check / open, load * 1e3, 100.0 * check / load);
}

}  // namespace

BENCHMARK(BM_Run<readFileFloor>)->Name("BM_ReadFileFloor")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageCheckAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrityCheckAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run<openWithCheck>)->Name("BM_OpenWithCheck")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run<openAndLoad>)->Name("BM_OpenAndLoad")->Unit(benchmark::kMillisecond);
// A fixed single iteration keeps the library from calling the function repeatedly to settle on a
// count, which would print the table more than once.
BENCHMARK(BM_PrintRatios)->Iterations(1);
