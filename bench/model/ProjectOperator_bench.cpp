// The project operator on a large project: opening (with the schema check
// and upgrade) and loading, a full save with nothing and with 1% changed,
// and emptying a Trash full of documents.
//
// Small by default (1,000 documents, 500 in the Trash); QN_BENCH_FULL=1
// gives the full size (10,000 documents, 5,000 in the Trash).
#include "ModelBenchSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace modelbench;

namespace {

bool fullSize() { return qEnvironmentVariableIntValue("QN_BENCH_FULL") > 0; }
int docCount() { return fullSize() ? 10000 : 1000; }
int trashCount() { return fullSize() ? 5000 : 500; }
constexpr int cDocsPerFolder = 50;

// A project file made by the operator, with aDocs documents in folders of
// 50 under aParentType (Drafts or Trash), written in one transaction.
QString makeProject(const QTemporaryDir& aDir, const QString& aName, TQnDocType aParentType, int aDocs) {
  const QString file = aDir.filePath(aName);
  MakeScenesProject(file, aParentType, aDocs, cDocsPerFolder, [](TQnDoc* aDoc, int i) {
    aDoc->SetText(QStringLiteral("The text of scene %1. ").arg(i).repeated(20));
    aDoc->SetWordCount(100 + i % 900);
  }, false);
  return file;
}

struct TDraftsProject {
  QTemporaryDir Dir;
  QString File = makeProject(Dir, QStringLiteral("drafts.qnprj"), TQnDocType::dtDraftsFolder, docCount());
};
TDraftsProject& draftsProject() {
  static TDraftsProject project;
  return project;
}

void BM_OpenAndLoadProject(benchmark::State& state) {
  const QString file = draftsProject().File;
  for (auto _ : state) {
    TOpenProject open(file);
    benchmark::DoNotOptimize(open.Prj->RootDoc()->FirstChild());
  }
  state.counters["docs"] = docCount();
}
BENCHMARK(BM_OpenAndLoadProject)->Unit(benchmark::kMillisecond);

void BM_FullSave(benchmark::State& state) {
  const int changedPerMille = int(state.range(0));
  TOpenProject open(draftsProject().File);
  TQnProjectOperator op;
  TQnDocList docs;
  open.Prj->RootDoc()->GetChildList_ParentFirst(docs, true, TQnDocTypes{TQnDocType::dtNormal});
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (qint32 i = 0; i < docs.Count(); ++i)
      if (i % 1000 < changedPerMille) docs[i]->SetWordCount(round + i);
    state.ResumeTiming();
    op.SaveAllProjectData(nullptr, open.Prj.get(), false);
  }
  state.counters["docs"] = docs.Count();
}
// 0: nothing changed; 10: one document in a hundred changed.
BENCHMARK(BM_FullSave)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_EmptyTrash(benchmark::State& state) {
  QTemporaryDir dir;
  const QString source = makeProject(dir, QStringLiteral("trash.qnprj"), TQnDocType::dtTrashFolder, trashCount());
  const QString work = dir.filePath(QStringLiteral("work.qnprj"));
  TQnProjectOperator op;
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(work);
    QFile::copy(source, work);
    auto open = std::make_unique<TOpenProject>(work);
    state.ResumeTiming();
    if (!op.EmptyTrashFolder(open->Prj.get())) state.SkipWithError("the Trash was not emptied");
    state.PauseTiming();
    open.reset();
    state.ResumeTiming();
  }
  state.counters["docs"] = trashCount();
}
BENCHMARK(BM_EmptyTrash)->Unit(benchmark::kMillisecond);

}  // namespace
