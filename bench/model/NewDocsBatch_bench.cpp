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

#include <functional>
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

// Ours: the documents of one round under a new folder, made by aMake.
void run(benchmark::State& state, const std::function<void(TQnProject*, TQnDoc*, const std::vector<QByteArray>&)>& aMake) {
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
      state, [&] { bare.Insert(blobs); },
      [&] { aMake(prj, op.AddNewMainDoc(prj, drafts, drafts->GetLastChild(), true, nullptr), blobs); });
  state.counters["docs"] = docs;
  state.counters["ms_per_doc"] = state.counters["ours_ms"] / docs;
}

std::unique_ptr<TQnDoc> newDoc(TQnProject* aPrj, size_t aIdx) {
  auto doc = std::make_unique<TQnDoc>(aPrj->RootDoc());
  doc->SetTitle(QStringLiteral("Part %1").arg(aIdx));
  doc->SetExt(QStringLiteral(".docx"));
  return doc;
}

void BM_NewDocsBatch(benchmark::State& state) {
  run(state, [](TQnProject* aPrj, TQnDoc* aFolder, const std::vector<QByteArray>& aBlobs) {
    TQnNewDocsBatch batch(aPrj, nullptr);
    TQnDoc* prev = nullptr;
    for (size_t i = 0; i < aBlobs.size(); ++i)
      prev = batch.Add(newDoc(aPrj, i), aFolder, prev,
                       [&](TQnDoc*, QBuffer* aContent) { aContent->setData(aBlobs[i]); });
    batch.Commit();
  });
}
BENCHMARK(BM_NewDocsBatch)->Arg(50)->Arg(200)->Arg(800)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same documents saved one at a time, each in a transaction of its own
// (its id, then its rows): what a split did before it used a batch.
void BM_NewDocsOneByOne(benchmark::State& state) {
  run(state, [](TQnProject* aPrj, TQnDoc* aFolder, const std::vector<QByteArray>& aBlobs) {
    TQnDoc* prev = nullptr;
    for (size_t i = 0; i < aBlobs.size(); ++i) {
      TQnDoc* doc = newDoc(aPrj, i).release();
      doc->SetDocId(aPrj->Db()->GetNewDocId());
      aFolder->AddChild(doc, prev);
      TQnDocContentDict content(false, true);
      auto stream = std::make_unique<QBuffer>();
      stream->setData(aBlobs[i]);
      content.AddOrSetValue(doc, stream.release());
      TQnProjectOperator().SaveNewDoc(nullptr, aPrj, doc, &content, nullptr, true);
      prev = doc;
    }
  });
}
BENCHMARK(BM_NewDocsOneByOne)->Arg(50)->Arg(200)->Arg(800)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
