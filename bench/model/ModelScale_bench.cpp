// The model on a large project against the file itself, side by side in one
// process on one warm file: each path is measured together with its floor,
// the plain SQLite work that produces the same data, and the last benchmark
// prints every ratio.
//
// The project: QN_BENCH_DOCS documents (default 1,000; try 10000 and 50000),
// one folder per nine documents (10 % folders) in Drafts, about 3 KB of text
// per document, stored as content and indexed. The word "omnia" is in every
// document, "decima" in one in ten, "centa" in one in a hundred.
//
//   path                         floor
//   open + load the tree         one SELECT of the same rows, every value read
//   full save, nothing changed   the project row alone
//   full save, 1 % changed       the same UPDATE of exactly those rows, and
//                                the project row
//   filter pass with snippets    one project-wide MATCH returning offsets()
//                                and the content
//   filter pass without          one project-wide MATCH returning the ids
//
// A filter pass is the outline's pass: TQnDocFilterPass asks the file once
// for the matching documents, gives each its hits (with snippets) and
// collects the nodes to show (each match and its ancestors); its id index is
// built once for the tree, outside the timing. Each pass starts from another
// filter's answer.
#include "DocsDbRowU.h"
#include "ModelBenchSupport.h"
#include "QnDocFilterPassU.h"
#include "SQLite3StatementU.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace modelbench;

namespace {

int docCount() {
  const int n = qEnvironmentVariableIntValue("QN_BENCH_DOCS");
  return n > 0 ? n : 1000;
}
// QN_BENCH_ITERATIONS overrides the rounds (for profiling one path).
int iterations() {
  const int n = qEnvironmentVariableIntValue("QN_BENCH_ITERATIONS");
  return n > 0 ? n : docCount() >= 10000 ? 3 : 10;
}
constexpr int cDocsPerFolder = 9;

const char* const cWords[] = {"river", "stone", "light", "window", "garden", "letter", "morning", "quiet",
                              "brown", "road",  "house", "winter", "small",  "voice",  "table",   "under",
                              "over",  "bright", "cold", "door",   "field",  "story",  "evening", "paper"};

// About 3 KB of words, with the marker words of this document.
QString makeText(QRandomGenerator& aRandom, int aIndex) {
  QString text;
  text.reserve(3200);
  while (text.size() < 3000) {
    if (!text.isEmpty()) text += QLatin1Char(' ');
    text += QString::fromLatin1(cWords[aRandom.bounded(int(std::size(cWords)))]);
  }
  text += QStringLiteral(" omnia");
  if (aIndex % 10 == 0) text += QStringLiteral(" decima");
  if (aIndex % 100 == 0) text += QStringLiteral(" centa");
  return text;
}

QString makeProject(const QTemporaryDir& aDir) {
  const QString file = aDir.filePath(QStringLiteral("scale.qnprj"));
  QRandomGenerator random(7);
  MakeScenesProject(file, TQnDocType::dtDraftsFolder, docCount(), cDocsPerFolder, [&](TQnDoc* aDoc, int i) {
    aDoc->SetText(makeText(random, i));
    aDoc->SetWordCount(500 + i % 900);
  }, true);
  return file;
}

struct TScaleProject {
  QTemporaryDir Dir;
  QString File = makeProject(Dir);
  TOpenProject Open{File};
  TQnDocList Nodes;
  TQnDocList Docs;
  TScaleProject() {
    // Every node, the built-in folders and the compile output too.
    Open.Prj->RootDoc()->GetChildList_ChildFirst(Nodes, true, TQnDocTypes{});
    Open.Prj->RootDoc()->GetChildList_ParentFirst(Docs, true, TQnDocTypes{TQnDocType::dtNormal});
  }
};

TScaleProject& project() {
  static TScaleProject p;
  return p;
}

// ---------------------------------------------------------------- open + load

// Opening and loading is timed apart from closing (freeing the tree and
// closing the connection), which the floor has no counterpart for; the close
// is timed on its own and printed beside it.
void BM_Load(benchmark::State& aState) {
  const QString file = project().File;
  std::unique_ptr<TOpenProject> open;
  double closing = 0;
  Timed(aState, "load",
        [&] {
          const auto t0 = std::chrono::steady_clock::now();
          open.reset();
          closing += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        },
        [&] {
          open = std::make_unique<TOpenProject>(file);
          benchmark::DoNotOptimize(open->Prj->RootDoc()->FirstChild());
        });
  // The last round's project is closed here; the rounds before it in the
  // preparation of the next.
  const auto t0 = std::chrono::steady_clock::now();
  open.reset();
  closing += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  Seconds()["close"] = closing / double(aState.iterations());
}

void BM_LoadFloor(benchmark::State& aState) {
  TSqlDbConnection& c = project().Open.Db->Connection();
  Timed(aState, "load.floor", [&] {
    auto r = c.Prepare(TDocsDb::TreeQuerySql());
    qint64 n = 0;
    while (r->Step()) {
      n += r->ColumnInt(0);
      const TDocsDbRow row = TDocsDbRow::Read(*r, 1);
      benchmark::DoNotOptimize(row);
      for (int col = 1 + TDocsDbRow::cColumnCount; col < r->ColumnCount(); ++col)
        benchmark::DoNotOptimize(r->ColumnText(col));
    }
    benchmark::DoNotOptimize(n);
  });
}

// The page check opening runs on a file (every page read once, through a
// new connection's empty cache): part of the open, shown apart.
void BM_OpenPageCheck(benchmark::State& aState) {
  const QString file = project().File;
  Timed(aState, "pagecheck", [&] {
    TSqlDbConnection c(file);
    c.Connect(true, true);
    benchmark::DoNotOptimize(c.QuickCheck(1));
  });
}

// ---------------------------------------------------------------- saving

int gRound = 0;

// Every hundredth document gets a new byte count (a value no folder totals).
void changeOnePercent() {
  ++gRound;
  TQnDocList& docs = project().Docs;
  for (qint32 i = 0; i < docs.Count(); i += 100) docs[i]->SetBytes(gRound * 1000 + i);
}

void BM_SaveNothingChanged(benchmark::State& aState) {
  auto& p = project();
  TQnProjectOperator op;
  op.SaveAllProjectData(nullptr, p.Open.Prj.get(), false);
  Timed(aState, "save0", [&] { op.SaveAllProjectData(nullptr, p.Open.Prj.get(), false); });
}

void BM_SaveProjectRowFloor(benchmark::State& aState) {
  auto& p = project();
  Timed(aState, "save0.floor", [&] {
    p.Open.Db->WrapWithTransaction([&] { p.Open.Db->SaveProjectPropertiesExceptDocs(p.Open.Prj.get()); });
  });
}

void BM_SaveOnePercent(benchmark::State& aState) {
  auto& p = project();
  TQnProjectOperator op;
  Timed(aState, "save1", changeOnePercent, [&] { op.SaveAllProjectData(nullptr, p.Open.Prj.get(), false); });
}

void BM_SaveOnePercentFloor(benchmark::State& aState) {
  auto& p = project();
  TDocsDb& db = *p.Open.Db;
  Timed(aState, "save1.floor", changeOnePercent, [&] {
    db.WrapWithTransaction([&] {
      auto update = db.Connection().Prepare(TDocsDbRow::UpdateSql());
      TQnDocList& docs = p.Docs;
      for (qint32 i = 0; i < docs.Count(); i += 100) {
        TDocsDbRow::Of(*docs[i], docs[i]->Parent()->DocId()).Bind(*update);
        update->BindInt64(TDocsDbRow::cColumnCount + 1, docs[i]->DocId());
        update->ExecutePrepared();
      }
      db.SaveProjectPropertiesExceptDocs(p.Open.Prj.get());
    });
  });
}

// ---------------------------------------------------------------- the filter

const std::pair<const char*, const char*> cWordsToFind[] = {
    {"1%", "centa"}, {"10%", "decima"}, {"100%", "omnia"}};

// Another filter's answer is kept before each pass.
void forgetAnswer() { project().Open.Db->DoesDocMatchSearchString(project().Docs[0], QStringLiteral("river"), false); }

void filterPass(benchmark::State& aState, bool aSnippets) {
  const auto [name, word] = cWordsToFind[aState.range(0)];
  auto& p = project();
  const QString filter = QString::fromLatin1(word);
  TQnDocFilterPass pass(p.Open.Prj->RootDoc());
  Timed(aState, std::string(aSnippets ? "snip." : "ids.") + name, forgetAnswer, [&] {
    benchmark::DoNotOptimize(pass.Run(*p.Open.Db, filter, aSnippets).size());
  });
}

void BM_FilterWithSnippets(benchmark::State& aState) { filterPass(aState, true); }
void BM_FilterWithoutSnippets(benchmark::State& aState) { filterPass(aState, false); }

void filterFloor(benchmark::State& aState, bool aSnippets) {
  const auto [name, word] = cWordsToFind[aState.range(0)];
  TSqlDbConnection& c = project().Open.Db->Connection();
  const QString join =
      QStringLiteral(" from ContentFts inner join DocFtsIds on DocFtsIds.ContentId = ContentFts.rowid where "
                     "ContentFts match ?");
  const QString sql = aSnippets ? QStringLiteral("select DocFtsIds.DocId, offsets(ContentFts), ContentFts.Content") + join
                                : QStringLiteral("select distinct DocFtsIds.DocId") + join;
  Timed(aState, std::string(aSnippets ? "snip.floor." : "ids.floor.") + name, [&] {
    auto r = c.Prepare(sql);
    r->BindText(1, QString::fromLatin1(word));
    qint64 n = 0;
    while (r->Step()) {
      n += r->ColumnInt(0);
      if (aSnippets) {
        benchmark::DoNotOptimize(r->ColumnUTF8(1));
        benchmark::DoNotOptimize(r->ColumnText(2));
      }
    }
    benchmark::DoNotOptimize(n);
  });
}

void BM_FilterWithSnippetsFloor(benchmark::State& aState) { filterFloor(aState, true); }
void BM_FilterWithoutSnippetsFloor(benchmark::State& aState) { filterFloor(aState, false); }

// ---------------------------------------------------------------- the table

void BM_PrintRatios(benchmark::State& aState) {
  for (auto _ : aState) {
  }
  auto& s = Seconds();
  auto row = [&](const char* aPath, const std::string& aOurs, const std::string& aFloor) {
    std::printf("%-34s %10.2f ms %10.2f ms %8.2fx\n", aPath, s[aOurs] * 1e3, s[aFloor] * 1e3, s[aOurs] / s[aFloor]);
  };
  std::printf("\n%d documents, %d nodes\n", docCount(), project().Nodes.Count());
  std::printf("%-34s %13s %13s %9s\n", "path", "ours", "floor", "ratio");
  row("open + load the tree", "load", "load.floor");
  row("  of it the page check (no goal)", "pagecheck", "load.floor");
  row("  and closing it (no goal)", "close", "load.floor");
  row("full save, nothing changed", "save0", "save0.floor");
  row("full save, 1 % changed", "save1", "save1.floor");
  for (const auto& [name, word] : cWordsToFind) {
    const std::string n = name;
    row(("filter with snippets, word in " + n).c_str(), "snip." + n, "snip.floor." + n);
    row(("filter without snippets, word in " + n).c_str(), "ids." + n, "ids.floor." + n);
  }
}

}  // namespace

BENCHMARK(BM_Load)->Iterations(iterations())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFloor)->Iterations(iterations())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPageCheck)->Iterations(iterations())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveNothingChanged)->Iterations(iterations())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProjectRowFloor)->Iterations(iterations())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOnePercent)->Iterations(iterations())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOnePercentFloor)->Iterations(iterations())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterWithSnippets)->DenseRange(0, 2)->Iterations(iterations())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterWithSnippetsFloor)->DenseRange(0, 2)->Iterations(iterations())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterWithoutSnippets)->DenseRange(0, 2)->Iterations(iterations())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterWithoutSnippetsFloor)->DenseRange(0, 2)->Iterations(iterations())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintRatios)->Iterations(1);
