// Many new documents with their content saved in one batch (what a split
// of a long manuscript does), against a bare floor measured in the same
// run: the same number of content blobs inserted into a plain table of a
// bare SQLite file with the project file's settings (write-ahead log,
// synchronous FULL), in one transaction. The argument is the number of
// documents; the time per document should stay about the same.
#include "../word/BenchRatio.h"
#include "ModelBenchSupport.h"

#include "QnDocU.h"
#include "QnNewDocsBatchU.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int cContentBytes = 10 * 1024;

QByteArray content(int aSeed) {
  QByteArray bytes(cContentBytes, '\0');
  quint32 x = quint32(aSeed) * 2654435761u + 1;
  for (char& b : bytes) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = char(x);
  }
  return bytes;
}

void BM_NewDocsBatch(benchmark::State& state) {
  const int docs = int(state.range(0));
  QTemporaryDir dir;
  const QString prjFile = dir.filePath(QStringLiteral("batch.qnprj"));
  TQnProjectOperator op;
  if (!op.CreateAndSaveNewProject(prjFile)) {
    state.SkipWithError("the project could not be made");
    return;
  }
  std::vector<QByteArray> blobs;
  for (int i = 0; i < docs; ++i) blobs.push_back(content(i));

  modelbench::TBareBlobFile bare(dir.filePath(QStringLiteral("bare.db")));

  modelbench::TOpenProject project(prjFile);
  TQnProject* prj = project.Prj.get();
  TQnDoc* drafts = prj->RootDoc()->FindChildByType(TQnDocType::dtDraftsFolder, false);
  wordbench::Paired(
      state,
      [&] { bare.Insert(blobs); },
      [&] {
        TQnDoc* folder = op.AddNewMainDoc(prj, drafts, drafts->GetLastChild(), true, nullptr);
        TQnNewDocsBatch batch(prj, nullptr);
        TQnDoc* prev = nullptr;
        for (int i = 0; i < docs; ++i) {
          auto doc = std::make_unique<TQnDoc>(prj->RootDoc());
          doc->SetTitle(QStringLiteral("Part %1").arg(i));
          doc->SetExt(QStringLiteral(".docx"));
          prev = batch.Add(std::move(doc), folder, prev,
                           [&](TQnDoc*, QBuffer* aContent) { aContent->setData(blobs[size_t(i)]); });
        }
        batch.Commit();
      });
  state.counters["docs"] = docs;
  state.counters["ms_per_doc"] = state.counters["ours_ms"] / docs;
}
BENCHMARK(BM_NewDocsBatch)->Arg(50)->Arg(200)->Arg(800)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
