// The content search and the index writes of a project file, on a synthetic
// project of QN_BENCH_DOCS documents (default 200; try 10000), each about 80
// words. Measures, for a rare term, a common term and a phrase:
//   pass     the outline filter's pass: DoesDocMatchSearchString for every
//            document, with snippets;
//   filter   the same pass without snippets (the outline filter itself);
//   perdoc   the same pass with one MATCH query per document, the way it
//            was answered before the project-wide set;
//   baseline one plain query for the whole project.
// Then storing and re-indexing one 200,000-word text, and GetNewDocId inside
// and outside a transaction. The last benchmark prints the ratios.
#include "DocsDbU.h"
#include "ModelBenchSupport.h"
#include "QnDocU.h"
#include "SQLite3StatementU.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace modelbench;

namespace {

int docCount() {
  const int n = qEnvironmentVariableIntValue("QN_BENCH_DOCS");
  return n > 0 ? n : 200;
}

const char* const cWords[] = {"the", "a", "of", "and", "river", "stone", "light", "window", "garden", "letter",
                              "morning", "quiet", "brown", "road", "house", "winter", "small", "voice", "table",
                              "under", "over", "between", "slowly", "bright", "cold", "door", "field", "story"};

// One text of about aWords words; "red fox" and the rare "zephyr" now and then.
QString makeText(QRandomGenerator& aRandom, int aWords, bool aRare) {
  QString text;
  for (int i = 0; i < aWords; ++i) {
    if (i) text += QLatin1Char(' ');
    if (aRandom.bounded(40) == 0) text += QStringLiteral("red fox");
    else text += QString::fromLatin1(cWords[aRandom.bounded(int(std::size(cWords)))]);
  }
  if (aRare) text += QStringLiteral(" zephyr");
  return text;
}

// A project file with docCount() documents and their indexed texts.
struct TProject {
  QTemporaryDir dir;
  std::shared_ptr<TDocsDb> db = std::make_shared<TDocsDb>();
  TQnDoc root;
  std::vector<TQnDoc*> docs;

  TProject() {
    db->OpenDatabase(dir.filePath(QStringLiteral("bench.qnprj")), true, true);
    QRandomGenerator random(7);
    db->StartTrans(true);
    for (int i = 0; i < docCount(); ++i) {
      auto* d = new TQnDoc(&root);
      d->SetDocId(i + 2);
      d->SetTitle(QStringLiteral("Doc %1").arg(i));
      d->SetText(makeText(random, 80, i % 100 == 0));
      root.AddChild(d, root.GetLastChild());
      db->SaveNewDoc(d, nullptr, false, nullptr, -1);
      docs.push_back(d);
    }
    db->CommitTrans();
  }
  ~TProject() {
    db->CloseDatabase();
    root.FreeChildren();
  }
};

TProject& project() {
  static TProject p;
  return p;
}

const std::pair<const char*, const char*> cFilters[] = {
    {"rare", "zephyr"}, {"common", "the"}, {"phrase", "\"red fox\""}};

void BM_FilterPass(benchmark::State& aState) {
  const auto [name, filter] = cFilters[aState.range(0)];
  auto& p = project();
  const QString f = QString::fromLatin1(filter);
  Timed(aState, std::string("pass.") + name, [&] {
    int hits = 0;
    for (TQnDoc* d : p.docs) hits += p.db->DoesDocMatchSearchString(d, f, true);
    benchmark::DoNotOptimize(hits);
  });
}

// The outline filter without snippets: answered from the project-wide set.
void BM_FilterOnly(benchmark::State& aState) {
  const auto [name, filter] = cFilters[aState.range(0)];
  auto& p = project();
  const QString f = QString::fromLatin1(filter);
  Timed(aState, std::string("filter.") + name, [&] {
    int hits = 0;
    for (TQnDoc* d : p.docs) hits += p.db->DoesDocMatchSearchString(d, f, false);
    benchmark::DoNotOptimize(hits);
  });
}

void BM_PerDocQueryPass(benchmark::State& aState) {
  const auto [name, filter] = cFilters[aState.range(0)];
  auto& p = project();
  const QString f = QString::fromLatin1(filter);
  Timed(aState, std::string("perdoc.") + name, [&] {
    int hits = 0;
    for (TQnDoc* d : p.docs) {
      auto r = p.db->Connection().Prepare(QStringLiteral(
          "select distinct ContentFts.rowid, offsets(ContentFts), DocFtsIds.PageNum, ContentFts.Content from "
          "ContentFts inner join DocFtsIds on DocFtsIds.ContentId = ContentFts.rowid where DocFtsIds.DocId = ? "
          "and ContentFts match ?"));
      r->BindAll({d->DocId(), f});
      if (r->Step()) {
        ++hits;
        p.db->ReadDocFTSMatchingSnippets(d, r->ColumnUTF8(1), r->ColumnText(3), qint32(r->ColumnInt(2)), f);
      }
    }
    benchmark::DoNotOptimize(hits);
  });
}

void BM_OneQueryBaseline(benchmark::State& aState) {
  const auto [name, filter] = cFilters[aState.range(0)];
  auto& p = project();
  Timed(aState, std::string("baseline.") + name, [&] {
    auto r = p.db->Connection().Prepare(QStringLiteral(
        "select distinct DocFtsIds.DocId from ContentFts inner join DocFtsIds on DocFtsIds.ContentId = "
        "ContentFts.rowid where ContentFts match ?"));
    r->BindText(1, QString::fromLatin1(filter));
    int hits = 0;
    while (r->Step()) ++hits;
    benchmark::DoNotOptimize(hits);
  });
}

// One 200,000-word text, stored as a new content row and then re-indexed.
struct TLargeText {
  qint64 Id = docCount() + 100;
  QString Text;
  TLargeText() {
    QRandomGenerator random(11);
    Text = makeText(random, 200000, true);
  }
};

TLargeText& largeText() {
  static TLargeText t;
  return t;
}

void BM_StoreLargeText(benchmark::State& aState) {
  auto& p = project();
  auto& t = largeText();
  Timed(aState, "index.store", [&] {
    p.db->Connection().ExecuteNoResult(QStringLiteral("delete from DocFtsIds where DocId=?"), {t.Id});
    p.db->FullTextIndexContent(t.Text, -1, t.Id);
  });
}

void BM_ReindexLargeText(benchmark::State& aState) {
  auto& p = project();
  auto& t = largeText();
  int round = 0;
  Timed(aState, "index.reindex",
        [&] { p.db->FullTextIndexContent(t.Text + QStringLiteral(" tail%1").arg(++round), -1, t.Id); });
}

constexpr int cIds = 200;

void BM_NewDocIdOutside(benchmark::State& aState) {
  auto& p = project();
  Timed(aState, "ids.outside", [&] {
    for (int i = 0; i < cIds; ++i) benchmark::DoNotOptimize(p.db->GetNewDocId());
  });
}

void BM_NewDocIdInside(benchmark::State& aState) {
  auto& p = project();
  Timed(aState, "ids.inside", [&] {
    p.db->StartTrans(false);
    for (int i = 0; i < cIds; ++i) benchmark::DoNotOptimize(p.db->GetNewDocId());
    p.db->CommitTrans();
  });
}

void BM_PrintRatios(benchmark::State& aState) {
  for (auto _ : aState) {
  }
  auto& s = Seconds();
  std::printf("\n%d documents\n", docCount());
  for (const auto& [name, filter] : cFilters) {
    const std::string n = name;
    std::printf("%-7s pass %.3f ms, per-document queries %.3f ms, one query %.3f ms: pass/one-query %.1f, "
                "per-document/pass %.1f\n",
                name, s["pass." + n] * 1e3, s["perdoc." + n] * 1e3, s["baseline." + n] * 1e3,
                s["pass." + n] / s["baseline." + n], s["perdoc." + n] / s["pass." + n]);
    std::printf("        without snippets %.3f ms: filter/one-query %.1f\n", s["filter." + n] * 1e3,
                s["filter." + n] / s["baseline." + n]);
  }
  std::printf("200,000-word text: store %.1f ms, re-index %.1f ms (re-index/store %.2f)\n", s["index.store"] * 1e3,
              s["index.reindex"] * 1e3, s["index.reindex"] / s["index.store"]);
  std::printf("%d ids: outside a transaction %.2f ms, inside one %.2f ms (outside/inside %.1f)\n",
              cIds, s["ids.outside"] * 1e3, s["ids.inside"] * 1e3, s["ids.outside"] / s["ids.inside"]);
}

}  // namespace

BENCHMARK(BM_FilterPass)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterOnly)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerDocQueryPass)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneQueryBaseline)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLargeText)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReindexLargeText)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewDocIdOutside)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewDocIdInside)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintRatios)->Iterations(1);
